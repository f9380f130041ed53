#!/usr/bin/env python3
"""End to end: the real pomelo binary in a real window under Xvfb, driven with real X input.

    window_test.py POMELO_BINARY SCREENSHOT_DIR

Clicks through the title screen, the difficulty menu and the start button, holds the Right
key, and checks the screenshots by their pixels: the banner strip along the bottom, a new
picture after each click, the cloud further right after the key. Then plays a script and a
recorded tilt in the window, and hides the window to check that the game stops meanwhile.
"""

import os
import signal
import sys
import time

sys.dont_write_bytecode = True  # keep the source tree clean
from desktop import Failure, Game, VirtualDisplay, check

# Where the screens put their buttons (the layouts of the title screen, SecondView and the game
# screen), in points; the window is at scale 1, so points are pixels.
PLAY = (160, 276)
EASY = (160, 198)
START = (160, 240)
BANNER_INK = (0x2B, 0x2D, 0x42)
CLOUD_BAND = (364, 396)  # the cloud's white upper half, on its row above the banner
CLOUD_WHITE = (255, 255, 255)


def check_banner(picture, name):
    # The strip's plain ink, away from its art and its words: the last 50 rows at the right edge.
    strip = picture.fraction_of(BANNER_INK, 300, 432, 320, 480)
    check(strip > 0.95, f"{name}: no banner strip along the bottom ({strip:.0%} ink)")
    above = picture.fraction_of(BANNER_INK, 0, 400, 320, 428)
    check(above < 0.5, f"{name}: the banner strip reaches above the bottom 50 points")


def cloud_centre(picture, name):
    centre = picture.centre_of(CLOUD_WHITE, 0, CLOUD_BAND[0], 320, CLOUD_BAND[1])
    check(centre is not None, f"{name}: no cloud on its row")
    return centre


def clicks_and_keys(display, binary, shots):
    game = Game(display, binary)
    check((game.width, game.height) == (320, 480),
          f"--scale 1 window is {game.width}x{game.height}, not 320x480")

    # The first frame may still be on its way: wait until the banner is there.
    deadline = time.monotonic() + 5
    while True:
        title = game.screenshot(f"{shots}/1-title.png")
        if title.fraction_of(BANNER_INK, 300, 432, 320, 480) > 0.95 or time.monotonic() > deadline:
            break
        time.sleep(0.05)
    check_banner(title, "title screen")

    game.click(*PLAY)
    clicked_at = time.monotonic()
    menu_event = game.wait_for_event(lambda e: e.get("controller") == "SecondView", "SecondView")
    menu = game.screenshot_changed_from(title, f"{shots}/2-menu.png")
    check(menu.changed_fraction(title) > 0.05, "the picture did not change after clicking Play")
    check_banner(menu, "difficulty menu")

    game.click(*EASY)
    easy_event = game.wait_for_event(lambda e: e.get("controller") == "EasyView", "EasyView")
    second_click_after = time.monotonic() - clicked_at
    board = game.screenshot_changed_from(menu, f"{shots}/3-easy.png")
    check(board.changed_fraction(menu) > 0.05, "the picture did not change after clicking Easy")
    check_banner(board, "game screen")
    # Log times are on the real clock: the gap between the two screens is the real one.
    gap = easy_event["time"] - menu_event["time"]
    check(abs(gap - second_click_after) < 0.5,
          f"log times are not real time: {gap:.3f} s between screens, {second_click_after:.3f} s measured")

    game.click(*START)
    game.wait_for_event(lambda e: e["event"] == "start", "a started game")
    started = game.screenshot_changed_from(board, f"{shots}/4-started.png")
    check(started.changed_fraction(board) > 0.001, "the start button did not go away")
    before = cloud_centre(started, "started game")
    check(abs(before - 160) < 12, f"the cloud starts at x {before:.0f}, not in the middle")

    game.xdotool("keydown", "Right")
    time.sleep(1)
    game.xdotool("keyup", "Right")
    time.sleep(0.2)
    after = cloud_centre(game.screenshot(f"{shots}/5-after-right.png"), "after holding Right")
    check(after > before + 60, f"the cloud did not move right: x {before:.0f} -> {after:.0f}")

    game.xdotool("key", "ctrl+q")
    status, errors = game.finish()
    check(status == 0, f"Ctrl+Q: exit status {status}, stderr: {errors}")
    print(f"clicks and keys: cloud x {before:.0f} -> {after:.0f}; screenshots in {shots}")


def script_and_tilt_file(display, binary, workdir):
    script = os.path.join(workdir, "start.pomelo")
    with open(script, "w") as f:
        f.write("press secondClick\npress easyClick\npress tapStart\nstate\nwait 1.5\nstate\n")
    tilt = os.path.join(workdir, "lean-left.tilt")
    with open(tilt, "w") as f:
        f.write("# level, then lean left half a g\n0 0\n0.3 -0.5\n")
    game = Game(display, binary, "--script", script, "--tilt-file", tilt)
    states = [game.wait_for_event(lambda e: e["event"] == "state" and e["tick"] is not None, "state")]
    states.append(game.wait_for_event(lambda e: e["event"] == "state" and e is not states[0],
                                      "second state", timeout=10))
    first, second = states
    # The wait counts from where the script started, a moment before the first state.
    waited = second["time"] - first["time"]
    check(1.45 <= waited <= 3, f"the script's 'wait 1.5' took {waited:.3f} s of real time")
    check(second["cloud"]["x"] < first["cloud"]["x"] - 60,
          f"the recorded tilt did not move the cloud left: {first['cloud']} -> {second['cloud']}")
    # The script has ended; the window stays open as a demo until it is closed.
    time.sleep(0.3)
    check(game.process.poll() is None, "the window closed when the script ended")
    game.process.send_signal(signal.SIGTERM)
    status, errors = game.finish()
    check(status == 0, f"SIGTERM: exit status {status}, stderr: {errors}")
    print(f"script and tilt file: cloud x {first['cloud']['x']} -> {second['cloud']['x']}")


def hidden_window_stops_the_game(display, binary, workdir):
    script = os.path.join(workdir, "watch.pomelo")
    with open(script, "w") as f:
        f.write("press secondClick\npress easyClick\npress tapStart\n" + "state\nwait 0.25\n" * 16)
    game = Game(display, binary, "--script", script)
    game.wait_for_event(lambda e: e["event"] == "start", "a started game")
    time.sleep(1)
    game.xdotool("windowunmap", "--sync", game.window)
    time.sleep(1.2)
    game.xdotool("windowmap", "--sync", game.window)
    game.wait_for_event(lambda e: e["event"] == "state" and e["time"] > 3.6, "the last state", timeout=10)
    ticks = [(e["time"], e["tick"]) for e in game.events if e["event"] == "state"]
    steps = [b[1] - a[1] for a, b in zip(ticks, ticks[1:])]
    check(any(step == 0 for step in steps), f"the game went on while its window was hidden: {ticks}")
    # Missed ticks are not replayed: no step after the pause makes up for it.
    check(max(steps) < 50, f"ticks jumped after the window came back: {ticks}")
    check(steps[-1] > 10, f"the game did not resume: {ticks}")
    game.process.send_signal(signal.SIGINT)
    status, errors = game.finish()
    check(status == 0, f"SIGINT: exit status {status}, stderr: {errors}")
    print(f"hidden window: ticks per quarter second {steps}")


def main():
    binary, shots = sys.argv[1], sys.argv[2]
    os.makedirs(shots, exist_ok=True)
    display = VirtualDisplay()
    try:
        clicks_and_keys(display, binary, shots)
        script_and_tilt_file(display, binary, shots)
        hidden_window_stops_the_game(display, binary, shots)
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    finally:
        display.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
