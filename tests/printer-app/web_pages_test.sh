#!/bin/bash
# The printer application's web pages in a real browser (web_pages_test.py), against one private
# instance with one printer.
# Usage: web_pages_test.sh APP TEST_DIR
set -euo pipefail
app=$1 here=$2
. "$here/printer_app_server.sh"

start_test_app "$app"
mkdir -p "$work/out"
"$app" add -d office -m wqseries -v "file://$work/out/" >/dev/null
/usr/bin/python3 "$here/web_pages_test.py" "http://127.0.0.1:$app_port" office "$work"
