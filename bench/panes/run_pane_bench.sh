#!/bin/bash
# Builds (optimised) and runs the pane benchmark over the family PPD and the installed corpus.
# Usage: bench/panes/run_pane_bench.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build-release}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target pane_bench -j"$(nproc)" >/dev/null
corpus=$build/bench/panes/ppdc-corpus
"$root/tests/robustness/build_ppdc_corpus.sh" "$corpus" >/dev/null
"$build/bench/panes/pane_bench" /usr/share/ppd /usr/share/cups/model "$corpus"
