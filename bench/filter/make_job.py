#!/usr/bin/env python3
"""Writes a generated PostScript job for the filter benchmarks.

Usage: make_job.py KIND MEGABYTES OUT
  prose  four-up sheets of text in which every other line holds "translate" without being a
         scale line, and every sixth holds "scale" as well
  dense  nine lines in ten are page-border lines "x y w h ESPrs", the tenth a scale line
"""
import sys

HEAD = "%!PS-Adobe-3.0\n%%Pages: (atend)\n%%EndComments\n"
ORIGINS = ["0.0 411.5", "285.5 411.5", "0.0 2.5", "285.5 2.5"]
WORDS = ["minutes", "letters", "reports", "manuals", "notices", "invoices"]


def prose_sheet(n):
    out = []
    for face in range(4):
        page = n * 4 + face + 1
        out.append(f"%%Page: {page} {page}\ngsave\n12.0 12.0 translate\n{ORIGINS[face]} "
                   "translate 0.480 0.480 scale\n0 0 583.0 830.0 ESPrc\ngsave\n"
                   "0.2 setlinewidth\n4.7 4.7 585.6 832.6 ESPrs\ngrestore\n"
                   "/Times-Roman findfont 11 scalefont setfont\n")
        for line in range(60):
            y = 760 - line * 12
            word = WORDS[(page + line) % len(WORDS)]
            if line % 6 == 0:
                text = f"Translators translate the {word}; the figures scale with the page, {line}."
            elif line % 2 == 0:
                text = f"We translate the {word} of every meeting into French and German, {line}."
            else:
                text = f"The quick brown fox jumps over the lazy dog in the {word}, line {line}."
            out.append(f"72 {y} moveto ({text}) show\n")
        out.append("grestore\n")
    out.append("showpage\n")
    return "".join(out)


def dense_block(n):
    out = []
    scales = ["0.480", "0.333", "0.707", "0.250"]
    for group in range(100):
        k = n * 100 + group
        s = scales[k % len(scales)]
        out.append(f"{(k * 7) % 300}.5 {(k * 11) % 400}.5 translate {s} {s} scale\n")
        for i in range(9):
            x = (k * 37 + i * 13) % 500
            y = (k * 53 + i * 29) % 800
            out.append(f"{x / 10:.1f} {y / 10:.1f} {585 - i * 3}.6 {832 - i * 5}.6 ESPrs\n")
    return "".join(out)


def main():
    kind, megabytes, path = sys.argv[1], float(sys.argv[2]), sys.argv[3]
    make = {"prose": prose_sheet, "dense": dense_block}[kind]
    block, n = [], 0
    size = 0
    while size < 4 << 20:  # a few MiB of distinct content, repeated
        part = make(n)
        block.append(part)
        size += len(part)
        n += 1
    data = "".join(block).encode("ascii")
    left = int(megabytes * (1 << 20)) - len(HEAD)
    with open(path, "wb") as out:
        out.write(HEAD.encode("ascii"))
        while left > 0:
            out.write(data[:left])
            left -= len(data)


if __name__ == "__main__":
    main()
