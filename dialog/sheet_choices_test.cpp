// The dialog's sheet choices in the print settings, and what the PPD's constraints rule out of
// the duplex mode and the paper.
#include "sheet_choices.h"

#include <gtest/gtest.h>

#include "host_events.h"
#include "platform/owned_ref.h"
#include "testing/ppd_fixture.h"

namespace wqdialog {
namespace {

// Builds a small PPD with paper size, duplex, paper type and staple options, and tests how sheet
// choices are stored and how constraints become causes. The fixture shares that PPD with a session
// before each test, so a mark made on the fixture's PPD is seen by the session's constraint
// search. The tests change a mark or a print setting, then compare the causes as texts. Of the two
// constraints, one names both choices and the other leaves the staple choice open.
std::string sheetPPD() {
  return wq::testing::ppdHeader() +
         "*OpenUI *PageSize/Media Size: PickOne\n*DefaultPageSize: A4\n"
         "*PageSize A4/A4: \"\"\n*PageSize A5/A5: \"\"\n*CloseUI: *PageSize\n"
         "*DefaultImageableArea: A4\n*ImageableArea A4: \"0 0 595 842\"\n"
         "*ImageableArea A5: \"0 0 420 595\"\n"
         "*DefaultPaperDimension: A4\n*PaperDimension A4: \"595 842\"\n"
         "*PaperDimension A5: \"420 595\"\n"
         "*OpenUI *Duplex/2-Sided Printing: PickOne\n*DefaultDuplex: None\n"
         "*Duplex None/Off: \"\"\n*Duplex DuplexNoTumble/Long-Edge Binding: \"\"\n"
         "*Duplex DuplexTumble/Short-Edge Binding: \"\"\n*CloseUI: *Duplex\n"
         "*OpenUI *MediaType/Paper Type: PickOne\n*DefaultMediaType: Plain\n"
         "*MediaType Plain/Plain Paper: \"\"\n*MediaType Film/Transparency: \"\"\n"
         "*CloseUI: *MediaType\n"
         "*OpenUI *Staple/Staple: PickOne\n*DefaultStaple: None\n"
         "*Staple None/Off: \"\"\n*Staple Corner/Corner: \"\"\n*CloseUI: *Staple\n"
         // Said one way round only, and with an option's every choice but off.
         "*UIConstraints: *MediaType Film *Duplex DuplexNoTumble\n"
         "*UIConstraints: *PageSize A5 *Staple\n";
}

class SheetChoices : public ::testing::Test {
 protected:
  void SetUp() override {
    session_.sharePPD(ppd_.ppd());
    std::string error;
    ASSERT_TRUE(session_.setQueue("Office", &error)) << error;
  }
  std::vector<std::string> causeTexts(const std::string& key, const std::string& choice) {
    // Texts alone, in the order of the PPD's constraints, so a whole answer compares in one
    // expectation.
    std::vector<std::string> texts;
    for (const Cause& cause : constraintCausesAgainst(session_, key, choice))
      texts.push_back(cause.text);
    return texts;
  }
  // Declared before the session, so it is destroyed after the session that shares its PPD.
  wq::testing::PpdFixture ppd_{sheetPPD()};
  DialogSession session_;
};

TEST_F(SheetChoices, StoreOnlyWhatDiffersFromTheDefaultAndRefuseUnknownValues) {
  std::string error;
  EXPECT_EQ(sheetChoice(session_.settings(), "number-up"), "1");
  ASSERT_TRUE(setSheetChoice(session_.settings(), "number-up", "4", &error)) << error;
  EXPECT_EQ(sheetChoice(session_.settings(), "number-up"), "4");
  // The count covers the whole top level, so it also shows that nothing besides number-up was
  // written.
  EXPECT_EQ(CFDictionaryGetCount(session_.printSettingsDictionary()), 1);
  ASSERT_TRUE(setSheetChoice(session_.settings(), "number-up", "1", &error));
  EXPECT_EQ(CFDictionaryGetCount(session_.printSettingsDictionary()), 0)
      << "the default is not kept";

  EXPECT_FALSE(setSheetChoice(session_.settings(), "number-up", "5", &error));
  EXPECT_EQ(error, "number-up takes 1, 2, 4, 6, 9, 16, not \"5\"");
  // This key is not in the table of sheet options, so it is refused before its value is looked at.
  EXPECT_FALSE(setSheetChoice(session_.settings(), "copies", "2", &error));
  EXPECT_EQ(CFDictionaryGetCount(session_.printSettingsDictionary()), 0);
}

// One entry has the wrong type and the other is a string outside its row; both must read as the
// first choice.
TEST_F(SheetChoices, ADamagedStoredChoiceReadsAsTheDefault) {
  const SInt32 two = 2;
  wq::OwnedRef<CFNumberRef> number(CFNumberCreate(nullptr, kCFNumberSInt32Type, &two));
  PMPrintSettingsSetValue(session_.settings(), CFSTR("page-border"), number, false);
  PMPrintSettingsSetValue(session_.settings(), CFSTR("page-set"), CFSTR("most"), false);
  EXPECT_EQ(sheetChoice(session_.settings(), "page-border"), "none");
  EXPECT_EQ(sheetChoice(session_.settings(), "page-set"), "all");
}

TEST_F(SheetChoices, DuplexAndPaperAreRuledOutByTheMarkedChoicesBothWaysRound) {
  EXPECT_TRUE(causeTexts("Duplex", "DuplexNoTumble").empty());
  ppdMarkOption(ppd_.ppd(), "MediaType", "Film");
  EXPECT_EQ(causeTexts("Duplex", "DuplexNoTumble"),
            std::vector<std::string>{"Paper Type: Transparency"});
  // The constraint names only DuplexNoTumble, so Film leaves None free.
  EXPECT_TRUE(causeTexts("Duplex", "None").empty());

  // The duplex mode is the print settings', not the PPD's mark.
  ppdMarkOption(ppd_.ppd(), "MediaType", "Plain");
  // Now the same constraint is asked from its other side: mode 2 makes DuplexNoTumble the current
  // choice, and Film is the wanted one.
  setDuplexMode(session_, 2);
  EXPECT_EQ(duplexModeOf(session_.settings()), 2);
  EXPECT_EQ(causeTexts("MediaType", "Film"),
            std::vector<std::string>{"2-Sided Printing: Long-Edge Binding"});

  // A5 rules out every staple but off; the paper is the settings' once it is set.
  ppdMarkOption(ppd_.ppd(), "Staple", "Corner");
  // The constraint gives no staple choice, so Corner matches it where None would not.
  EXPECT_EQ(causeTexts("PageSize", "A5"), std::vector<std::string>{"Staple: Corner"});
  EXPECT_TRUE(causeTexts("PageSize", "A4").empty());
  ppdMarkOption(ppd_.ppd(), "Staple", "None");
  std::string error;
  ASSERT_TRUE(setDestinationPaper(session_, "A5", &error)) << error;
  EXPECT_EQ(destinationPaper(session_), "A5");
  EXPECT_STREQ(ppdFindMarkedChoice(ppd_.ppd(), "PageSize")->choice, "A5")
      << "the panes' constraints read the paper from the PPD's marks";
  // Corner is only the wanted choice here, as None is marked; the cause comes from the current
  // paper, now A5 in the settings.
  EXPECT_EQ(causeTexts("Staple", "Corner"), std::vector<std::string>{"Media Size: A5"});
}

}  // namespace
}  // namespace wqdialog
