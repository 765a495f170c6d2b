// libFuzzer target: saved print settings and presets handed to the panes. Each input is read as
// a property list; a dictionary becomes the print settings of a dialog whose PPD has every pane
// keyword and some constraints, and the three panes are created, refreshed, clicked, restored,
// saved, printed and torn down on it.
#include <cups/ppd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "driver/dialog_driver.h"
#include "driver/ppd_generator.h"
#include "platform/collections.h"
#include "platform/log.h"
#include "testing/ppd_fixture.h"

namespace {

// One PPD for the whole run: every keyword of the three panes, a few dozen constraints.
ppd_file_t* fixedPpd() {
  static const wq::testing::PpdFixture fixture([] {
    wq::testing::PpdGeneratorParams params;
    params.allKeywords = true;
    params.constraintCount = 40;
    return wq::testing::generatePpd(11, params).text;
  }());
  if (fixture.ppd() == nullptr) std::abort();
  return fixture.ppd();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string error;
  if (!wq::testing::loadPaneBundles(wq::testing::defaultBundleDirectory(), &error)) {
    std::fprintf(stderr, "settings_fuzzer: %s\n", error.c_str());
    std::abort();
  }
  fixedPpd();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  wq::OwnedRef<CFDataRef> bytes(CFDataCreate(nullptr, data, static_cast<CFIndex>(size)));
  wq::OwnedRef<CFPropertyListRef> plist(CFPropertyListCreateFromXMLData(
      nullptr, bytes, kCFPropertyListMutableContainersAndLeaves, nullptr));
  if (plist == nullptr || CFGetTypeID(plist) != CFDictionaryGetTypeID()) return 0;
  ppd_file_t* ppd = fixedPpd();
  ppdMarkDefaults(ppd);  // the marks of the previous input go

  wq::LogCapture quiet;
  wq::testing::DialogPanes panes(ppd);
  panes.dialog().setPrintSettings(static_cast<CFDictionaryRef>(plist.get()));
  panes.open();
  panes.restoreAll();
  panes.willShowAll();
  wq::testing::SeededRandom random(size);
  for (int i = 0; i < 6; ++i) wq::testing::performRandomAction(panes, random);
  panes.saveAll();
  panes.printAll();
  for (size_t p = 0; p < panes.count(); ++p)
    wq::OwnedRef<CFDictionaryRef> summary(panes.pane(p)->summaryInfo());
  return 0;
}
