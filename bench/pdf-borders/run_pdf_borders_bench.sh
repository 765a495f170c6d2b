#!/bin/bash
# The PDF border stage (QVBrellinPDFBorders) on four-up jobs that pdftopdf laid out:
#  - asking for borders, against `qpdf in.pdf out.pdf` (the same library rewriting the same
#    file without a change): time and peak memory;
#  - asking for none, the job as a file and on standard input, against cat in the same place.
# Every stage output is checked first: the inset job must come out as qpdf reads it, the job
# without borders byte for byte. Prints min / median / max of the per-pair ratios.
# Usage: bench/pdf-borders/run_pdf_borders_bench.sh [BUILD_DIR] [PAGES...]   (PAIRS=N to change)
# The jobs are made once per size under BUILD_DIR (pdftopdf takes minutes on 20,000 pages).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build-release}
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(2000 20000)
pairs=${PAIRS:-7}
command -v qpdf >/dev/null || { echo "qpdf not found (Debian package qpdf)" >&2; exit 1; }
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target QVBrellinPDFBorders QVBrellinPDFInset pair_bench \
  -j"$(nproc)" >/dev/null
stage=$build/filter/QVBrellinPDFBorders
pair=$build/bench/pairs/pair_bench
ppd=$root/ppd/WQSeries.ppd
jobs=$build/bench/pdf-borders/jobs
mkdir -p "$jobs"

# A PDF of `pages` pages of text, laid out four-up with page borders by pdftopdf.
make_job() {
  local pages=$1 ps=$jobs/text-$1.ps
  python3 - "$pages" >"$ps" <<'PY'
import sys
n = int(sys.argv[1])
out = [f"%!PS-Adobe-3.0\n%%Pages: {n}\n%%BoundingBox: 0 0 595 842\n%%EndComments\n"]
for i in range(1, n + 1):
    out.append(f"%%Page: {i} {i}\n/Helvetica findfont 11 scalefont setfont\n")
    for line in range(30):
        out.append(f"72 {760 - line * 20} moveto (Page {i}, line {line}: "
                   "the quick brown fox jumps over the lazy dog) show\n")
    out.append("showpage\n")
out.append("%%EOF\n")
sys.stdout.write("".join(out))
PY
  ps2pdf "$ps" "$jobs/text-$pages.pdf"
  cupsfilter -p "$ppd" -m application/vnd.cups-pdf -o number-up=4 -o page-border=single \
    "$jobs/text-$pages.pdf" >"$jobs/four-up-$pages.pdf" 2>"$jobs/cupsfilter-$pages.log"
  rm -f "$ps" "$jobs/text-$pages.pdf"
}

for pages in "${sizes[@]}"; do
  job=$jobs/four-up-$pages.pdf
  [ -s "$job" ] || make_job "$pages"
  out=$jobs/out.pdf
  "$stage" 1 bench job 1 "number-up=4 page-border=single" "$job" >"$out" 2>"$jobs/stage.log"
  grep -q "inset $pages page borders" "$jobs/stage.log" ||
    { echo "$pages pages: the stage did not inset every border" >&2; cat "$jobs/stage.log" >&2; exit 1; }
  qpdf --check "$out" >/dev/null
  for input in file stdin; do
    if [ $input = file ]; then
      "$stage" 1 bench job 1 number-up=4 "$job" >"$out"
    else
      "$stage" 1 bench job 1 number-up=4 <"$job" >"$out"
    fi
    cmp -s "$out" "$job" || { echo "$pages pages: a job without borders changed" >&2; exit 1; }
  done
  echo "== $pages pages four-up ($(($(stat -c %s "$job") / 1024)) KiB)"
  "$pair" --runs "$pairs" --stdout "$out" \
    --label "borders: QVBrellinPDFBorders (A) / qpdf in.pdf out.pdf (B)" \
    "$stage" 1 bench job 1 "number-up=4 page-border=single" "$job" --vs qpdf "$job" "$out"
  "$pair" --runs "$pairs" --stdout "$out" \
    --label "no borders, job as a file: QVBrellinPDFBorders (A) / cat job (B)" \
    "$stage" 1 bench job 1 number-up=4 "$job" --vs cat "$job"
  "$pair" --runs "$pairs" --stdin "$job" --stdout "$out" \
    --label "no borders, job on standard input: QVBrellinPDFBorders (A) / cat (B)" \
    "$stage" 1 bench job 1 number-up=4 --vs cat
  rm -f "$out"
done
