#!/bin/bash
# Builds (optimised) and runs the window start-up benchmark in an X server and session bus of its
# own, beside a private scheduler with a queue made from the family PPD that both sides see (the
# bare GTK dialog lists the scheduler's printers, as on a user's desktop; wqprint's window opens
# that queue): wqprint --gui against GTK's bare print dialog, in alternating pairs.
# Usage: bench/window/run_window_bench.sh [BUILD_DIR] [RUNS]   (the scheduler needs root)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build-release}
runs=${2:-15}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target window_startup_bench with_private_cupsd SetupPane FinishingPane ImageLayoutPane -j"$(nproc)" >/dev/null
settings=$(mktemp -d)
trap 'rm -rf "$settings"' EXIT
# Inside the scheduler's wrapper: both sides reach the scheduler through CUPS_SERVER.
inner='export CUPS_SERVER=$WQ_CUPS_SERVER; exec "$@"'
"$root/tests/window/run_in_x_session.sh" \
  "$build/tests/window/with_private_cupsd" "$build/filter/QVBrellinFilter" "$root/tests/cups" \
  wqoffice="$root/ppd/WQSeries.ppd" -- \
  /bin/bash -c "$inner" - \
  "$build/bench/window/window_startup_bench" "$runs" "$build/bench/window/bare_print_dialog" -- \
  "$build/host/wqprint" --gui -d wqoffice --settings "$settings/settings.plist" \
  --plugins "$build/PlugIns"
