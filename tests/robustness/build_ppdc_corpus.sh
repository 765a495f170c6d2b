#!/usr/bin/env bash
# Builds, with ppdc, a PPD for every model of every sample driver that the system's PPD compiler
# package ships (and of the driver files the filter package installs), into the given folder.
set -euo pipefail
out=${1:?usage: build_ppdc_corpus.sh OUTPUT_FOLDER}
command -v ppdc >/dev/null || { echo "ppdc is not installed" >&2; exit 1; }
rm -rf "$out"
mkdir -p "$out"
built=0
for drv in /usr/share/cups/examples/*.drv /usr/share/cups/drv/*.drv; do
  [ -f "$drv" ] || continue
  name=$(basename "$drv" .drv)
  ppdc -z -d "$out/$name" "$drv" >/dev/null
  built=$((built + 1))
done
[ "$built" -gt 0 ] || { echo "no sample driver found" >&2; exit 1; }
echo "ppdc corpus: $(find "$out" -type f | wc -l) PPDs from $built driver files"
