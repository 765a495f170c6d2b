#!/usr/bin/env python3
"""Checks a filtered job against the job as pstops wrote it: every line the same, except each
page-border line "x y w h ESPrs", which must be inset by 1/scale of the N-up scale in force:
x+d y+d w-2d h-2d with d = 1/scale, printed with two decimals and ending in CR LF.

Usage: compare_borders.py PSTOPS_OUTPUT FILTERED_OUTPUT MIN_BORDERS"""
import re
import sys

SCALE = re.compile(rb"^\s*(\S+)\s+(\S+)\s+translate\s+(\S+)\s+(\S+)\s+scale")
RECT = re.compile(rb"^\s*(\S+)\s+(\S+)\s+(\S+)\s+(\S+)\s+ESPrs")


def lines(data):
    return re.findall(rb"[^\r\n]*(?:\r\n|\r|\n)|[^\r\n]+$", data)


def main():
    before = open(sys.argv[1], "rb").read()
    after = open(sys.argv[2], "rb").read()
    minimum = int(sys.argv[3])
    a, b = lines(before), lines(after)
    if len(a) != len(b):
        sys.exit(f"line counts differ: {len(a)} before, {len(b)} after")
    scale, borders = 1.0, 0
    for n, (x, y) in enumerate(zip(a, b), 1):
        if n > 1 and (m := SCALE.match(x)) and b"translate" in x and b"scale" in x:
            scale = float(m.group(3))
        rect = RECT.match(x)
        if n > 1 and rect and b"Stroke" not in x and b"rectstroke" not in x:
            d = 1.0 / scale
            want = [float(rect.group(1)) + d, float(rect.group(2)) + d,
                    float(rect.group(3)) - 2 * d, float(rect.group(4)) - 2 * d]
            got = RECT.match(y)
            if not got or not y.endswith(b" ESPrs\r\n"):
                sys.exit(f"line {n}: border not rewritten: {y!r}")
            values = [float(v) for v in got.groups()]
            if any(abs(g - w) > 0.0051 for g, w in zip(values, want)):
                sys.exit(f"line {n}: {y!r} is not {x!r} inset by 1/{scale}: want {want}")
            borders += 1
        elif x != y:
            sys.exit(f"line {n} changed: {x!r} became {y!r}")
    if borders < minimum:
        sys.exit(f"only {borders} border lines, expected at least {minimum}")
    print(f"{borders} border lines inset, {len(a) - borders} lines unchanged")


main()
