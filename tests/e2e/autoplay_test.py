#!/usr/bin/env python3
"""The window with --autoplay under Xvfb: the bot presses through the menus and steers by
itself, and a tilt key held by the person hands the game over for good: the cloud goes where
the key takes it and stands there once the key is let go, and no bot starts another game.

Everything is judged from the game's own log (a script writes its state every tenth of a
second of game time) and measured in game time, never in how long something took: a machine
under load stretches the test, not the game. Seed 41's hard game outlasts the test by far while
the bot plays (it loses its first life after two minutes), and a cloud left standing has its
three lives for a few seconds more; a game that ends anyway is judged by what follows it.

Usage: autoplay_test.py POMELO SCREENSHOT_DIR
"""
import os
import sys

from desktop import Failure, Game, VirtualDisplay, check

SEED = "41"
LEFT_END = 50  # the cloud's centre at the left end of its row
PINNED = 10  # states in a row at the left end while the key is held
KEY_TAKES = 1  # at most, in game seconds, from a key sent to the game steered by it


def states(game, after, until=float("inf")):
    """The states logged after game time `after` and up to `until`, in order."""
    return game.events_of(lambda e: e["event"] == "state" and after < e["time"] <= until)


def cloud_xs(game, after, until=float("inf")):
    return [s["cloud"]["x"] for s in states(game, after, until)]


def latest_time(game):
    return game.events_of(lambda e: True)[-1]["time"]


def pinned(game, after, state):
    """Whether `state` ends a run of PINNED states after game time `after`, the cloud at the left
    end of its row in each."""
    xs = cloud_xs(game, after, state["time"]) if state["event"] == "state" else []
    return len(xs) >= PINNED and all(x == LEFT_END for x in xs[-PINNED:])


def main():
    binary, shots = sys.argv[1], sys.argv[2]
    os.makedirs(shots, exist_ok=True)
    script = os.path.join(shots, "states.pomelo")
    with open(script, "w") as f:
        f.write("wait 0.1\nstate\n" * 1200)
    display = VirtualDisplay()
    try:
        game = Game(display, binary, "--autoplay", "hard", "--script", script, seed=SEED)
        start = game.wait_for_event(lambda e: e["event"] == "start" and e["level"] == "hard",
                                    "a game the bot started", timeout=20)

        # The bot chases what falls: its cloud moves (it may wait a while under a fruit).
        def moved(state):
            xs = cloud_xs(game, start["time"], state["time"])
            return state["event"] == "state" and xs and max(xs) - min(xs) > 4

        game.wait_for_event(moved, "the bot's cloud moving", timeout=30)

        # The person holds Left for a while, long enough to take the cloud to the left end of
        # its row, and lets go. The bot may stand there too now and then: only what follows
        # the key tells.
        game.xdotool("windowfocus", "--sync", game.window)
        pressed_after = latest_time(game)
        game.xdotool("keydown", "Left")
        game.wait_for_event(lambda e: e["time"] > pressed_after and (
            e["event"] == "end" or pinned(game, pressed_after, e)),
            "the cloud at the left end of its row", timeout=30)
        game.xdotool("keyup", "Left")
        let_go = latest_time(game)
        # From a moment after the key went up, and for two seconds of the game, the cloud
        # stands still: nothing steers it.
        game.wait_for_event(lambda e: e["event"] == "end" and e["time"] > let_go or (
            e["event"] == "state" and e["time"] >= let_go + KEY_TAKES + 2),
            "two seconds of the person's game", timeout=30)
        ends = game.events_of(lambda e: e["event"] == "end")
        ended = ends[0]["time"] if ends else float("inf")
        standing = cloud_xs(game, let_go + KEY_TAKES, min(ended - 0.001, let_go + KEY_TAKES + 2))
        check(len(set(standing)) <= 1,
              f"the bot steered after the person took over: cloud at {standing}")
        if ends:
            # A game that ended anyway: a bot would press through the menu to the next game
            # within half a second.
            game.wait_for_event(lambda e: e["event"] == "state" and e["time"] >= ended + 2,
                                "two seconds of the menu after the game", timeout=30)
            restarts = game.events_of(lambda e: e["event"] == "start" and e is not start)
            check(not restarts, f"the bot started another game after the person's: {restarts}")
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
