"""Drives wqprint's window the way a person does: real pointer and keyboard events through
xdotool on the X server, and everything read back from the accessibility tree (AT-SPI).

GTK 4.8 reports accessible extents relative to the surface a widget is drawn on (the window, or
an open pop-over, which is a window of its own on X11), not to the screen; the driver adds the
surface's position as the X server reports it.
"""
import os
import re
import subprocess
import time

import pyatspi

TIMEOUT = 30.0  # seconds to wait for the window to show something (a loaded machine is slow)


def states(acc):
    return {pyatspi.stateToString(s) for s in acc.getState().getStates()}


def extents(acc):
    e = acc.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
    return e.x, e.y, e.width, e.height


def walk(acc):
    yield acc
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def on_screen(acc):
    try:
        _, _, w, h = extents(acc)
    except Exception:
        return False
    return w > 0 and h > 0


def wait_for(what, probe, timeout=TIMEOUT):
    deadline = time.time() + timeout
    while True:
        try:
            found = probe()
        except Exception:  # the tree changes under us while the window updates
            found = None
        if found:
            return found
        if time.time() > deadline:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(0.1)


def x_windows():
    """The viewable top-level windows: (id, x, y, width, height)."""
    out = subprocess.run(["xwininfo", "-root", "-children"], capture_output=True, text=True).stdout
    found = []
    for line in out.splitlines():
        m = re.match(r"\s+(0x[0-9a-f]+) .*?(\d+)x(\d+)\+(-?\d+)\+(-?\d+)\s+\+(-?\d+)\+(-?\d+)$", line)
        if not m:
            continue
        wid = m.group(1)
        info = subprocess.run(["xwininfo", "-id", wid], capture_output=True, text=True).stdout
        if "IsViewable" in info:
            found.append((wid, int(m.group(6)), int(m.group(7)), int(m.group(2)), int(m.group(3))))
    return found


class Window:
    """wqprint --gui, started with `args`; its output goes to files read at the end."""

    def __init__(self, wqprint, args, shots):
        self.shots = shots
        os.makedirs(shots, exist_ok=True)
        self.out_path = os.path.join(shots, "stdout.txt")
        self.err_path = os.path.join(shots, "stderr.txt")
        self.process = subprocess.Popen([wqprint, "--gui"] + args,
                                        stdout=open(self.out_path, "w"),
                                        stderr=open(self.err_path, "w"))
        # A program that ended has no window to wait for: its error is the test's.
        found = wait_for("the window", lambda: "ended" if self.process.poll() is not None
                         else self._frame(), timeout=90)
        if found == "ended":
            with open(self.err_path) as err:
                raise AssertionError("wqprint ended with status %d before its window showed:\n%s"
                                     % (self.process.returncode, err.read()))
        self.frame = found

    def _frame(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is None or app.name != "wqprint":
                continue
            if app.get_process_id() != self.process.pid:
                continue
            for j in range(app.childCount):
                frame = app.getChildAtIndex(j)
                if frame is not None and frame.getRoleName() == "frame" and on_screen(frame):
                    return frame
        return None

    # Finding things.

    def find(self, role, name, within=None, visible=True):
        for acc in walk(within or self.frame):
            if acc.getRoleName() == role and acc.name == name and (not visible or on_screen(acc)):
                return acc
        return None

    def wait(self, role, name, within=None):
        return wait_for("%s %r" % (role, name), lambda: self.find(role, name, within))

    def popup(self, label):
        """A pop-up by its accessible name (its label's text)."""
        return self.wait("push button", label)

    def popup_value(self, popup):
        """The title a pop-up shows: the name of its button inside."""
        for i in range(popup.childCount):
            child = popup.getChildAtIndex(i)
            if child.getRoleName() == "push button":
                return child.name
        return None

    def popover_items(self, popup):
        """The items of a pop-up's open list, by title."""
        items = {}
        for acc in walk(popup):
            if acc.getRoleName() == "filler" and acc.name == "GtkPopover" and on_screen(acc):
                for item in walk(acc):
                    if item.getRoleName() == "push button":
                        items[item.name] = item
        return items

    # Acting, with the pointer and the keyboard only.

    def _screen_point(self, acc):
        surface = self.frame
        for parent in self._ancestors(acc):
            if parent.getRoleName() == "filler" and parent.name == "GtkPopover":
                surface = parent
                break

        # The extents are read again on every try: the window may be growing or shrinking (a
        # part made on its first showing, a preview drawn) while its X window is looked for.
        def probe():
            x, y, w, h = extents(acc)
            sx, sy, sw, sh = extents(surface)
            for wid, ox, oy, ww, wh in x_windows():
                if (ww, wh) == (sw, sh) and (surface is self.frame or wid != self.window_id()):
                    return ox + (x - sx) + w // 2, oy + (y - sy) + h // 2
            return None
        return wait_for("the X window of the surface of %r" % acc.name, probe)

    def _ancestors(self, acc):
        parent = acc.parent
        while parent is not None:
            yield parent
            parent = parent.parent

    def window_id(self):
        _, _, w, h = extents(self.frame)
        for wid, x, y, ww, hh in x_windows():
            if (ww, hh) == (w, h):
                return wid
        raise AssertionError("the window is not on the X server")

    def click(self, acc):
        x, y = self._screen_point(acc)
        subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y), "click", "1"], check=True)
        time.sleep(0.2)

    def hover(self, acc):
        x, y = self._screen_point(acc)
        subprocess.run(["xdotool", "mousemove", "--sync", str(x + 1), str(y)], check=True)
        subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y)], check=True)

    def key(self, *keys):
        subprocess.run(["xdotool", "key", "--delay", "50"] + list(keys), check=True)
        time.sleep(0.2)

    def type(self, text):
        subprocess.run(["xdotool", "type", "--delay", "50", text], check=True)
        time.sleep(0.2)

    def choose(self, label, title):
        """Opens the pop-up named `label` with the pointer and clicks the item `title`."""
        popup = self.popup(label)
        self.click(popup)
        item = wait_for("item %r of %r" % (title, label),
                        lambda: self.popover_items(popup).get(title))
        self.click(item)
        wait_for("%r to show %r" % (label, title),
                 lambda: self.popup_value(self.popup(label)) == title)

    def turn_to(self, pane):
        tab = self.wait("page tab", pane)
        self.click(tab)
        wait_for("pane %r" % pane, lambda: "selected" in states(self.wait("page tab", pane)))

    def screenshot(self, name):
        path = os.path.join(self.shots, name + ".png")
        subprocess.run([os.environ["WQ_X_SCREENSHOT"], path, self.window_id()], check=True)
        return path

    def picture_of(self, acc, name):
        """The pixels the window shows of `acc` now, from a screenshot (a PIL image)."""
        from PIL import Image
        path = self.screenshot(name)
        x, y, w, h = extents(acc)
        fx, fy, _, _ = extents(self.frame)
        with Image.open(path) as shot:
            return shot.convert("RGB").crop((x - fx, y - fy, x - fx + w, y - fy + h))

    def finished(self, timeout=90):
        status = self.process.wait(timeout=timeout)
        with open(self.out_path) as out, open(self.err_path) as err:
            return status, out.read(), err.read()

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
