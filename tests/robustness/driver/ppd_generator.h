// Random but valid PPDs carrying the panes' keywords, made deterministically from a seed, for
// the robustness runs, the fuzz seed corpora and the benchmarks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace wq::testing {

// Which pane a generated option belongs to, for reporting.
enum class PaneId { kSetup, kFinishing, kImageLayout };

// One keyword the panes know, with whether its PPD option is a two-choice Boolean
// ("False" then "True").
struct PaneKeyword {
  const char* keyword;
  PaneId pane;
  bool boolean;
};

// Every keyword of the three panes, in pane and layout order.
const std::vector<PaneKeyword>& paneKeywords();

struct PpdGeneratorParams {
  // Exact number of UIConstraints lines; negative picks a random count (mostly small, now and
  // then above 4096).
  int constraintCount = -1;
  // Every pane keyword present (true) or a random subset (false).
  bool allKeywords = false;
};

struct GeneratedPpd {
  std::string text;
  std::vector<std::string> presentKeywords;  // pane keywords that have an option
  int constraintCount = 0;
};

// The same seed and parameters always give the same text.
GeneratedPpd generatePpd(uint64_t seed, const PpdGeneratorParams& params = {});

// A small deterministic generator (splitmix64), so that runs repeat across standard libraries.
class SeededRandom {
 public:
  explicit SeededRandom(uint64_t seed) : state_(seed) {}
  uint64_t next();
  // Uniform in 0 … bound - 1; 0 when bound is 0.
  uint64_t below(uint64_t bound) { return bound == 0 ? 0 : next() % bound; }
  // True with probability numerator / denominator.
  bool chance(uint64_t numerator, uint64_t denominator) { return below(denominator) < numerator; }

 private:
  uint64_t state_;
};

}  // namespace wq::testing
