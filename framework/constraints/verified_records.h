// The constraint records that the constraint run in progress has found unchanged, so that its
// own conflict check, made at the end of the same run, need not compare them byte for byte
// again (at 10,000 constraints each comparison streams 1.6 MB and its copy). Private to the
// constraint engine.
#pragma once

#include <cups/ppd.h>

#include <cstddef>

namespace constraint_engine {

// While a run's lease of a list index lives: `at` holds `count` records with the same bytes as
// `copy`, which the index keeps unchanged while its copy's number is `generation`. `at` is null
// outside a run.
struct VerifiedRecords {
  const ppd_const_t* at = nullptr;
  size_t count = 0;
  const ppd_const_t* copy = nullptr;
  unsigned long generation = 0;
};

// The records verified by the run in progress (the panes run on one thread).
const VerifiedRecords& verifiedRecords();

}  // namespace constraint_engine
