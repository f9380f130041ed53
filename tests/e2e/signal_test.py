#!/usr/bin/env python3
"""End to end: SIGINT and SIGTERM quit the window program with status 0 wherever they land.

    signal_test.py POMELO_BINARY

Launches the real program under Xvfb again and again and signals it at moments spread from
the start of its own code to well into the title screen, and in the few milliseconds after its first
frame, where a signal once could leave the loop waiting for a window event that never came.
Each launch must exit with status 0, promptly.
"""

import os
import signal
import subprocess
import sys
import threading
import time

sys.dont_write_bytecode = True  # keep the source tree clean
from desktop import Failure, VirtualDisplay, check

# Far beyond the 100 ms a quit takes, so that a loaded machine does not fail the test; an
# endless wait fails it all the same.
QUIT_WITHIN = 3.0
SINCE_LAUNCH = [0.0, 0.002, 0.01, 0.03, 0.06, 0.1, 0.2, 0.4]
QUIT_SIGNALS = (1 << (signal.SIGINT - 1)) | (1 << (signal.SIGTERM - 1))
AFTER_FIRST_FRAME = [0.0, 0.001, 0.003, 0.006, 0.01, 0.02, 0.05, 0.1]


def launch(display, binary):
    return subprocess.Popen([binary, "--scale", "1"], env=display.env(POMELO_STATS="1"),
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)


def wait_for_own_code(game):
    """Until the program runs its own code: it holds SIGINT and SIGTERM (blocked or caught).
    Before that the dynamic loader is still at work and a signal takes its default action, as
    it does for every program."""
    deadline = time.monotonic() + QUIT_WITHIN
    while time.monotonic() < deadline:
        with open(f"/proc/{game.pid}/status") as f:
            fields = dict(line.split(":", 1) for line in f if ":" in line)
        held = int(fields["SigBlk"], 16) | int(fields["SigCgt"], 16)
        if held & QUIT_SIGNALS == QUIT_SIGNALS:
            return
        time.sleep(0.0002)
    raise Failure("pomelo never took hold of SIGINT and SIGTERM")


def wait_for_first_frame(game):
    """Reads stderr until the first frame is reported; the rest is drained in the background."""
    for line in game.stderr:
        if line.startswith("pomelo-stats first-frame"):
            threading.Thread(target=game.stderr.read, daemon=True).start()
            return
    raise Failure("pomelo exited before its first frame")


def signal_and_time(game, which, what):
    # A blocking wait in a thread: Popen.wait(timeout) polls with growing sleeps, which would
    # round every time up.
    waiter = threading.Thread(target=game.wait, daemon=True)
    waiter.start()
    game.send_signal(which)
    sent = time.monotonic()
    waiter.join(QUIT_WITHIN)
    took = time.monotonic() - sent
    if waiter.is_alive():
        game.kill()
        waiter.join()
        raise Failure(f"{what}: still running {QUIT_WITHIN} s after {which.name}")
    check(game.returncode == 0, f"{what}: exit status {game.returncode} after {which.name}")
    print(f"{what}: {which.name} quit in {took * 1000:.0f} ms")
    return took


def main():
    binary = sys.argv[1]
    display = VirtualDisplay()
    slowest = 0.0
    try:
        for i, delay in enumerate(SINCE_LAUNCH):
            which = signal.SIGINT if i % 2 == 0 else signal.SIGTERM
            game = launch(display, binary)
            threading.Thread(target=game.stderr.read, daemon=True).start()
            wait_for_own_code(game)
            time.sleep(delay)
            slowest = max(slowest, signal_and_time(game, which, f"{delay * 1000:g} ms after start"))
        for i, delay in enumerate(AFTER_FIRST_FRAME):
            which = signal.SIGTERM if i % 2 == 0 else signal.SIGINT
            game = launch(display, binary)
            wait_for_first_frame(game)
            time.sleep(delay)
            slowest = max(slowest, signal_and_time(game, which, f"{delay * 1000:g} ms after the first frame"))
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    finally:
        display.close()
    print(f"{len(SINCE_LAUNCH) + len(AFTER_FIRST_FRAME)} launches quit with status 0; "
          f"slowest quit {slowest * 1000:.0f} ms after its signal")
    return 0


if __name__ == "__main__":
    sys.exit(main())
