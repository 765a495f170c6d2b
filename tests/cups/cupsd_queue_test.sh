#!/bin/bash
# Starts a private CUPS scheduler (own configuration and spool under a temporary folder, on
# 127.0.0.1 at a free port), makes queues from the family PPD with file devices, prints a
# four-up job through the real chain and checks the device output and the job states:
# - "wq": the family PPD; borders inset, every other byte as pstops wrote it, job completed;
# - "wqref": the same PPD whose filter line names a stage that copies the job unchanged, for
#   pstops' own output of the same job in the same chain;
# - "wqbroken": the family PPD removed after the queue was made; the job must fail.
# The same document goes to "wq" and "wqref" as PostScript and as PDF (which pdftopdf lays out
# and QVBrellinPDFBorders corrects); Ghostscript renders both queues' sheets, and every border
# must lie one point further in through "wq", nothing else changed.
# Usage: cupsd_queue_test.sh FILTER PDF_FILTER PPD TEST_DIR
set -euo pipefail
filter=$1 pdf_filter=$2 ppd=$3 here=$4
. "$here/private_serverbin.sh"
. "$here/private_cupsd.sh"
start_test_cupsd "$filter" "$pdf_filter"

make_reference_ppd "$work/serverbin" "$ppd" "$work/reference.ppd"
make_queue -p wq -E -v "file://$work/out/wq.ps" -P "$ppd"
make_queue -p wqref -E -v "file://$work/out/wqref.ps" -P "$work/reference.ppd"
make_queue -p wqpdf -E -v "file://$work/out/wqpdf.ps" -P "$ppd"
make_queue -p wqpdfref -E -v "file://$work/out/wqpdfref.ps" -P "$work/reference.ppd"
make_queue -p wqbroken -E -v "file://$work/out/wqbroken.ps" -P "$ppd" \
  -o printer-error-policy=abort-job
rm -f "$work/conf/ppd/wqbroken.ppd"

status=0
nup=(-o number-up=4 -o page-border=single)
ref_job=$(submit wqref "$here/four_pages.ps" "${nup[@]}")
job=$(submit wq "$here/four_pages.ps" "${nup[@]}")
broken_job=$(submit wqbroken "$here/four_pages.ps" "${nup[@]}")
ps2pdf "$here/four_pages.ps" "$work/four_pages.pdf"
pdf_ref_job=$(submit wqpdfref "$work/four_pages.pdf" "${nup[@]}")
pdf_job=$(submit wqpdf "$work/four_pages.pdf" "${nup[@]}")

state=$(wait_job wqref "$ref_job")
[ "$state" = completed ] || { echo "reference job: $state"; status=1; }
state=$(wait_job wq "$job")
[ "$state" = completed ] || { echo "filtered job: $state"; status=1; }
if [ "$status" -eq 0 ]; then
  python3 "$here/compare_borders.py" "$work/out/wqref.ps" "$work/out/wq.ps" 4 || status=1
  python3 "$here/compare_rendered_borders.py" PostScript "$work/out/wqref.ps" "$work/out/wq.ps" ||
    status=1
fi
pdf_status=0
for queue_job in "wqpdfref $pdf_ref_job" "wqpdf $pdf_job"; do
  set -- $queue_job
  state=$(wait_job "$1" "$2")
  [ "$state" = completed ] || { echo "PDF job on $1: $state"; pdf_status=1; }
done
if [ "$pdf_status" -eq 0 ]; then
  python3 "$here/compare_rendered_borders.py" PDF "$work/out/wqpdfref.ps" "$work/out/wqpdf.ps" ||
    pdf_status=1
  grep -q 'QVBrellinPDFBorders inset 4 page borders' "$work/log/error_log" ||
    { echo "the PDF job did not pass QVBrellinPDFBorders"; pdf_status=1; }
fi
[ "$pdf_status" -eq 0 ] || status=1
state=$(wait_job wqbroken "$broken_job")
case "$state" in
  aborted | processing-stopped) echo "job on the queue with the broken PPD: $state" ;;
  *) echo "job on the queue with the broken PPD ended as '$state', expected aborted"; status=1 ;;
esac
if ! grep -q 'ppeOpenFile' "$work/log/error_log"; then
  echo "the filter's PPD error did not reach the scheduler's log"
  status=1
fi
if [ "$status" -ne 0 ]; then
  grep -E 'E \[|ERROR|QVBrellin' "$work/log/error_log" | tail -30 || true
fi
exit "$status"
