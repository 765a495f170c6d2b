// Per-queue settings store: the stored format in the print settings, two queues kept apart,
// rows read and written, and the copy to the top level at print time.
#include "binding/settings_store.h"

#include <gtest/gtest.h>

#include "platform/host.h"
#include "platform/log.h"

namespace {

// A print dialog host with empty print settings and the given current queue.
class Store : public ::testing::Test {
 protected:
  // Each test starts on queue "Office" with the one reference that new gives the host; the
  // destructor gives that reference back.
  Store() : host_(new WQHostCallback()) { setQueue("Office"); }
  ~Store() override { host_->release(); }

  void setQueue(const char* queue) {
    // CFSTR accepts nothing but a literal, so a name that arrives in a variable has to go through
    // WQMakeConstantString. A null name leaves the session without a current printer.
    host_->setCurrentPrinter(queue ? WQMakeConstantString(queue) : nullptr);
  }
  PMPrintSettings settings() { return host_->printSettings(); }
  PMPrintSession session() { return host_->printSession(); }
  // The call's status is ignored: value starts as null and stays so when the key is absent. The
  // result is lent, so tests must not release it.
  CFTypeRef topLevel(const char* key) {
    CFTypeRef value = nullptr;
    PMPrintSettingsGetValue(settings(), WQMakeConstantString(key), &value);
    return value;
  }
  // Looks without creating, unlike ticketGetModelDictionary, so a test can tell whether the
  // containers were made. The casts are unchecked: use it just where the root and the queue's
  // entry are known to be dictionaries.
  CFDictionaryRef stored(const char* queue) {
    auto root = static_cast<CFDictionaryRef>(topLevel("WQSeries"));
    return root ? static_cast<CFDictionaryRef>(
                      CFDictionaryGetValue(root, WQMakeConstantString(queue)))
                : nullptr;
  }

  WQHostCallback* host_;
};

// One visible pop-up row, one hidden, one label, and the end row.
struct Rows {
  NSPopUpButton* media = new NSPopUpButton(NSMakeRect(0, 0, 1, 1));
  NSPopUpButton* hidden = new NSPopUpButton(NSMakeRect(0, 0, 1, 1));
  NSTextField* label = new NSTextField(NSMakeRect(0, 0, 1, 1));
  // Tests address the rows by index: 0 visible, 1 hidden, 2 label. The loops in the store and in
  // freeLayoutTable stop at the kLayoutRowEnd row, so it must stay last.
  LayoutTableRow* table =
      new LayoutTableRow[4]{{media, kLayoutRowPopup, "MediaType", CFSTR("MediaType"), nullptr, 0},
                            {hidden, kLayoutRowPopup, "ZRTandem", CFSTR("ZRTandem"), nullptr, 0},
                            {label, kLayoutRowStaticText, nullptr, CFSTR("MediaType"), nullptr, 1},
                            {nullptr, kLayoutRowEnd, nullptr, nullptr, nullptr, 0}};
  Rows() { hidden->setHidden(true); }
  ~Rows() {
    // Frees the row values and the array but not the controls, which the rows merely point to;
    // hence the three releases that follow.
    freeLayoutTable(table);
    media->release();
    hidden->release();
    label->release();
  }
  // The row owns the new string, and freeLayoutTable or the next replacement releases it. The
  // control is not touched, as the store works on row values alone.
  void setValue(int row, const char* value) {
    CFRelease(table[row].value);
    table[row].value = WQStringCreateWithUTF8(value);
  }
};

TEST_F(Store, FirstLookupLeavesAnEmptyModelDictionaryForTheQueue) {
  CFMutableDictionaryRef model = ticketGetModelDictionary(settings(), session());
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(CFDictionaryGetCount(model), 0);
  EXPECT_EQ(stored("Office"), model) << "the very object inside the print settings";
  EXPECT_EQ(ticketGetModelDictionary(settings(), session()), model);
}

TEST_F(Store, WithoutCurrentPrinterNothingIsReadOrWritten) {
  // The root dictionary still gets made here, because ticketGetModelDictionary creates it before
  // it looks at the queue; what is missing is a place to put a queue's values.
  setQueue(nullptr);
  EXPECT_EQ(ticketGetPrintQueueName(session()), nullptr);
  EXPECT_EQ(ticketGetModelDictionary(settings(), session()), nullptr);
  Rows rows;
  rows.setValue(0, "Thick");
  ticketWritePrintSettings(rows.table, settings(), session());
  ticketCopyToRoot(settings(), session());
  EXPECT_EQ(topLevel("MediaType"), nullptr);
}

TEST_F(Store, DamagedRootIsLeftAloneAndGivesNoModelDictionary) {
  // A root of the wrong type is not null, so the lookup skips creation and then fails the
  // dictionary check.
  PMPrintSettingsSetValue(settings(), CFSTR("WQSeries"), CFSTR("not a dictionary"), false);
  EXPECT_EQ(ticketGetModelDictionary(settings(), session()), nullptr);
  EXPECT_TRUE(CFEqual(topLevel("WQSeries"), CFSTR("not a dictionary")));
  // A queue entry of the wrong kind is not used either.
  CFMutableDictionaryRef root = CFDictionaryCreateMutable(
      nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  // The key exists, so no fresh dictionary replaces the string, and the type check on the entry
  // returns null.
  CFDictionarySetValue(root, CFSTR("Office"), CFSTR("junk"));
  PMPrintSettingsSetValue(settings(), CFSTR("WQSeries"), root, false);
  CFRelease(root);
  EXPECT_EQ(ticketGetModelDictionary(settings(), session()), nullptr);
  Rows rows;
  ticketGetPrintSettings(rows.table, settings(), session());
  EXPECT_EQ(rows.table[0].value, nullptr);
}

TEST_F(Store, TwoQueuesKeepTheirOwnValuesInOneRoot) {
  Rows rows;
  rows.setValue(0, "Thick");
  ticketWritePrintSettings(rows.table, settings(), session());
  // Switching the printer is enough: the store asks the session for the queue on every call. The
  // read that follows creates an empty Annex dictionary, so row 0 still holds "Thick" from Office.
  setQueue("Annex");
  ticketGetPrintSettings(rows.table, settings(), session());
  EXPECT_TRUE(CFEqual(rows.table[0].value, CFSTR("Thick"))) << "nothing stored for Annex: kept";
  // Releases the row's reference to "Thick"; the string lives on because Office's dictionary
  // retained it when it was written.
  rows.setValue(0, "Plain");
  ticketWritePrintSettings(rows.table, settings(), session());
  EXPECT_TRUE(CFEqual(CFDictionaryGetValue(stored("Office"), CFSTR("MediaType")), CFSTR("Thick")));
  EXPECT_TRUE(CFEqual(CFDictionaryGetValue(stored("Annex"), CFSTR("MediaType")), CFSTR("Plain")));
  setQueue("Office");
  ticketGetPrintSettings(rows.table, settings(), session());
  EXPECT_TRUE(CFEqual(rows.table[0].value, CFSTR("Thick")));
}

TEST_F(Store, AStoredValueThatIsNotAStringIsLoggedAndKept) {
  Rows rows;
  rows.setValue(0, "Plain");
  // Writing first creates the root and the Office entry, without which stored("Office") below
  // would be null.
  ticketWritePrintSettings(rows.table, settings(), session());
  SInt32 number = 7;
  CFNumberRef damaged = CFNumberCreate(kCFAllocatorDefault, kCFNumberSInt32Type, &number);
  CFDictionarySetValue(const_cast<CFMutableDictionaryRef>(stored("Office")), CFSTR("MediaType"),
                       damaged);
  // Capture begins after the setup, and exactly one message is expected: row 0 is the one row that
  // reaches the type check, as rows 1 and 2 are passed over before their values are looked up.
  wq::LogCapture log;
  ticketGetPrintSettings(rows.table, settings(), session());
  EXPECT_TRUE(CFEqual(rows.table[0].value, CFSTR("Plain"))) << "the row keeps its value";
  EXPECT_EQ(log.messages(), std::vector<std::string>{"[PopUp] index is Not Found"});
  ticketWritePrintSettings(rows.table, settings(), session());
  // Compares pointers, so an equal number in another object would fail. The test keeps its own
  // reference until after this check.
  EXPECT_EQ(CFDictionaryGetValue(stored("Office"), CFSTR("MediaType")), damaged)
      << "writing back does not replace what the user never changed";
  CFRelease(damaged);
}

TEST_F(Store, ReadingCopiesAndWritingStoresTheRowsOwnObject) {
  Rows rows;
  rows.setValue(0, "Thick");
  // Borrowed from the row, so it is good for comparison until the row's value is next replaced.
  CFStringRef own = rows.table[0].value;
  ticketWritePrintSettings(rows.table, settings(), session());
  EXPECT_EQ(CFDictionaryGetValue(stored("Office"), CFSTR("MediaType")), own);

  // A mutable stored string shows whether the row got its own copy.
  CFMutableStringRef storedValue = CFStringCreateMutableCopy(nullptr, 0, CFSTR("Glossy"));
  CFDictionarySetValue(ticketGetModelDictionary(settings(), session()), CFSTR("MediaType"),
                       storedValue);
  ticketGetPrintSettings(rows.table, settings(), session());
  EXPECT_TRUE(CFEqual(rows.table[0].value, storedValue));
  // Changes the object in the dictionary. An immutable string would prove nothing, since
  // CFStringCreateCopy may return the same object with one more reference.
  CFStringAppend(storedValue, CFSTR("!"));
  EXPECT_TRUE(CFEqual(rows.table[0].value, CFSTR("Glossy"))) << "a copy";
  CFRelease(storedValue);
}

TEST_F(Store, HiddenRowsAreNeitherReadNorWrittenButStillCopiedAtPrintTime) {
  CFMutableDictionaryRef model = ticketGetModelDictionary(settings(), session());
  CFDictionarySetValue(model, CFSTR("ZRTandem"), CFSTR("On"));
  CFDictionarySetValue(model, CFSTR("MediaType"), CFSTR("Thick"));
  const int seven = 7;
  CFNumberRef odd = CFNumberCreate(nullptr, kCFNumberIntType, &seven);
  // Core Foundation dictionaries accept keys of any CF type, but a print-settings key must be a
  // string, so ticketCFDictionaryMapToTicket passes over this entry.
  CFDictionarySetValue(model, odd, CFSTR("skipped"));
  CFRelease(odd);
  Rows rows;
  // Differs from the stored "On", so a transfer in either direction would show.
  rows.setValue(1, "Off");
  ticketGetPrintSettings(rows.table, settings(), session());
  EXPECT_TRUE(CFEqual(rows.table[1].value, CFSTR("Off"))) << "hidden row not read";
  ticketWritePrintSettings(rows.table, settings(), session());
  EXPECT_TRUE(CFEqual(CFDictionaryGetValue(model, CFSTR("ZRTandem")), CFSTR("On")))
      << "hidden row not written";

  // This copy walks the dictionary and not the rows, so whether a control is hidden plays no part.
  ticketCopyToRoot(settings(), session());
  EXPECT_TRUE(CFEqual(topLevel("ZRTandem"), CFSTR("On")));
  EXPECT_TRUE(CFEqual(topLevel("MediaType"), CFSTR("Thick")));
  // The model holds three entries, two of them with string keys: 2 copied plus the root itself
  // makes 3.
  EXPECT_EQ(CFDictionaryGetCount(WQPrintSettingsGetDictionary(settings())), 3)
      << "WQSeries, ZRTandem and MediaType; the number key is skipped";
}

TEST_F(Store, NonStringStoredValueIsNotTakenIntoARow) {
  CFMutableDictionaryRef model = ticketGetModelDictionary(settings(), session());
  // A CFBoolean has its own type ID, so it is refused like a number and not turned into the text
  // "True".
  CFDictionarySetValue(model, CFSTR("MediaType"), kCFBooleanTrue);
  Rows rows;
  rows.setValue(0, "Plain");
  ticketGetPrintSettings(rows.table, settings(), session());
  EXPECT_TRUE(CFEqual(rows.table[0].value, CFSTR("Plain")));
}

TEST_F(Store, NullTableStillCreatesTheContainers) {
  // The model dictionary is fetched before the table is checked for null, which is why the
  // containers appear even though no row is read.
  ticketGetPrintSettings(nullptr, settings(), session());
  ASSERT_NE(stored("Office"), nullptr);
  EXPECT_EQ(CFDictionaryGetCount(stored("Office")), 0);
}

}  // namespace
