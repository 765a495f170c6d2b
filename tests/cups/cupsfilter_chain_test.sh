#!/bin/bash
# Runs a four-page job through CUPS's pstops and then QVBrellinFilter with cupsfilter and the
# family PPD, as a queue would, and checks the result against pstops' own output; then has
# Ghostscript render the filtered sheet.
# Usage: cupsfilter_chain_test.sh FILTER PPD TEST_DIR [PNG_OUT]
set -euo pipefail
filter=$1 ppd=$2 here=$3 png_out=${4:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 0755 "$work"
. "$here/private_serverbin.sh"
make_serverbin "$work/serverbin" "$filter"
cat >"$work/cups-files.conf" <<CONF
ServerBin $work/serverbin
DataDir $(cups-config --datadir)
ServerRoot /etc/cups
CONF
options=(-o number-up=4 -o page-border=single)

# What pstops alone writes for this job.
cupsfilter -p "$ppd" -m application/vnd.cups-postscript "${options[@]}" \
  "$here/four_pages.ps" >"$work/pstops.ps" 2>"$work/pstops.log"

# The queue's whole chain: the PPD's filter runs after pstops.
cupsfilter -c "$work/cups-files.conf" --list-filters -e -p "$ppd" -m printer/test \
  "$here/four_pages.ps" >"$work/chain.txt" 2>/dev/null
if [ "$(tr '\n' ' ' <"$work/chain.txt")" != "pstops QVBrellinFilter " ]; then
  echo "unexpected filter chain: $(cat "$work/chain.txt")"
  exit 1
fi
cupsfilter -c "$work/cups-files.conf" -e -p "$ppd" -m printer/test "${options[@]}" \
  "$here/four_pages.ps" >"$work/filtered.ps" 2>"$work/chain.log" || {
  cat "$work/chain.log"
  exit 1
}
python3 "$here/compare_borders.py" "$work/pstops.ps" "$work/filtered.ps" 4

# Ghostscript must take the filtered job as PostScript: one sheet, no error.
gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r36 -sOutputFile="$work/sheet-%d.png" \
  "$work/filtered.ps" >"$work/gs.log" 2>&1 || {
  cat "$work/gs.log"
  exit 1
}
if grep -q -i error "$work/gs.log"; then
  cat "$work/gs.log"
  exit 1
fi
pages=$(ls "$work"/sheet-*.png | wc -l)
[ "$pages" -eq 1 ] || { echo "Ghostscript rendered $pages sheets, expected 1"; exit 1; }
[ -s "$work/sheet-1.png" ] || { echo "empty rendering"; exit 1; }
if [ -n "$png_out" ]; then
  cp "$work/pstops.ps" "$png_out.before.ps"
  cp "$work/filtered.ps" "$png_out.after.ps"
fi
echo "filter chain pstops -> QVBrellinFilter checked; Ghostscript rendered the sheet"
