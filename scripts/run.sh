#!/usr/bin/env bash
# Sets up the machine, builds, and runs the main job on the shipped default: the print dialog
# program on the family PPD (its three panes as a person sees them), then the job filter on the
# sample N-up job.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
scripts/setup.sh
scripts/build.sh build >/dev/null
echo "== wqprint on ppd/WQSeries.ppd (queue Office)"
settings=$(mktemp -d)
build/host/wqprint --ppd ppd/WQSeries.ppd --queue Office --settings "$settings/settings.plist"
rm -rf "$settings"
echo
echo "== QVBrellinFilter on samples/nup-job.ps, a four-up job as CUPS's pstops writes it"
echo "   (every other byte passes unchanged; the page borders move one point inwards)"
out=$(mktemp)
trap 'rm -f "$out"' EXIT
PPD=ppd/WQSeries.ppd build/filter/QVBrellinFilter 1 "${USER:-user}" sample 1 "" samples/nup-job.ps >"$out"
diff samples/nup-job.ps "$out" || true
