#!/usr/bin/env python3
"""Measures the desktop game in a real window under Xvfb with SDL's software renderer.

    bench/sdl/measure.py [--build build/release] [--runs 5] [--seconds 10] [--scale 2]

Prints, as medians over the runs:
- CPU time per second of wall time while a game plays, and the same for an empty SDL window of
  the same size that clears and presents at the same frame rate, run side by side, and their
  ratio;
- CPU on the title screen left alone;
- ticks and accelerometer updates per second in the window;
- time from launch to the first frame presented;
- peak memory (VmHWM) of the game.

CPU is the process's own (utime + stime from /proc/PID/stat); the X server's work is not in it.
"""

import argparse
import json
import os
import statistics
import subprocess
import sys
import threading
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "e2e"))
from desktop import VirtualDisplay  # noqa: E402

TICKS_PER_SECOND = os.sysconf("SC_CLK_TCK")
WARM_UP = 2.0


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS_PER_SECOND


def peak_memory_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def game_script(seconds):
    """Starts an easy game, sways the cloud from side to side, and snapshots the state at the
    start and end of the measured stretch."""
    lines = ["press secondClick", "press easyClick", "press tapStart"]
    sway, t = 0.5, 0.0
    total = WARM_UP + seconds + 2
    while t < total:
        if abs(t - WARM_UP) < 1e-9 or abs(t - WARM_UP - seconds) < 1e-9:
            lines.append("state")
        lines.append(f"tilt {0.4 if int(t / sway) % 2 == 0 else -0.4}")
        lines.append(f"wait {sway}")
        t += sway
    return "\n".join(lines) + "\n"


def surviving_seed(binary, script_path, seconds):
    """A seed whose game, played headless with the same script, keeps its lives for the whole
    measured stretch: a game that ended would leave a still menu and flatter the figures."""
    for seed in range(1, 200):
        log = subprocess.run([binary, "--headless", "--seed", str(seed), "--script", script_path],
                             capture_output=True, text=True, check=True).stdout
        ends = [json.loads(l)["time"] for l in log.splitlines() if '"event":"end"' in l]
        if not ends or ends[0] > WARM_UP + seconds + 1.5:
            return seed
    raise SystemExit("no seed keeps the game going; shorten --seconds")


class Run:
    def __init__(self, args, env):
        self.launched_ns = time.monotonic_ns()
        self.process = subprocess.Popen(args, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.out, self.err = [], []
        self.threads = [threading.Thread(target=self._drain, args=(s, d), daemon=True)
                        for s, d in ((self.process.stdout, self.out), (self.process.stderr, self.err))]
        for thread in self.threads:
            thread.start()

    @staticmethod
    def _drain(stream, into):
        for line in stream:
            into.append(line)

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=10)
        for thread in self.threads:
            thread.join(timeout=5)

    def stats(self):
        lines = [dict(kv.split("=", 1) for kv in l.split()[1:]) for l in self.err if l.startswith("pomelo-stats time=")]
        return [{k: float(v) for k, v in line.items()} for line in lines]

    def first_frame_ms(self):
        for line in self.err:
            if line.startswith("pomelo-stats first-frame-monotonic-ns="):
                return (int(line.split("=")[1]) - self.launched_ns) / 1e6
        return None


def measure_game(binary, empty, display, script_path, seed, seconds, scale):
    env = display.env(SDL_FRAMEBUFFER_ACCELERATION="0", POMELO_STATS="1")
    game = Run([binary, "--scale", str(scale), "--seed", str(seed), "--log", "--script", script_path], env)
    blank = Run([empty, str(320 * scale), str(480 * scale)], env)
    time.sleep(WARM_UP)
    game_start, blank_start, wall_start = cpu_seconds(game.process.pid), cpu_seconds(blank.process.pid), time.monotonic()
    time.sleep(seconds)
    game_cpu = cpu_seconds(game.process.pid) - game_start
    blank_cpu = cpu_seconds(blank.process.pid) - blank_start
    wall = time.monotonic() - wall_start
    time.sleep(0.5)
    peak = peak_memory_kib(game.process.pid)
    game.stop()
    blank.stop()

    events = [json.loads(l) for l in game.out]
    if any(e["event"] == "end" for e in events):
        return None
    states = [e for e in events if e["event"] == "state"]
    ticks = (states[1]["tick"] - states[0]["tick"]) / (states[1]["time"] - states[0]["time"])
    stats = [s for s in game.stats() if WARM_UP <= s["time"] <= WARM_UP + seconds + 1]
    first, last = stats[0], stats[-1]
    span = last["time"] - first["time"]
    updates = (last["tilt-reads"] - first["tilt-reads"]) / span
    frames = (last["frames"] - first["frames"]) / span
    return {"game_cpu": game_cpu / wall, "empty_cpu": blank_cpu / wall, "ticks": ticks,
            "updates": updates, "frames": frames, "peak_mib": peak / 1024}


def measure_title(binary, display, seconds, scale):
    env = display.env(SDL_FRAMEBUFFER_ACCELERATION="0", POMELO_STATS="1")
    title = Run([binary, "--scale", str(scale)], env)
    time.sleep(WARM_UP)
    start, wall_start = cpu_seconds(title.process.pid), time.monotonic()
    time.sleep(seconds)
    cpu = (cpu_seconds(title.process.pid) - start) / (time.monotonic() - wall_start)
    first_frame = title.first_frame_ms()
    peak = peak_memory_kib(title.process.pid)
    title.stop()
    return {"title_cpu": cpu, "first_frame_ms": first_frame, "title_peak_mib": peak / 1024}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build/release")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--scale", type=int, default=2)
    args = parser.parse_args()
    binary = os.path.join(args.build, "pomelo")
    empty = os.path.join(args.build, "bench", "sdl", "pomelo_empty_window")
    workdir = os.path.join(args.build, "bench", "sdl")
    script_path = os.path.join(workdir, "sway.pomelo")
    with open(script_path, "w") as f:
        f.write(game_script(args.seconds))
    seed = surviving_seed(binary, script_path, args.seconds)

    display = VirtualDisplay("1920x1080x24")
    games, titles = [], []
    try:
        for run in range(args.runs):
            result = None
            for attempt in range(3):
                result = measure_game(binary, empty, display, script_path, seed + attempt * 0, args.seconds, args.scale)
                if result:
                    break
            if result:
                games.append(result)
            titles.append(measure_title(binary, display, args.seconds, args.scale))
            print(f"run {run + 1}: {games[-1] if games else '-'} {titles[-1]}", file=sys.stderr)
    finally:
        display.close()

    def median(rows, key):
        return statistics.median(r[key] for r in rows if r[key] is not None)

    game_cpu, empty_cpu = median(games, "game_cpu"), median(games, "empty_cpu")
    ratios = [g["game_cpu"] / g["empty_cpu"] for g in games]
    print(f"window {320 * args.scale}x{480 * args.scale}, software renderer under Xvfb, "
          f"{len(games)} runs of {args.seconds:g} s, medians:")
    print(f"  game playing: {game_cpu * 100:.1f} % of a core; empty window: {empty_cpu * 100:.1f} %; "
          f"ratio {statistics.median(ratios):.2f} (runs: {', '.join(f'{r:.2f}' for r in ratios)})")
    print(f"  frames per second while playing: {median(games, 'frames'):.1f}")
    print(f"  title screen left alone: {median(titles, 'title_cpu') * 100:.2f} % of a core")
    print(f"  ticks per second: {median(games, 'ticks'):.2f}; accelerometer updates per second: "
          f"{median(games, 'updates'):.2f}")
    print(f"  launch to first frame: {median(titles, 'first_frame_ms'):.0f} ms")
    print(f"  peak memory: {median(games, 'peak_mib'):.1f} MiB playing, "
          f"{median(titles, 'title_peak_mib'):.1f} MiB on the title screen")


if __name__ == "__main__":
    main()
