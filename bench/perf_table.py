#!/usr/bin/env python3
"""Measures the game's performance figures and prints them as one table.

    bench/perf_table.py [--build build/release] [--before OTHER_BUILD] [--quick]

Runs the executable headless (CPU time and peak memory of 3,000 frames; start-up to the main
menu's first frame, offline and with a local server answering the connectivity check) and in a
window (start-up to the menu's first frame), the mansion walk benchmarks (simulation only; the
executable's frame headless and in a window, at 1280x720 and 2400x1080, with the software
rasteriser's default threads and pinned to two cores), the executable's windowed mansion walk
script (frame rate, the frame that opens a scene; also pinned to two cores), the noise overlay's
cost per frame, and the size of the game's data as installed. Without a display the whole table
runs under one xvfb-run. The comparison peer's figures are the ones measured beside the game
before; they are printed as given. With --before, a second build is measured figure by figure in
turn with the first, and both columns are printed.
"""

import argparse
import http.server
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OFFLINE = "http://127.0.0.1:9/"
# Her visits pushed past the end of every run: the play runs measure walking, never a catch and
# the death screen.
GHOST_AWAY = ["--set", "GrimhaldeConfig._minAppearanceTime=1000",
              "--set", "GrimhaldeConfig._maxAppearanceTime=1001"]


# A phone's wide screen: a 2400x1080 window must fit on the virtual screen.
SCREEN = "-screen 0 2400x1080x24"
# Two cores, as a phone's budget: the software rasteriser then runs two threads.
TWO_CORES = ["taskset", "-c", "0,1"]


def windowed(command, pinned=False):
    """A windowed run: the display is the one the whole table runs on (see main)."""
    return TWO_CORES + command if pinned and shutil.which("taskset") else command


def supports(exe, flag):
    out = subprocess.run([exe, "--help"], capture_output=True, text=True).stdout
    return flag in out


def headless_run(exe, frames, work):
    """CPU seconds (user + sys) and peak RSS in MiB of a headless play run."""
    data = os.path.join(work, "headless-data")
    shutil.rmtree(data, ignore_errors=True)
    command = [exe, "--headless", "--fixed-dt", "0.02", "--max-frames", str(frames),
               "--data-dir", data, "--set", "ConnectivityCheckConfig._address=" + OFFLINE,
               "--script", os.path.join(ROOT, "bench/game/HeadlessPlay.script")] + GHOST_AWAY
    if supports(exe, "--no-pacing"):
        command.append("--no-pacing")
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, _, usage = os.wait4(process.pid, 0)
    return usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024.0


def startup_ms(exe, address, runs, work, window=False):
    """Median wall time from launching the process to its log line of the menu's first frame."""
    times = []
    for _ in range(runs):
        data = os.path.join(work, "startup-data")
        shutil.rmtree(data, ignore_errors=True)
        command = [exe, "--max-frames", "8", "--data-dir", data,
                   "--set", "ConnectivityCheckConfig._address=" + address]
        if not window:
            command.insert(1, "--headless")
        start = time.monotonic()
        process = subprocess.Popen(windowed(command) if window else command,
                                   stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        seen = None
        for line in process.stdout:
            if seen is None and "main menu's first frame" in line:
                seen = (time.monotonic() - start) * 1000.0
        process.wait()
        if seen is not None:
            times.append(seen)
    return statistics.median(times) if times else float("nan")


def floor_ms(program, runs):
    """Median wall time from launching a plain SDL + GLES 3 program to its first present (it
    prints the monotonic clock then, in nanoseconds): the least a windowed start costs here."""
    times = []
    for _ in range(runs if program and os.path.exists(program) else 0):
        start = time.monotonic_ns()
        result = subprocess.run([program], capture_output=True, text=True)
        stamp = result.stdout.strip().splitlines()[-1:] if result.returncode == 0 else []
        if stamp and stamp[0].isdigit():
            times.append((int(stamp[0]) - start) / 1e6)
    return statistics.median(times) if times else float("nan")


class Quiet(http.server.SimpleHTTPRequestHandler):
    def do_GET(self):
        body = b"ok"
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


def benchmark(exe, name, work, wrap=False, pinned=False):
    """The counters of one benchmark, by name."""
    out = os.path.join(work, "bench.json")
    command = [exe, "--benchmark_filter=^" + name + "$", "--benchmark_out=" + out,
               "--benchmark_out_format=json"]
    if not os.path.exists(exe):
        return {}
    subprocess.run(windowed(command, pinned) if wrap else command, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, cwd=work)
    try:
        with open(out) as f:
            runs = json.load(f)["benchmarks"]
    except (OSError, ValueError, KeyError):
        return {}
    return runs[0] if runs and "error_occurred" not in runs[0] else {}


def window_walk(exe, work, pinned=False):
    """The executable's frame-time summary of the windowed mansion walk script."""
    folder = os.path.join(work, "walk")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    command = [exe, "--fixed-dt", "0.0166667", "--data-dir", os.path.join(folder, "data"),
               "--set", "ConnectivityCheckConfig._address=" + OFFLINE,
               "--script", os.path.join(ROOT, "bench/game/MansionWalk.script")] + GHOST_AWAY
    result = subprocess.run(windowed(command, pinned), capture_output=True, text=True, cwd=folder)
    figures = {}
    output = result.stdout + result.stderr
    # A walk that ended on the death screen measured something else: said in the table.
    figures["caught"] = "Death" in output.split("frame times:")[-1]
    for line in output.splitlines():
        if "frame times:" in line:
            text = line.split("frame times:")[1]
            figures["fps"] = float(text.split("(")[1].split(" fps")[0])
            figures["opening"] = float(text.split("longest scene opening ")[1].split(" ms")[0]) \
                if "longest scene opening" in text else float("nan")
    return figures


def first_frames(build, work, pinned):
    """Medians of the floor (a plain SDL + GLES 3 program presenting one frame) and of the
    game's first menu frame, both timed from their launch by the same benchmark run inside the
    display (so the display's own start is not counted), with the game's start-up split."""
    exe = os.path.join(build, "bench/startup/grimhalde_first_frame_bench")
    out = os.path.join(work, "first-frames.json")
    if not os.path.exists(exe):
        return {}
    subprocess.run(windowed([exe, "--benchmark_out=" + out, "--benchmark_out_format=json"],
                            pinned), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   cwd=work)
    try:
        with open(out) as f:
            runs = json.load(f)["benchmarks"]
    except (OSError, ValueError, KeyError):
        return {}
    figures = {}
    for run in runs:
        if run.get("aggregate_name") == "median" and "error_occurred" not in run:
            figures[run["run_name"].split("/")[0]] = run
    return figures


def installed_bytes(build, work):
    """The size of the game's data as `cmake --install` lays it out (share/games/grimhalde)."""
    prefix = os.path.join(work, "installed")
    shutil.rmtree(prefix, ignore_errors=True)
    subprocess.run(["cmake", "--install", build, "--prefix", prefix], stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    total = 0
    for folder, _, files in os.walk(os.path.join(prefix, "share/games/grimhalde")):
        total += sum(os.path.getsize(os.path.join(folder, name)) for name in files)
    shutil.rmtree(prefix, ignore_errors=True)
    return total if total else float("nan")


def measure(builds, quick):
    """Every figure of every build, one figure at a time for all builds in turn, so that a
    busy machine weighs on each build alike."""
    work = tempfile.mkdtemp(prefix="grimhalde-perf-")
    runs = 5 if quick else 11
    paths = [{
        "exe": os.path.join(build, "app/grimhalde"),
        "game_bench": os.path.join(build, "bench/game/grimhalde_game_bench"),
        "frame_bench": os.path.join(build, "bench/game/grimhalde_game_frame_bench"),
        "overlay_bench": os.path.join(build, "bench/game/grimhalde_noise_overlay_bench"),
        "floor": os.path.join(build, "bench/startup/grimhalde_first_present_floor"),
        "build": build,
    } for build in builds]
    # The floor is the same plain program whatever the build; one without it borrows another's.
    floors = [path["floor"] for path in paths if os.path.exists(path["floor"])]
    figures = [{} for _ in builds]

    def each(step):
        for path, figure in zip(paths, figures):
            step(path, figure)

    def headless(path, figure):
        figure["cpu"], figure["rss"] = headless_run(path["exe"], 3000, work)
    each(headless)
    each(lambda path, figure: figure.__setitem__(
        "offline", startup_ms(path["exe"], OFFLINE, runs, work)))
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Quiet)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    address = "http://127.0.0.1:%d/" % server.server_address[1]
    each(lambda path, figure: figure.__setitem__(
        "online", startup_ms(path["exe"], address, runs, work)))
    each(lambda path, figure: figure.__setitem__(
        "window_start", startup_ms(path["exe"], OFFLINE, runs, work, window=True)))
    each(lambda path, figure: figure.__setitem__(
        "floor", floor_ms(path["floor"] if os.path.exists(path["floor"]) else
                          (floors[0] if floors else None), runs)))
    server.shutdown()
    each(lambda path, figure: figure.__setitem__("sim", benchmark(
        path["game_bench"], "BM_MansionWalkFrame/0/iterations:3000", work)))
    each(lambda path, figure: figure.__setitem__("frame", benchmark(
        path["frame_bench"], "BM_MansionGameFrame/0/iterations:3000", work)))
    each(lambda path, figure: figure.__setitem__("window", benchmark(
        path["frame_bench"], "BM_MansionGameFrame/1/iterations:600", work, wrap=True)))
    for size in ("1280/720", "2400/1080"):
        for pinned in (False, True):
            key = "%s%s" % (size, " pinned" if pinned else "")
            each(lambda path, figure: figure.__setitem__("window " + key, benchmark(
                path["frame_bench"], "BM_MansionGameFrameAt/%s/iterations:600" % size, work,
                wrap=True, pinned=pinned)))
            each(lambda path, figure: figure.__setitem__("overlay " + key, benchmark(
                path["overlay_bench"], "BM_NoiseOverlayFrame/%s/iterations:480" % size, work,
                wrap=True, pinned=pinned)))
    each(lambda path, figure: figure.__setitem__("walk", window_walk(path["exe"], work)))
    each(lambda path, figure: figure.__setitem__(
        "walk pinned", window_walk(path["exe"], work, pinned=True)))
    each(lambda path, figure: figure.__setitem__(
        "installed", installed_bytes(path["build"], work)))
    for pinned in (False, True):
        each(lambda path, figure: figure.__setitem__(
            "first frames%s" % (" pinned" if pinned else ""),
            first_frames(path["build"], work, pinned)))
    shutil.rmtree(work, ignore_errors=True)
    return figures


def rows_of(f):
    def us(run):
        return "%.1f µs, p99 %.0f" % (run["mean_us"], run["p99_us"]) if run else "n/a"

    sim, frame, window, walk = f["sim"], f["frame"], f["window"], f["walk"]
    window_fps = 1e6 / window["mean_us"] if window else float("nan")
    cpu = f["cpu"]
    pinned_walk = f["walk pinned"]

    def fps(size, pinned):
        run = f["window %s%s" % (size, " pinned" if pinned else "")]
        return "%.1f fps (%s)" % (1e6 / run["mean_us"], us(run)) if run else "n/a"

    def overlay(size):
        # Medians: a busy machine's stray long frames fall on either side at random.
        def cost(run):
            return "%+.1f %% (%.1f → %.1f ms)" % (
                run["median_cost_pct"], run["off_median_us"] / 1000,
                run["on_median_us"] / 1000) if run else "n/a"
        default, pinned = f["overlay " + size], f["overlay %s pinned" % size]
        met = bool(default) and bool(pinned) and default["median_cost_pct"] <= 10 and \
            pinned["median_cost_pct"] <= 10
        return ("Noise overlay on against off, the median frame at %s: default threads; "
                "2 cores" % size.replace("/", "×"), "%s; %s" % (cost(default), cost(pinned)),
                "—", "≤ +10 %", met)

    return [
        ("3,000 headless frames of walking play (her visits past the run), CPU (user+sys)",
         "%.3f s (%.0f µs per frame)" % (cpu, cpu / 3000 * 1e6), "0.192 s", "≤ 0.096 s",
         cpu <= 0.096),
        ("Mansion walk per frame, simulation only (benchmark)", us(sim), "25 µs, p99 56", "kept",
         bool(sim) and sim["mean_us"] <= 25),
        ("Same walk, the executable's frame, headless (benchmark)", us(frame), "—",
         "≤ 15 µs, p99 ≤ 45",
         bool(frame) and frame["mean_us"] <= 15 and frame["p99_us"] <= 45),
        ("Process start → first menu frame, headless, offline", "%.1f ms" % f["offline"],
         "92–102 ms", "≤ 40 ms", f["offline"] <= 40),
        ("Process start → first menu frame, headless, local server", "%.1f ms" % f["online"],
         "92–102 ms", "≤ 40 ms", f["online"] <= 40),
        ("Peak RSS, 3,000 headless frames", "%.1f MiB" % f["rss"], "54.3 MiB", "≤ 27 MiB",
         f["rss"] <= 27),
        ("Mansion at 1280×720, software GL: the walk benchmark", "%.1f fps (%s%s)" % (
            window_fps, us(window),
            ", %.0f draws" % window["draws"] if "draws" in window else ""),
         "—", "≥ 60 fps", window_fps >= 60),
        ("Mansion at 1280×720, software GL: the executable's walk script",
         "%.1f fps%s" % (walk.get("fps", float("nan")),
                         " (ended on the death screen)" if walk.get("caught") else ""),
         "—", "≥ 60 fps", walk.get("fps", 0) >= 60 and not walk.get("caught")),
        ("Windowed scene switch: the frame that opens a scene",
         "%.1f ms (bench: mansion %.1f ms)" % (walk.get("opening", float("nan")),
                                              window.get("open_us", float("nan")) / 1000),
         "—", "≤ 33 ms", walk.get("opening", 99) <= 33),
        ("Process start → first menu frame, in a window, offline (beside it: a plain SDL + "
         "GLES 3 program's first present)",
         "%.1f ms (floor %.1f ms: %.2f×)" % (f["window_start"], f["floor"],
                                            f["window_start"] / f["floor"]),
         "786 ms", "≤ 1.5× the floor", f["window_start"] <= 1.5 * f["floor"]),
        ("Mansion walk benchmark at 1280×720, software GL, default threads", fps("1280/720", False),
         "—", "—", None),
        ("Mansion walk benchmark at 1280×720, software GL, 2 cores", fps("1280/720", True),
         "—", "—", None),
        ("Mansion walk benchmark at 2400×1080, software GL, default threads",
         fps("2400/1080", False), "—", "—", None),
        ("Mansion walk benchmark at 2400×1080, software GL, 2 cores", fps("2400/1080", True),
         "—", "—", None),
        ("Walk script at 1280×720, 2 cores: the longest scene-opening frame",
         "%.1f ms (%.1f fps%s)" % (pinned_walk.get("opening", float("nan")),
                                   pinned_walk.get("fps", float("nan")),
                                   ", ended on the death screen" if pinned_walk.get("caught")
                                   else ""),
         "—", "≤ 50 ms", pinned_walk.get("opening", 99) <= 50),
        overlay("1280/720"),
        overlay("2400/1080"),
        ("The game's data as installed (share/games/grimhalde)",
         "%.2f MB" % (f["installed"] / 1e6), "—", "—", None),
        first_frame_row(f, False),
        first_frame_row(f, True),
    ]


def first_frame_row(f, pinned):
    """The game's first menu frame against the floor, both timed from launch alike."""
    runs = f.get("first frames%s" % (" pinned" if pinned else ""), {})
    floor, game = runs.get("BM_FloorFirstPresent"), runs.get("BM_GameFirstMenuFrame")
    where = "2 cores" if pinned else "default threads"
    if not floor or not game:
        return ("First menu frame against a bare SDL + GLES 3 first present, %s" % where,
                "n/a", "—", "≤ 1.5× the floor", False)
    ratio = game["real_time"] / floor["real_time"]
    split = ", ".join("%s %.0f" % (key, game.get(key + "_ms", float("nan")))
                      for key in ("window", "renderer", "programs", "rest"))
    return ("First menu frame against a bare SDL + GLES 3 first present (both from launch), %s"
            % where, "%.0f ms against %.0f ms: %.2f× (split, ms: %s)" % (
                game["real_time"], floor["real_time"], ratio, split),
            "—", "≤ 1.5× the floor", ratio <= 1.5)


def met_text(met):
    return "—" if met is None else "yes" if met else "no"


def main():
    if not os.environ.get("DISPLAY") and shutil.which("xvfb-run"):
        # One virtual screen for every windowed figure, large enough for a 2400x1080 window,
        # started before any clock runs: its own start is no part of a figure.
        os.execvp("xvfb-run", ["xvfb-run", "-a", "-s", SCREEN, sys.executable,
                               os.path.abspath(__file__)] + sys.argv[1:])
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build/release"))
    parser.add_argument("--before", help="another build to measure beside it, interleaved")
    parser.add_argument("--quick", action="store_true", help="5 start-up runs instead of 11")
    args = parser.parse_args()
    builds = ([args.before] if args.before else []) + [args.build]
    load_before = os.getloadavg()
    tables = [rows_of(f) for f in measure(builds, args.quick)]
    load_after = os.getloadavg()
    # The figures are only as quiet as the machine was: its load beside them.
    print("Machine: %d cores; load average (1, 5, 15 min) %.2f %.2f %.2f before, "
          "%.2f %.2f %.2f after" % ((os.cpu_count() or 0,) + load_before + load_after))
    print("Peer: the figures measured beside the game before, as given; the repository holds "
          "no peer benchmark to run again.")
    print()
    if args.before:
        print("| Figure | Before | After | Peer | Goal | Met |")
        print("|---|---|---|---|---|---|")
        for before, after in zip(*tables):
            print("| %s | %s | %s | %s | %s | %s |" % (
                after[0], before[1], after[1], after[2], after[3], met_text(after[4])))
    else:
        print("| Figure | Game | Peer | Goal | Met |")
        print("|---|---|---|---|---|")
        for name, game, peer, goal, met in tables[0]:
            print("| %s | %s | %s | %s | %s |" % (name, game, peer, goal, met_text(met)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
