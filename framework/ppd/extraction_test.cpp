// Tests of the PPD's constraints and installable options as collections, and of the pop-up
// items they rule out.
#include "ppd/extraction.h"

#include <gtest/gtest.h>

#include <string>

#include "ppd/ppd_compat.h"
#include "ppd/ppd_test_support.h"

namespace {

using wq::testing::HostFixture;
using wq::testing::PpdFixture;
using wq::testing::ppdHeader;

// Builds small PPDs from the text fragments below and checks what the extraction functions make of
// them: the constraints as an array, the installable options as a dictionary, and the pop-up items
// that the two together disable. Collections from the Create functions belong to the test and are
// released there. Text turns a looked-up value into a plain string, with "(null)" for a missing
// entry, so that a missing value and an empty string give different failures.
std::string Text(CFTypeRef string) {
  return string == nullptr ? "(null)" : WQStringToUTF8(reinterpret_cast<CFStringRef>(string));
}

// Two installable options with the defaults None and One. Each has a second choice, so a mark can
// differ from the default.
const char kInstallable[] =
    "*OpenGroup: InstallableOptions/Installed Options\n"
    "*OpenUI *OptionFinisher/Finisher: PickOne\n*DefaultOptionFinisher: None\n"
    "*OptionFinisher None/Not Installed: \"\"\n*OptionFinisher Booklet/Booklet: \"\"\n"
    "*CloseUI: *OptionFinisher\n"
    "*OpenUI *OptionTray/Trays: PickOne\n*DefaultOptionTray: One\n"
    "*OptionTray One/One: \"\"\n*OptionTray Three/Three: \"\"\n*CloseUI: *OptionTray\n"
    "*CloseGroup: InstallableOptions\n";

// This option stands outside the installable group, so it must not show up among the installed
// options; it is the one the constraints restrict.
const char kStaple[] =
    "*OpenUI *StapleLocation/Staple: PickOne\n*DefaultStapleLocation: Off\n"
    "*StapleLocation Off/Off: \"\"\n*StapleLocation Saddle/Saddle: \"\"\n"
    "*StapleLocation Corner/Corner: \"\"\n*CloseUI: *StapleLocation\n";

// The three entries cover different cases when the defaults are installed: the first applies and
// names a choice, the second applies but names no second choice, and the third does not apply
// because Booklet is not installed.
const char kConstraints[] =
    "*UIConstraints: *OptionFinisher None *StapleLocation Saddle\n"
    "*UIConstraints: *OptionTray One *StapleLocation\n"
    "*UIConstraints: *OptionFinisher Booklet *StapleLocation Corner\n";

}  // namespace

TEST(Extraction, ConstraintsAsDictionariesInPpdOrder) {
  PpdFixture fixture(ppdHeader() + kInstallable + kStaple + kConstraints);
  ASSERT_NE(fixture.ppd(), nullptr) << fixture.error();
  CFArrayRef array = CreatePPDConstraintsArray(fixture.ppd());
  ASSERT_NE(array, nullptr);
  ASSERT_EQ(CFArrayGetCount(array), 3);
  // The entries are lent by the array, so they may be used only until it is released at the end of
  // this block.
  auto entry = [array](CFIndex i) {
    return reinterpret_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(array, i));
  };
  EXPECT_EQ(Text(CFDictionaryGetValue(entry(0), CFSTR("option1"))), "OptionFinisher");
  EXPECT_EQ(Text(CFDictionaryGetValue(entry(0), CFSTR("choice1"))), "None");
  EXPECT_EQ(Text(CFDictionaryGetValue(entry(0), CFSTR("option2"))), "StapleLocation");
  EXPECT_EQ(Text(CFDictionaryGetValue(entry(0), CFSTR("choice2"))), "Saddle");
  // Empty choices are still there, as empty strings.
  EXPECT_EQ(CFDictionaryGetCount(entry(1)), 4);
  EXPECT_EQ(Text(CFDictionaryGetValue(entry(1), CFSTR("choice2"))), "");
  EXPECT_EQ(Text(CFDictionaryGetValue(entry(2), CFSTR("choice2"))), "Corner");
  CFRelease(array);

  // Without constraints the result is null rather than an empty array, so there is nothing to
  // release.
  PpdFixture none(ppdHeader() + kStaple);
  EXPECT_EQ(CreatePPDConstraintsArray(none.ppd()), nullptr);
}

TEST(Extraction, InstallableOptionsReportTheMarkElseTheDefault) {
  PpdFixture fixture(ppdHeader() + kInstallable + kStaple, false);
  ASSERT_NE(fixture.ppd(), nullptr) << fixture.error();
  CFDictionaryRef installed = CreatePPDInstallableOptionDict(fixture.ppd());
  ASSERT_NE(installed, nullptr);
  // Only the two options of the installable group count; StapleLocation is in the same PPD but is
  // left out.
  EXPECT_EQ(CFDictionaryGetCount(installed), 2);
  EXPECT_EQ(Text(CFDictionaryGetValue(installed, CFSTR("OptionFinisher"))), "None");
  EXPECT_EQ(Text(CFDictionaryGetValue(installed, CFSTR("OptionTray"))), "One");
  CFRelease(installed);

  // Marking leaves the default at One, so reading Three afterwards shows that the mark wins.
  ppdMarkOption(fixture.ppd(), "OptionTray", "Three");
  // The dictionary is a snapshot, so it has to be built again to show the new mark.
  installed = CreatePPDInstallableOptionDict(fixture.ppd());
  EXPECT_EQ(Text(CFDictionaryGetValue(installed, CFSTR("OptionTray"))), "Three");
  CFRelease(installed);
}

TEST(Extraction, NoInstallableGroupGivesNull) {
  // The group is looked up by an exact, case-sensitive name among the top-level groups only, and
  // each text misses in its own way: no such group, one nested too deep, and one in lower case.
  const std::string cases[] = {
      kStaple,  // no groups of that name
      // The group exists only inside another group.
      std::string("*OpenGroup: Hardware/Hardware\n*OpenSubGroup: InstallableOptions/Installed\n"
                  "*OpenUI *OptionTray/Trays: PickOne\n*DefaultOptionTray: One\n"
                  "*OptionTray One/One: \"\"\n*CloseUI: *OptionTray\n"
                  "*CloseSubGroup: InstallableOptions\n*CloseGroup: Hardware\n"),
      // A group with that name but in another letter case.
      std::string("*OpenGroup: installableoptions/Installed\n"
                  "*OpenUI *OptionTray/Trays: PickOne\n*DefaultOptionTray: One\n"
                  "*OptionTray One/One: \"\"\n*CloseUI: *OptionTray\n"
                  "*CloseGroup: installableoptions\n"),
  };
  for (const std::string& options : cases) {
    PpdFixture fixture(ppdHeader() + options);
    ASSERT_NE(fixture.ppd(), nullptr) << fixture.error();
    EXPECT_EQ(CreatePPDInstallableOptionDict(fixture.ppd()), nullptr) << options;
  }
}

TEST(Extraction, PopUpItemsRuledOutByInstalledOptionsAreDisabled) {
  HostFixture host(ppdHeader() + kInstallable + kStaple + kConstraints);
  ASSERT_NE(host.ppd(), nullptr);
  PDECoreContext context{};
  // The function under test uses the session only to reach the PPD, so the host and an empty
  // context are enough here and the other two pointers stay null.
  PDESessionRecord session{nullptr, host.host(), &context, nullptr};
  PPDUIOption* staple = CreatePPDUIOption(host.ppd(), "StapleLocation");
  ASSERT_NE(staple, nullptr);
  NSPopUpButton* popup = new NSPopUpButton();
  // The titles must follow the order of the choices in kStaple, because a choice's index is used
  // directly as the item's index: Off is 0, Saddle 1 and Corner 2.
  for (const char* title : {"Off", "Saddle", "Corner"})
    popup->addItemWithTitle(WQMakeConstantString(title));

  // With None and One installed, the first constraint matches and Saddle resolves to index 1,
  // which is disabled. The second matches too, but its empty choice2 picks out no item. The third
  // wants Booklet, so it is skipped and Corner stays enabled.
  CCDisableMenuItemsWithInstallableOption(popup, staple, &session);
  // Automatic enabling has to be off, or the pop-up could turn the disabled item on again by
  // itself.
  EXPECT_FALSE(popup->autoenablesItems());
  // No finisher installed: saddle stapling is out; the tray constraint has no single choice.
  EXPECT_TRUE(popup->itemAtIndex(0)->isEnabled());
  EXPECT_FALSE(popup->itemAtIndex(1)->isEnabled());
  EXPECT_TRUE(popup->itemAtIndex(2)->isEnabled());

  popup->release();
  DeletePPDUIOption(staple);
}
