#!/usr/bin/python3
"""wqprint -i on a real terminal (a pseudo-terminal): tab completion of commands, keywords and
choices, the history, and Ctrl-C, which clears the line being typed and never ends the session.

Usage: terminal_session_test.py WQPRINT PLUGIN_DIR PPD"""
import os
import pty
import select
import sys
import tempfile
import time

wqprint, plugins, ppd = sys.argv[1:4]


pending = b""


def read_until(fd, wanted, timeout=90.0):
    """Reads the terminal until `wanted` appears; what came before it. What came after it is kept
    for the next call."""
    global pending
    deadline = time.monotonic() + timeout
    while wanted.encode() not in pending:
        left = deadline - time.monotonic()
        if left <= 0:
            raise AssertionError("no %r on the terminal; it shows:\n%s" % (wanted, pending.decode(errors="replace")))
        ready, _, _ = select.select([fd], [], [], left)
        if ready:
            try:
                chunk = os.read(fd, 65536)
            except OSError:
                chunk = b""
            if not chunk:
                raise AssertionError("the program ended before %r:\n%s" % (wanted, pending.decode(errors="replace")))
            pending += chunk
    before, _, pending = pending.partition(wanted.encode())
    return before.decode(errors="replace")


with tempfile.TemporaryDirectory() as home:
    settings = os.path.join(home, "settings.plist")
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=home, LANG="C", LANGUAGE="", LC_ALL="",
               TERM="dumb", INPUTRC="/dev/null")
    pid, fd = pty.fork()
    if pid == 0:
        os.execve(wqprint, [wqprint, "--ppd", ppd, "--plugins", plugins, "--settings", settings,
                            "-i"], env)
    read_until(fd, "wqprint> ")
    # A command, a keyword and a choice completed with the tab key.
    os.write(fd, b"summ\t\n")
    read_until(fd, "Setup:")
    read_until(fd, "wqprint> ")
    os.write(fd, b"set MediaT\tTranspa\t\n")
    read_until(fd, "ok: MediaType=Transparency")
    read_until(fd, "wqprint> ")
    # Pane names ignore case and spaces; an unknown command says so.
    os.write(fd, b"show image layout\n")
    read_until(fd, "Image Layout")
    os.write(fd, b"frobnicate\n")
    read_until(fd, "there is no such command")
    read_until(fd, "wqprint> ")
    # The history brings the last line back (Ctrl-P); Ctrl-C drops the line being typed, as
    # shells do, and the session goes on.
    os.write(fd, b"\x10\x15")
    os.write(fd, b"set MediaType Thi")
    read_until(fd, "set MediaType Thi")
    os.write(fd, b"\x03")
    read_until(fd, "wqprint> ")
    os.write(fd, b"options\n")
    shown = read_until(fd, "wqprint> ")
    assert "MediaType=Transparency" in shown and "Thick" not in shown, shown
    os.write(fd, b"quit\n")
    _, status = os.waitpid(pid, 0)
    assert os.WIFEXITED(status) and os.WEXITSTATUS(status) == 0, status
    # A settings file named on the command line is written when the session ends.
    with open(settings) as stored:
        assert "Transparency" in stored.read(), "the session's choices were not saved"
print("ok")
