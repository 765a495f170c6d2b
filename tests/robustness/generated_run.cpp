// Drives the three panes over generated PPDs: random subsets of the panes' keywords, random
// choices and defaults, random UIConstraints (empty choices, self-constraints, both directions,
// now and then more than 4096 of them).
//
//   wq_generated_run [--count N] [--seed S] [--actions N] [--bundles DIR] [--keep DIR]
//
// The same seed gives the same PPDs and the same user picks. --keep writes each PPD that
// failed a check into DIR, to become a fixture. Exit status 0 only when every check held.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "driver/dialog_driver.h"
#include "driver/ppd_generator.h"
#include "pane_run.h"
#include "testing/ppd_fixture.h"

int main(int argc, char** argv) {
  int count = 300;
  int actions = 30;
  uint64_t seed = 1;
  std::string bundles = wq::testing::defaultBundleDirectory();
  std::string keep;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--count" && i + 1 < argc) {
      count = std::atoi(argv[++i]);
    } else if (arg == "--seed" && i + 1 < argc) {
      seed = std::strtoull(argv[++i], nullptr, 10);
    } else if (arg == "--actions" && i + 1 < argc) {
      actions = std::atoi(argv[++i]);
    } else if (arg == "--bundles" && i + 1 < argc) {
      bundles = argv[++i];
    } else if (arg == "--keep" && i + 1 < argc) {
      keep = argv[++i];
    } else {
      std::fprintf(stderr, "wq_generated_run: unknown argument %s\n", arg.c_str());
      return 2;
    }
  }
  std::string error;
  if (!wq::testing::loadPaneBundles(bundles, &error)) {
    std::fprintf(stderr, "wq_generated_run: %s\n", error.c_str());
    return 1;
  }

  wq::testing::PaneRunTally tally;
  for (int i = 0; i < count; ++i) {
    uint64_t ppdSeed = seed * 1000003ULL + static_cast<uint64_t>(i);
    wq::testing::GeneratedPpd generated = wq::testing::generatePpd(ppdSeed);
    std::string name = "generated seed " + std::to_string(ppdSeed);
    wq::testing::PpdFixture ppd(generated.text);
    if (ppd.ppd() == nullptr) {
      // The generator promises valid PPDs: one libcups rejects is a fault of the generator.
      ++tally.failures;
      tally.messages.push_back(name + " does not parse: " + ppd.error());
      continue;
    }
    int before = tally.failures;
    wq::testing::runPanesOnPpd(ppd.ppd(), name, ppdSeed, actions, tally);
    if (tally.failures > before && !keep.empty()) {
      std::ofstream(keep + "/generated-" + std::to_string(ppdSeed) + ".ppd") << generated.text;
    }
  }
  wq::testing::printTally("generated", tally);
  return tally.failures == 0 ? 0 : 1;
}
