#!/bin/bash
# Jobs through wqseries-printer-app, one server for every case, checked at its file devices:
# - a four-up PostScript job with a border and finishings=staple-top-left reaches the device
#   with the staple code, every line as pstops writes it for the same options but the borders,
#   each one point further in (QVBrellinFilter);
# - the same as PDF: the staple code, and QVBrellinPDFBorders insets the borders;
# - a JPEG completes;
# - a transparency with a staple is stopped before anything reaches the device: aborted, with
#   the conflict in the user's words as its job-state-message; the printer publishes it as a
#   job constraint with its resolver, and libcups' cupsCopyDestConflicts (dest_conflicts)
#   reports the conflict and a resolution from them once it is given the constraint's
#   resolver-name (libcups 2.4 looks that member up as a job option, so alone it never matches);
# - bad input: a truncated PDF, a format the printer does not take, an unknown vendor value, a
#   huge attribute, a device that refuses writes: each a clear job or request error, and the
#   application keeps serving.
# Usage: print_jobs_test.sh APP PPD TEST_DIR CUPS_TEST_DIR DEST_CONFLICTS
set -euo pipefail
app=$1 ppd=$2 here=$3 cups_tests=$4 dest_conflicts=$5
. "$here/printer_app_server.sh"

start_test_app "$app"
mkdir -p "$work/out/office"
"$app" add -d office -m wqseries -v "file://$work/out/office/" >/dev/null
# Writes to /dev/full fail: a device that refuses the job.
"$app" add -d broken -m wqseries -v "file:///dev/full" >/dev/null
check_loopback_only "$app_pid"

status=0
fail() {
  echo "FAIL: $*"
  status=1
}

# Prints with print.test; sets job to the new job's id (empty when the request failed) and
# request_status to the response's status-code.
print_job() {
  local printer=$1
  shift
  ipptool -tv "$@" "$(printer_uri "$printer")" "$here/print.test" >"$work/last-request.txt" 2>&1 || true
  job=$(sed -n 's/.*job-id (integer) = //p' "$work/last-request.txt" | head -1)
  request_status=$(sed -n 's/.*status-code = \([a-z-]*\).*/\1/p' "$work/last-request.txt" | head -1)
}
job_attribute() {  # printer job-id attribute
  ipptool -tv -d jobid="$2" "$(printer_uri "$1")" "$app_work/job-state.test" 2>/dev/null |
    sed -n "s/.*$3 ([^)]*) = //p"
}
newest_output() {
  ls -t "$work/out/office" | head -1
}

gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pdfwrite -sOutputFile="$work/four_pages.pdf" \
  "$cups_tests/four_pages.ps"
nup=(-d numberup=4 -d border=single -d finishings=20)

# A four-up PostScript job with a staple.
print_job office -d title=staple-ps -d format=application/postscript \
  -d document="$cups_tests/four_pages.ps" "${nup[@]}"
[ -n "$job" ] || { cat "$work/last-request.txt"; fail "the PostScript job was not accepted"; }
state=$(wait_app_job office "$job")
[ "$state" = completed ] || fail "PostScript job: $state"
out=$work/out/office/$(newest_output)
grep -q '/Staple 3/StapleDetails<</Type 1/Position/TopLeft' "$out" ||
  fail "no staple code in the PostScript job's output"
options=$(grep "\[Job $job\] Printing through" "$app_log" | sed 's/.*with options "\(.*\)"\.$/\1/')
PPD=$ppd CONTENT_TYPE=application/postscript "$(cups-config --serverbin)/filter/pstops" \
  "$job" tester staple-ps 1 "$options" "$cups_tests/four_pages.ps" >"$work/pstops.ps" 2>/dev/null
python3 "$cups_tests/compare_borders.py" "$work/pstops.ps" "$out" 4 ||
  fail "the PostScript job's borders are not pstops' own, one point in"

# The same as PDF.
print_job office -d title=staple-pdf -d format=application/pdf -d document="$work/four_pages.pdf" \
  "${nup[@]}"
state=$(wait_app_job office "$job")
[ "$state" = completed ] || fail "PDF job: $state"
grep -q '/Staple 3/StapleDetails<</Type 1/Position/TopLeft' "$work/out/office/$(newest_output)" ||
  fail "no staple code in the PDF job's output"
grep -q "\[Job $job\] QVBrellinPDFBorders: .*inset 4 page borders" "$app_log" ||
  fail "the PDF job's borders were not inset by QVBrellinPDFBorders"

# A JPEG.
gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=jpeg -r36 -sOutputFile="$work/picture.jpg" \
  "$cups_tests/four_pages.ps" -dLastPage=1
print_job office -d title=picture -d format=image/jpeg -d document="$work/picture.jpg"
state=$(wait_app_job office "$job")
[ "$state" = completed ] || fail "JPEG job: $state"
head -c 20 "$work/out/office/$(newest_output)" | grep -q '^%!PS' || fail "the JPEG job's output is not PostScript"

# A transparency with a staple: refused at the printer, nothing reaches the device.
before=$(ls "$work/out/office" | wc -l)
print_job office -d title=conflict -d format=application/postscript \
  -d document="$cups_tests/four_pages.ps" -d mediatype=transparency -d finishings=20
state=$(wait_app_job office "$job")
[ "$state" = aborted ] || fail "the conflicting job ended $state, expected aborted"
message=$(job_attribute office "$job" job-state-message)
[ "$message" = "Transparency (Paper Type) cannot be combined with Top Left, 1 Staple (Staple)." ] ||
  fail "the conflicting job's message: '$message'"
[ "$(ls "$work/out/office" | wc -l)" -eq "$before" ] || fail "the conflicting job reached the device"
write_ipp_test "$work/constraints.test" Get-Printer-Attributes printer-uri \
  'ATTR keyword requested-attributes job-constraints-supported,job-resolvers-supported'
constraints=$(ipptool -tv "$(printer_uri office)" "$work/constraints.test")
grep -q '{resolver-name=wq-1 media-type=transparency finishings=staple-top-left,' <<<"$constraints" ||
  fail "no published constraint of transparencies and staples"
grep -q '{resolver-name=wq-1 finishings=none}' <<<"$constraints" ||
  fail "no published resolver of transparencies and staples"
# What a dialog asks libcups when the user picks Transparency for a stapled job.
answers=$("$dest_conflicts" "$(printer_uri office)" media-type=transparency finishings=20) ||
  fail "cupsCopyDestConflicts reported no conflict with a resolution: $answers"
echo "$answers"
grep -q '^constraint wq-1: status 1, conflicts: finishings=20 media-type=transparency; resolving: status 0, resolved: finishings=none$' <<<"$answers" ||
  fail "cupsCopyDestConflicts did not report the staple given up for the transparency"

# Bad input, each a clear error; the application keeps serving.
head -c 600 "$work/four_pages.pdf" >"$work/truncated.pdf"
print_job office -d title=truncated -d format=application/pdf -d document="$work/truncated.pdf"
state=$(wait_app_job office "$job")
[ "$state" = aborted ] || fail "the truncated PDF ended $state"
[ -n "$(job_attribute office "$job" job-state-message)" ] || fail "the truncated PDF has no message"
# PAPPL takes the request and ends the job.
print_job office -d title=text -d format=text/html -d document="$cups_tests/four_pages.ps"
if [ -n "$job" ]; then
  state=$(wait_app_job office "$job")
  message=$(job_attribute office "$job" job-state-message)
  [ "$state" = aborted ] && [ -n "$message" ] || fail "a text/html job ended $state: '$message'"
  echo "text/html: $message"
else
  [ "$request_status" = client-error-document-format-not-supported ] ||
    fail "a text/html document: $request_status"
fi
print_job office -d title=vendor -d format=application/postscript \
  -d document="$cups_tests/four_pages.ps" -d tonersave=maybe
if [ -n "$job" ]; then
  state=$(wait_app_job office "$job")
  message=$(job_attribute office "$job" job-state-message)
  [ "$state" = aborted ] && [[ "$message" == *"toner-save maybe"* ]] ||
    fail "an unknown vendor value ended $state: '$message'"
fi
python3 -c 'print("x" * 70000)' >"$work/long-name"
print_job office -d title="$(cat "$work/long-name")" -d format=application/postscript \
  -d document="$cups_tests/four_pages.ps"
# Refused, or taken (PAPPL shortens the name) and printed.
if [ -n "$job" ]; then
  state=$(wait_app_job office "$job")
  [ "$state" = completed ] || fail "a job with a 70000-byte name ended $state"
fi
echo "a 70000-byte job name: $request_status"
print_job broken -d title=refused -d format=application/postscript -d document="$cups_tests/four_pages.ps"
state=$(wait_app_job broken "$job")
[ "$state" = aborted ] || fail "the job to a device that refuses writes ended $state"
[ "$(job_attribute broken "$job" job-state-message)" = "The printer refused the job's data." ] ||
  fail "the refused job's message: $(job_attribute broken "$job" job-state-message)"
message=$(job_attribute broken "$job" job-state-message)
[ -n "$message" ] || fail "the refused job has no message"
echo "refused by the device: $message"

print_job office -d title=after -d format=application/postscript -d document="$cups_tests/four_pages.ps"
state=$(wait_app_job office "$job")
[ "$state" = completed ] || fail "the application stopped serving: $state"
kill -0 "$app_pid" || fail "the application is gone"

if [ "$status" -ne 0 ]; then
  grep -E '\] E |^E ' "$app_log" | grep -v DNS-SD | tail -20 || true
fi
exit "$status"
