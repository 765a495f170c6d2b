#!/bin/bash
# Builds (optimised) and runs wqprint's start-up benchmark: whole processes of `wqprint --json`,
# `--print` and `--version` on the family PPD against libcups_options (open the same PPD with
# libcups, mark its defaults, check conflicts, print every option), in pairs of alternating
# order, each run with a fresh settings folder. Prints each side's median and the minimum, median
# and maximum of the per-pair ratios (goal: a median of at most 1.3).
# Usage: bench/startup/run_startup_bench.sh [BUILD_DIR] [PAIRS]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build-release}
pairs=${2:-200}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target startup_bench -j"$(nproc)" >/dev/null 2>&1
exec python3 "$root/bench/startup/startup_pairs.py" "$pairs" "$root/ppd/WQSeries.ppd" \
  "$build/bench/startup/libcups_options" "$build/host/wqprint" "$build/PlugIns" \
  "$build/bench/startup/libcups_options_linked"
