#!/usr/bin/env python3
"""Renders the first sheet of two printed jobs with Ghostscript and checks that every page
border of the second lies one point further in than in the first (left and bottom edges move
right and up, right and top edges left and down), and that no pixel differs but on the
borders. Prints the border positions in points.

Usage: compare_rendered_borders.py LABEL REFERENCE FILTERED"""
import re
import subprocess
import sys
import tempfile

DPI = 144
PX = DPI / 72.0  # pixels per point
TOLERANCE = 0.5  # points: one pixel at this resolution
BAND = 2.0  # points around a border in which pixels may differ


def render(path, folder, name):
    out = f"{folder}/{name}.pgm"
    subprocess.run(["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pgmraw",
                    f"-r{DPI}", "-dFirstPage=1", "-dLastPage=1", f"-sOutputFile={out}", path],
                   check=True)
    data = open(out, "rb").read()
    # "P5", width, height, maximum value, each after blanks or "#" comment lines, then one byte.
    header = re.match(rb"P5(?:\s+|#[^\n]*\n)+(\d+)(?:\s+|#[^\n]*\n)+(\d+)"
                      rb"(?:\s+|#[^\n]*\n)+\d+\s", data)
    if not header:
        sys.exit(f"{path}: Ghostscript wrote no greyscale image")
    width, height = int(header.group(1)), int(header.group(2))
    return width, height, data[header.end():header.end() + width * height]


def lines(counts, length):
    """Centres, in points, of the runs of rows or columns that are mostly dark: the borders."""
    found, run = [], []
    for i, count in enumerate(counts + [0]):
        if count > 0.3 * length:
            run.append(i)
        elif run:
            found.append((run[0] + run[-1]) / 2 / PX)
            run = []
    return found


def borders(image):
    width, height, pixels = image
    columns, rows = [0] * width, [0] * height
    for y in range(height):
        row = pixels[y * width:(y + 1) * width]
        dark = [x for x, v in enumerate(row) if v < 128]
        rows[y] = len(dark)
        for x in dark:
            columns[x] += 1
    # Rows count from the top; turn them into PostScript's y, from the bottom.
    return lines(columns, height), sorted(height / PX - y for y in lines(rows, width))


def main():
    label, reference, filtered = sys.argv[1:4]
    with tempfile.TemporaryDirectory() as folder:
        ref, got = render(reference, folder, "ref"), render(filtered, folder, "got")
    if ref[:2] != got[:2]:
        sys.exit(f"{label}: sheets differ in size")
    failures = []
    for axis, before, after in zip(("x", "y"), borders(ref), borders(got)):
        print(f"{label}: borders at {axis} = " + ", ".join(
            f"{b:.1f} -> {a:.1f}" for b, a in zip(before, after)) + " pt")
        if len(before) < 2 or len(before) != len(after):
            failures.append(f"{axis}: {len(before)} borders before, {len(after)} after")
            continue
        for i, (b, a) in enumerate(zip(before, after)):
            inward = 1.0 if i % 2 == 0 else -1.0  # a page's low edge, then its high edge
            if abs(a - (b + inward)) > TOLERANCE:
                failures.append(f"{axis}: border at {b:.2f} pt moved to {a:.2f} pt")
    xs = borders(ref)[0] + borders(got)[0]
    ys = borders(ref)[1] + borders(got)[1]
    width, height = ref[0], ref[1]
    for i, (p, q) in enumerate(zip(ref[2], got[2])):
        if p != q:
            x, y = (i % width) / PX, height / PX - (i // width) / PX
            if all(abs(x - b) > BAND for b in xs) and all(abs(y - b) > BAND for b in ys):
                failures.append(f"a pixel off the borders differs, at ({x:.1f}, {y:.1f}) pt")
                break
    if failures:
        sys.exit(f"{label}: " + "; ".join(failures))
    print(f"{label}: every border one point further in, nothing else changed")


main()
