#!/usr/bin/env python3
"""End to end: resizing the window again and again costs no memory and no descriptors.

    resize_test.py POMELO_BINARY

Opens the real window under Xvfb with the bot playing (new words to draw all along), sizes it
to the largest size of the test and lets it settle, then gives it 200 other sizes (each a new
scale, as a drag of a corner gives) and the largest size again. Its resident memory (VmRSS) and its open descriptors (/proc/PID/fd) afterwards
must be close to those at the largest size the first time: the art and the fonts of a scale
that is gone are let go.
"""

import os
import sys
import time

sys.dont_write_bytecode = True  # keep the source tree clean
from desktop import Failure, Game, VirtualDisplay, check

SIZES = 200
# 2.8 times the 320 x 480 screen, the largest scale of the test; every other size is smaller.
LARGEST = (896, 1344)
# "A few MB": what the allocator keeps of freed pixels; one scale's worth of art is far more.
MOST_GROWTH_KB = 8 * 1024
MOST_NEW_DESCRIPTORS = 2
SETTLE_WITHIN = 30


def resident_kb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise Failure("no VmRSS in /proc/PID/status")


def descriptors(pid):
    return len(os.listdir(f"/proc/{pid}/fd"))


def settled_resident_kb(game):
    """The resident size once it stops moving: the art of a new scale is rasterised on a worker
    after the frame that asked for it."""
    deadline = time.monotonic() + SETTLE_WITHIN
    samples = []
    while time.monotonic() < deadline:
        check(game.process.poll() is None, "pomelo exited")
        samples.append(resident_kb(game.process.pid))
        recent = samples[-6:]
        if len(recent) == 6 and max(recent) - min(recent) < 256:
            return recent[-1]
        time.sleep(0.25)
    raise Failure(f"memory did not settle within {SETTLE_WITHIN} s: {samples[-6:]} KB")


def resize(game, width, height):
    game.xdotool("windowsize", game.window, str(width), str(height))
    # Time for the window to draw at that size, so that each size is a scale it drew at; a
    # size it skipped would only make the test easier.
    time.sleep(0.03)


def main():
    binary = sys.argv[1]
    display = VirtualDisplay(size="1920x1440x24")
    game = None
    try:
        game = Game(display, binary, "--autoplay", "easy", scale="1")
        pid = game.process.pid
        resize(game, *LARGEST)
        largest_kb = settled_resident_kb(game)
        largest_fds = descriptors(pid)
        # 200 widths from 320 to the largest, in a scattered order, each with a height that
        # keeps the picture's shape give 200 scales between 1 and 2.8.
        span = LARGEST[0] - 320
        for i in range(SIZES):
            width = 320 + (i * 37) % span
            resize(game, width, width * 3 // 2)
        resize(game, *LARGEST)
        after_kb = settled_resident_kb(game)
        after_fds = descriptors(pid)
        print(f"at {LARGEST[0]}x{LARGEST[1]}: {largest_kb / 1024:.1f} MiB resident, "
              f"{largest_fds} descriptors; after {SIZES} more sizes and back: "
              f"{after_kb / 1024:.1f} MiB, {after_fds} descriptors")
        check(game.process.poll() is None, "pomelo exited while resizing")
        check(after_kb - largest_kb <= MOST_GROWTH_KB,
              f"memory grew by {(after_kb - largest_kb) / 1024:.1f} MiB over {SIZES} sizes")
        check(after_fds - largest_fds <= MOST_NEW_DESCRIPTORS,
              f"{after_fds - largest_fds} more descriptors open after {SIZES} sizes")
        game.process.terminate()
        status, errors = game.finish()
        check(status == 0, f"exit status {status} after SIGTERM: {errors}")
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        if game and game.process.poll() is None:
            game.process.kill()
        return 1
    finally:
        display.close()
    print("resizing: memory and descriptors held")
    return 0


if __name__ == "__main__":
    sys.exit(main())
