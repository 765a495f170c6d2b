#!/bin/bash
# The printer application's web pages in a real browser (web_pages_test.py), against one private
# instance with one printer.
# Usage: web_pages_test.sh APP TEST_DIR
set -euo pipefail
app=$1 here=$2
work=$(mktemp -d)
cleanup() {
  stop_printer_app
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM
. "$here/printer_app_server.sh"

start_printer_app "$app" "$work"
mkdir -p "$work/out"
"$app" add -d office -m wqseries -v "file://$work/out/" >/dev/null
/usr/bin/python3 "$here/web_pages_test.py" "http://127.0.0.1:$app_port" office "$work"
