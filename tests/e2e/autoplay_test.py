#!/usr/bin/env python3
"""The window with --autoplay under Xvfb: the bot presses through the menus and steers by
itself, and a press of a tilt key hands the game to the person: the cloud, level from then on,
stands still.

Usage: autoplay_test.py POMELO SCREENSHOT_DIR
"""
import os
import sys
import time

from desktop import Failure, Game, VirtualDisplay, check
from window_test import cloud_centre


def cloud_positions(game, shots, name, count):
    positions = []
    for i in range(count):
        positions.append(round(cloud_centre(game.screenshot(f"{shots}/{name}-{i}.png"), name)))
        time.sleep(0.3)
    return positions


def main():
    binary, shots = sys.argv[1], sys.argv[2]
    os.makedirs(shots, exist_ok=True)
    display = VirtualDisplay()
    try:
        game = Game(display, binary, "--autoplay", "hard")
        game.wait_for_event(lambda e: e["event"] == "start" and e["level"] == "hard",
                            "a game the bot started", timeout=10)
        game.wait_for_event(lambda e: e["event"] == "respawn", "the bot's game going on", timeout=10)
        # The bot chases what falls: its cloud moves (it may wait a while under a fruit).
        # A point or two of the measured centre comes and goes with what passes over the cloud.
        def spread(positions):
            return max(positions) - min(positions)

        steered = []
        while (not steered or spread(steered) <= 4) and len(steered) < 30:
            steered += cloud_positions(game, shots, "bot", 1)
        check(spread(steered) > 4, f"the bot did not steer: cloud at {steered}")
        game.xdotool("windowfocus", "--sync", game.window)
        game.xdotool("key", "Left")
        time.sleep(1)
        still = cloud_positions(game, shots, "person", 5)
        check(spread(still) <= 4, f"the bot steered after the person's key: cloud at {still}")
        game.xdotool("key", "ctrl+q")
        status, errors = game.finish()
        check(status == 0, f"exit status {status}: {errors}")
    except Failure as failure:
        print("FAIL:", failure)
        return 1
    finally:
        display.close()
    print("autoplay in the window: all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
