// The sheet preview (wqclient::renderPreview, as the window calls it with its panes up) against
// the same chain run by hand: the scheduler's N-up stage and the driver's filter in a shell pipe,
// then Ghostscript on the whole job for its first sheet. Both sides are warmed up, then run in
// pairs whose order alternates. Prints each side's median and their ratio (goal: at most 1).
// Usage: preview_bench RUNS PPD DOCUMENT FILTER CUPS_FILTER_DIR
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "sheet_preview.h"

namespace {

constexpr const char* kOptions = "number-up=4 page-border=single";

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

template <typename F>
double milliseconds(F&& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: preview_bench RUNS PPD DOCUMENT FILTER CUPS_FILTER_DIR\n");
    return 2;
  }
  const int runs = std::max(1, std::atoi(argv[1]));
  const std::string ppd = argv[2], document = argv[3], filter = argv[4], cupsFilters = argv[5];
  wqclient::PreviewRequest request;
  request.document = document;
  request.ppdPath = ppd;
  request.options = {{"number-up", "4"}, {"page-border", "single"}};
  const auto preview = [&] {
    wqclient::PreviewResult result;
    std::string error;
    if (!wqclient::renderPreview(request, &result, &error)) {
      std::fprintf(stderr, "preview_bench: %s\n", error.c_str());
      std::exit(1);
    }
  };
  const char* tmp = std::getenv("TMPDIR");
  const std::string sheet = std::string(tmp != nullptr ? tmp : "/tmp") + "/preview-bench-sheet";
  const std::string byHandCommand =
      "PPD='" + ppd + "' '" + cupsFilters + "/pstops' 1 bench report 1 '" + kOptions + "' <'" +
      document + "' 2>/dev/null | PPD='" + ppd + "' '" + filter + "' 1 bench report 1 '" +
      kOptions + "' 2>/dev/null >'" + sheet + ".ps' && gs -q -dSAFER -dBATCH -dNOPAUSE " +
      "-sDEVICE=png16m -r72 -dFirstPage=1 -dLastPage=1 -sOutputFile='" + sheet + ".png' '" + sheet +
      ".ps'";
  const auto byHand = [&] {
    if (std::system(byHandCommand.c_str()) != 0) {
      std::fprintf(stderr, "preview_bench: the chain by hand failed\n");
      std::exit(1);
    }
  };
  preview();
  byHand();
  std::vector<double> ours, theirs, ratios;
  for (int i = 0; i < runs; ++i) {
    double a = 0, b = 0;
    if (i % 2 == 0) {
      a = milliseconds(preview);
      b = milliseconds(byHand);
    } else {
      b = milliseconds(byHand);
      a = milliseconds(preview);
    }
    ours.push_back(a);
    theirs.push_back(b);
    ratios.push_back(a / b);
  }
  std::remove((sheet + ".ps").c_str());
  std::remove((sheet + ".png").c_str());
  std::printf("first sheet of the document, four-up with a border, %d pairs:\n", runs);
  std::printf("  preview (renderPreview)      %8.1f ms median\n", median(ours));
  std::printf("  the chain by hand            %8.1f ms median\n", median(theirs));
  std::printf("  ratio per pair: min %.3f, median %.3f, max %.3f (goal: median at most 1)\n",
              *std::min_element(ratios.begin(), ratios.end()), median(ratios),
              *std::max_element(ratios.begin(), ratios.end()));
  return 0;
}
