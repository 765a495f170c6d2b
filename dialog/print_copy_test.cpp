// The print-time copy taken back: only the top level is put back as it was.
#include "print_copy.h"

#include <gtest/gtest.h>

namespace wqdialog {
namespace {

using wq::OwnedRef;

// Takes a snapshot of three entries, then replaces one, adds one and writes inside a nested
// dictionary, and checks that restore() reverses the first two changes and leaves the third.
TEST(PrintCopy, SnapshotsUndoTheJobTimeCopiesOnly) {
  OwnedRef<PMPrintSettings> settings;
  ASSERT_EQ(PMCreatePrintSettings(settings.out()), kPMNoError);
  PMPrintSettingsSetValue(settings, CFSTR("Kept"), CFSTR("1"), false);
  PMPrintSettingsSetValue(settings, CFSTR("Replaced"), CFSTR("old"), false);
  OwnedRef<CFMutableDictionaryRef> store(CFDictionaryCreateMutable(
      nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
  PMPrintSettingsSetValue(settings, CFSTR("WQSeries"), store, false);
  {
    TopLevelSnapshot snapshot(settings);
    PMPrintSettingsSetValue(settings, CFSTR("Replaced"), CFSTR("new"), false);
    PMPrintSettingsSetValue(settings, CFSTR("Added"), CFSTR("x"), false);
    CFDictionarySetValue(store, CFSTR("MediaType"), CFSTR("Plain"));  // the panes' own store
    snapshot.restore();
  }
  CFDictionaryRef live = WQPrintSettingsGetDictionary(settings);
  // Kept, Replaced and WQSeries remain; Added is gone.
  EXPECT_EQ(CFDictionaryGetCount(live), 3);
  EXPECT_TRUE(CFEqual(CFDictionaryGetValue(live, CFSTR("Kept")), CFSTR("1")));
  EXPECT_TRUE(CFEqual(CFDictionaryGetValue(live, CFSTR("Replaced")), CFSTR("old")));
  // Compared by pointer: the very same store must be in place, not an equal copy.
  EXPECT_EQ(CFDictionaryGetValue(live, CFSTR("WQSeries")), store.get());
  // MediaType was written after the snapshot and survives, because the shallow copy shares the
  // store.
  EXPECT_EQ(CFDictionaryGetCount(store), 1);
}

}  // namespace
}  // namespace wqdialog
