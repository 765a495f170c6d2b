#!/bin/bash
# The filter against a plain C program doing the same rewrite (reference_pass.c, built with the
# same flags), on a prose job (many lines that mention "translate" without being scale lines)
# and a dense one (nine lines in ten are border lines). Both outputs must be the same bytes
# before either is timed. Prints, per job, min / median / max of the per-pair time ratios.
# Usage: bench/filter/run_reference_bench.sh [BUILD_DIR] [MEGABYTES] [PAIRS]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build-release}
megabytes=${2:-1024}
pairs=${3:-7}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target QVBrellinFilter reference_pass pair_bench -j"$(nproc)" >/dev/null
filter=$build/filter/QVBrellinFilter
reference=$build/bench/filter/reference_pass
jobs=$build/bench/filter/jobs
mkdir -p "$jobs"
export PPD=$root/ppd/WQSeries.ppd
for kind in prose dense; do
  job=$jobs/$kind-$megabytes.ps
  [ -s "$job" ] || python3 "$root/bench/filter/make_job.py" "$kind" "$megabytes" "$job"
  "$filter" 1 bench job 1 number-up=4 <"$job" >"$jobs/$kind.filter.out"
  "$reference" <"$job" >"$jobs/$kind.reference.out"
  cmp -s "$jobs/$kind.filter.out" "$jobs/$kind.reference.out" ||
    { echo "$kind: the filter and the C pass write different bytes" >&2; exit 1; }
  rm -f "$jobs/$kind.filter.out" "$jobs/$kind.reference.out"
  "$build/bench/pairs/pair_bench" --runs "$pairs" --stdin "$job" \
    --label "$kind job, $megabytes MB: QVBrellinFilter (A) / C pass (B), same output" \
    "$filter" 1 bench job 1 number-up=4 --vs "$reference"
done
