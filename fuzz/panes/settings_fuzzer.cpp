// libFuzzer target: saved print settings and presets handed to the panes. Each input is read as
// a property list; a dictionary becomes the print settings of a dialog whose PPD has every pane
// keyword and some constraints, and the three panes are created, refreshed, clicked, restored,
// saved, printed and torn down on it.
#include <cups/ppd.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "driver/dialog_driver.h"
#include "driver/ppd_generator.h"
#include "platform/collections.h"
#include "platform/log.h"

namespace {

// One PPD for the whole run: every keyword of the three panes, a few dozen constraints.
ppd_file_t* fixedPpd() {
  static ppd_file_t* ppd = [] {
    wq::testing::PpdGeneratorParams params;
    params.allKeywords = true;
    params.constraintCount = 40;
    std::string text = wq::testing::generatePpd(11, params).text;
    std::string path = "/tmp/wq-settings-fuzz-" + std::to_string(getpid()) + ".ppd";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) std::abort();
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
    ppd_file_t* opened = ppdOpenFile(path.c_str());
    unlink(path.c_str());
    if (opened == nullptr) std::abort();
    return opened;
  }();
  return ppd;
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
  CFDataRef bytes = CFDataCreate(nullptr, data, static_cast<CFIndex>(size));
  CFPropertyListRef plist = CFPropertyListCreateFromXMLData(
      nullptr, bytes, kCFPropertyListMutableContainersAndLeaves, nullptr);
  CFRelease(bytes);
  if (plist == nullptr) return 0;
  if (CFGetTypeID(plist) != CFDictionaryGetTypeID()) {
    CFRelease(plist);
    return 0;
  }
  ppd_file_t* ppd = fixedPpd();
  ppdMarkDefaults(ppd);  // the marks of the previous input go

  wq::LogCapture quiet;
  PMPrintSettings settings = nullptr;
  PMCreatePrintSettings(&settings);
  WQPrintSettingsSetDictionary(settings, static_cast<CFDictionaryRef>(plist));
  CFRelease(plist);
  auto* host = new WQHostCallback();
  host->setPPD(ppd);
  host->setCurrentPrinter(CFSTR("Office"));
  host->setPrintSettings(settings);
  PMRelease(settings);
  {
    wq::testing::DialogPanes panes(host);
    panes.restoreAll();
    panes.willShowAll();
    wq::testing::SeededRandom random(size);
    for (int i = 0; i < 6; ++i) wq::testing::performRandomAction(panes, random);
    panes.saveAll();
    panes.printAll();
    for (size_t p = 0; p < panes.count(); ++p) {
      if (CFDictionaryRef summary = panes.pane(p)->summaryInfo()) CFRelease(summary);
    }
  }
  host->release();
  return 0;
}
