// libFuzzer target: PPD text through libcups into the three panes. Each input is written to a
// file and opened with ppdOpenFile; a PPD libcups accepts gets all three panes created,
// refreshed, clicked a few times, saved, printed and torn down.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "driver/dialog_driver.h"
#include "platform/collections.h"
#include "platform/log.h"

namespace {

const std::string& scratchPath() {
  static const std::string path = "/tmp/wq-ppd-fuzz-" + std::to_string(getpid()) + ".ppd";
  return path;
}

void removeScratch() {
  unlink(scratchPath().c_str());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  scratchPath();
  std::atexit(removeScratch);
  std::string error;
  if (!wq::testing::loadPaneBundles(wq::testing::defaultBundleDirectory(), &error)) {
    std::fprintf(stderr, "ppd_fuzzer: %s\n", error.c_str());
    std::abort();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* file = std::fopen(scratchPath().c_str(), "wb");
  if (file == nullptr) std::abort();
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  wqdialog::OwnedPPD ppd(ppdOpenFile(scratchPath().c_str()));
  if (!ppd) return 0;
  ppdMarkDefaults(ppd);

  wq::LogCapture quiet;
  wq::testing::DialogPanes panes(ppd);
  panes.open();
  panes.willShowAll();
  // The picks follow from the input, so a crash reproduces from the input alone.
  uint64_t seed = size;
  for (size_t i = 0; i < size && i < 64; ++i) seed = seed * 131 + data[i];
  wq::testing::SeededRandom random(seed);
  for (int i = 0; i < 8; ++i) wq::testing::performRandomAction(panes, random);
  panes.saveAll();
  panes.restoreAll();
  panes.printAll();
  for (size_t p = 0; p < panes.count(); ++p)
    wq::OwnedRef<CFDictionaryRef> summary(panes.pane(p)->summaryInfo());
  return 0;
}
