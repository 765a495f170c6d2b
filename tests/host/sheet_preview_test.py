#!/usr/bin/python3
"""wqprint --preview draws a sheet as the driver prints it: for a PostScript and a PDF document
four-up with a border, every border in the picture lies one point further in than in the same
chain without the driver's filters (pstops or pdftopdf, then Ghostscript, run here by hand).
The picture is drawn at 72 dpi, one pixel per point. Also: nothing on standard output, another
sheet on request, a sheet the job does not have refused.

Usage: sheet_preview_test.py WQPRINT PLUGINS PPD POSTSCRIPT_DOCUMENT CUPS_FILTER_DIR"""
import os
import subprocess
import sys
import tempfile

from PIL import Image

OPTIONS = "number-up=4 page-border=single"
TOLERANCE = 0.5  # points


def border_lines(path):
    """Centres of the rows and columns that are mostly dark, in pixels: the borders."""
    image = Image.open(path).convert("L")
    width, height = image.size
    pixels = image.load()
    columns = [sum(1 for y in range(height) if pixels[x, y] < 128) for x in range(width)]
    rows = [sum(1 for x in range(width) if pixels[x, y] < 128) for y in range(height)]

    def runs(counts, length):
        found, run = [], []
        for i, count in enumerate(counts + [0]):
            if count > 0.3 * length:
                run.append(i)
            elif run:
                found.append((run[0] + run[-1]) / 2)
                run = []
        return found
    return runs(columns, height), runs(rows, width)


def by_hand(stage, document, ppd, folder, content_type):
    """The scheduler's stage alone, then Ghostscript: the sheet without the driver's filters."""
    env = dict(os.environ, PPD=ppd, CONTENT_TYPE=content_type,
               FINAL_CONTENT_TYPE="application/vnd.cups-postscript")
    laid_out = os.path.join(folder, "plain-" + os.path.basename(stage))
    with open(document, "rb") as source, open(laid_out, "wb") as sink:
        subprocess.run([stage, "1", "test", "plain", "1", OPTIONS], stdin=source, stdout=sink,
                       stderr=subprocess.DEVNULL, env=env, check=True)
    picture = laid_out + ".png"
    subprocess.run(["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=png16m", "-r72",
                    "-dFirstPage=1", "-dLastPage=1", "-sOutputFile=" + picture, laid_out],
                   check=True)
    return picture


def preview(wqprint, plugins, ppd, document, picture, *more):
    return subprocess.run([wqprint, "--ppd", ppd, "--plugins", plugins, "-o", OPTIONS,
                           "--preview", picture] + list(more) + [document],
                          capture_output=True, text=True)


def main():
    wqprint, plugins, ppd, postscript, cups_filters = sys.argv[1:6]
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        os.environ.update(HOME=folder, XDG_CONFIG_HOME=os.path.join(folder, "config"))
        pdf = os.path.join(folder, "four.pdf")
        subprocess.run(["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pdfwrite",
                        "-sOutputFile=" + pdf, postscript], check=True)
        for label, document, stage, content_type in (
                ("PostScript", postscript, "pstops", "application/postscript"),
                ("PDF", pdf, "pdftopdf", "application/pdf")):
            picture = os.path.join(folder, label + ".png")
            run = preview(wqprint, plugins, ppd, document, picture)
            if run.returncode != 0 or run.stdout:
                failures.append("%s: exit %d, stdout %r, stderr %r"
                                % (label, run.returncode, run.stdout, run.stderr))
                continue
            plain = by_hand(os.path.join(cups_filters, stage), document, ppd, folder, content_type)
            if Image.open(plain).size != Image.open(picture).size:
                failures.append("%s: the sheets differ in size" % label)
                continue
            for axis, before, after in zip("xy", border_lines(plain), border_lines(picture)):
                print("%s: borders at %s = %s px" % (label, axis, ", ".join(
                    "%.1f -> %.1f" % pair for pair in zip(before, after))))
                if len(before) != 4 or len(after) != 4:
                    failures.append("%s %s: %d borders without the filters, %d with"
                                    % (label, axis, len(before), len(after)))
                    continue
                for i, (b, a) in enumerate(zip(before, after)):
                    inward = 1.0 if i % 2 == 0 else -1.0  # a page's low edge, then its high edge
                    if abs(a - (b + inward)) > TOLERANCE:
                        failures.append("%s %s: border at %.1f moved to %.1f" % (label, axis, b, a))

        # Two-up, the second sheet is another picture; a fifth sheet is not there.
        first, second = (os.path.join(folder, name) for name in ("first.png", "second.png"))
        for picture, sheet in ((first, "1"), (second, "2")):
            run = subprocess.run([wqprint, "--ppd", ppd, "--plugins", plugins, "-o", "number-up=2",
                                  "--preview", picture, "--sheet", sheet, postscript],
                                 capture_output=True, text=True)
            if run.returncode != 0:
                failures.append("sheet %s: %s" % (sheet, run.stderr))
        if not failures and open(first, "rb").read() == open(second, "rb").read():
            failures.append("sheets 1 and 2 are the same picture")
        missing = os.path.join(folder, "missing.png")
        run = subprocess.run([wqprint, "--ppd", ppd, "--plugins", plugins, "-o", "number-up=2",
                              "--preview", missing, "--sheet", "3", postscript],
                             capture_output=True, text=True)
        if run.returncode != 1 or "has 2 sheet(s)" not in run.stderr or os.path.exists(missing):
            failures.append("sheet 3 of 2: exit %d, %r" % (run.returncode, run.stderr))
    if failures:
        sys.exit("\n".join(failures))
    print("ok: the preview's borders lie one point further in, on both roads")


if __name__ == "__main__":
    main()
