// Finding the control bound to a keyword and picking in it: visibility, refusals, and the action
// reaching its target.
#include "user_actions.h"

#include <gtest/gtest.h>

#include "platform/dispatch.h"

namespace wqdialog {
namespace {

// A target that counts the actions it gets.
class Target : public NSObject {
 public:
  void act(NSObject* sender) {
    ++clicks;
    last = sender;
  }
  // pickChoice asks this before it changes a control. The table holds "act:" alone, so a control
  // with another action name counts as one that reaches nobody.
  bool respondsToSelector(std::string_view s) const override {
    return wq::respondsFromTable<Target>(kSelectors, s);
  }
  bool performSelector(std::string_view s, NSObject* a) override {
    return wq::performFromTable<Target>(kSelectors, *this, s, a);
  }
  int clicks = 0;
  NSObject* last = nullptr;

 private:
  static constexpr wq::SelectorEntry<Target> kSelectors[] = {{"act:", &Target::act}};
};

class UserActions : public ::testing::Test {
 protected:
  void SetUp() override {
    // The pop-up lies in group_ and the box directly in root_, so hiding group_ takes the pop-up
    // off screen without setting the pop-up's own hidden flag.
    root_ = new NSView(NSMakeRect(0, 0, 300, 200));
    group_ = new NSView(NSMakeRect(0, 0, 300, 100));
    root_->addSubview(group_);
    popUp_ = new NSPopUpButton(NSMakeRect(10, 10, 100, 20));
    popUp_->setUserAttribute("ppdKey", "MediaType");
    for (const char* choice : {"Plain", "Glossy", "Film"}) {
      CFStringRef text = WQStringCreateWithUTF8(choice);
      popUp_->addItemWithTitle(text);
      // The choice goes in as the represented object because pickInPopUp looks items up by that
      // and not by their title.
      popUp_->itemAtIndex(popUp_->numberOfItems() - 1)
          ->setRepresentedObject(const_cast<NSObject*>(static_cast<const NSObject*>(text)));
      CFRelease(text);
    }
    popUp_->selectItemAtIndex(0);
    // Film stays in the list but disabled, which separates "not offered" from "offered but
    // refused".
    popUp_->itemAtIndex(2)->setEnabled(false);
    popUp_->setTarget(&target_);
    popUp_->setAction("act:");
    group_->addSubview(popUp_);
    box_ = new NSButton(NSMakeRect(10, 150, 100, 20));
    box_->setUserAttribute("ppdKey", "Collate");
    box_->setTarget(&target_);
    box_->setAction("act:");
    root_->addSubview(box_);
  }
  // The views are released here, before the fixture's members are destroyed, so target_ outlives
  // the controls that point to it.
  void TearDown() override {
    popUp_->release();
    box_->release();
    group_->release();
    root_->release();
  }

  Target target_;
  NSView* root_;
  NSView* group_;
  NSPopUpButton* popUp_;
  NSButton* box_;
};

TEST_F(UserActions, FindsOnlyShownPopUpsAndCheckBoxes) {
  // A null root yields no views but still counts as a position, which is why the match in root_
  // has index 1.
  BoundControl found = findBoundControl({nullptr, root_}, "MediaType");
  EXPECT_EQ(found.control, popUp_);
  EXPECT_EQ(found.root, 1u);
  group_->setHidden(true);  // hidden through its superview
  found = findBoundControl({root_}, "MediaType");
  EXPECT_EQ(found.control, nullptr);
  EXPECT_TRUE(found.hiddenOnly);
  // With no control bound to the key at all, hiddenOnly stays false; that is how a caller tells an
  // unknown keyword from a hidden one.
  found = findBoundControl({root_}, "Unknown");
  EXPECT_FALSE(found.hiddenOnly);
}

TEST_F(UserActions, PicksSendTheActionOnce) {
  std::string error;
  ASSERT_TRUE(pickChoice(popUp_, "MediaType", "Glossy", &error)) << error;
  EXPECT_EQ(popUp_->indexOfSelectedItem(), 1);
  EXPECT_EQ(target_.clicks, 1);
  EXPECT_EQ(target_.last, popUp_);
  // Lower case on purpose: the check box compares choices without regard to case.
  ASSERT_TRUE(pickChoice(box_, "Collate", "true", &error)) << error;
  EXPECT_EQ(box_->state(), 1);
  ASSERT_TRUE(pickChoice(box_, "Collate", "False", &error)) << error;
  EXPECT_EQ(box_->state(), 0);
  EXPECT_EQ(target_.clicks, 3);
}

TEST_F(UserActions, RefusalsLeaveTheControlAlone) {
  struct Case {
    NSControl* control;
    const char* choice;
    const char* reason;
  };
  // One refusal each for a missing item, a disabled item and a word a check box does not know. The
  // first reason lists Film although it is disabled.
  const Case cases[] = {
      {popUp_, "Bogus", "has no choice \"Bogus\" (offered: Plain, Glossy, Film)"},
      {popUp_, "Film", "is disabled: it conflicts"},
      {box_, "Yes", "its choices are True and False"},
  };
  for (const Case& c : cases) {
    std::string error;
    // The key "K" matches neither control's ppdKey; pickChoice uses the key for its messages only
    // and leaves the matching to findBoundControl.
    EXPECT_FALSE(pickChoice(c.control, "K", c.choice, &error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  popUp_->setEnabled(false);
  std::string error;
  EXPECT_FALSE(pickChoice(popUp_, "K", "Glossy", &error));
  EXPECT_NE(error.find("K is disabled"), std::string::npos);
  // The target is still set, but "other:" is not in its table, so the refusal comes from
  // respondsToSelector and not from a null target.
  box_->setAction("other:");
  EXPECT_FALSE(pickChoice(box_, "K", "True", &error));
  EXPECT_NE(error.find("sends no action"), std::string::npos);
  // After all five refusals the pop-up still has its first item, the box is off and no action was
  // sent.
  EXPECT_EQ(popUp_->indexOfSelectedItem(), 0);
  EXPECT_EQ(box_->state(), 0);
  EXPECT_EQ(target_.clicks, 0);
}

}  // namespace
}  // namespace wqdialog
