#!/bin/bash
# The same 100-page four-up PDF job with a border through wqseries-printer-app and through a
# private CUPS scheduler's queue of the family PPD (its filters from the build), each on a file
# device: the time from submission until the job is completed at the device, ROUNDS times each,
# alternating; prints both medians and their ratio (application / scheduler; goal at most 1.0).
# Both servers listen on 127.0.0.1 at free ports, under a temporary folder, and are stopped by
# their pids.
# Usage: bench/printer-app/run_app_bench.sh [BUILD_DIR] [PAGES] [ROUNDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build-release}
pages=${2:-100} rounds=${3:-5}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target wqseries-printer-app QVBrellinFilter QVBrellinPDFBorders \
  QVBrellinPDFInset -j"$(nproc)" >/dev/null
work=$(mktemp -d)
chmod 0755 "$work"
cleanup() {
  stop_printer_app || true
  stop_private_cupsd
  rm -rf "$work"
}
trap cleanup EXIT
. "$root/tests/printer-app/printer_app_server.sh"
. "$root/tests/cups/private_serverbin.sh"
. "$root/tests/cups/private_cupsd.sh"

python3 - "$work/job.ps" "$pages" <<'PY'
import sys
out, pages = sys.argv[1], int(sys.argv[2])
with open(out, "w") as f:
    f.write("%!PS-Adobe-3.0\n%%Pages: {}\n%%EndComments\n".format(pages))
    for n in range(1, pages + 1):
        f.write("%%Page: {0} {0}\n/Helvetica findfont 40 scalefont setfont 72 400 moveto (Page {0}) show\n"
                "72 72 moveto 400 600 rlineto stroke showpage\n".format(n))
    f.write("%%EOF\n")
PY
gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pdfwrite -sOutputFile="$work/job.pdf" "$work/job.ps"

start_printer_app "$build/printer-app/wqseries-printer-app" "$work/app"
mkdir -p "$work/app-out"
"$build/printer-app/wqseries-printer-app" add -d office -m wqseries -v "file://$work/app-out/" >/dev/null
make_serverbin "$work/serverbin" "$build/filter/QVBrellinFilter" "$build/filter/QVBrellinPDFBorders" \
  "$build/filter/QVBrellinPDFInset"
start_private_cupsd "$work/cups" "$work/serverbin"
make_queue -p office -E -v "file://$work/cups/out/office.ps" -P "$root/ppd/WQSeries.ppd"

now() { date +%s.%N; }
elapsed() { python3 -c "import sys; print('%.3f' % (float(sys.argv[2]) - float(sys.argv[1])))" "$1" "$(now)"; }
app_round() {
  local start id state
  start=$(now)
  id=$(ipptool -tv -d title=bench -d format=application/pdf -d document="$work/job.pdf" \
    -d numberup=4 -d border=single "$(printer_uri office)" "$root/tests/printer-app/print.test" |
    sed -n 's/.*job-id (integer) = //p' | head -1)
  # Polled as often as the scheduler's queue below.
  for _ in $(seq 6000); do
    state=$(ipptool -d jobid="$id" -tv "$(printer_uri office)" "$app_work/job-state.test" 2>/dev/null |
      sed -n 's/.*job-state (enum) = //p')
    [ "$state" = completed ] && break
    [ "$state" = aborted ] && { echo "application job $id failed"; exit 1; }
    sleep 0.01
  done
  elapsed "$start"
}
cups_round() {
  local start id
  start=$(now)
  id=$(lp -d office -o number-up=4 -o page-border=single "$work/job.pdf" | sed -n 's/.*office-\([0-9]*\).*/\1/p')
  for _ in $(seq 6000); do
    [ -n "$(lpstat -W completed -o office 2>/dev/null | grep "office-$id ")" ] && break
    sleep 0.01
  done
  elapsed "$start"
}
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
app_round >/dev/null
cups_round >/dev/null
: >"$work/app.times"
: >"$work/cups.times"
for _ in $(seq "$rounds"); do
  app_round >>"$work/app.times"
  cups_round >>"$work/cups.times"
done
a=$(median <"$work/app.times") c=$(median <"$work/cups.times")
echo "$pages-page four-up PDF, submission to completed at the device, median of $rounds:"
echo "  wqseries-printer-app: ${a} s"
echo "  CUPS queue:           ${c} s"
echo "  ratio: $(python3 -c "import sys; print('%.3f' % (float(sys.argv[1]) / float(sys.argv[2])))" "$a" "$c")"
