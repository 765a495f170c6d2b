// Tests of the nib loader: building a view tree, connecting outlets and actions, and refusing a
// nib whole when any part of it does not fit the owner.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "bundle_private.h"
#include "platform/dispatch.h"
#include "platform/log.h"
#include "platform/toolkit.h"

namespace {

// Stands in for the object that owns a nib. Its two tables hold the action and outlet names the
// refusal tests rely on: a nib naming anything outside them is turned down. The outlets start
// null, so a test can tell an unconnected one from a connected one.
class Owner : public wq::Dispatching<Owner, NSObject> {
 public:
  void SetupAction(NSObject* sender) { lastSender = sender; }
  // The refusal messages quote this name, as in "the owner (Owner) has no outlet", so changing it
  // breaks the expected texts below.
  const char* className() const override { return "Owner"; }

  NSView* pdeView = nullptr;
  NSPopUpButton* mediaPopUp = nullptr;
  NSButton* collateCheckBox = nullptr;
  NSTextField* mediaText = nullptr;
  NSMatrix* radio = nullptr;
  NSObject* lastSender = nullptr;
  // The trailing colon is part of the name and has to match the nib's action string exactly.
  static constexpr wq::SelectorEntry<Owner> kSelectors[] = {{"SetupAction:", &Owner::SetupAction}};
  static constexpr wq::OutletEntry<Owner> kOutlets[] = {
      WQ_OUTLET(Owner, pdeView), WQ_OUTLET(Owner, mediaPopUp), WQ_OUTLET(Owner, collateCheckBox),
      WQ_OUTLET(Owner, mediaText), WQ_OUTLET(Owner, radio)};
};

// A nib whose only top-level object is a view holding `subviews` (XML dictionaries).
std::string nibWith(const std::string& subviews) {
  // The frame is x, y, width, height. Subviews keep the order in which the caller joins them, and
  // that order gives the index in messages such as objects[0].subviews[1].
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
         "<key>objects</key><array><dict><key>class</key><string>NSView</string>"
         "<key>frame</key><array><integer>0</integer><integer>0</integer><integer>300</integer>"
         "<integer>200</integer></array><key>outlet</key><string>pdeView</string>"
         "<key>subviews</key><array>" +
         subviews + "</array></dict></array></dict></plist>";
}

// The selection counts from zero, so 1 picks "Thick". RefusesTheWholeNibAndSaysWhy searches for
// the closing "<integer>1</integer></dict>", so the selection must stay the last key.
const std::string kPopUp =
    "<dict><key>class</key><string>NSPopUpButton</string><key>outlet</key>"
    "<string>mediaPopUp</string><key>action</key><string>SetupAction:</string><key>items</key>"
    "<array><string>Plain</string><string>Thick</string></array><key>selected</key>"
    "<integer>1</integer></dict>";
const std::string kCheckBox =
    "<dict><key>class</key><string>NSButton</string><key>outlet</key>"
    "<string>collateCheckBox</string><key>title</key><string>Collate</string><key>state</key>"
    "<integer>1</integer><key>action</key><string>SetupAction:</string></dict>";
const std::string kLabel =
    "<dict><key>class</key><string>NSTextField</string><key>outlet</key><string>mediaText</string>"
    "<key>string</key><string>Media:</string><key>textColor</key><string>gray</string>"
    "<key>hidden</key><true/></dict>";
// The selected pair is row, then column: 0, 1 means the cell "On" in the single row.
const std::string kMatrix =
    "<dict><key>class</key><string>NSMatrix</string><key>outlet</key><string>radio</string>"
    "<key>rows</key><integer>1</integer><key>columns</key><integer>2</integer><key>cells</key>"
    "<array><string>Off</string><string>On</string></array><key>selected</key><array>"
    "<integer>0</integer><integer>1</integer></array></dict>";

// GoogleTest builds a new fixture for each test, so every test starts with an unconnected owner,
// while the file path stays the same throughout the process.
class NibLoaderTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Objects here are reference counted; this gives up the reference obtained from new, so the
    // owner must not be used afterwards.
    owner->release();
    unlink(path.c_str());
  }
  bool load(const std::string& xml) {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the loader reads it. A named stream could leave the text in its buffer. Opening
    // it also truncates what an earlier load wrote.
    std::ofstream(path) << xml;
    return wq::loadNibFile(path, "TestNib", owner);
  }
  Owner* owner = new Owner();
  // The process id keeps test processes running side by side from overwriting each other's nib.
  std::string path = "/tmp/wq-nib-" + std::to_string(getpid()) + ".nib";
};

TEST_F(NibLoaderTest, BuildsTheTreeAndConnectsOutletsAndActions) {
  ASSERT_TRUE(load(nibWith(kPopUp + kCheckBox + kLabel + kMatrix)));
  ASSERT_NE(owner->pdeView, nullptr);
  EXPECT_EQ(owner->pdeView->frame(), NSMakeRect(0, 0, 300, 200));
  EXPECT_EQ(owner->pdeView->subviews().size(), 4U);
  ASSERT_NE(owner->mediaPopUp, nullptr);
  EXPECT_EQ(owner->mediaPopUp->superview(), owner->pdeView);
  EXPECT_EQ(owner->mediaPopUp->numberOfItems(), 2);
  EXPECT_EQ(owner->mediaPopUp->indexOfSelectedItem(), 1);
  EXPECT_EQ(WQStringToUTF8(owner->collateCheckBox->title()), "Collate");
  EXPECT_EQ(owner->collateCheckBox->state(), 1);
  EXPECT_EQ(WQStringToUTF8(owner->mediaText->stringValue()), "Media:");
  EXPECT_EQ(owner->mediaText->textColor(), NSColor::grayColor());
  EXPECT_TRUE(owner->mediaText->isHidden());
  EXPECT_EQ(owner->mediaText->target(), nullptr);  // labels send no action
  EXPECT_EQ(owner->radio->selectedColumn(), 1);
  EXPECT_EQ(WQStringToUTF8(owner->radio->cellAtRow(0, 1)->title()), "On");

  // Sending from two controls in turn shows that the sender is passed along: lastSender must move
  // from the pop-up to the check box.
  EXPECT_TRUE(owner->mediaPopUp->sendAction());
  EXPECT_EQ(owner->lastSender, owner->mediaPopUp);
  EXPECT_TRUE(owner->collateCheckBox->sendAction());
  EXPECT_EQ(owner->lastSender, owner->collateCheckBox);
}

// A nib read before is not parsed again, but every load builds objects of its own, and a nib
// whose file changed is read anew.
TEST_F(NibLoaderTest, ReloadingGivesFreshObjectsAndSeesAChangedFile) {
  ASSERT_TRUE(load(nibWith(kPopUp)));
  Owner* second = new Owner();
  ASSERT_TRUE(wq::loadNibFile(path, "TestNib", second));
  ASSERT_NE(second->mediaPopUp, nullptr);
  EXPECT_NE(second->mediaPopUp, owner->mediaPopUp);
  EXPECT_NE(second->pdeView, owner->pdeView);
  // Changing the second copy must leave the first at the nib's selection of 1; a shared pop-up
  // would report 0 here.
  second->mediaPopUp->selectItemAtIndex(0);
  EXPECT_EQ(owner->mediaPopUp->indexOfSelectedItem(), 1);
  second->release();

  Owner* third = new Owner();
  // Same path, new content: the first text had no check box, so the outlet can be set only if the
  // file was read again.
  std::ofstream(path) << nibWith(kPopUp + kCheckBox);
  ASSERT_TRUE(wq::loadNibFile(path, "TestNib", third));
  EXPECT_NE(third->collateCheckBox, nullptr);
  third->release();
}

TEST_F(NibLoaderTest, IdentifiersDefaultToOutletNamesAndAttributesAreKept) {
  const std::string popUp =
      "<dict><key>class</key><string>NSPopUpButton</string><key>outlet</key>"
      "<string>mediaPopUp</string><key>attributes</key><dict><key>ppdKey</key>"
      "<string>MediaType</string></dict></dict>";
  // An explicit identifier wins over the outlet name, so this label is "mediaLabel" although its
  // outlet is mediaText.
  const std::string label =
      "<dict><key>class</key><string>NSTextField</string><key>outlet</key>"
      "<string>mediaText</string><key>identifier</key><string>mediaLabel</string></dict>";
  ASSERT_TRUE(load(nibWith(popUp + label)));
  EXPECT_EQ(owner->pdeView->identifier(), "pdeView");
  EXPECT_EQ(owner->mediaPopUp->identifier(), "mediaPopUp");
  EXPECT_EQ(owner->mediaPopUp->userAttributes().at("ppdKey"), "MediaType");
  EXPECT_EQ(owner->mediaText->identifier(), "mediaLabel");
  EXPECT_TRUE(owner->mediaText->userAttributes().empty());

  // Capture starts after the successful load, so the single message expected below belongs to the
  // refused one.
  wq::LogCapture log;
  EXPECT_FALSE(
      load(nibWith("<dict><key>class</key><string>NSButton</string><key>attributes</key>"
                   "<dict><key>ppdKey</key><integer>1</integer></dict></dict>")));
  ASSERT_EQ(log.messages().size(), 1U);
  EXPECT_NE(log.messages()[0].find("attributes must be a dictionary of strings"),
            std::string::npos);
}

TEST_F(NibLoaderTest, RefusesTheWholeNibAndSaysWhy) {
  // Swaps the first match in a copy, leaving the shared constants intact. If the text sought is
  // missing, find returns npos and replace throws, so a case cannot silently test an unmodified
  // nib.
  auto replace = [](std::string text, const std::string& from, const std::string& to) {
    return text.replace(text.find(from), from.size(), to);
  };
  // In the first four cases a valid pop-up precedes the faulty check box. The error is therefore
  // reported at index 1, and a null mediaPopUp afterwards proves that the good sibling was not
  // connected either. In the fifth, selection 5 exceeds the last index, 1.
  const std::pair<std::string, std::string> cases[] = {
      {nibWith(kPopUp + replace(kCheckBox, "NSButton", "NSSlider")),
       "objects[0].subviews[1]: unknown class NSSlider"},
      {nibWith(kPopUp + replace(kCheckBox, "collateCheckBox", "noSuchBox")),
       "objects[0].subviews[1]: the owner (Owner) has no outlet \"noSuchBox\""},
      {nibWith(kPopUp + replace(kCheckBox, "SetupAction:", "FinishingAction:")),
       "objects[0].subviews[1]: the owner (Owner) does not answer the action \"FinishingAction:\""},
      {nibWith(kPopUp + replace(kCheckBox, "collateCheckBox", "mediaPopUp")),
       "objects[0].subviews[1]: outlet \"mediaPopUp\" is connected twice"},
      {nibWith(replace(kPopUp, "<integer>1</integer></dict>", "<integer>5</integer></dict>")),
       "objects[0].subviews[0]: selected item lies outside the items"},
      {nibWith(replace(kLabel, "textColor", "colour")),
       "objects[0].subviews[0]: NSTextField takes no key \"colour\""},
      {"<plist><array/></plist>", "not a dictionary with an \"objects\" array"},
  };
  for (const auto& [xml, reason] : cases) {
    wq::LogCapture log;
    EXPECT_FALSE(load(xml)) << reason;
    EXPECT_TRUE(log.contains("Cannot load nib \"TestNib\": " + reason))
        << (log.messages().empty() ? "(no message)" : log.messages().back());
    // All cases share one owner, so a connection left behind by one would make the following cases
    // fail too.
    EXPECT_EQ(owner->pdeView, nullptr) << reason;  // nothing connected
    EXPECT_EQ(owner->mediaPopUp, nullptr) << reason;
  }
}

// Unlike the refusals above, this mismatch comes to light only while outlets are being connected,
// after mediaPopUp has been set, so the owner ends up partly connected.
TEST_F(NibLoaderTest, OutletOfTheWrongClassFailsWithoutDanglingOutlets) {
  wq::LogCapture log;
  // 15 is the length of "collateCheckBox".
  EXPECT_FALSE(load(nibWith(kPopUp + std::string(kCheckBox).replace(
                                         kCheckBox.find("collateCheckBox"), 15, "mediaText"))));
  EXPECT_TRUE(
      log.contains("Cannot load nib \"TestNib\": objects[0].subviews[1]: the outlet "
                   "\"mediaText\" does not accept an NSButton"));
  // The outlets connected before the refusal point at objects the owner keeps alive.
  ASSERT_NE(owner->mediaPopUp, nullptr);
  // Reads through the outlet, not just its address, since a pointer to a destroyed pop-up would
  // also be non-null.
  EXPECT_EQ(owner->mediaPopUp->numberOfItems(), 2);
}

TEST_F(NibLoaderTest, MissingOrMalformedFileIsReported) {
  wq::LogCapture log;
  EXPECT_FALSE(wq::loadNibFile("/nonexistent/Pane.nib", "Pane", owner));
  EXPECT_FALSE(load("<plist><dict><key>objects"));
  // One message per failed load, in call order; the assertion also guards the indexing below.
  ASSERT_EQ(log.messages().size(), 2U);
  // rfind from position 0 matches only at the start, so this checks the prefix and leaves the rest
  // of the reason open.
  EXPECT_EQ(log.messages()[0].rfind("Cannot load nib \"Pane\": ", 0), 0U);
  EXPECT_EQ(log.messages()[1].rfind("Cannot load nib \"TestNib\": ", 0), 0U);
}

}  // namespace
