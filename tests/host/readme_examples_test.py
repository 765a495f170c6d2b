#!/usr/bin/python3
"""The READMEs' offline examples, run in the order a new user reads them, in one private
configuration folder: the top README's first commands, host/README.md's first example, then the
top README's terminal session, whose answers must be the ones it shows (its "..." lines stand
for what it leaves out). Looking never changes what is printed, so no example may change what
a later one shows.

Usage: readme_examples_test.py WQPRINT SOURCE_DIR"""
import os
import re
import shlex
import subprocess
import sys
import tempfile

wqprint, source = map(os.path.abspath, sys.argv[1:3])


def blocks(path):
    """Every fenced block of a Markdown file, in order, as (info, lines)."""
    found, info, lines = [], None, []
    with open(path, encoding="utf-8") as text:
        for line in text.read().splitlines():
            if line.startswith("```"):
                if info is None:
                    info, lines = line[3:].strip(), []
                else:
                    found.append((info, lines))
                    info = None
            elif info is not None:
                lines.append(line)
    return found


def offline_commands(lines):
    """The wqprint runs of a block that need no scheduler, comments dropped."""
    commands = []
    for line in lines:
        words = shlex.split(line, comments=True)
        if not words:
            continue
        words = [w for w in words if not re.fullmatch(r"LANG=\S*", w)]
        if words and words[0].endswith("wqprint") and "--ppd" in words and "-i" not in words:
            commands.append(words[1:])
    return commands


def run(args, stdin=""):
    result = subprocess.run([wqprint] + args, input=stdin, capture_output=True, text=True,
                            cwd=work, env=env, timeout=120)
    if result.returncode != 0:
        raise AssertionError("wqprint %s failed (%d): %s" % (" ".join(args), result.returncode,
                                                              result.stderr))
    return result.stdout


with tempfile.TemporaryDirectory() as home:
    work = os.path.join(home, "work")
    os.makedirs(os.path.join(work, "ppd"))
    os.symlink(os.path.join(source, "ppd", "WQSeries.ppd"), os.path.join(work, "ppd", "WQSeries.ppd"))
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"), LANG="C",
               LANGUAGE="", LC_ALL="", WQ_PLUGIN_PATH="", CUPS_SERVERROOT=home)
    env.pop("LC_MESSAGES", None)
    top = blocks(os.path.join(source, "README.md"))
    host = blocks(os.path.join(source, "host", "README.md"))
    first = next(lines for info, lines in top if info == "sh" and any("--ppd" in l for l in lines))
    for args in offline_commands(first):
        run(args)
    for args in offline_commands(host[0][1]):
        run(args)

    # The terminal session as the README shows it: its commands in, its answers out, in order.
    session = next(lines for _, lines in top if lines and lines[0].startswith("$ ") and " -i" in lines[0])
    args = shlex.split(session[0][2:])[1:]
    commands = [line[2:] for line in session if line.startswith("> ")]
    expected = [line for line in session[1:] if not line.startswith("> ") and line != "..."]
    shown = run(args, "\n".join(commands) + "\n").splitlines()
    at = 0
    for line in expected:
        while at < len(shown) and shown[at] != line:
            at += 1
        if at == len(shown):
            raise AssertionError("the README's session shows %r, which the run does not (in this "
                                 "order); the run said:\n%s" % (line, "\n".join(shown)))
        at += 1
print("ok")
