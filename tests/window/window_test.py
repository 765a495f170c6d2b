#!/usr/bin/python3
"""wqprint's window on a real X server, acted on only through real input and read only through
the accessibility tree. Runs inside run_in_x_session.sh and with_private_cupsd. Usage:
  window_test.py print|cancel|switch|preset|layout|state|german|application WQPRINT PLUGINS
  SHOTS_DIR (application: inside with_printer_app.sh too)
"""
import os
import plistlib
import re
import subprocess
import sys
import tempfile
import time

import window_driver
from window_driver import states, wait_for

SERVER = os.environ["WQ_CUPS_SERVER"]
FAMILY_QUEUE = "wqoffice"
SMALL_QUEUE = "wqsmall"
DOCUMENT = "%!PS-Adobe-3.0\n%%Pages: 1\n%%EndComments\n%%Page: 1 1\nshowpage\n%%EOF\n"


def settings_path():
    return os.path.join(os.environ["XDG_CONFIG_HOME"], "wqseries", "settings.plist")


def presets_path():
    return os.path.join(os.environ["XDG_CONFIG_HOME"], "wqseries", "presets.plist")


def job_attributes(job):
    """The job's attributes from the scheduler, as name -> text."""
    test = tempfile.NamedTemporaryFile("w", suffix=".test", delete=False)
    test.write('{ OPERATION Get-Job-Attributes\n'
               '  GROUP operation-attributes-tag\n'
               '  ATTR charset attributes-charset utf-8\n'
               '  ATTR naturalLanguage attributes-natural-language en\n'
               '  ATTR uri printer-uri $uri\n'
               '  ATTR integer job-id %d\n'
               '  ATTR name requesting-user-name root\n'
               '  STATUS successful-ok }\n' % job)
    test.close()
    out = subprocess.run(["ipptool", "-tv", "ipp://%s/printers/%s" % (SERVER, FAMILY_QUEUE),
                          test.name], capture_output=True, text=True).stdout
    os.unlink(test.name)
    found = {}
    for line in out.splitlines():
        m = re.match(r"\s+(\S+) \([^)]*\) = (.*)$", line)
        if m:
            found[m.group(1)] = m.group(2)
    return found


def jobs_on(queue):
    out = subprocess.run(["lpstat", "-h", SERVER, "-W", "all", "-o", queue],
                         capture_output=True, text=True).stdout
    return [line for line in out.splitlines() if line.strip()]


def write_pages_document(pages):
    """A report of numbered pages, each with its number large enough to see four-up."""
    path = os.path.join(os.environ["HOME"], "pages.ps")
    with open(path, "w") as f:
        f.write("%%!PS-Adobe-3.0\n%%%%Pages: %d\n%%%%EndComments\n" % pages)
        for page in range(1, pages + 1):
            f.write("%%%%Page: %d %d\n/Helvetica findfont 36 scalefont setfont\n"
                    "72 720 moveto (Report, page %d) show\n"
                    "/Helvetica-Bold findfont 300 scalefont setfont 200 300 moveto (%d) show\n"
                    "showpage\n" % (page, page, page, page))
        f.write("%%EOF\n")
    return path


def write_document():
    path = os.path.join(os.environ["HOME"], "report.ps")
    with open(path, "w") as f:
        f.write(DOCUMENT)
    return path


def test_print(wqprint, plugins, shots):
    """Transparency rules out stapling, shown on the Finishing pane with the cause; set back,
    Staple is chosen and the job prints with the choices."""
    window = window_driver.Window(
        wqprint, ["-h", SERVER, "-d", FAMILY_QUEUE, "--plugins", plugins, write_document()], shots)
    try:
        window.choose("Media Type:", "Transparency")
        window.turn_to("Finishing")
        staple = window.popup("Staple:")
        assert "sensitive" not in states(staple), "Staple should be disabled with transparencies"
        assert "Media Type" in staple.description, staple.description
        window.hover(staple)
        wait_for("the tooltip naming Media Type", lambda: any(
            acc.getRoleName() == "label" and "Media Type" in acc.name
            for acc in window_driver.walk(window.frame.parent)))
        window.screenshot("2-Finishing-transparency")

        window.turn_to("Setup")
        window.choose("Media Type:", "Plain Paper")
        window.turn_to("Finishing")
        wait_for("Staple to be enabled", lambda: "sensitive" in states(window.popup("Staple:")))
        window.choose("Staple:", "Top Left, 1 Staple")
        window.screenshot("2-Finishing")

        # Stapled, a transparency is the item ruled out, visible but disabled, with its cause.
        window.turn_to("Setup")
        media = window.popup("Media Type:")
        window.click(media)
        item = wait_for("the Transparency item",
                        lambda: window.popover_items(media).get("Transparency"))
        assert "sensitive" not in states(item), "Transparency should be disabled when stapling"
        assert "Staple" in item.description, item.description
        window.screenshot("1-Setup-items")
        window.key("Escape")
        wait_for("the list to close", lambda: not window.popover_items(media))
        window.screenshot("1-Setup")
        window.turn_to("Image Layout")
        window.screenshot("3-ImageLayout")
        window.turn_to("Summary")
        window.wait("label", "Top Left, 1 Staple")
        window.screenshot("4-Summary")

        window.click(window.wait("push button", "Print"))
        status, out, err = window.finished()
    finally:
        window.close()
    assert status == 0, "exit %d: %s" % (status, err)
    m = re.match(r"request id is %s-(\d+) \(1 file\(s\)\)\n$" % FAMILY_QUEUE, out)
    assert m, out
    job = int(m.group(1))
    attributes = wait_for("the job to complete", lambda: (
        lambda a: a if a.get("job-state") in ("completed", "aborted", "canceled", "stopped")
        else None)(job_attributes(job)), timeout=60)
    assert attributes["job-state"] == "completed", attributes
    assert attributes.get("ZRStapleLocation") == "TopLeft", attributes
    assert attributes.get("MediaType") == "Plain", attributes
    with open(settings_path(), "rb") as f:
        remembered = plistlib.load(f)["WQSeries"][FAMILY_QUEUE]
    assert remembered["ZRStapleLocation"] == "TopLeft", remembered


def test_cancel(wqprint, plugins, shots):
    """A change, then a failed Print, whose error keeps the window's size and layout, then Cancel
    from the keyboard: nothing printed, nothing saved."""
    document = os.path.join(os.environ["HOME"], "a-report-whose-name-is-long-enough-to-be-wider-"
                            "than-the-whole-window-when-it-is-written-out-in-an-error.ps")
    with open(document, "w") as f:
        f.write(DOCUMENT)
    window = window_driver.Window(
        wqprint, ["-h", SERVER, "-d", FAMILY_QUEUE, "--plugins", plugins, document], shots)
    try:
        window.wait("check box", "Collate")
        before = window_driver.extents(window.frame)
        switcher = window_driver.extents(window.wait("page tab", "Setup"))
        os.unlink(document)
        window.click(window.wait("push button", "Print"))
        wait_for("the error", lambda: any(
            acc.getRoleName() == "label" and "cannot" in acc.name and "long-enough" in acc.name
            for acc in window_driver.walk(window.frame)))
        assert window_driver.extents(window.frame)[2:] == before[2:], (
            window_driver.extents(window.frame), before)
        assert window_driver.extents(window.wait("page tab", "Setup")) == switcher
        window.screenshot("print-failed")
        collate = window.wait("check box", "Collate")
        window.click(collate)
        wait_for("Collate to be checked", lambda: "checked" in states(window.wait("check box",
                                                                                  "Collate")))
        window.key("alt+c")
        status, out, err = window.finished()
    finally:
        window.close()
    assert status == 1, "exit %d: %s" % (status, err)
    assert out == "", out
    assert "cancelled" in err, err
    assert not jobs_on(FAMILY_QUEUE), jobs_on(FAMILY_QUEUE)
    assert not os.path.exists(settings_path()), "Cancel must not save the settings"


def test_preset(wqprint, plugins, shots):
    """A preset saved from the window holds the choices at once and brings them back when
    picked, and the window says which queue it was saved on, beside the presets and in their
    list; Cancel then leaves the settings file unwritten, and the preset stays saved. The
    window opens with a preset named on the command line, and deletes it."""
    window = window_driver.Window(
        wqprint, ["-h", SERVER, "-d", FAMILY_QUEUE, "--plugins", plugins, write_document()], shots)
    try:
        window.choose("Media Type:", "Transparency")
        save = window.wait("push button", "Save Preset")
        assert "sensitive" not in states(save), "Save Preset needs a name first"
        window.click(window.wait("text", "Preset name"))
        window.type("Slides")
        wait_for("Save Preset to be enabled",
                 lambda: "sensitive" in states(window.wait("push button", "Save Preset")))
        window.click(save)
        wait_for("the saved preset to be selected",
                 lambda: window.popup_value(window.popup("Presets:")) == "Slides")
        with open(presets_path(), "rb") as f:
            saved = plistlib.load(f)["Slides"]
        assert saved["WQSeries"][FAMILY_QUEUE]["MediaType"] == "Transparency", saved
        window.wait("label", "Saved on " + FAMILY_QUEUE)
        window.screenshot("8-Preset")

        window.choose("Media Type:", "Plain Paper")
        window.choose("Presets:", "Slides")
        wait_for("the preset's paper type",
                 lambda: window.popup_value(window.popup("Media Type:")) == "Transparency")
        # Last Used Settings can be picked again after a preset, with the pointer and with the
        # keyboard, and brings back the queue's remembered choices (here the PPD's).
        window.choose("Presets:", "Last Used Settings")
        wait_for("the remembered paper type",
                 lambda: window.popup_value(window.popup("Media Type:")) == "Plain Paper")
        assert window.find("label", "Saved on " + FAMILY_QUEUE) is None, \
            "the last used settings were saved on no queue"
        assert "sensitive" not in states(window.wait("push button", "Delete Preset")), \
            "the last used settings cannot be deleted"
        window.choose("Presets:", "Slides")
        wait_for("the preset again",
                 lambda: window.popup_value(window.popup("Media Type:")) == "Transparency")
        presets = window.popup("Presets:")
        window.click(presets)
        wait_for("the presets list", lambda: window.popover_items(presets).get("Last Used Settings"))
        listed = window.popover_items(presets)["Slides"].description
        assert listed == "Saved on " + FAMILY_QUEUE, "the list names the queue: %r" % listed
        window.key("Home", "Return")
        wait_for("the remembered paper type from the keyboard",
                 lambda: window.popup_value(window.popup("Media Type:")) == "Plain Paper")
        window.key("Escape")
        status, out, err = window.finished()
    finally:
        window.close()
    assert status == 1 and out == "", (status, out, err)
    assert not os.path.exists(settings_path()), "Cancel must not save the settings"
    with open(presets_path(), "rb") as f:
        assert "Slides" in plistlib.load(f), "a saved preset stays saved"

    # --preset opens the window with it; Delete Preset removes it from the file at once.
    window = window_driver.Window(
        wqprint, ["-h", SERVER, "-d", FAMILY_QUEUE, "--plugins", plugins, "--preset", "Slides",
                  write_document()], os.path.join(shots, "opened"))
    try:
        wait_for("the preset's paper type",
                 lambda: window.popup_value(window.popup("Media Type:")) == "Transparency")
        assert window.popup_value(window.popup("Presets:")) == "Slides"
        window.click(window.wait("push button", "Delete Preset"))
        wait_for("the last used settings to be shown",
                 lambda: window.popup_value(window.popup("Presets:")) == "Last Used Settings")
        assert "sensitive" not in states(window.wait("push button", "Delete Preset"))
        window.key("Escape")
        status, out, err = window.finished()
    finally:
        window.close()
    with open(presets_path(), "rb") as f:
        assert "Slides" not in plistlib.load(f), "a deleted preset is gone"
    missing = subprocess.run([wqprint, "--gui", "-h", SERVER, "-d", FAMILY_QUEUE, "--plugins",
                              plugins, "--preset", "Slides"], capture_output=True, text=True)
    assert missing.returncode == 1 and 'no preset named "Slides"' in missing.stderr, missing


def test_switch(wqprint, plugins, shots):
    """Two queues with different PPDs: each shows its own controls and remembered values, and
    the choices made for the first stay in memory while the other is shown."""
    os.makedirs(os.path.dirname(settings_path()), exist_ok=True)
    with open(settings_path(), "wb") as f:
        plistlib.dump({"WQSeries": {SMALL_QUEUE: {"MediaType": "Thick"}}}, f)
    with open(settings_path(), "rb") as f:
        before = f.read()
    window = window_driver.Window(
        wqprint, ["-h", SERVER, "-d", FAMILY_QUEUE, "--plugins", plugins, write_document()], shots)
    try:
        window.wait("check box", "Collate")
        size = window_driver.extents(window.frame)[2:]
        window.choose("Media Type:", "Transparency")
        window.choose("Printer:", SMALL_QUEUE + " — Idle")
        wait_for("the small printer's remembered paper type",
                 lambda: window.popup_value(window.popup("Media Type:")) == "Thick Paper")
        # The window keeps its size for a printer with fewer controls.
        assert window_driver.extents(window.frame)[2:] == size, (window_driver.extents(window.frame), size)
        assert window.find("check box", "Collate") is None, "the small printer has no Collate"
        window.popup("Wait Mode:")
        window.turn_to("Finishing")
        assert window.find("push button", "Staple:") is None, "the small printer cannot staple"
        window.screenshot("switch-small-Finishing")
        window.choose("Printer:", FAMILY_QUEUE + " — Idle")
        wait_for("the first printer's choice kept in memory",
                 lambda: window.popup_value(window.popup("Media Type:")) == "Transparency")
        window.turn_to("Finishing")
        assert "sensitive" not in states(window.popup("Staple:"))
        window.click(window.wait("push button", "Cancel"))
        status, out, err = window.finished()
    finally:
        window.close()
    assert status == 1 and out == "", (status, out, err)
    with open(settings_path(), "rb") as f:
        assert f.read() == before, "Cancel must leave the remembered settings as they were"


def device_file(queue):
    return os.path.join(os.environ["WQ_CUPS_DEVICES"], queue)


def item_states(window, label, title):
    """Opens the pop-up `label`, answers (states, description) of its item `title`, closes it."""
    popup = window.popup(label)
    window.click(popup)
    item = wait_for("item %r of %r" % (title, label), lambda: window.popover_items(popup).get(title))
    found = states(item), item.description
    window.key("Escape")
    wait_for("the list of %r to close" % label, lambda: not window.popover_items(popup))
    return found


def test_layout(wqprint, plugins, shots):
    """The Layout and Paper parts: two-sided and Transparency rule each other out, shown with
    their causes; a paper the panes' constraints know reaches them; the preview follows each
    change and pages through the sheets; 4-up with a border, two-sided, A5 and landscape print
    as job options and come back for the queue."""
    window = window_driver.Window(
        wqprint, ["-h", SERVER, "-d", FAMILY_QUEUE, "--plugins", plugins,
                  write_pages_document(6)], shots)
    try:
        window.choose("Media Type:", "Transparency")
        window.turn_to("Layout")
        found, why = item_states(window, "Two-Sided:", "Long-Edge Binding")
        assert "sensitive" not in found, "two-sided should be disabled with transparencies"
        assert "Media Type: Transparency (Setup)" in why, why
        window.turn_to("Setup")
        window.choose("Media Type:", "Plain Paper")

        window.turn_to("Layout")
        preview = wait_for("the preview of the first sheet", lambda: next(
            acc for acc in window_driver.walk(window.frame)
            if acc.getRoleName() == "image" and acc.name == "Preview: Sheet 1 of 6"))
        one_up = window.picture_of(preview, "preview-before")
        window.choose("Two-Sided:", "Long-Edge Binding")
        window.choose("Pages per Sheet:", "4")
        window.choose("Border:", "Single Line")
        wait_for("the preview to show four pages with borders", lambda: window.find(
            "image", "Preview: Sheet 1 of 2") and window.picture_of(
                preview, "preview-after").tobytes() != one_up.tobytes())
        window.screenshot("5-Layout")
        window.click(window.wait("push button", "Next Sheet"))
        window.wait("image", "Preview: Sheet 2 of 2")
        assert "sensitive" not in states(window.wait("push button", "Next Sheet"))
        window.click(window.wait("push button", "Previous Sheet"))
        window.wait("image", "Preview: Sheet 1 of 2")
        window.turn_to("Setup")
        found, why = item_states(window, "Media Type:", "Transparency")
        assert "sensitive" not in found, "Transparency should be disabled when two-sided"
        assert "Long-Edge Binding (duplex setting)" in why, why

        # The paper goes to the panes: A5 rules stapling out on Finishing.
        window.turn_to("Paper")
        preview = window.wait("image", "Preview: Sheet 1 of 2")
        _, _, width, height = window_driver.extents(preview)
        window.choose("Paper Size:", "US Legal (8.5 × 14 in)")
        wait_for("the preview's sheet to take the legal paper's shape", lambda: (
            lambda e: e[2] < width and e[3] == height)(window_driver.extents(
                window.find("image", "Preview: Sheet 1 of 2"))))
        window.choose("Paper Size:", "A5 (148 × 210 mm)")
        window.choose("Orientation:", "Landscape")
        window.screenshot("6-Paper")
        window.turn_to("Finishing")
        staple = window.popup("Staple:")
        assert "sensitive" not in states(staple), "A5 should rule stapling out"
        assert "Media Size: A5 (paper size)" in staple.description, staple.description
        window.turn_to("Summary")
        window.wait("label", "Single Line")
        window.wait("label", "A5 (148 × 210 mm)")
        window.click(window.wait("push button", "Print"))
        status, out, err = window.finished()
    finally:
        window.close()
    assert status == 0, "exit %d: %s" % (status, err)
    job = int(re.match(r"request id is %s-(\d+)" % FAMILY_QUEUE, out).group(1))
    attributes = wait_for("the job to complete", lambda: (
        lambda a: a if a.get("job-state") in ("completed", "aborted", "canceled", "stopped")
        else None)(job_attributes(job)), timeout=60)
    assert attributes["job-state"] == "completed", attributes
    for name, value in (("number-up", "4"), ("page-border", "single"),
                        ("sides", "two-sided-long-edge"), ("PageSize", "A5"),
                        ("orientation-requested", "landscape")):
        assert attributes.get(name) == value, (name, attributes)
    # The filter insets the borders it strokes: two decimals and CR LF on each border line.
    with open(device_file(FAMILY_QUEUE), "rb") as f:
        borders = re.findall(rb"\n[-0-9.]+ [-0-9.]+ [-0-9.]+ [-0-9.]+ ESPrs\r\n", f.read())
    assert borders, "no inset border in the device file"
    with open(settings_path(), "rb") as f:
        remembered = plistlib.load(f)["WQSeriesPrintSettings"][FAMILY_QUEUE]
    assert remembered.get("number-up") == "4" and remembered.get("page-border") == "single", \
        remembered


def admin(command, queue, *args):
    subprocess.run([command, "-h", SERVER] + list(args) + [queue], check=True)


def test_state(wqprint, plugins, shots):
    """A stopped queue is shown as stopped, with its message, and asks before printing; a queue
    that rejects jobs cannot be printed to, until it accepts them again (read while open)."""
    admin("cupsdisable", FAMILY_QUEUE, "-r", "Service visit")
    admin("cupsreject", SMALL_QUEUE, "-r", "Queue closed")
    window = window_driver.Window(
        wqprint, ["-h", SERVER, "-d", FAMILY_QUEUE, "--plugins", plugins, write_document()], shots)
    try:
        wait_for("the stopped state", lambda: any(
            acc.getRoleName() == "label" and acc.name.startswith("Stopped;")
            and "Service visit" in acc.name for acc in window_driver.walk(window.frame)))
        assert window.popup_value(window.popup("Printer:")) == FAMILY_QUEUE + " — Stopped"
        window.screenshot("7-Stopped")

        window.choose("Printer:", SMALL_QUEUE + " — Idle")
        wait_for("Print to be disabled", lambda: "sensitive" not in states(
            window.wait("push button", "Print")))
        assert "does not accept jobs: Queue closed" in window.wait("push button",
                                                                   "Print").description
        admin("cupsaccept", SMALL_QUEUE)
        wait_for("Print to be enabled again", lambda: "sensitive" in states(
            window.wait("push button", "Print")))

        window.choose("Printer:", FAMILY_QUEUE + " — Stopped")
        window.click(window.wait("push button", "Print"))
        window.wait("push button", "Don't Print")
        window.click(window.wait("push button", "Print Anyway"))
        status, out, err = window.finished()
    finally:
        window.close()
    assert status == 0, "exit %d: %s" % (status, err)
    assert out.startswith("request id is %s-" % FAMILY_QUEUE), out
    assert jobs_on(FAMILY_QUEUE), "the job waits on the stopped queue"


SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
NAMED_ROLES = {"label", "push button", "check box", "radio button", "page tab", "image", "text"}


def read_strings(path):
    """A strings file's "key" = "value"; pairs."""
    with open(path, encoding="utf-8") as f:
        text = re.sub(r"/\*.*?\*/", "", f.read(), flags=re.S)
    return dict(re.findall(r'"((?:[^"\\]|\\.)*)"\s*=\s*"((?:[^"\\]|\\.)*)"\s*;', text))


def shared_words(language):
    """The texts that are the same in English and `language`, as the translation tables say:
    the window's (an entry translated as itself), the panes' strings, and the PPD's texts."""
    shared = {k for k, v in read_strings(os.path.join(SOURCE, "gui", "strings",
                                                      language + ".strings")).items() if k == v}
    for pane in ("setup", "finishing", "imagelayout"):
        folder = os.path.join(SOURCE, "panes", pane, "Resources")
        english = read_strings(os.path.join(folder, "en.lproj", "Localizable.strings"))
        other = read_strings(os.path.join(folder, language + ".lproj", "Localizable.strings"))
        shared |= {v for k, v in other.items() if english.get(k) == v}
    with open(os.path.join(SOURCE, "ppd", "WQSeries.ppd"), encoding="utf-8") as f:
        ppd = f.read()
    english = dict(re.findall(r"^\*(?:OpenUI \*)?(\w+(?: \w+)?)/([^:]+):", ppd, re.M))
    for key, text in re.findall(r"^\*%s\.(?:Translation )?(\w+(?: \w+)?)/([^:]+):" % language,
                                ppd, re.M):
        if english.get(key) == text:
            shared.add(text)
    return shared


def shown_names(window):
    """The accessible names shown on every page of the window, each page turned to in turn. A
    page is read once it has settled: a part made on its first showing and the preview drawn
    change it for a while, and a walk that meets a part going away is made again."""
    def names_now():
        return frozenset(acc.name for acc in window_driver.walk(window.frame)
                         if acc.getRoleName() in NAMED_ROLES and acc.name
                         and window_driver.on_screen(acc))

    def settled(seen):
        names = names_now()  # an error (a part gone) leaves `seen` as it was: walked again
        if seen and names == seen[-1]:
            return names
        seen.append(names)
        time.sleep(0.5)
        return None

    names = set()
    for tab in [acc.name for acc in window_driver.walk(window.frame)
                if acc.getRoleName() == "page tab"]:
        window.turn_to(tab)
        seen = []
        names |= wait_for("the page %r to settle" % tab, lambda: settled(seen))
    return names


def test_german(wqprint, plugins, shots):
    """In German the window shows no English text: every name it shows in German that it also
    shows in English is a word both languages share, as the translation tables say."""
    args = ["-h", SERVER, "-d", FAMILY_QUEUE, "--plugins", plugins, write_pages_document(6)]
    # The German window opens with a preset, so that the queue it was saved on is shown too.
    subprocess.run([wqprint, "-h", SERVER, "-d", FAMILY_QUEUE, "--plugins", plugins,
                    "--save-preset", "Entwurf"], check=True, capture_output=True)
    found = {}
    for language, lang in (("en", "C"), ("de", "de_DE.UTF-8")):
        os.environ.pop("LANGUAGE", None)
        os.environ["LANG"] = lang
        extra = ["--preset", "Entwurf"] if language == "de" else []
        window = window_driver.Window(wqprint, extra + args, os.path.join(shots, language))
        try:
            found[language] = shown_names(window)
            if language == "de":
                window.turn_to("Layout")
                window.wait("image", "Vorschau: Blatt 1 von 6")
                window.screenshot("5-Layout")
            window.key("Escape")
            window.finished()
        finally:
            window.close()
    assert "Drucken" in found["de"] and "Seiten pro Blatt:" in found["de"], found["de"]
    assert "Gesichert auf " + FAMILY_QUEUE in found["de"], found["de"]
    shared = shared_words("de")
    plain = re.compile(r"[\d\s.,:;×()\-–—/]*$")
    paper = re.compile(r"^(.*) \(\d+(?:\.\d+)? × \d+(?:\.\d+)? (?:mm|in)\)$")
    left = sorted(name for name in found["de"] & found["en"]
                  if not plain.match(name) and name not in shared
                  and not (paper.match(name) and paper.match(name).group(1) in shared))
    print("the same in both languages:", sorted(found["de"] & found["en"]))
    assert not left, "English left in the German window: %r" % left


def test_application(wqprint, plugins, shots):
    """The printer of the Printer Application itself (--uri): its state (on the Status line and
    in the printer list), its panes and the preview, from the PPD it serves; Staple and Toner
    Save chosen with the pointer reach it as its IPP attributes."""
    uri = os.environ["WQ_APP_URI"]
    window = window_driver.Window(wqprint, ["--uri", uri, "--plugins", plugins, write_document()],
                                  shots)
    try:
        window.wait("label", "Idle; accepts jobs; 0 job(s) waiting; Idle.")
        # The printer list shows the state beside the printer, as for a scheduler's queue.
        wait_for("the state in the printer list",
                 lambda: window.popup_value(window.popup("Printer:")) == uri + " — Idle")
        window.turn_to("Layout")  # the preview runs the filters on the PPD the printer serves
        window.wait("image", "Preview: Sheet 1 of 1")
        window.turn_to("Finishing")
        window.choose("Staple:", "Top Left, 1 Staple")
        window.turn_to("Image Layout")
        window.choose("Toner Save:", "On")
        window.screenshot("3-ImageLayout-application")
        window.click(window.wait("push button", "Print"))
        status, out, err = window.finished()
    finally:
        window.close()
    assert status == 0, (status, out, err)
    job = int(re.search(r"request id is office-(\d+)", out).group(1))
    test = tempfile.NamedTemporaryFile("w", suffix=".test", delete=False)
    test.write('{ OPERATION Get-Job-Attributes\n'
               '  GROUP operation-attributes-tag\n'
               '  ATTR charset attributes-charset utf-8\n'
               '  ATTR naturalLanguage attributes-natural-language en\n'
               '  ATTR uri printer-uri $uri\n'
               '  ATTR integer job-id %d\n'
               '  ATTR keyword requested-attributes finishings,toner-save\n'
               '  STATUS successful-ok }\n' % job)
    test.close()
    answer = subprocess.run(["ipptool", "-tv", uri, test.name], capture_output=True,
                            text=True).stdout
    os.unlink(test.name)
    assert "finishings (enum) = staple-top-left" in answer, answer
    assert "toner-save (nameWithoutLanguage) = on" in answer, answer


if __name__ == "__main__":
    scenario, wqprint, plugins, shots = sys.argv[1:5]
    {"print": test_print, "cancel": test_cancel, "switch": test_switch,
     "preset": test_preset, "layout": test_layout,
     "state": test_state, "german": test_german,
     "application": test_application}[scenario](
        wqprint, plugins, os.path.join(shots, scenario))
    print("ok:", scenario)
