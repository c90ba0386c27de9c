#!/usr/bin/env python3
"""The whole game's figures, from the walkthrough played headless through the executable.

    bench/walkthrough_figures.py [--build build/release] [--runs 3]

Prints: the walkthrough's wall time and frames (with its step dumps, as the test plays it, and
without them); its peak resident memory; the resident memory at the menu after each of five
walkthroughs played back to back in one process; and, traced with strace, the number of
save-file writes in one walkthrough with the median and longest (from opening the temporary
file to the rename that replaces the save). The ghost keeps her authored timings throughout.
"""

import argparse
import os
import re
import shutil
import statistics
import subprocess
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
WALKTHROUGH = os.path.join(ROOT, "tests", "app", "walkthrough", "NewGameToTheEnd.txt")
OFFLINE = "ConnectivityCheckConfig._address=http://127.0.0.1:9/"


def game(exe, folder, script, prefix=()):
    return list(prefix) + [exe, "--headless", "--fixed-dt", "0.02", "--no-pacing", "--data-dir",
                           os.path.join(folder, "data"), "--script", script, "--set", OFFLINE]


def lines_without_dumps():
    with open(WALKTHROUGH) as f:
        return [l for l in f.read().split("\n") if not l.startswith("dump ") and l.strip() != "quit"]


def timed_run(exe, script):
    """Wall seconds, frames and peak resident KiB of one run in a fresh folder."""
    folder = tempfile.mkdtemp(prefix="grimhalde-figures-")
    try:
        start = time.monotonic()
        run = subprocess.run(["/usr/bin/time", "-v"] + game(exe, folder, script), cwd=folder,
                             capture_output=True, text=True)
        wall = time.monotonic() - start
        frames = int(re.search(r"quit after (\d+) frames", run.stdout + run.stderr).group(1))
        peak = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", run.stderr).group(1))
        return wall, frames, peak
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def five_in_one_process(exe, folder):
    """Resident KiB at the menu after each of five walkthroughs in one process."""
    body = lines_without_dumps()
    script = []
    for k in range(1, 6):
        script += body + [f"dump round{k}.json", "wait 2"]
    path = os.path.join(folder, "five.txt")
    with open(path, "w") as f:
        f.write("\n".join(script + ["quit"]) + "\n")
    process = subprocess.Popen(game(exe, folder, path), cwd=folder, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    seen = {}
    while process.poll() is None:
        for k in range(1, 6):
            if k not in seen and os.path.exists(os.path.join(folder, f"round{k}.json")):
                try:
                    with open(f"/proc/{process.pid}/status") as status:
                        seen[k] = int(re.search(r"VmRSS:\s+(\d+)", status.read()).group(1))
                except (OSError, AttributeError):
                    pass
        time.sleep(0.0005)
    return [seen.get(k) for k in range(1, 6)]


def save_writes(exe, folder, script):
    """Durations in ms of every save-file write of one run, traced."""
    trace = os.path.join(folder, "trace.txt")
    shutil.rmtree(os.path.join(folder, "data"), ignore_errors=True)
    subprocess.run(game(exe, folder, script,
                        ["strace", "-f", "-tt", "-T", "-e", "trace=openat,rename", "-o", trace]),
                   cwd=folder, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def stamp(line):
        h, m, s = line.split()[1].split(":")
        return int(h) * 3600 + int(m) * 60 + float(s)

    opened, durations = None, []
    with open(trace) as f:
        for line in f:
            if "openat(" in line and "save.json.tmp" in line:
                opened = stamp(line)
            elif "rename(" in line and 'save.json"' in line and opened is not None:
                took = float(re.search(r"<([\d.]+)>", line).group(1))
                durations.append((stamp(line) + took - opened) * 1000.0)
                opened = None
    return durations


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "release"))
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()
    exe = os.path.join(os.path.abspath(args.build), "app", "grimhalde")
    folder = tempfile.mkdtemp(prefix="grimhalde-figures-")
    try:
        quiet = os.path.join(folder, "nodumps.txt")
        with open(quiet, "w") as f:
            f.write("\n".join(lines_without_dumps() + ["quit"]) + "\n")
        for name, script in (("with its dumps", WALKTHROUGH), ("without dumps", quiet)):
            runs = [timed_run(exe, script) for _ in range(args.runs)]
            print(f"walkthrough {name}: wall {statistics.median(r[0] for r in runs):.2f} s, "
                  f"frames {statistics.median(r[1] for r in runs):.0f} "
                  f"({statistics.median(r[1] for r in runs) * 0.02:.1f} s of game time), "
                  f"peak RSS {max(r[2] for r in runs) / 1024:.1f} MiB "
                  f"(runs: {', '.join(f'{r[2] / 1024:.1f}' for r in runs)})")
        rounds = five_in_one_process(exe, folder)
        print("five walkthroughs in one process, RSS at the menu after each (MiB): " +
              ", ".join(f"{r / 1024:.2f}" if r else "?" for r in rounds))
        if rounds[0] and rounds[-1]:
            print(f"  growth from the first to the fifth: {(rounds[-1] - rounds[0]) / 1024:.2f} MiB")
        if shutil.which("strace"):
            for run in range(args.runs):
                writes = sorted(save_writes(exe, folder, quiet))
                print(f"save-file writes (strace, run {run + 1}): {len(writes)}, median "
                      f"{statistics.median(writes):.2f} ms, longest {writes[-1]:.2f} ms")
        print(f"load average while measuring: {os.getloadavg()[0]:.1f} on {os.cpu_count()} cores")
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
