#!/usr/bin/env python3
"""Writes a script of one simulated day of easy games for the headless benchmarks.

    day_script.py OUT [--hours 24] [--window 30] [--seed 5 --check REFERENCE_GAME]

Each game gets a window of --window seconds: start it, sway the cloud from side to side every
half second, and press for the next game once the window is over. A game that outlasts its
window would make the next press fail (its button is not shown); with --check the script is
played by the C reference game with --seed, and every window a game outlasted is doubled until
the whole day plays.
"""

import argparse
import re
import subprocess
import sys

SWAY = 0.5


def game_lines(window):
    lines = ["press easyClick", "press tapStart"]
    for i in range(int(window / SWAY)):
        lines += [f"tilt {0.4 if i % 2 == 0 else -0.4}", f"wait {SWAY}"]
    return lines


def script(windows):
    lines = ["# one simulated day of easy games, written by bench/headless/day_script.py",
             "press secondClick"]
    for window in windows:
        lines += game_lines(window)
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("out")
    parser.add_argument("--hours", type=float, default=24)
    parser.add_argument("--window", type=float, default=30)
    parser.add_argument("--seed", default="5")
    parser.add_argument("--check")
    args = parser.parse_args()
    windows = [args.window] * int(args.hours * 3600 / args.window)
    while True:
        text = script(windows)
        with open(args.out, "w") as f:
            f.write(text)
        if not args.check:
            return 0
        done = subprocess.run([args.check, args.seed, args.out], stdout=subprocess.DEVNULL,
                              stderr=subprocess.PIPE, text=True)
        if done.returncode == 0:
            print(f"{len(windows)} games in {sum(windows) / 3600:g} simulated hours", file=sys.stderr)
            return 0
        failed = re.search(r"script line (\d+)", done.stderr)
        if not failed:
            sys.exit(f"the reference game failed: {done.stderr.strip()}")
        # The failing press opens game k + 1: game k outlasted its window.
        lines_before = text.splitlines()[:int(failed.group(1)) - 1]
        game = sum(1 for line in lines_before if line == "press tapStart") - 1
        windows[game] *= 2
        # The day stays a day: the extra time comes off the end.
        while sum(windows) > args.hours * 3600 and len(windows) > game + 1:
            windows.pop()


if __name__ == "__main__":
    sys.exit(main())
