#!/bin/bash
# Builds (optimised) and runs the filter-against-pstops benchmark.
# Usage: bench/filter-pstops/run_pstops_bench.sh [BUILD_DIR] [PAGES] [ROUNDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build-release}
pstops=$(cups-config --serverbin)/filter/pstops
[ -x "$pstops" ] || { echo "pstops not found at $pstops (package cups-filters / cups)" >&2; exit 1; }
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target QVBrellinFilter filter_pstops_bench -j"$(nproc)" >/dev/null
"$build/bench/filter-pstops/filter_pstops_bench" "$pstops" "$build/filter/QVBrellinFilter" \
  "$root/ppd/WQSeries.ppd" "${2:-4000}" "${3:-5}"
