// Tests of the PPD option model: capture, index rules, page-size geometry, keyword limits,
// clearing and the accessors.
#include "ppd/ppd_option.h"

#include <gtest/gtest.h>

#include <string>

#include "ppd/ppd_compat.h"
#include "ppd/ppd_test_support.h"

namespace {

using wq::testing::PpdFixture;
using wq::testing::ppdHeader;

// Thick and thick2 differ as keywords but share the translation text "Thick Paper", so a lookup by
// text has two candidates, at indices 1 and 2. Changing the order or the texts shifts the indices
// expected below.
const char kMediaType[] =
    "*OpenUI *MediaType/Media Type: PickOne\n"
    "*DefaultMediaType: Plain\n"
    "*MediaType Plain/Plain Paper: \"\"\n"
    "*MediaType Thick/Thick Paper: \"\"\n"
    "*MediaType thick2/Thick Paper: \"\"\n"
    "*CloseUI: *MediaType\n";

// Null becomes "(null)" so that a failed comparison prints it, and so that it stays distinct from
// an empty string, which the keyword-limit test expects for an option without a default.
std::string Text(CFStringRef string) {
  return string == nullptr ? "(null)" : WQStringToUTF8(string);
}

}  // namespace

TEST(PPDUIOption, CapturesTheOptionWithItsChoices) {
  PpdFixture fixture(ppdHeader() + kMediaType);
  ASSERT_NE(fixture.ppd(), nullptr) << fixture.error();
  // Marking a choice other than the default drives the two indices apart: defIndex stays 0 for
  // Plain while curIndex becomes 1 for Thick.
  ppdMarkOption(fixture.ppd(), "MediaType", "Thick");
  PPDUIOption option{};
  ASSERT_TRUE(SetupPPDUIOption(&option, fixture.ppd(), "MediaType"));
  EXPECT_EQ(Text(option.keyword), "MediaType");
  EXPECT_EQ(Text(option.alias), "Media Type");
  EXPECT_EQ(option.conflicted, 0);
  ASSERT_EQ(option.numChoices, 3);
  EXPECT_EQ(option.defIndex, 0);
  EXPECT_EQ(option.curIndex, 1);
  EXPECT_EQ(Text(option.choices[1].keyword), "Thick");
  EXPECT_EQ(Text(option.choices[1].alias), "Thick Paper");
  // The choices point back at the record by address, so a filled record that is copied or moved
  // would leave them pointing at the old place.
  EXPECT_EQ(option.choices[1].parent, &option);
  EXPECT_EQ(option.choices[1].paperSize, nullptr);
  ClearPPDUIOption(&option);
}

TEST(PPDUIOption, DefaultAndCurrentIndexRules) {
  // The expected indices follow PPDFindChoiceIndices. With A4Small at 0 and A4 at 1 and A4Small
  // marked, the exact match is 0 while the last prefix match is 1; the exact one is taken. With A4
  // marked instead, A4Small cannot match, because its whole seven characters would have to be a
  // prefix of "A4".
  const struct {
    const char* name;
    std::string options;
    bool markDefaults;
    const char* mark;  // choice marked after opening, or null
    Boolean result;
    SInt16 defIndex;
    SInt16 curIndex;
  } cases[] = {
      {"default names no choice, so nothing is marked",
       "*OpenUI *Tray/Tray: PickOne\n*DefaultTray: Missing\n*Tray Upper/Upper: \"\"\n"
       "*Tray Lower/Lower: \"\"\n*CloseUI: *Tray\n",
       true, nullptr, false, 0, 0},
      {"nothing marked: current is the default",
       "*OpenUI *Tray/Tray: PickOne\n*DefaultTray: Lower\n*Tray Upper/Upper: \"\"\n"
       "*Tray Lower/Lower: \"\"\n*CloseUI: *Tray\n",
       false, nullptr, false, 1, 1},
      {"marked choice wins over the default",
       "*OpenUI *Tray/Tray: PickOne\n*DefaultTray: Lower\n*Tray Upper/Upper: \"\"\n"
       "*Tray Lower/Lower: \"\"\n*CloseUI: *Tray\n",
       true, "Upper", true, 1, 0},
      // A4 is a prefix of the marked A4Small: the marked choice itself must still win.
      {"A4Small marked, listed before A4",
       "*OpenUI *Tray/Tray: PickOne\n*DefaultTray: A4\n*Tray A4Small/A4 Small: \"\"\n"
       "*Tray A4/A4: \"\"\n*CloseUI: *Tray\n",
       true, "A4Small", true, 1, 0},
      {"A4Small marked, listed after A4",
       "*OpenUI *Tray/Tray: PickOne\n*DefaultTray: A4\n*Tray A4/A4: \"\"\n"
       "*Tray A4Small/A4 Small: \"\"\n*CloseUI: *Tray\n",
       true, "A4Small", true, 0, 1},
      {"A4 marked with A4Small listed later",
       "*OpenUI *Tray/Tray: PickOne\n*DefaultTray: A4Small\n*Tray A4/A4: \"\"\n"
       "*Tray A4Small/A4 Small: \"\"\n*CloseUI: *Tray\n",
       true, "A4", true, 1, 0},
  };
  for (const auto& c : cases) {
    // Each case opens its own PPD, since marks live in the ppd_file_t and would otherwise carry
    // over to the next case.
    PpdFixture fixture(ppdHeader() + c.options, c.markDefaults);
    ASSERT_NE(fixture.ppd(), nullptr) << c.name << ": " << fixture.error();
    if (c.mark != nullptr) ppdMarkOption(fixture.ppd(), "Tray", c.mark);
    PPDUIOption option{};
    // A false result does not end the case: the record has still been filled, with curIndex
    // falling back to defIndex, and the checks below read it. For the default "Missing", defIndex
    // falls back to 0 and curIndex follows it.
    EXPECT_EQ(SetupPPDUIOption(&option, fixture.ppd(), "Tray"), c.result) << c.name;
    EXPECT_EQ(option.defIndex, c.defIndex) << c.name;
    EXPECT_EQ(option.curIndex, c.curIndex) << c.name;
    EXPECT_EQ(option.numChoices, 2) << c.name;
    // Needed after a false result too, because the filled record owns its strings and choice array
    // either way.
    ClearPPDUIOption(&option);

    // A record is only made for an option with a marked choice.
    PPDUIOption* made = CreatePPDUIOption(fixture.ppd(), "Tray");
    EXPECT_EQ(made != nullptr, c.result != 0) << c.name;
    DeletePPDUIOption(made);
  }
}

TEST(PPDUIOption, MissingOptionLeavesTheRecordUntouched) {
  PpdFixture fixture(ppdHeader() + kMediaType);
  ASSERT_NE(fixture.ppd(), nullptr) << fixture.error();
  PPDUIOption option{};
  // A value that setup would not produce for this two-index rule on three choices, so the check
  // below can tell an untouched record from one that was filled or reset.
  option.curIndex = 7;
  EXPECT_FALSE(SetupPPDUIOption(&option, fixture.ppd(), "InputSlot"));
  EXPECT_FALSE(SetupPPDUIOption(&option, nullptr, "MediaType"));
  EXPECT_FALSE(SetupPPDUIOption(&option, fixture.ppd(), nullptr));
  EXPECT_EQ(option.curIndex, 7);
  EXPECT_EQ(option.choices, nullptr);
  EXPECT_EQ(option.keyword, nullptr);
  EXPECT_EQ(CreatePPDUIOption(fixture.ppd(), "InputSlot"), nullptr);
  EXPECT_EQ(CreatePPDUIOptionWithCFKey(fixture.ppd(), nullptr), nullptr);
  DeletePPDUIOption(nullptr);
}

// SetupPPDUIOption attaches the geometry itself for "PageSize", so the sizes are expected here
// without a separate call to SetupPPDPageSize.
TEST(PPDUIOption, PageSizeGeometryOnlyWhenTheCountsAgree) {
  PpdFixture matching(ppdHeader() + wq::testing::pageSizeOption());
  ASSERT_NE(matching.ppd(), nullptr) << matching.error();
  ASSERT_EQ(matching.ppd()->num_sizes, 3);
  PPDUIOption option{};
  ASSERT_TRUE(SetupPPDUIOption(&option, matching.ppd(), "PageSize"));
  EXPECT_EQ(option.curIndex, 1);  // A4, the default, although A4 is a prefix of nothing marked
  for (SInt16 i = 0; i < option.numChoices; ++i) {
    ASSERT_NE(option.choices[i].paperSize, nullptr) << i;
  }
  // The PPD gives the imageable area as left, bottom, right, top, so "20 30 575 812" must end up
  // as left 20, bottom 30, right 575 and top 812, although the struct lists its fields in another
  // order. Width and length come from the paper dimension "595 842".
  const PPDPaperSize& a4small = *option.choices[0].paperSize;
  EXPECT_EQ(a4small.width, 595);
  EXPECT_EQ(a4small.length, 842);
  EXPECT_EQ(a4small.left, 20);
  EXPECT_EQ(a4small.bottom, 30);
  EXPECT_EQ(a4small.right, 575);
  EXPECT_EQ(a4small.top, 812);
  EXPECT_EQ(option.choices[2].paperSize->width, 612);
  EXPECT_EQ(option.choices[2].paperSize->length, 792);
  ClearPPDUIOption(&option);

  // One size more than choices: no geometry at all.
  PpdFixture extra(ppdHeader() +
                   wq::testing::pageSizeOption("*PaperDimension Legal: \"612 1008\"\n"));
  ASSERT_NE(extra.ppd(), nullptr) << extra.error();
  // Legal has a paper dimension but no choice, giving four sizes against three choices. Setup
  // still succeeds, because missing geometry does not make the option itself unusable.
  ASSERT_EQ(extra.ppd()->num_sizes, 4);
  PPDUIOption uneven{};
  ASSERT_TRUE(SetupPPDUIOption(&uneven, extra.ppd(), "PageSize"));
  for (SInt16 i = 0; i < uneven.numChoices; ++i) EXPECT_EQ(uneven.choices[i].paperSize, nullptr);
  EXPECT_FALSE(SetupPPDPageSize(&uneven, extra.ppd()));
  ClearPPDUIOption(&uneven);

  // Another option gets no geometry, even when asked for it.
  PpdFixture media(ppdHeader() + kMediaType + wq::testing::pageSizeOption());
  PPDUIOption other{};
  ASSERT_TRUE(SetupPPDUIOption(&other, media.ppd(), "MediaType"));
  // This PPD has three sizes and MediaType has three choices, so the counts do agree; the refusal
  // therefore rests on the option not being "PageSize".
  EXPECT_FALSE(SetupPPDPageSize(&other, media.ppd()));
  EXPECT_EQ(other.choices[0].paperSize, nullptr);
  ClearPPDUIOption(&other);
}

TEST(PPDUIOption, KeywordLengthLimits) {
  // libcups takes option keywords of up to 39 bytes; with "*Default" in front such a keyword
  // would exceed its limit, so this option has no default line and is marked by hand.
  const std::string longKey(39, 'K');
  const std::string options = "*OpenUI *" + longKey + "/Long: PickOne\n*" + longKey +
                              " On/On: \"\"\n*" + longKey + " Off/Off: \"\"\n" + "*CloseUI: *" +
                              longKey + "\n";
  PpdFixture fixture(ppdHeader() + options);
  ASSERT_NE(fixture.ppd(), nullptr) << fixture.error();
  // Confirms that libcups accepted the 39-byte keyword, so that a null record further down can be
  // put down to the option model's own limit.
  ASSERT_NE(ppdFindOption(fixture.ppd(), longKey.c_str()), nullptr);
  // Without this mark the option would have no marked choice, and CreatePPDUIOptionWithCFKey would
  // return null even for a keyword that fits.
  ppdMarkOption(fixture.ppd(), longKey.c_str(), "Off");

  CFStringRef fits = WQStringCreateWithUTF8(longKey);
  // 39 bytes plus two makes 41, one above the 40 that CreatePPDUIOptionWithCFKey takes.
  CFStringRef tooLong = WQStringCreateWithUTF8(longKey + "XY");
  PPDUIOption* made = CreatePPDUIOptionWithCFKey(fixture.ppd(), fits);
  EXPECT_NE(made, nullptr);
  DeletePPDUIOption(made);
  // 41 bytes are refused.
  EXPECT_EQ(CreatePPDUIOptionWithCFKey(fixture.ppd(), tooLong), nullptr);

  // The default lookup needs no marked choice; it reads defchoice directly, which is an empty text
  // here rather than a null one.
  CFStringRef def = PDECustomGetPPDDefaultItem(fixture.ppd(), fits);
  EXPECT_EQ(Text(def), "");  // found; the PPD states no default
  if (def != nullptr) CFRelease(def);
  CFStringRef missing = WQStringCreateWithUTF8(std::string(42, 'K'));
  EXPECT_EQ(PDECustomGetPPDDefaultItem(fixture.ppd(), missing), nullptr);
  EXPECT_EQ(PDECustomGetPPDDefaultItem(fixture.ppd(), nullptr), nullptr);
  CFRelease(missing);
  CFRelease(tooLong);
  CFRelease(fits);
}

TEST(PPDUIOption, DefaultItemIsThePpdsStatedDefault) {
  PpdFixture fixture(ppdHeader() +
                     "*OpenUI *Tray/Tray: PickOne\n*DefaultTray: Missing\n"
                     "*Tray Upper/Upper: \"\"\n*CloseUI: *Tray\n");
  ASSERT_NE(fixture.ppd(), nullptr) << fixture.error();
  // defchoice is returned without being compared with the choices, unlike defIndex, which would be
  // 0 for the same PPD.
  CFStringRef def = PDECustomGetPPDDefaultItem(fixture.ppd(), CFSTR("Tray"));
  EXPECT_EQ(Text(def), "Missing");  // as stated, even when it names no choice
  CFRelease(def);
  EXPECT_EQ(PDECustomGetPPDDefaultItemByCStringKey(fixture.ppd(), "Absent"), nullptr);
  EXPECT_EQ(PDECustomGetPPDDefaultItemByCStringKey(nullptr, "Tray"), nullptr);
}

// Clearing must cope with a record that was never filled and with null, so callers can clear
// without first checking whether setup succeeded.
TEST(PPDUIOption, ClearReleasesTextsButKeepsTheCounts) {
  PPDUIOption empty{};
  ClearPPDUIOption(&empty);
  EXPECT_EQ(empty.numChoices, 0);
  EXPECT_EQ(empty.choices, nullptr);
  ClearPPDUIOption(nullptr);

  PpdFixture fixture(ppdHeader() + wq::testing::pageSizeOption());
  PPDUIOption option{};
  ASSERT_TRUE(SetupPPDUIOption(&option, fixture.ppd(), "PageSize"));
  ClearPPDUIOption(&option);
  // numChoices stays 3 while choices is null, so a count above zero does not prove that the array
  // exists. The accessors test the pointer before they index for this reason.
  EXPECT_EQ(option.numChoices, 3);
  EXPECT_EQ(option.defIndex, 1);
  EXPECT_EQ(option.curIndex, 1);
  EXPECT_EQ(option.choices, nullptr);
  EXPECT_EQ(option.keyword, nullptr);
  EXPECT_EQ(option.alias, nullptr);
}

TEST(PPDUIOption, AccessorsByKeyIndexAndAlias) {
  PpdFixture fixture(ppdHeader() + kMediaType);
  PPDUIOption* option = CreatePPDUIOption(fixture.ppd(), "MediaType");
  // Creation succeeds without an explicit mark because the fixture marks the defaults unless told
  // otherwise.
  ASSERT_NE(option, nullptr);
  EXPECT_EQ(Text(PPDUIOptionGetSelfKey(option)), "MediaType");
  EXPECT_EQ(Text(PPDUIOptionGetSelfAlias(option)), "Media Type");
  EXPECT_EQ(PPDUIOptionGetItemCount(option), 3);
  EXPECT_EQ(PPDUIOptionGetDefaultIndex(option), 0);
  EXPECT_EQ(Text(PPDUIOptionGetDefaultKey(option)), "Plain");
  EXPECT_EQ(Text(PPDUIOptionGetDefaultAlias(option)), "Plain Paper");
  // Keys compare ignoring case; the last match wins.
  EXPECT_EQ(PPDUIOptionKeyToIndex(option, CFSTR("THICK")), 1);
  EXPECT_EQ(PPDUIOptionKeyToIndex(option, CFSTR("Glossy")), -1);
  EXPECT_EQ(PPDUIOptionKeyToIndex(option, nullptr), -1);
  EXPECT_EQ(Text(PPDUIOptionKeyToAlias(option, CFSTR("plain"))), "Plain Paper");
  // Both indices 1 and 2 carry this text; the search runs from the end, so it stops at 2 and gives
  // thick2.
  EXPECT_EQ(Text(PPDUIOptionAliasToKey(option, CFSTR("thick paper"))), "thick2");
  EXPECT_EQ(PPDUIOptionAliasToKey(option, CFSTR("Glossy")), nullptr);
  EXPECT_EQ(Text(PPDUIOptionIndexToKey(option, 2)), "thick2");
  EXPECT_EQ(Text(PPDUIOptionIndexToAlias(option, 0)), "Plain Paper");
  // With three choices the valid indices are 0 to 2: -1 and 3 sit just outside each end, and 1000
  // lies far beyond.
  for (SInt32 outside : {-1, 3, 1000}) {
    EXPECT_EQ(PPDUIOptionIndexToKey(option, outside), nullptr);
    EXPECT_EQ(PPDUIOptionIndexToAlias(option, outside), nullptr);
  }
  // Overwriting the index by hand reaches the bounds check in the default accessors, which setup's
  // own fallback to 0 would otherwise keep out of reach.
  option->defIndex = 3;  // not below numChoices
  EXPECT_EQ(PPDUIOptionGetDefaultKey(option), nullptr);
  EXPECT_EQ(PPDUIOptionGetDefaultAlias(option), nullptr);
  DeletePPDUIOption(option);

  EXPECT_EQ(PPDUIOptionGetSelfKey(nullptr), nullptr);
  EXPECT_EQ(PPDUIOptionGetItemCount(nullptr), 0);
  EXPECT_EQ(PPDUIOptionGetDefaultIndex(nullptr), 0);
  EXPECT_EQ(PPDUIOptionGetDefaultKey(nullptr), nullptr);
  // A null record gives -1 here rather than 0, since 0 would name a real choice.
  EXPECT_EQ(PPDUIOptionKeyToIndex(nullptr, CFSTR("Plain")), -1);
}

TEST(PPDUIOption, AliasItemOfTheFirstMatchingChoice) {
  PpdFixture fixture(ppdHeader() + kMediaType);
  // The text is a copy that the caller releases, because the record it was read from is temporary
  // and is cleared before the function returns.
  CFStringRef alias = PDECustomGetPPDAliasItem(CFSTR("MediaType"), CFSTR("THICK"), fixture.ppd());
  EXPECT_EQ(Text(alias), "Thick Paper");
  CFRelease(alias);
  EXPECT_EQ(PDECustomGetPPDAliasItem(CFSTR("MediaType"), CFSTR("Glossy"), fixture.ppd()), nullptr);
  // The option is absent, so setup fails and no choices are searched.
  EXPECT_EQ(PDECustomGetPPDAliasItem(CFSTR("InputSlot"), CFSTR("Plain"), fixture.ppd()), nullptr);
}

TEST(PPDUIOptionTiny, SameIndexRulesWithFixedTexts) {
  PpdFixture fixture(ppdHeader() + kMediaType, false);  // nothing marked
  ASSERT_NE(fixture.ppd(), nullptr) << fixture.error();
  PPDUIOptionTiny option{};
  // Unlike SetupPPDUIOption, the fixed-size variant reports success when nothing is marked;
  // curIndex then takes the value of defIndex, 0 here.
  ASSERT_EQ(SetupPPDUIOptionTiny(&option, fixture.ppd(), "MediaType"), 1);
  EXPECT_STREQ(option.keyword, "MediaType");
  EXPECT_STREQ(option.alias, "Media Type");
  ASSERT_EQ(option.numChoices, 3);
  EXPECT_EQ(option.defIndex, 0);
  EXPECT_EQ(option.curIndex, 0);
  EXPECT_STREQ(option.choices[2].keyword, "thick2");
  EXPECT_STREQ(option.choices[2].alias, "Thick Paper");
  EXPECT_EQ(option.choices[2].parent, &option);
  // The texts are arrays inside the records, so freeing the choice block is enough. The choices'
  // parent pointers refer to this record and, as above, tie it to its address.
  ClearPPDUIOptionTiny(&option);
  EXPECT_EQ(option.choices, nullptr);

  // A record is a snapshot and does not follow later marks, so a second one is filled to see
  // curIndex move to 1.
  ppdMarkOption(fixture.ppd(), "MediaType", "Thick");
  PPDUIOptionTiny marked{};
  ASSERT_EQ(SetupPPDUIOptionTiny(&marked, fixture.ppd(), "MediaType"), 1);
  EXPECT_EQ(marked.curIndex, 1);
  ClearPPDUIOptionTiny(&marked);

  PPDUIOptionTiny missing{};
  EXPECT_EQ(SetupPPDUIOptionTiny(&missing, fixture.ppd(), "InputSlot"), 0);
  EXPECT_EQ(missing.choices, nullptr);
  // Setup returned 0 before storing an array, so clearing finds a null pointer and does nothing.
  ClearPPDUIOptionTiny(&missing);
}
