"""Times whole processes in pairs of alternating order and prints per-pair ratios.
Usage: startup_pairs.py PAIRS PPD BASELINE WQPRINT PLUGINS [LINKED_BASELINE]

LINKED_BASELINE is the baseline built to load what wqprint loads at start (the C++ runtime and
wqprint's libraries) without calling it: its row is the floor under every wqprint row."""
import os
import statistics
import subprocess
import sys
import tempfile
import time


def timed(command, env):
    start = time.perf_counter()
    done = subprocess.run(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    elapsed = time.perf_counter() - start
    if done.returncode != 0:
        sys.exit(f"{command[0]} failed ({done.returncode}): {done.stderr.decode()}")
    return elapsed


def fresh_environment(folder):
    """A settings folder of its own for one run, so that no run reads what another wrote."""
    home = tempfile.mkdtemp(dir=folder)
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"), LC_ALL="C")
    env.pop("LANGUAGE", None)
    return env


def main():
    pairs, ppd, baseline, wqprint, plugins = int(sys.argv[1]), *sys.argv[2:6]
    ours = {
        "--json": [wqprint, "--ppd", ppd, "--json", "--plugins", plugins],
        "--print": [wqprint, "--ppd", ppd, "--print", "--plugins", plugins],
        "--version": [wqprint, "--version"],
    }
    if len(sys.argv) > 6:
        ours["(floor)"] = [sys.argv[6], ppd]
    theirs = [baseline, ppd]
    print(f"wqprint start-up against libcups_options on {os.path.basename(ppd)}, "
          f"{pairs} pairs each, alternating order:")
    with tempfile.TemporaryDirectory() as folder:
        for name, command in ours.items():
            for _ in range(5):  # warm the page cache on both sides
                timed(command, fresh_environment(folder))
                timed(theirs, fresh_environment(folder))
            a, b, ratios = [], [], []
            for i in range(pairs):
                first, second = (command, theirs) if i % 2 == 0 else (theirs, command)
                t1 = timed(first, fresh_environment(folder))
                t2 = timed(second, fresh_environment(folder))
                ta, tb = (t1, t2) if i % 2 == 0 else (t2, t1)
                a.append(ta)
                b.append(tb)
                ratios.append(ta / tb)
            floor = name == "(floor)"
            label = "libcups_options linked as wqprint" if floor else f"wqprint {name}"
            goal = "the least any wqprint row can take" if floor else "goal: median at most 1.3"
            print(f"  {label:<36} {statistics.median(a) * 1e3:7.2f} ms against "
                  f"{statistics.median(b) * 1e3:6.2f} ms; per-pair ratio min {min(ratios):.2f} "
                  f"median {statistics.median(ratios):.2f} max {max(ratios):.2f} ({goal})")


if __name__ == "__main__":
    main()
