// What the panes cost, as ratios against a baseline measured in the same run:
//  1. creating the three panes plus their first refresh, against one ppdOpenFile of the same
//     PPD, on the family PPD and on the largest PPD of the corpus (goal: ratio below 1);
//  2. one refresh (willShow) of the panes on generated PPDs with 10, 100, 1,000 and 10,000
//     constraints (goal: growth no worse than linear).
//
//   pane_bench [--family PPD] [--bundles DIR] [CORPUS_FOLDER...]
#include <cups/file.h>
#include <cups/ppd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "driver/dialog_driver.h"
#include "driver/ppd_generator.h"
#include "pane_run.h"
#include "platform/collections.h"
#include "platform/log.h"
#include "testing/ppd_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;

// Each figure is the best of several batches, each batch running long enough to time well.
constexpr int kBatches = 7;
constexpr double kBatchSeconds = 0.08;

// Seconds per call of `work`: the fastest batch's average.
double timePerCall(const std::function<void()>& work) {
  int calls = 1;
  for (;;) {  // find a batch size that fills a batch
    auto start = Clock::now();
    for (int i = 0; i < calls; ++i) work();
    double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    if (elapsed >= kBatchSeconds || calls >= (1 << 20)) break;
    calls *= 2;
  }
  double best = 1e30;
  for (int b = 0; b < kBatches; ++b) {
    auto start = Clock::now();
    for (int i = 0; i < calls; ++i) work();
    best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count() / calls);
  }
  return best;
}

// Bytes of a PPD once decompressed (cupsFile reads .ppd.gz transparently).
long uncompressedSize(const std::string& path) {
  cups_file_t* file = cupsFileOpen(path.c_str(), "r");
  if (file == nullptr) return -1;
  char buffer[65536];
  long total = 0;
  ssize_t n;
  while ((n = cupsFileRead(file, buffer, sizeof buffer)) > 0) total += n;
  cupsFileClose(file);
  return total;
}

// The corpus PPD with the most bytes of text that libcups parses.
std::string largestPpd(const std::vector<std::string>& folders) {
  namespace fs = std::filesystem;
  std::string best;
  long bestSize = -1;
  for (const std::string& folder : folders) {
    std::error_code error;
    if (!fs::is_directory(folder, error)) continue;
    for (auto it = fs::recursive_directory_iterator(folder, error);
         it != fs::recursive_directory_iterator(); it.increment(error)) {
      if (error) break;
      std::string name = it->path().string();
      if (!it->is_regular_file(error)) continue;
      if (name.find(".ppd") == std::string::npos && name.find(".PPD") == std::string::npos)
        continue;
      long size = uncompressedSize(name);
      if (size > bestSize) {
        bestSize = size;
        best = name;
      }
    }
  }
  return best;
}

void creationAgainstOpen(const char* label, const std::string& path) {
  double open = timePerCall([&] { wqdialog::OwnedPPD ppd(ppdOpenFile(path.c_str())); });
  wqdialog::OwnedPPD ppd = wq::testing::openPpdFile(path);
  if (!ppd) {
    std::printf("%s: %s does not open\n", label, path.c_str());
    return;
  }
  ppdMarkDefaults(ppd);
  size_t paneCount = 0;
  // Creation and first refresh only: a cycle needs a teardown, which is timed apart and taken
  // out. Each dialog's settings start empty.
  double createAndTeardown = timePerCall([&] {
    wq::testing::DialogPanes panes(ppd);
    panes.open();
    panes.willShowAll();
    paneCount = panes.count();
  });
  double teardownOnly = 0;
  {
    int n = 0;
    auto until = Clock::now() + std::chrono::milliseconds(200);
    while (Clock::now() < until) {
      std::optional<wq::testing::DialogPanes> panes(std::in_place, ppd);
      panes->open();
      panes->willShowAll();
      auto start = Clock::now();
      panes.reset();
      teardownOnly += std::chrono::duration<double>(Clock::now() - start).count();
      ++n;
    }
    teardownOnly /= n;
  }
  double create = createAndTeardown - teardownOnly;
  std::printf(
      "%s (%s):\n  ppdOpenFile %.1f us; %zu panes created + first refresh %.1f us "
      "(teardown %.1f us)\n  ratio panes / open = %.3f  (goal < 1: %s)\n",
      label, path.c_str(), open * 1e6, paneCount, create * 1e6, teardownOnly * 1e6, create / open,
      create / open < 1 ? "met" : "NOT met");
}

void refreshScaling() {
  const int counts[] = {10, 100, 1000, 10000};
  double base = 0;
  std::printf("refresh (willShow of all three panes) against the number of UIConstraints:\n");
  for (int count : counts) {
    wq::testing::PpdGeneratorParams params;
    params.allKeywords = true;
    params.constraintCount = count;
    wq::testing::PpdFixture ppd(wq::testing::generatePpd(5, params).text);
    if (ppd.ppd() == nullptr) continue;
    wq::testing::DialogPanes panes(ppd.ppd());
    panes.open();
    double refresh = timePerCall([&] { panes.willShowAll(); });
    if (base == 0) base = refresh;
    std::printf(
        "  %6d constraints: %9.1f us per refresh; x%.1f the 10-constraint time for "
        "x%d the constraints\n",
        count, refresh * 1e6, refresh / base, count / counts[0]);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string family = WQ_BENCH_FAMILY_PPD;
  std::string bundles = wq::testing::defaultBundleDirectory();
  std::vector<std::string> folders;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--family" && i + 1 < argc) {
      family = argv[++i];
    } else if (arg == "--bundles" && i + 1 < argc) {
      bundles = argv[++i];
    } else {
      folders.push_back(arg);
    }
  }
  if (folders.empty()) folders = {"/usr/share/ppd", "/usr/share/cups/model"};
  std::string error;
  if (!wq::testing::loadPaneBundles(bundles, &error)) {
    std::fprintf(stderr, "pane_bench: %s\n", error.c_str());
    return 1;
  }
  wq::LogCapture quiet;
  creationAgainstOpen("family PPD", family);
  std::string largest = largestPpd(folders);
  if (!largest.empty()) creationAgainstOpen("largest corpus PPD", largest);
  refreshScaling();
  return 0;
}
