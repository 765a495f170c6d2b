#!/bin/bash
# The sheet preview against the same chain run by hand: the first sheet of a 10-page PostScript
# document, four-up with a border. First the preview as the window draws it (renderPreview,
# preview_bench), then the whole `wqprint --preview` program (the PPD opened and the panes made
# first), each against pstops | QVBrellinFilter and Ghostscript started by hand. Prints each
# side's median over RUNS and their ratio (goal: at most 1).
# Usage: bench/window/run_preview_bench.sh [BUILD_DIR] [RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build-release}
runs=${2:-21}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target wqprint QVBrellinFilter SetupPane FinishingPane ImageLayoutPane \
  preview_bench -j"$(nproc)" >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work XDG_CONFIG_HOME=$work/config
ppd=$root/ppd/WQSeries.ppd
filters=$(cups-config --serverbin)/filter
{
  printf '%%!PS-Adobe-3.0\n%%%%Pages: 10\n%%%%EndComments\n'
  for page in $(seq 10); do
    printf '%%%%Page: %d %d\n/Helvetica findfont 36 scalefont setfont\n' "$page" "$page"
    printf '72 720 moveto (Report, page %d) show\n' "$page"
    printf '/Helvetica-Bold findfont 300 scalefont setfont 200 300 moveto (%d) show\nshowpage\n' "$page"
  done
  printf '%%%%EOF\n'
} >"$work/report.ps"
options="number-up=4 page-border=single"
"$build/bench/window/preview_bench" "$runs" "$ppd" "$work/report.ps" "$build/filter/QVBrellinFilter" \
  "$filters"

now() { date +%s%N; }
preview() {
  "$build/host/wqprint" --ppd "$ppd" --plugins "$build/PlugIns" -o "$options" \
    --preview "$work/preview.png" "$work/report.ps"
}
by_hand() {
  PPD=$ppd "$filters/pstops" 1 bench report 1 "$options" <"$work/report.ps" 2>/dev/null |
    PPD=$ppd "$build/filter/QVBrellinFilter" 1 bench report 1 "$options" 2>/dev/null >"$work/sheet.ps"
  gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r72 -dFirstPage=1 -dLastPage=1 \
    -sOutputFile="$work/by-hand.png" "$work/sheet.ps"
}
median() { sort -n | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }

preview; by_hand  # warm up both
: >"$work/preview.times"
: >"$work/hand.times"
for i in $(seq "$runs"); do
  # Alternating order, so that neither side always runs after the other.
  for side in $( ((i % 2)) && echo "preview by_hand" || echo "by_hand preview"); do
    start=$(now)
    $side
    echo $(( ($(now) - start) / 1000 )) >>"$work/${side/by_hand/hand}.times"
  done
done
p=$(median <"$work/preview.times")
h=$(median <"$work/hand.times")
awk -v p="$p" -v h="$h" -v n="$runs" 'BEGIN {
  printf "the whole program, median of %d runs:\n", n
  printf "  wqprint --preview      %8.1f ms\n", p / 1000
  printf "  the chain by hand      %8.1f ms\n", h / 1000
  printf "  ratio                  %8.3f (goal: at most 1)\n", p / h
}'
