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
build/host/wqprint --ppd ppd/WQSeries.ppd --queue Office --settings "$(mktemp -d)/settings.plist"
echo
echo "== QVBrellinFilter on samples/nup-job.ps (borders inset by one point)"
PPD=ppd/WQSeries.ppd build/filter/QVBrellinFilter 1 user title 1 "" samples/nup-job.ps |
  grep -n "ESPrs" | head -n 20
