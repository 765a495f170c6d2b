// Tests of the printing core: settings identity, session data, page formats and serialisation.
#include "platform/printing.h"

#include <gtest/gtest.h>

#include "platform/log.h"

namespace {

// Checks the printing calls from the outside, through their status codes, out-parameters and log
// messages. The fixture gives each of its tests fresh settings and releases them afterwards; the
// session test needs none and stands alone. Several tests release an object right after storing it
// and then use it again, which shows that the container holds its own reference. Others preload an
// out-parameter with a non-null marker to show that a failed call resets it.
class PrintingTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(PMCreatePrintSettings(&settings), kPMNoError); }
  // This runs even when SetUp fails; the null settings then only make PMRelease return an error.
  void TearDown() override { PMRelease(settings); }
  PMPrintSettings settings = nullptr;
};

TEST_F(PrintingTest, StoredDictionaryIsTheVeryObjectAndChangesShowThrough) {
  CFMutableDictionaryRef stored = CFDictionaryCreateMutable(
      nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  EXPECT_EQ(PMPrintSettingsSetValue(settings, CFSTR("WQSeries"), stored, false), kPMNoError);
  CFRelease(stored);  // the settings keep it alive

  CFTypeRef first = nullptr;
  ASSERT_EQ(PMPrintSettingsGetValue(settings, CFSTR("WQSeries"), &first), kPMNoError);
  // Compares addresses, since an equal copy would not let later changes show through.
  EXPECT_EQ(first, stored);
  // The getter returns a const pointer, but the object was created mutable, so the cast is valid.
  CFDictionarySetValue(const_cast<WQDictionary*>(static_cast<CFDictionaryRef>(first)),
                       CFSTR("MediaType"), CFSTR("Thick"));
  CFTypeRef again = nullptr;
  PMPrintSettingsGetValue(settings, CFSTR("WQSeries"), &again);
  EXPECT_EQ(again, first);
  EXPECT_EQ(WQStringToUTF8(static_cast<CFStringRef>(
                CFDictionaryGetValue(static_cast<CFDictionaryRef>(again), CFSTR("MediaType")))),
            "Thick");

  EXPECT_EQ(PMPrintSettingsSetValue(settings, CFSTR("WQSeries"), nullptr, false), kPMNoError);
  // Starts non-null so that the check below proves the failed lookup cleared it.
  CFTypeRef gone = CFSTR("x");
  EXPECT_EQ(PMPrintSettingsGetValue(settings, CFSTR("WQSeries"), &gone), kPMKeyNotFound);
  EXPECT_EQ(gone, nullptr);
  EXPECT_EQ(PMPrintSettingsGetValue(nullptr, CFSTR("WQSeries"), &gone), kPMInvalidParameter);
}

TEST_F(PrintingTest, SettingTheSettingsFromTheirOwnDictionaryKeepsThem) {
  PMPrintSettingsSetValue(settings, CFSTR("Collate"), kCFBooleanTrue, false);
  WQPrintSettingsSetDictionary(settings, WQPrintSettingsGetDictionary(settings));
  // Without the early return for the same dictionary, the count would be 0.
  EXPECT_EQ(CFDictionaryGetCount(WQPrintSettingsGetDictionary(settings)), 1);

  // A dictionary that lives only inside the settings replaces them safely.
  CFMutableDictionaryRef inner = CFDictionaryCreateMutable(
      nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  CFDictionarySetValue(inner, CFSTR("Duplex"), CFSTR("None"));
  PMPrintSettingsSetValue(settings, CFSTR("Saved"), inner, false);
  CFRelease(inner);
  // The settings now hold the only reference to inner, and the call drops that entry while still
  // copying from it.
  WQPrintSettingsSetDictionary(settings, inner);
  CFTypeRef value = nullptr;
  EXPECT_EQ(PMPrintSettingsGetValue(settings, CFSTR("Duplex"), &value), kPMNoError);
  // Replacement does not merge: Duplex moves up to the top level and the earlier Collate entry is
  // gone.
  EXPECT_EQ(PMPrintSettingsGetValue(settings, CFSTR("Collate"), &value), kPMKeyNotFound);
}

TEST_F(PrintingTest, PageFormatFromSettingsDataTakesPaperAndOrientation) {
  PMPrintSettingsSetValue(settings, CFSTR(kPMDestinationPaperNameKey), CFSTR("A4"), false);
  // An int variable matches kCFNumberIntType, which tells CFNumberCreate how many bytes to read.
  int landscape = kPMLandscape;
  CFNumberRef orientation = CFNumberCreate(nullptr, kCFNumberIntType, &landscape);
  PMPrintSettingsSetValue(settings, CFSTR("com.apple.print.PageFormat.PMOrientation"), orientation,
                          false);
  CFRelease(orientation);

  CFDataRef data = nullptr;
  ASSERT_EQ(PMPrintSettingsCreateDataRepresentation(settings, &data, kPMDataFormatXMLDefault),
            kPMNoError);
  PMPageFormat format = nullptr;
  ASSERT_EQ(PMPageFormatCreateWithDataRepresentation(data, &format), kPMNoError);
  // Released before the format is examined, so the checks below also show that the format does not
  // depend on the data.
  CFRelease(data);

  PMPaper paper = nullptr;
  ASSERT_EQ(PMGetPageFormatPaper(format, &paper), kPMNoError);
  CFStringRef name = nullptr;
  PMPaperGetName(paper, &name);
  EXPECT_EQ(WQStringToUTF8(name), "A4");
  PMOrientation turned = 0;
  PMGetOrientation(format, &turned);
  EXPECT_EQ(turned, kPMLandscape);
  PMRect rect{};
  ASSERT_EQ(PMGetUnadjustedPaperRect(format, &rect), kPMNoError);
  // The long side is 29700 * 72 / 2540 = 841.89 and the short side 595.28, both within the 0.5
  // tolerance.
  EXPECT_NEAR(rect.right, 842, 0.5);  // A4 on its side
  EXPECT_NEAR(rect.bottom, 595, 0.5);
  PMRelease(format);

  // Without a paper name or orientation: portrait and no paper.
  PMPrintSettings empty = nullptr;
  PMCreatePrintSettings(&empty);
  // Empty settings still save as a valid, empty dictionary, so making the page format succeeds and
  // only its entries are missing.
  PMPrintSettingsCreateDataRepresentation(empty, &data, kPMDataFormatXMLDefault);
  PMPageFormatCreateWithDataRepresentation(data, &format);
  PMGetOrientation(format, &turned);
  EXPECT_EQ(turned, kPMPortrait);
  EXPECT_EQ(PMGetPageFormatPaper(format, &paper), kPMKeyNotFound);
  EXPECT_EQ(PMGetUnadjustedPaperRect(format, &rect), kPMKeyNotFound);
  PMRelease(format);
  CFRelease(data);
  PMRelease(empty);
}

TEST_F(PrintingTest, DamagedDataGivesAnErrorNotAPageFormat) {
  const char* text = "<plist><dict><key>broken";
  // The length 24 covers the text without its closing NUL, which the parser would refuse for a
  // different reason.
  CFDataRef data = CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(text), 24);
  PMPageFormat format = reinterpret_cast<PMPageFormat>(1);
  wq::LogCapture log;
  EXPECT_EQ(PMPageFormatCreateWithDataRepresentation(data, &format), kPMInvalidParameter);
  EXPECT_EQ(format, nullptr);
  // One failed parse must log exactly one message.
  EXPECT_EQ(log.messages().size(), 1U);
  CFRelease(data);

  // A value that no property list can hold cannot be saved.
  PMPrintSettings holder = nullptr;
  PMCreatePrintSettings(&holder);
  // A settings object can be stored like any other value, but it has no property-list form, so the
  // failure appears only on saving.
  PMPrintSettingsSetValue(settings, CFSTR("Nested"), holder, false);
  PMRelease(holder);
  CFDataRef out = nullptr;
  EXPECT_EQ(PMPrintSettingsCreateDataRepresentation(settings, &out, kPMDataFormatXMLDefault),
            kPMInvalidParameter);
  EXPECT_EQ(out, nullptr);
  EXPECT_TRUE(log.contains("Print settings hold a value that cannot be saved as a property list"));
}

TEST(PrintSessionTest, CurrentPrinterAndSessionData) {
  PMPrintSession session = nullptr;
  PMCreateSession(&session);
  // A non-null marker; the getter must replace it with null when no printer is set.
  PMPrinter printer = reinterpret_cast<PMPrinter>(1);
  EXPECT_EQ(PMSessionGetCurrentPrinter(session, &printer), kPMInvalidPrinter);
  EXPECT_EQ(printer, nullptr);

  PMPrinter queue = nullptr;
  ASSERT_EQ(PMPrinterCreateFromPrinterID(CFSTR("Office_WQ"), &queue), kPMNoError);
  PMSessionSetCurrentPMPrinter(session, queue);
  // The session's own reference keeps the printer usable in the checks that follow.
  PMRelease(queue);
  ASSERT_EQ(PMSessionGetCurrentPrinter(session, &printer), kPMNoError);
  EXPECT_EQ(WQStringToUTF8(PMPrinterGetID(printer)), "Office_WQ");
  // The failed call sets queue to null but leaves the session's printer alone.
  EXPECT_EQ(PMPrinterCreateFromPrinterID(nullptr, &queue), kPMInvalidParameter);

  CFTypeRef data = nullptr;
  EXPECT_EQ(PMSessionGetDataFromSession(session, CFSTR(kPMPPDReferenceKey), &data), kPMKeyNotFound);
  PMSessionSetDataInSession(session, CFSTR("k"), CFSTR("v"));
  EXPECT_EQ(PMSessionGetDataFromSession(session, CFSTR("k"), &data), kPMNoError);
  // Compares pointers, so it relies on both uses of the literal giving the same object.
  EXPECT_EQ(data, CFSTR("v"));
  PMRelease(session);
}

}  // namespace
