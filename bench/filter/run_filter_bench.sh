#!/bin/bash
# Builds and runs the filter pipe benchmark in a build tree (default: build-release, optimised).
# Usage: bench/filter/run_filter_bench.sh [BUILD_DIR] [LARGE_MB] [SMALL_MB] [ROUNDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build-release}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target QVBrellinFilter filter_pipe_bench -j"$(nproc)" >/dev/null
"$build/bench/filter/filter_pipe_bench" "$build/filter/QVBrellinFilter" "$root/ppd/WQSeries.ppd" \
  "${2:-500}" "${3:-5}" "${4:-3}"
