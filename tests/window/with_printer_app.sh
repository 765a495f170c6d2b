#!/bin/bash
# Runs a command with wqseries-printer-app serving one printer, "office", to a file device, on
# 127.0.0.1 at a free port, its state in a temporary folder; the command finds the printer's URI
# in WQ_APP_URI and the device folder in WQ_APP_OUT. The command's own HOME, XDG_* and TMPDIR
# stay as they were. Usage: with_printer_app.sh APP COMMAND [ARGS...]
set -euo pipefail
app=$1
shift
work=$(mktemp -d)
cleanup() {
  local status=$?
  stop_printer_app || status=1
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 1' INT TERM
. "$(dirname "$0")/../printer-app/printer_app_server.sh"
saved=$(export -p | grep -E '^declare -x (HOME|XDG_[A-Z_]*|TMPDIR|SNAP_COMMON|CUPS_SERVER)=' || true)
start_printer_app "$app" "$work/app"
mkdir -p "$work/out"
"$app" add -d office -m wqseries -v "file://$work/out/" >/dev/null
unset SNAP_COMMON
eval "$saved"
export WQ_APP_URI=$(printer_uri office) WQ_APP_OUT=$work/out
"$@"
