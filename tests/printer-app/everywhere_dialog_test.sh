#!/bin/bash
# The print dialog and a private CUPS scheduler against wqseries-printer-app, one application and
# one scheduler for every case:
# - the printer names the PPD it is driven by (wqseries-ppd-uri) and its strings once each, and
#   serves the PPD as shipped;
# - the scheduler adds the application's printer as `lpadmin -m everywhere`; its generated PPD
#   has the media types and the finishing templates, and a four-up PDF job with a border and the
#   staple template through that queue reaches the application's device with the staple code;
# - `wqprint -d QUEUE` on that queue shows the family's panes (from the PPD the application
#   serves, the printer's installed options marked) and prints with the finishings and vendor
#   attributes the panes chose, as the application's job attributes read back with ipptool show,
#   the device file carrying their code and the borders inset;
# - `wqprint --uri` to the printer itself does the same;
# - a conflicting choice is refused in the dialog, with its cause, and nothing is sent;
# - --uri on a printer that is not the application's is a clear error, as --uri with -d and
#   --make-default.
# Usage: everywhere_dialog_test.sh APP WQPRINT TEST_DIR CUPS_TEST_DIR FILTER_DIR
set -euo pipefail
app=$1 wqprint=$2 here=$3 cups_tests=$4 filters=$5
work=$(mktemp -d)
chmod 0755 "$work"  # the scheduler runs its filters and backends as lp
cleanup() {
  local status=$?
  stop_private_cupsd
  stop_printer_app || status=1
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 1' INT TERM
. "$here/printer_app_server.sh"
. "$cups_tests/private_cupsd.sh"
. "$cups_tests/private_serverbin.sh"

start_printer_app "$app" "$work/app"
mkdir -p "$work/out/office"
"$app" add -d office -m wqseries -v "file://$work/out/office/" >/dev/null
make_serverbin "$work/serverbin" "$filters/QVBrellinFilter" "$filters/QVBrellinPDFBorders"
start_private_cupsd "$work/cups" "$work/serverbin"
lpadmin -p everywhere -E -v "$(printer_uri office)" -m everywhere
export WQPRINT_SERVER_TIMEOUT=60

status=0
fail() {
  echo "FAIL: $*"
  status=1
}
outputs() { ls "$work/out/office" | wc -l; }
newest_output() { echo "$work/out/office/$(ls -t "$work/out/office" | head -1)"; }
cat >"$work/job.test" <<'TEST'
{
  OPERATION Get-Job-Attributes
  GROUP operation-attributes-tag
  ATTR charset attributes-charset utf-8
  ATTR naturalLanguage attributes-natural-language en
  ATTR uri printer-uri $uri
  ATTR integer job-id $jobid
  ATTR keyword requested-attributes all
  STATUS successful-ok
}
TEST
job_attributes() {  # job-id -> the job's attributes at the application, one per line
  ipptool -tv -d jobid="$1" "$(printer_uri office)" "$work/job.test" | sed -n 's/^ *\([a-z-]* ([^)]*) = .*\)/\1/p'
}
# The id in wqprint's "request id is office-N (...)" line.
request_id() { sed -n 's/^request id is office-\([0-9]*\) .*/\1/p' "$1"; }

gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pdfwrite -sOutputFile="$work/four_pages.pdf" \
  "$cups_tests/four_pages.ps"

# The printer names its PPD and its strings once each, and serves the PPD as shipped.
cat >"$work/printer.test" <<'TEST'
{
  OPERATION Get-Printer-Attributes
  GROUP operation-attributes-tag
  ATTR charset attributes-charset utf-8
  ATTR naturalLanguage attributes-natural-language en
  ATTR uri printer-uri $uri
  ATTR keyword requested-attributes all
  STATUS successful-ok
}
TEST
printer=$(ipptool -tv "$(printer_uri office)" "$work/printer.test")
for name in wqseries-ppd-uri printer-strings-uri; do
  [ "$(grep -c "^ *$name (uri) = " <<<"$printer")" -eq 1 ] || fail "the printer does not name $name once"
done
if grep -q 'Duplicate' <<<"$printer"; then fail "an attribute is published twice: $(grep Duplicate <<<"$printer")"; fi
ppd_path=$(sed -n 's|^ *wqseries-ppd-uri (uri) = http://[^/]*||p' <<<"$printer")
python3 -c 'import sys, urllib.request; sys.stdout.buffer.write(urllib.request.urlopen(sys.argv[1]).read())' \
  "http://127.0.0.1:$app_port$ppd_path" | cmp -s - "$here/../../ppd/WQSeries.ppd" ||
  fail "the application does not serve its PPD as shipped at $ppd_path"

# The scheduler's road: its generated PPD, and a PDF job through it.
ppd=$work/cups/conf/ppd/everywhere.ppd
grep -q '^\*OpenUI \*MediaType' "$ppd" || fail "the generated PPD has no MediaType option"
grep -q '^\*cupsFinishingTemplate StapleTopLeft' "$ppd" || fail "the generated PPD has no staple template"
before=$(outputs)
job=$(submit everywhere "$work/four_pages.pdf" -o number-up=4 -o page-border=single \
  -o cupsFinishingTemplate=StapleTopLeft)
state=$(wait_job everywhere "$job")
[ "$state" = completed ] || { fail "the PDF job through the everywhere queue ended $state"; grep "\[Job $job\] .*\(Unable\|rror\)" "$cupsd_log" | tail -5; }
for _ in $(seq 100); do [ "$(outputs)" -gt "$before" ] && break; sleep 0.1; done
[ "$(outputs)" -gt "$before" ] && grep -q '/Staple 3/StapleDetails<</Type 1/Position/TopLeft' "$(newest_output)" ||
  fail "the PDF job through the everywhere queue has no staple code at the device"

# wqprint on the everywhere queue: the family's panes, from the application's PPD.
"$wqprint" -d everywhere >"$work/panes.txt" 2>&1 || { cat "$work/panes.txt"; fail "wqprint -d everywhere failed"; }
grep -q '^| Staple: ' "$work/panes.txt" && grep -q '^| Toner Save: ' "$work/panes.txt" ||
  fail "wqprint -d on the everywhere queue does not show the family's panes"
# The printer's accessories are the application's: without its cover inserter, the inserter
# trays are disabled.
grep -q '^| Inserter Front Cover Tray: .*(disabled)' "$work/panes.txt" ||
  fail "the printer's installed options are not the application's"

# Prints with the panes' finishings and vendor attributes, four-up with a border.
picks=(--set ZRStapleLocation=TopLeft --set ZRTonerSave=On --set ZRWaitMode=Hold)
"$wqprint" -d everywhere "${picks[@]}" -o number-up=4 -o page-border=single \
  "$work/four_pages.pdf" >"$work/queue.out" 2>&1 || { cat "$work/queue.out"; fail "wqprint -d everywhere could not print"; }
job=$(request_id "$work/queue.out")
state=$(wait_app_job office "$job")
[ "$state" = completed ] || fail "wqprint's job on the everywhere queue ended $state"
attributes=$(job_attributes "$job")
for expected in 'finishings (enum) = staple-top-left' 'toner-save (nameWithoutLanguage) = on' \
  'wait-mode (nameWithoutLanguage) = hold' 'number-up (integer) = 4'; do
  grep -qF "$expected" <<<"$attributes" || fail "wqprint's job at the application lacks $expected"
done
out=$(newest_output)
grep -q '/Staple 3/StapleDetails<</Type 1/Position/TopLeft' "$out" &&
  grep -q '<</WQTonerSave true>>setpagedevice' "$out" && grep -q '<</WQWaitMode(Hold)>>setpagedevice' "$out" ||
  fail "the device file of wqprint's job lacks the code of its choices"
grep -q "\[Job $job\] QVBrellinPDFBorders: .*inset 4 page borders" "$app_log" ||
  fail "the borders of wqprint's job were not inset"

# --uri: the printer itself, the same attributes; no scheduler is asked.
CUPS_SERVER=$work/no-scheduler "$wqprint" --uri "$(printer_uri office)" --set ZRPunchSet=Left --set ZRPunchHoles=3Holes \
  --set ZRStapleLocation=TopLeft --set ZRSmoothing=Off --set ZRFrontCover=Blank \
  "$work/four_pages.pdf" >"$work/uri.out" 2>&1 ||
  { cat "$work/uri.out"; fail "wqprint --uri could not print"; }
job=$(request_id "$work/uri.out")
state=$(wait_app_job office "$job")
[ "$state" = completed ] || fail "wqprint --uri's job ended $state"
attributes=$(job_attributes "$job")
grep -qF 'finishings (1setOf enum) = staple-top-left,punch-triple-left' <<<"$attributes" &&
  grep -qF 'smoothing (nameWithoutLanguage) = off' <<<"$attributes" ||
  fail "wqprint --uri's job lacks its finishings or smoothing: $attributes"
# The cover arrives as a cover-front collection whose cover-type libcups sends as a name.
grep -q '/Punch 3/PunchDetails<</Type 1/Position/Left' "$(newest_output)" &&
  grep -q '<</WQFrontCover(Blank)>>setpagedevice' "$(newest_output)" ||
  fail "the device file of wqprint --uri's job has no punch or cover code"

# An -o option is checked against what the printer takes: its vendor attributes pass, a typing
# mistake is said.
"$wqprint" --uri "$(printer_uri office)" -o toner-save=on -o tonner-save=on --print >/dev/null 2>"$work/options.err" ||
  fail "--print with -o options failed: $(cat "$work/options.err")"
[ "$(cat "$work/options.err")" = "wqprint: warning: -o tonner-save is neither an option of this printer nor a job attribute the printer takes" ] ||
  fail "the -o options were checked against another list: $(cat "$work/options.err")"

# A conflicting choice is refused in the dialog, with its cause, before anything is sent.
before=$(outputs)
for printer in "-d everywhere" "--uri $(printer_uri office)"; do
  # shellcheck disable=SC2086
  if "$wqprint" $printer --set MediaType=Transparency --set ZRStapleLocation=TopLeft \
    "$work/four_pages.pdf" >"$work/conflict.out" 2>&1; then
    fail "a stapled transparency was printed through $printer"
  fi
  # Whichever comes second is refused (the staple may be the queue's remembered choice).
  grep -qE 'refused: (MediaType=Transparency conflicts with Staple: Top Left|ZRStapleLocation=TopLeft conflicts with Media Type: Transparency)' "$work/conflict.out" ||
    fail "the refusal through $printer does not name its cause: $(cat "$work/conflict.out")"
done
sleep 1
[ "$(outputs)" -eq "$before" ] || fail "a refused job reached the device"
# The scheduler's queue sent nothing either.
[ -z "$(lpstat -o everywhere)" ] || fail "the scheduler holds a job: $(lpstat -o everywhere)"

# A printer that is not the application's: the scheduler's own queue.
if "$wqprint" --uri "ipp://127.0.0.1:$cupsd_port/printers/everywhere" >"$work/other.out" 2>&1; then
  fail "--uri took a printer that names no family PPD"
fi
grep -q 'names no PPD of the family' "$work/other.out" || fail "--uri on another printer: $(cat "$work/other.out")"

# --uri names the printer itself: no -d beside it, and no scheduler's lpoptions to store.
if "$wqprint" --uri "$(printer_uri office)" -d everywhere >"$work/usage.out" 2>&1; then
  fail "--uri was taken with -d"
fi
grep -q 'excludes --ppd and -d' "$work/usage.out" || fail "--uri with -d: $(cat "$work/usage.out")"
if "$wqprint" --uri "$(printer_uri office)" --make-default >"$work/default.out" 2>&1; then
  fail "--make-default was taken with --uri"
fi

exit "$status"
