#!/bin/bash
# Starts one private CUPS scheduler (own configuration and spool under a temporary folder, on
# 127.0.0.1 at a free port) with the family's filters, and runs device_code_check.py against it:
# every choice of the family PPD reaches the device file and Ghostscript; IPP names.
# Usage: device_code_test.sh FILTER PDF_FILTER PPD TEST_DIR
set -euo pipefail
filter=$1 pdf_filter=$2 ppd=$3 here=$4
. "$here/private_serverbin.sh"
. "$here/private_cupsd.sh"
start_test_cupsd "$filter" "$pdf_filter"
status=0
python3 "$here/device_code_check.py" "$ppd" "$work" "$here" "$cupsd_port" || status=1
if [ "$status" -ne 0 ]; then
  grep -E 'E \[|ERROR' "$work/log/error_log" | tail -30 || true
fi
exit "$status"
