#!/usr/bin/env python3
"""Measures the desktop game and the headless mode against their yardsticks, side by side.

    bench/sdl/measure.py [--build build/release] [--baseline OTHER_BUILD] [--runs 5]
                         [--seconds 10] [--scale 2] [--headless-only | --launch-only]

Each run measures the game and then its yardstick (A B A B ...), each window on an X server of
its own (Xvfb, SDL's software renderer), so that the server's CPU belongs to one client:

- CPU while a game plays, the process alone and with the X server, against an empty SDL window
  of the same size that clears and presents at the display's rate (bench/sdl/EmptyWindow.cpp);
- launch to first frame, in wall time and in CPU time (every thread's), against the empty
  window's, and against the empty window started without what the game leaves out as SDL
  starts (no Compose table, no session bus launched where none is found), so that the second
  yardstick counts only the game's own work; peak memory against that one too;
- the slowest frame after the first (a newly shown game screen's first frame among them),
  against one frame interval;
- peak memory (VmHWM) at --scale and at scale 4, against the empty window's at each size, and
  at scale 4 the peak above the steady level at the end (VmHWM - VmRSS), which a raster held
  beside its texture, or a buffer freed but kept, would raise;
- wakes a second (context switches of all threads) of an idle title screen and of a paused
  game, against the empty window sleeping on its events;
- `--version`, `--help` and a short headless script, against a C++ program printing a line;
- 24 simulated hours of easy games headless, against the same rules and log in plain C
  (bench/headless/reference_game.c), whose log must be the same byte for byte;
- one tick through the run loop, against the tick's game work called directly (pomelo_bench).

Prints each figure's median and range over the runs, its yardstick's, and their ratio. With
--baseline, the window rows are measured for that build too, in the same rounds (ours, the
yardstick, the baseline's, with the two builds taking turns at going first), and printed again
marked "baseline". --headless-only measures the last two alone, with no X server;
--launch-only the four launch rows alone, at --scale, which makes a run a few seconds long, so
that more of them fit in the time one full run takes.
"""

import argparse
import glob
import json
import os
import statistics
import subprocess
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "e2e"))
from desktop import VirtualDisplay  # noqa: E402

TICKS_PER_SECOND = os.sysconf("SC_CLK_TCK")
# The script waits on the title screen, opens the difficulty menu, then the game screen, and
# starts a game: the measured stretch begins once it plays.
TITLE_WAIT, MENU_WAIT, SCREEN_WAIT = 1.0, 0.5, 0.5
WARM_UP = TITLE_WAIT + MENU_WAIT + SCREEN_WAIT + 1.0
QUICK_REPEATS = 15


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS_PER_SECOND


def peak_memory_mib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    return 0


def resident_mib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0


def context_switches(pid):
    total = 0
    for status in glob.glob(f"/proc/{pid}/task/*/status"):
        try:
            with open(status) as f:
                for line in f:
                    if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                        total += int(line.split()[1])
        except FileNotFoundError:  # a thread that ended meanwhile
            pass
    return total


def game_script(seconds):
    lines = [f"wait {TITLE_WAIT}", "press secondClick", f"wait {MENU_WAIT}", "press easyClick",
             f"wait {SCREEN_WAIT}", "press tapStart"]
    sway, t = 0.5, 0.0
    while t < seconds + WARM_UP + 2:
        lines += [f"tilt {0.4 if int(t / sway) % 2 == 0 else -0.4}", f"wait {sway}"]
        t += sway
    return "\n".join(lines) + "\n"


def surviving_seed(binary, script_path, seconds):
    """A seed whose game keeps going through the measured stretch: a game that ended would
    leave a still menu and flatter the figures."""
    for seed in range(1, 200):
        log = subprocess.run([binary, "--headless", "--seed", str(seed), "--script", script_path],
                             capture_output=True, text=True, check=True).stdout
        ends = [json.loads(l)["time"] for l in log.splitlines() if '"event":"end"' in l]
        if not ends or ends[0] > WARM_UP + seconds + 1.5:
            return seed
    raise SystemExit("no seed keeps the game going; shorten --seconds")


def display_size(scale):
    """A screen the window fits at `scale`, title bar and all: a display too small for it would
    have the game open at a lower scale than the empty window beside it."""
    width, height = max(1920, 320 * scale + 64), max(1080, 480 * scale + 128)
    return f"{width}x{height}x24"


class Window:
    """A program with a window on an X server of its own; stderr read as it is written."""

    def __init__(self, args, scale, **env):
        self.display = VirtualDisplay(display_size(scale))
        self.env = self.display.env(SDL_FRAMEBUFFER_ACCELERATION="0", POMELO_STATS="1", **env)
        self.launched_ns = time.monotonic_ns()
        self.process = subprocess.Popen(args, env=self.env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.PIPE, text=True)
        self.err = []
        self.first_cpu_seen = None  # the CPU time read when the first frame was reported
        self.reader = threading.Thread(target=self._drain, daemon=True)
        self.reader.start()

    def _drain(self):
        for line in self.process.stderr:
            if line.startswith("pomelo-stats first-frame") and self.first_cpu_seen is None:
                self.first_cpu_seen = cpu_seconds(self.process.pid)
            self.err.append(line)

    def cpu(self):
        return cpu_seconds(self.process.pid), cpu_seconds(self.display.process.pid)

    def close(self):
        self.process.terminate()
        self.process.wait(timeout=10)
        self.reader.join(timeout=5)
        self.display.close()

    def first_frame(self):
        for line in self.err:
            if line.startswith("pomelo-stats first-frame-monotonic-ns="):
                return dict(kv.split("=", 1) for kv in line.split()[1:])
        return {}

    def first_frame_ms(self):
        stamp = self.first_frame().get("first-frame-monotonic-ns")
        return (int(stamp) - self.launched_ns) / 1e6 if stamp else None

    def first_frame_cpu_ms(self):
        """The CPU time to the first frame as the program reports it (to the nanosecond), or,
        from a build that does not, as /proc read it when the report came (to 10 ms)."""
        cpu = self.first_frame().get("first-frame-cpu-ns")
        if cpu:
            return int(cpu) / 1e6
        return self.first_cpu_seen * 1000 if self.first_cpu_seen is not None else None

    def last_stats(self):
        lines = [l for l in self.err if l.startswith("pomelo-stats time=")]
        return dict(kv.split("=", 1) for kv in lines[-1].split()[1:]) if lines else {}


def measure_window(args, scale, seconds, **env):
    window = Window(args, scale, **env)
    try:
        time.sleep(WARM_UP)
        own, server = window.cpu()
        wall = time.monotonic()
        time.sleep(seconds)
        own2, server2 = window.cpu()
        wall = time.monotonic() - wall
        return {"cpu": (own2 - own) / wall, "cpu_x": (own2 - own + server2 - server) / wall,
                "first_ms": window.first_frame_ms(), "first_cpu_ms": window.first_frame_cpu_ms(),
                "peak_mib": peak_memory_mib(window.process.pid),
                "steady_mib": resident_mib(window.process.pid), "stats": window.last_stats()}
    finally:
        window.close()


def idle_wakes(args, seconds, settle, pause=False):
    """Wakes a second of a window left alone, after `settle` seconds; with `pause`, P is
    pressed first (a game being played pauses)."""
    window = Window(args, 1)
    try:
        time.sleep(settle)
        if pause:
            subprocess.run(["xdotool", "key", "p"], env=window.env, check=True)
            time.sleep(0.5)
        before, start = context_switches(window.process.pid), time.monotonic()
        time.sleep(seconds)
        return (context_switches(window.process.pid) - before) / (time.monotonic() - start)
    finally:
        window.close()


def wall_ms(args, **kwargs):
    start = time.monotonic_ns()
    subprocess.run(args, stdout=subprocess.DEVNULL, check=True, **kwargs)
    return (time.monotonic_ns() - start) / 1e6


def quick_commands(binary, hello, short_script):
    """Medians of interleaved starts: (version, help, headless, hello) in ms."""
    rows = {"version": [], "help": [], "headless": [], "hello": []}
    for _ in range(QUICK_REPEATS):
        rows["version"].append(wall_ms([binary, "--version"]))
        rows["hello"].append(wall_ms([hello]))
        rows["help"].append(wall_ms([binary, "--help"]))
        rows["headless"].append(wall_ms([binary, "--headless", "--seed", "1", "--script", short_script]))
    return {k: statistics.median(v) for k, v in rows.items()}


def headless_day(binary, reference, day_script):
    start = time.monotonic()
    ours = subprocess.run([binary, "--headless", "--seed", "5", "--script", day_script],
                          capture_output=True, check=True).stdout
    ours_s = time.monotonic() - start
    start = time.monotonic()
    theirs = subprocess.run([reference, "5", day_script], capture_output=True, check=True).stdout
    theirs_s = time.monotonic() - start
    if ours != theirs:
        raise SystemExit("the reference game's log differs from pomelo's: the yardstick is wrong")
    return ours_s, theirs_s, ours.count(b'"event":"end"')


def headless_rows(add, binary, reference, day_script, bench_dir):
    ours_s, theirs_s, games = headless_day(binary, reference, day_script)
    add("24 simulated hours headless (s)", ours_s, theirs_s)
    ticks = tick_benchmark(os.path.join(bench_dir, "pomelo_bench"))
    add("one tick through the run loop (ns), against the tick alone",
        ticks["BM_TickThroughRunLoop"], ticks["BM_Tick"])
    add("one tick through the run loop (ns), against the tick and its steering",
        ticks["BM_TickThroughRunLoop"], ticks["BM_TickWithItsSteering"])
    return games


def launch_rows(add, mark, game, blank, lean):
    add(f"launch to first frame, wall (ms){mark}", game["first_ms"], blank["first_ms"])
    add(f"launch to first frame, CPU of every thread (ms){mark}", game["first_cpu_ms"],
        blank["first_cpu_ms"])
    lean_mark = f", against the empty window leaving out the same{mark}"
    add(f"launch to first frame, wall (ms){lean_mark}", game["first_ms"], lean["first_ms"])
    add(f"launch to first frame, CPU of every thread (ms){lean_mark}", game["first_cpu_ms"],
        lean["first_cpu_ms"])


def tick_benchmark(bench):
    out = subprocess.run([bench, "--benchmark_filter=BM_Tick", "--benchmark_repetitions=3",
                          "--benchmark_format=json"], capture_output=True, text=True, check=True).stdout
    times = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") == "median":
            times[b["run_name"]] = b["real_time"]
    return times


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build/release")
    parser.add_argument("--baseline", help="another build whose window is measured beside ours")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--scale", type=int, default=2)
    parser.add_argument("--headless-only", action="store_true",
                        help="only the headless day and the tick through the run loop")
    parser.add_argument("--launch-only", action="store_true",
                        help="only launch to first frame, wall and CPU, against both empty windows")
    args = parser.parse_args()
    if args.headless_only and args.launch_only:
        parser.error("--headless-only and --launch-only leave nothing to measure together")
    binary = os.path.join(args.build, "pomelo")
    bench_dir = os.path.join(args.build, "bench")
    empty = os.path.join(bench_dir, "sdl", "pomelo_empty_window")
    reference = os.path.join(bench_dir, "headless", "pomelo_reference_game")
    hello = os.path.join(bench_dir, "pomelo_hello")
    workdir = os.path.join(bench_dir, "sdl")

    script_path = os.path.join(workdir, "sway.pomelo")
    with open(script_path, "w") as f:
        f.write(game_script(args.seconds))
    seed = None if args.headless_only else surviving_seed(binary, script_path, args.seconds)
    short_script = os.path.join(workdir, "short.pomelo")
    with open(short_script, "w") as f:
        f.write("press secondClick\npress easyClick\npress tapStart\ntilt 0.5\nwait 2\n")
    day_script = os.path.join(workdir, "day.pomelo")
    subprocess.run([sys.executable, os.path.join(HERE, "..", "headless", "day_script.py"), day_script,
                    "--seed", "5", "--check", reference], check=True)

    rows = {}

    def add(name, ours, theirs):
        rows.setdefault(name, []).append((ours, theirs))

    width, height = 320 * args.scale, 480 * args.scale
    pause_path = os.path.join(workdir, "pause.pomelo")
    with open(pause_path, "w") as f:
        f.write("press secondClick\nwait 0.3\npress easyClick\nwait 0.3\npress tapStart\n")
    # What the game sets before SDL starts (ComposeTable.h, SessionBus.h): the empty window
    # given the same, for the yardstick of the game's own work.
    lean_env = {"XCOMPOSEFILE": "/dev/null"}
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS") and not os.path.exists(
            os.path.join(os.environ.get("XDG_RUNTIME_DIR", "/nonexistent"), "bus")):
        lean_env["DBUS_SESSION_BUS_ADDRESS"] = "disabled:"
    builds = [("", binary)]
    if args.baseline:
        builds.append((" [baseline]", os.path.join(args.baseline, "pomelo")))
    games = 0
    for run in range(args.runs):
        if args.headless_only:
            games = headless_rows(add, binary, reference, day_script, bench_dir)
            print(f"run {run + 1}/{args.runs} done", file=sys.stderr)
            continue
        blank = None
        blank4 = None
        # The builds take turns at going first: a launch measured first in a round was seen to
        # come about 2 ms faster than the same program measured after it.
        for mark, program in builds if run % 2 == 0 else builds[::-1]:
            game = measure_window([program, "--scale", str(args.scale), "--seed", str(seed),
                                   "--script", script_path], args.scale, args.seconds)
            if args.launch_only:
                if blank is None:
                    blank = measure_window([empty, str(width), str(height)], args.scale,
                                           args.seconds)
                    lean = measure_window([empty, str(width), str(height)], args.scale,
                                          args.seconds, **lean_env)
                launch_rows(add, mark, game, blank, lean)
                continue
            big = measure_window([program, "--scale", "4", "--seed", str(seed), "--script",
                                  script_path], 4, args.seconds)
            title = idle_wakes([program, "--scale", str(args.scale)], args.seconds, WARM_UP)
            paused = idle_wakes([program, "--scale", str(args.scale), "--script", pause_path],
                                args.seconds, WARM_UP, pause=True)
            if blank is None:
                blank = measure_window([empty, str(width), str(height)], args.scale, args.seconds)
                lean = measure_window([empty, str(width), str(height)], args.scale, args.seconds,
                                      **lean_env)
                blank4 = measure_window([empty, "1280", "1920"], 4, args.seconds)
                blank_idle = idle_wakes([empty, str(width), str(height), "idle"], args.seconds,
                                        WARM_UP)
            add(f"CPU while playing, our process (% of a core){mark}", game["cpu"] * 100,
                blank["cpu"] * 100)
            add(f"CPU while playing, process + X server (%){mark}", game["cpu_x"] * 100,
                blank["cpu_x"] * 100)
            launch_rows(add, mark, game, blank, lean)
            lean_mark = f", against the empty window leaving out the same{mark}"
            add(f"peak memory while playing, VmHWM (MiB){lean_mark}", game["peak_mib"],
                lean["peak_mib"])
            add(f"slowest frame after the first (ms){mark}",
                float(game["stats"].get("slowest-frame-ms", "nan")), 1000 / 60)
            add(f"peak memory while playing, VmHWM (MiB){mark}", game["peak_mib"],
                blank["peak_mib"])
            add(f"peak memory at scale 4, VmHWM (MiB){mark}", big["peak_mib"], blank4["peak_mib"])
            add(f"scale 4: peak above the steady level, VmHWM - VmRSS (MiB){mark}",
                big["peak_mib"] - big["steady_mib"], blank4["peak_mib"] - blank4["steady_mib"])
            add(f"wakes a second, idle title screen{mark}", title, blank_idle)
            add(f"wakes a second, paused game{mark}", paused, blank_idle)
        if args.launch_only:
            print(f"run {run + 1}/{args.runs} done", file=sys.stderr)
            continue
        quick = quick_commands(binary, hello, short_script)
        add("--version (ms)", quick["version"], quick["hello"])
        add("--help (ms)", quick["help"], quick["hello"])
        add("a short headless script (ms)", quick["headless"], quick["hello"])
        games = headless_rows(add, binary, reference, day_script, bench_dir)
        not_ready = game["stats"].get("images-not-ready", "?")
        print(f"run {run + 1}/{args.runs} done (images a frame wanted before they were ready: "
              f"{not_ready})", file=sys.stderr)

    def spread(values):
        return f"{statistics.median(values):.2f} ({min(values):.2f}-{max(values):.2f})"

    where = "" if args.headless_only else (f"window {width}x{height}, software renderer under "
                                          f"Xvfb; ")
    day = "" if args.launch_only else f"headless day: {games} games"
    print(f"{args.runs} runs, interleaved, medians (ranges); {where}{day}")
    print(f"| measure | ours | yardstick | ratio |")
    print(f"|---|---|---|---|")
    for name, pairs in rows.items():
        ours = [o for o, _ in pairs]
        theirs = [t for _, t in pairs]
        ratios = [o / t for o, t in pairs if t] or [float("nan")]
        print(f"| {name} | {spread(ours)} | {spread(theirs)} | {spread(ratios)} |")


if __name__ == "__main__":
    main()
