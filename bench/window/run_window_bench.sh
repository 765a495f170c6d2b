#!/bin/bash
# Builds (optimised) and runs the window start-up benchmark in an X server and session bus of its
# own: wqprint --gui on the family PPD against GTK's bare print dialog, alternating.
# Usage: bench/window/run_window_bench.sh [BUILD_DIR] [RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build-release}
runs=${2:-15}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target window_startup_bench -j"$(nproc)" >/dev/null
settings=$(mktemp -d)
trap 'rm -rf "$settings"' EXIT
"$root/tests/window/run_in_x_session.sh" "$build/bench/window/window_startup_bench" "$runs" \
  "$build/bench/window/bare_print_dialog" -- \
  "$build/host/wqprint" --gui --ppd "$root/ppd/WQSeries.ppd" --settings "$settings/settings.plist" \
  --plugins "$build/PlugIns"
