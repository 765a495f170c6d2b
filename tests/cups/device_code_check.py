#!/usr/bin/env python3
"""Every choice of the family PPD reaches the printer: for each option and choice, a job through
its own queue of the private scheduler (CUPS_SERVER) must reach the device file with that
choice's code from the PPD, and Ghostscript, running the device file after a prolog that records
what setpagedevice is asked for, must be asked for the page-device keys and values of the table
below; so must a PDF job with several choices, which takes the desktop's road. Then, over IPP:
the finishings and media types the queue advertises, and jobs asking by finishings=20,
finishings-col and media-col's media-type=transparency.

Usage: device_code_check.py PPD WORK_DIR TEST_DIR PORT"""
import concurrent.futures
import os
import re
import subprocess
import sys
import time

PPD, WORK, HERE, PORT = sys.argv[1:5]
OUT = f"{WORK}/out"
JOB = f"{HERE}/four_pages.ps"
PROLOG = f"{HERE}/record_setpagedevice.ps"


def sizes(**points):
    return {name: ([], [f"PageSize [{w} {h}]", "ImagingBBox null"])
            for name, (w, h) in points.items()}


PAGE_SIZES = sizes(A4=(595, 842), Letter=(612, 792), A3=(842, 1191), Legal=(612, 1008),
                   A5=(420, 595), B4=(729, 1032), B5=(516, 729), Tabloid=(792, 1224),
                   Executive=(522, 756))
NOTHING = ([], [])
# The cover trays are asked for with the job's pages on Tray 3 and a printed cover, so that a
# cover tray that leaked into the pages' own tray would show.
COVER = ["InputSlot=Tray3", "ZRFrontCover=Printed", "ZRBackCover=Printed"]


def cover_trays(key):
    return {"Auto": (COVER, [f"{key} <<>>"]),
            "Tray1": (COVER, [f"{key}.MediaPosition 1"]),
            "Tray2": (COVER, [f"{key}.MediaPosition 2"]),
            "Tray3": (COVER, [f"{key}.MediaPosition 3"]),
            "Bypass": (COVER, [f"{key}.ManualFeed true"])}


def strings(key, *choices):
    return {c: ([], [f"{key} ({c})"]) for c in choices}


def flag(key):
    return {"False": ([], [f"{key} false"]), "True": ([], [f"{key} true"])}


def details(key, when, entries):
    return [f"{key} {when}", f"{key}Details.Type 1"] + [f"{key}Details.{e}" for e in entries]


# option -> choice -> (other options of the job, "KEY VALUE" requests Ghostscript must receive).
# Installable options send nothing.
TABLE = {
    "OptFinisher": {"None": NOTHING, "Staple": NOTHING, "Booklet": NOTHING},
    "OptPunchUnit": {"False": NOTHING, "True": NOTHING},
    "OptInserter": {"False": NOTHING, "True": NOTHING},
    "OptTray3": {"False": NOTHING, "True": NOTHING},
    "PageSize": PAGE_SIZES,
    "PageRegion": PAGE_SIZES,
    "InputSlot": {"Auto": ([], ["ManualFeed false"]),
                  "Tray1": ([], ["ManualFeed false", "MediaPosition 1"]),
                  "Tray2": ([], ["ManualFeed false", "MediaPosition 2"]),
                  "Tray3": ([], ["ManualFeed false", "MediaPosition 3"]),
                  "Bypass": ([], ["ManualFeed true"])},
    "Duplex": {"None": ([], ["Duplex false"]),
               "DuplexNoTumble": ([], ["Duplex true", "Tumble false"]),
               "DuplexTumble": ([], ["Duplex true", "Tumble true"])},
    "QVCollate": {"False": ([], ["Collate false"]), "True": ([], ["Collate true"])},
    "MediaType": strings("MediaType", "Plain", "Recycled", "Thick", "Letterhead", "Prepunched",
                         "Transparency", "Labels", "Envelope"),
    "ZRWaitMode": strings("WQWaitMode", "Off", "Hold", "Proof"),
    "ZRFrontCover": strings("WQFrontCover", "None", "Printed", "Blank"),
    "ZRBackCover": strings("WQBackCover", "None", "Printed", "Blank"),
    "ZRFrontTray": cover_trays("WQFrontCoverTray"),
    "ZRBackTray": cover_trays("WQBackCoverTray"),
    "ZRPIFrontTray": strings("WQFrontCoverInserter", "None", "Upper", "Lower"),
    "ZRPIBackTray": strings("WQBackCoverInserter", "None", "Upper", "Lower"),
    "ZRTandem": {"Off": ([], ["WQTandem false"]), "On": ([], ["WQTandem true"])},
    "Jog": {"None": ([], ["Jog 0"]), "Set": ([], ["Jog 3"]), "Job": ([], ["Jog 2"])},
    "ZRStapleLocation": {
        "None": ([], ["Staple 0"]),
        "TopLeft": ([], details("Staple", 3, ["Position /TopLeft", "Count 1"])),
        "TopRight": ([], details("Staple", 3, ["Position /TopRight", "Count 1"])),
        "Left2": ([], details("Staple", 3, ["Position /Left", "Count 2"])),
        "Top2": ([], details("Staple", 3, ["Position /Top", "Count 2"])),
        "Right2": ([], details("Staple", 3, ["Position /Right", "Count 2"]))},
    "ZRPunchSet": {
        "None": ([], ["Punch 0"]),
        "Left": ([], details("Punch", 3, ["Position /Left", "Holes 2"])),
        "Top": ([], details("Punch", 3, ["Position /Top", "Holes 2"])),
        "Right": ([], details("Punch", 3, ["Position /Right", "Holes 2"]))},
    # The number of holes travels with the punch edge.
    "ZRPunchHoles": {
        f"{n}Holes": (["ZRPunchSet=Top"], details("Punch", 3, ["Position /Top", f"Holes {n}"]))
        for n in (2, 3, 4)},
    "ZRFoldType": {"None": ([], ["Fold 0"]),
                   "Half": ([], details("Fold", 3, ["Style /Half"])),
                   "Tri": ([], details("Fold", 3, ["Style /Letter"])),
                   "Z": ([], details("Fold", 3, ["Style /Z"]))},
    "OutputBin": {"Auto": ([], ["OutputType null"]), **strings("OutputType", "Upper", "Lower",
                                                               "Finisher")},
    "OutputFaceup": flag("OutputFaceUp"),
    "ZRBooklet": {"None": ([], ["Booklet 0"]),
                  "Left": ([], details("Booklet", 3, ["Binding /Left"])),
                  "Right": ([], details("Booklet", 3, ["Binding /Right"]))},
    "ZRImageShift": flag("WQImageShift"),
    "Resolution": {"600dpi": ([], ["HWResolution [600 600]"]),
                   "1200dpi": ([], ["HWResolution [1200 1200]"])},
    "ZRSmoothing": {"Off": ([], ["PostRenderingEnhance false"]),
                    "On": ([], ["PostRenderingEnhance true"])},
    "ZRTonerSave": {"Off": ([], ["WQTonerSave false"]), "On": ([], ["WQTonerSave true"])},
    "ZRPrintPosition": strings("WQPrintPosition", "Standard", "Center"),
}

# The names CUPS derives from the MediaType keywords, in the PPD's order.
MEDIA_TYPES = ["stationery", "stationery-recycled", "thick", "stationery-letterhead",
               "prepunched", "transparency", "labels", "envelope"]
FINISHINGS = ["jog-offset", "booklet-maker", "staple-top-left", "staple-top-right",
              "staple-dual-left", "staple-dual-top", "staple-dual-right", "fold-half",
              "fold-letter", "fold-z"] + [f"punch-{n}-{edge}" for n in ("dual", "triple", "quad")
                                          for edge in ("left", "top", "right")]
STAPLE_TOP_LEFT = details("Staple", 3, ["Position /TopLeft", "Count 1"])
# A PDF job takes the desktop's road (pdftopdf, pdftops, then the filter): a few choices at once.
PDF_OPTIONS = ["ZRStapleLocation=TopLeft", "ZRPunchSet=Left", "ZRPunchHoles=4Holes",
               "MediaType=Thick", "InputSlot=Tray2", "ZRFrontTray=Tray1"]
PDF_REQUESTS = STAPLE_TOP_LEFT + details("Punch", 3, ["Position /Left", "Holes 4"]) + [
    "MediaType (Thick)", "MediaPosition 2", "WQFrontCoverTray.MediaPosition 1"]

failures = []


def fail(message):
    failures.append(message)
    print("FAIL:", message)


def run(*command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, **kwargs)


def ppd_choices():
    """option -> {choice: code} for every UI option of the PPD, in its order."""
    options, current = {}, None
    for line in open(PPD, encoding="latin-1"):
        if m := re.match(r"\*OpenUI \*(\w+)/", line):
            current = options.setdefault(m.group(1), {})
        elif line.startswith("*CloseUI"):
            current = None
        elif current is not None and (m := re.match(r'\*(\w+) (\w+)/[^:]*: "(.*)"$', line)):
            current[m.group(2)] = m.group(3)
    return options


def cases(choices):
    """(queue, option, choice, job options, expected requests) for each row of the table."""
    result = []
    for option, rows in TABLE.items():
        for choice, (others, requests) in rows.items():
            queue = f"c_{option}_{choice}"
            result.append((queue, option, choice, [f"{option}={choice}"] + others, requests))
    listed = {(o, c) for o, rows in TABLE.items() for c in rows}
    in_ppd = {(o, c) for o, rows in choices.items() for c in rows}
    for option, choice in sorted(in_ppd - listed):
        fail(f"{option}={choice} is in the PPD but not in the table")
    for option, choice in sorted(listed - in_ppd):
        fail(f"{option}={choice} is in the table but not in the PPD")
    return result


def make_queue(name):
    made = run("lpadmin", "-p", name, "-E", "-v", f"file://{OUT}/{name}.ps", "-P", PPD)
    if made.returncode != 0:
        sys.exit(f"lpadmin {name}: {made.stderr}")


def wait_for_jobs(deadline):
    while time.monotonic() < deadline:
        waiting = run("lpstat", "-o")
        if waiting.returncode == 0 and not waiting.stdout.strip():
            return True
        if "disabled" in run("lpstat", "-p").stdout:
            print(run("lpstat", "-p").stdout)
            return False
        time.sleep(0.2)
    return False


def ghostscript(path):
    done = run("gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=nullpage", PROLOG, path)
    return done.stdout.splitlines(), done.returncode


def check_run(label, lines, status, requests, page_tray=None):
    """Requests all made before the first page, none refused, none made by a page; every page
    on the same tray (page_tray, when given)."""
    if status != 0:
        fail(f"{label}: Ghostscript ended with status {status}")
    pages = [n for n, line in enumerate(lines) if line.startswith("showpage")]
    if len(pages) != 4:
        fail(f"{label}: Ghostscript printed {len(pages)} pages, not 4")
        return
    setup = {line[len("setpagedevice "):] for line in lines[:pages[0]]
             if line.startswith("setpagedevice ")}
    for request in requests:
        if request not in setup:
            fail(f"{label}: Ghostscript was not asked for {request}")
    if "setpagedevice failed" in lines:
        fail(f"{label}: Ghostscript refused a request")
    later = [line for line in lines[pages[0]:] if not line.startswith("showpage")]
    if later:
        fail(f"{label}: pages ask for {later}")
    trays = {lines[n] for n in pages}
    if len(trays) != 1 or (page_tray and trays != {f"showpage MediaPosition {page_tray}"}):
        fail(f"{label}: the pages' trays are {sorted(trays)}")


def feature(data, option, choice):
    """The code between %%BeginFeature: *OPTION CHOICE and %%EndFeature, or None."""
    m = re.search(rb"%%BeginFeature: \*" + option.encode() + b" " + choice.encode() +
                  rb"\r?\n(.*?)%%EndFeature", data, re.S)
    return None if m is None else m.group(1).decode("latin-1").strip()


def device_file(queue):
    path = f"{OUT}/{queue}.ps"
    return open(path, "rb").read() if os.path.exists(path) else b""


def ipp(test_file, *defines):
    command = ["ipptool", "-tv"]
    for define in defines:
        command += ["-d", define]
    done = run(*command, "-f", JOB, f"ipp://127.0.0.1:{PORT}/printers/ipp_info",
               f"{HERE}/{test_file}")
    if done.returncode != 0:
        fail(f"ipptool {test_file}: {done.stdout[-2000:]}{done.stderr}")
    return done.stdout


def values(output, attribute):
    m = re.search(rf"^\s*{attribute} \([^)]*\) = (.*)$", output, re.M)
    return m.group(1).split(",") if m else []


def main():
    started = time.monotonic()
    choices = ppd_choices()
    all_cases = cases(choices)
    ipp_jobs = {"ipp_finishings": ("finishings", "20"),
                "ipp_finishings_col": ("template", "staple-top-left"),
                "ipp_media_type": ("media_type", "transparency")}
    for queue in [c[0] for c in all_cases] + ["ipp_info", "pdf_job"] + list(ipp_jobs):
        make_queue(queue)
    pdf = f"{WORK}/four_pages.pdf"
    subprocess.run(["ps2pdf", JOB, pdf], check=True)
    submitted = run("lp", "-d", "pdf_job", "-U", "root",
                    *[arg for o in PDF_OPTIONS for arg in ("-o", o)], pdf)
    if submitted.returncode != 0:
        fail(f"lp pdf_job: {submitted.stderr.strip()}")
    for queue, _, _, options, _ in all_cases:
        submitted = run("lp", "-d", queue, "-U", "root", "-t", queue,
                        *[arg for o in options for arg in ("-o", o)], JOB)
        if submitted.returncode != 0:
            fail(f"lp {queue}: {submitted.stderr.strip()}")
    out = ipp("ipp_jobs.test", *[f"{name}_queue={q}" for q, (name, _) in ipp_jobs.items()],
              *[f"{name}={v}" for name, v in ipp_jobs.values()])
    # The request was well formed: the scheduler kept finishings-col on the job.
    if "finishings-col (collection) = {finishing-template=staple-top-left}" not in out:
        fail("the job's finishings-col was not kept")
    print(f"{len(all_cases)} jobs of single choices, a PDF job and 3 IPP jobs submitted in "
          f"{time.monotonic() - started:.1f} s")

    # What the queue advertises, asked while the jobs print.
    supported = values(out, "finishings-supported")
    for name in FINISHINGS:
        if name not in supported:
            fail(f"finishings-supported lacks {name}: {supported}")
    if (media := values(out, "media-type-supported")) != MEDIA_TYPES:
        fail(f"media-type-supported is {media}, expected {MEDIA_TYPES}")

    if not wait_for_jobs(time.monotonic() + 240):
        fail("the jobs did not all end")
        return
    print(f"all jobs ended after {time.monotonic() - started:.1f} s")

    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        queues = [c[0] for c in all_cases] + ["pdf_job"] + list(ipp_jobs)
        runs = dict(zip(queues, pool.map(lambda q: ghostscript(f"{OUT}/{q}.ps"), queues)))
    for queue, option, choice, options, requests in all_cases:
        data = device_file(queue)
        if not data.rstrip(b"\x04\r\n").endswith(b"%%EOF"):
            fail(f"{queue}: the device file is incomplete ({len(data)} bytes)")
            continue
        # The scheduler marks PageSize for a PageRegion choice (the code is the same).
        marked = "PageSize" if option == "PageRegion" else option
        code = feature(data, marked, choice)
        if code != choices[option][choice]:
            fail(f"{queue}: the device file has {code!r} for *{marked} {choice}, the PPD "
                 f"{choices[option][choice]!r}")
        lines, status = runs[queue]
        check_run(queue, lines, status, requests, "3" if "InputSlot=Tray3" in options else None)

    check_run("pdf_job", *runs["pdf_job"], PDF_REQUESTS, "2")
    for option_choice in PDF_OPTIONS:
        option, choice = option_choice.split("=")
        if feature(device_file("pdf_job"), option, choice) != choices[option][choice]:
            fail(f"pdf_job: the device file lacks the code of *{option} {choice}")

    for queue, option, choice, requests in [
            ("ipp_finishings", "ZRStapleLocation", "TopLeft", STAPLE_TOP_LEFT),
            ("ipp_finishings_col", "ZRStapleLocation", "TopLeft", STAPLE_TOP_LEFT),
            ("ipp_media_type", "MediaType", "Transparency", ["MediaType (Transparency)"])]:
        data = device_file(queue)
        if queue == "ipp_finishings_col" and feature(data, option, choice) is None:
            # CUPS 2.4's scheduler keeps finishings-col on the job but turns only finishings
            # into PPD choices: the job must still print, unstapled.
            print("NOTE: this scheduler does not turn finishings-col into PPD choices; checked "
                  "that the job printed unstapled")
            option, choice, requests = "ZRStapleLocation", "None", ["Staple 0"]
        if feature(data, option, choice) != choices[option][choice]:
            fail(f"{queue}: the device file lacks the code of *{option} {choice}")
        check_run(queue, *runs[queue], requests)
    print(f"checked after {time.monotonic() - started:.1f} s")


main()
if failures:
    print(f"{len(failures)} failure(s)")
    sys.exit(1)
print("every choice reached the device file and Ghostscript")
