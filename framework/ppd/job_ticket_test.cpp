// Tests of the job ticket: what the option writer stores and marks, what the reader finds, and
// the pair and top-level lookups.
#include "ppd/job_ticket.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/log.h"
#include "ppd/ppd_compat.h"
#include "ppd/session_test_fixture.h"

namespace {

using wq::testing::SessionFixture;

// An option model of the fixture's PPD, deleted when it goes.
using OptionModel = std::unique_ptr<PPDUIOption, decltype(&DeletePPDUIOption)>;
OptionModel optionModel(ppd_file_t* ppd, CFStringRef keyword) {
  return {CreatePPDUIOptionWithCFKey(ppd, keyword), &DeletePPDUIOption};
}

// GoogleTest builds a new fixture object for each test, so every test starts with its own session
// and sees nothing that another one stored or marked.
class JobTicketTest : public ::testing::Test {
 protected:
  JobTicketTest() : session_(wq::testing::kStapleAndBookletOptions) {}
  SessionFixture session_;
};

TEST_F(JobTicketTest, OptionChoiceIsStoredAndMarked) {
  OptionModel staple = optionModel(session_.ppd(), CFSTR("Staple"));
  // Choice indexes count from 0, and index 2 of Staple is "Dual"; the keyword, not the index, ends
  // up in the ticket and in the PPD.
  UpdateTicketWithPPDOption(session_.session(), staple.get(), 2);
  EXPECT_EQ(session_.stored("Staple"), "Dual");
  EXPECT_EQ(session_.marked("Staple"), "Dual");
  EXPECT_EQ(staple.get()->curIndex, 0);  // the writer leaves it
}

TEST_F(JobTicketTest, OutOfRangeIndexStoresNothing) {
  OptionModel staple = optionModel(session_.ppd(), CFSTR("Staple"));
  // Index 2 is still valid, so 3 is the first index past the end.
  UpdateTicketWithPPDOption(session_.session(), staple.get(), 3);
  UpdateTicketWithPPDOption(session_.session(), staple.get(), -1);
  EXPECT_EQ(session_.stored("Staple"), "-");
  // With a null session or option there is no result to compare: the calls just have to return.
  UpdateTicketWithPPDOption(nullptr, staple.get(), 0);
  UpdateTicketWithPPDOption(session_.session(), nullptr, 0);
}

TEST_F(JobTicketTest, ReaderFindsOnlyStrings) {
  // A preset value shows that a failed lookup leaves the caller's variable as it was instead of
  // setting it to null.
  CFStringRef value = CFSTR("untouched");
  EXPECT_EQ(PDECustomGetJobTicketPPDDict(session_.session(), CFSTR("Staple"), &value), -1);
  EXPECT_EQ(WQStringToUTF8(value), "untouched");
  session_.store("Staple", "Dual");
  EXPECT_EQ(PDECustomGetJobTicketPPDDict(session_.session(), CFSTR("Staple"), &value), 0);
  EXPECT_EQ(WQStringToUTF8(value), "Dual");
  // A number under the key counts as not found, since the reader hands out strings alone.
  SInt32 one = 1;
  CFNumberRef number = CFNumberCreate(kCFAllocatorDefault, kCFNumberSInt32Type, &one);
  CFDictionarySetValue(session_.model(), CFSTR("Booklet"), number);
  CFRelease(number);
  EXPECT_EQ(PDECustomGetJobTicketPPDDict(session_.session(), CFSTR("Booklet"), &value), -1);
}

TEST(JobTicket, NoModelDictionaryStoresNothingButStillMarks) {
  SessionFixture session(wq::testing::kStapleAndBookletOptions, nullptr);  // no printer: no queue
  OptionModel booklet = optionModel(session.ppd(), CFSTR("Booklet"));
  // The capture has to exist before the calls below, whose log line is checked at the end.
  wq::LogCapture log;
  UpdateTicketWithPPDOption(session.session(), booklet.get(), 1);
  EXPECT_EQ(session.marked("Booklet"), "True");
  CFStringRef value = nullptr;
  EXPECT_EQ(PDECustomGetJobTicketPPDDict(session.session(), CFSTR("Booklet"), &value), -1);
  EXPECT_TRUE(log.contains("PDECoreGetModelDictionary ERR"));
}

TEST_F(JobTicketTest, PairsAndTopLevelValues) {
  // No hold is active here, so markUnlessMarked goes straight to libcups and the mark can be read
  // at once.
  EXPECT_EQ(PDECustomSetJobTicketPPDDict(session_.session(), CFSTR("Staple"), CFSTR("TopLeft")), 0);
  EXPECT_EQ(session_.stored("Staple"), "TopLeft");
  EXPECT_EQ(session_.marked("Staple"), "TopLeft");
  EXPECT_EQ(PDECustomSetJobTicketPPDDict(session_.session(), nullptr, CFSTR("TopLeft")), paramErr);

  session_.setDuplexMode(2);
  SInt32 number = 0;
  EXPECT_EQ(PDECustomGetJobTicketSInt32DictPMPrintSettingsRef(session_.session(), kPMDuplexingKey,
                                                              &number),
            0);
  EXPECT_EQ(number, 2);
  // number still holds 2 from the read before, so the -1 below proves that a failed read
  // overwrites it.
  EXPECT_NE(
      PDECustomGetJobTicketSInt32DictPMPrintSettingsRef(session_.session(), "Missing", &number), 0);
  EXPECT_EQ(number, -1);
  // The byte 0xFF never occurs in UTF-8, so no key string can be made and -10 comes back before
  // the settings are fetched.
  EXPECT_EQ(PDECustomGetJobTicketSInt32DictPMPrintSettingsRef(session_.session(), "\xff", &number),
            -10);
  EXPECT_EQ(PDECustomGetJobTicketSInt32DictPMPageFormatRef(
                session_.session(), "com.apple.print.PageFormat.PMOrientation", &number),
            0);
  EXPECT_EQ(number, 1);  // portrait
}

}  // namespace
