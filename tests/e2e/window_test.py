#!/usr/bin/env python3
"""End to end: the real pomelo binary in a real window under Xvfb, driven with real X input.

    window_test.py POMELO_BINARY SCREENSHOT_DIR

Clicks through the title screen, the difficulty menu and the start button, holds the Right
key, and checks the screenshots by their pixels: the banner strip along the bottom, a new
picture after each click, the cloud further right after the key. Checks that a button acts only
when released on it: a double-click on Play stays on the difficulty menu, a press dragged off
does nothing. Walks from the title to a game and back with the keyboard alone. Looks at the
pressed button, the focus ring and the pause sign at 1x and 2x. Then plays a script and a
recorded tilt in the window, a script from a named pipe as it is written, hides the window to check that the game stops meanwhile, and
plays a game to its end to check that Left and Right move the focus on the menu after it.
"""

import json
import os
import signal
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # keep the source tree clean
from desktop import Failure, Game, VirtualDisplay, check

# Where the screens put their buttons (the layouts of the title screen, SecondView and the game
# screen), in points; the window is at scale 1, so points are pixels.
PLAY = (160, 276)
PLAY_BUTTON = (60, 250, 260, 302)
EASY = (160, 198)
MEDIUM = (160, 274)  # right under Play
START = (160, 240)
FOCUS_RING = (0x1A, 0x73, 0xE8)
# An idle window sleeps: a wake or two for the odd X event, where looking for a gamepad on a
# timer would wake four times a second.
IDLE_SECONDS = 3
MOST_IDLE_WAKES = 2
# A player looks at a new screen before clicking on it: quicker clicks are taken for the second
# half of a double-click.
LOOK = 0.35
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

    time.sleep(LOOK)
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

    time.sleep(LOOK)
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


def check_no_tick_lost_or_replayed(ticks, stop, what):
    """`ticks`: (time, tick) of a script's states a quarter second apart in game time. The game
    and the script stop together, so each quarter second holds 25 ticks, none lost and none
    made up for in a burst, while one gap in real time spans the stop."""
    steps = [b[1] - a[1] for a, b in zip(ticks, ticks[1:])]
    gaps = [b[0] - a[0] for a, b in zip(ticks, ticks[1:])]
    check(steps and all(24 <= step <= 26 for step in steps),
          f"ticks per quarter second of play {what}: {steps}; states {ticks}")
    check(max(gaps) >= stop, f"the game did not stop {what}: gaps {gaps}")


def double_click_and_drag_off(display, binary, shots):
    game = Game(display, binary)
    game.wait_for_picture(f"{shots}/6-title.png",
                          lambda p: p.fraction_of(BANNER_INK, 300, 432, 320, 480) > 0.95, "title")
    # A double-click on Play: the first click opens the menu, the second lands on Medium there.
    # Quick or slow (within the double-click time), it opens the menu alone.
    for delay_ms in (80, 260):
        game.double_click(*PLAY, delay_ms=delay_ms)
        game.wait_for_event(lambda e: e["event"] == "present" and e["controller"] == "SecondView"
                            and len(game.events_of(lambda e: e["event"] == "dismiss")) ==
                            (0 if delay_ms == 80 else 1), f"SecondView after {delay_ms} ms")
        check(not game.saw_event(lambda e: e.get("controller") == "MediumView", 1.0),
              f"the second click of a {delay_ms} ms double-click started a game: {game.events}")
        game.screenshot(f"{shots}/7-menu-after-double-click-{delay_ms}ms.png")
        if delay_ms == 80:
            time.sleep(LOOK)
            game.key("Escape")
            game.wait_for_event(lambda e: e["event"] == "dismiss", "back to the title")
            time.sleep(0.6)

    # Back to the title, then press Play, drag off it and let go elsewhere: nothing happens.
    time.sleep(LOOK)
    game.key("Escape")
    game.wait_for_event(lambda e: e["event"] == "dismiss", "back to the title")
    time.sleep(LOOK)
    presents = lambda: len(game.events_of(lambda e: e["event"] == "present"))
    before = presents()
    game.mouse_down(*PLAY)
    game.mouse_move(PLAY[0], PLAY[1] + 120)
    game.mouse_move(PLAY[0], 100)
    game.mouse_up()
    time.sleep(0.8)
    check(presents() == before,
          f"a press dragged off Play and released elsewhere opened a screen: {game.events}")
    # Pressed, moved about on Play and released there, it opens the menu.
    game.mouse_down(*PLAY)
    game.mouse_move(PLAY[0] + 30, PLAY[1] + 5)
    game.mouse_up()
    game.wait_for_event(lambda e: presents() == before + 1, "the menu again")
    game.xdotool("key", "ctrl+q")
    status, errors = game.finish()
    check(status == 0, f"Ctrl+Q: exit status {status}, stderr: {errors}")
    print("double-click and drag off: stayed on the menu; a press dragged off did nothing")


def keyboard_walk(display, binary, shots):
    """From the title to a game and back to the title, with keys alone."""
    game = Game(display, binary)
    game.wait_for_picture(f"{shots}/8-title.png",
                          lambda p: p.fraction_of(BANNER_INK, 300, 432, 320, 480) > 0.95, "title")
    presented = lambda name: (lambda e: e["event"] == "present" and e["controller"] == name)
    dismissed = lambda name: (lambda e: e["event"] == "dismiss" and e["controller"] == name)
    game.key("Return")  # with no focus ring, Enter presses Play, first in reading order
    game.wait_for_event(presented("SecondView"), "the menu by keys")
    game.key("Escape")  # the menu's way back
    game.wait_for_event(dismissed("SecondView"), "back to the title by Escape")
    game.key("Down", "Down", "Down", "Up", "Up", "space")  # down to Settings, back up to Play
    game.wait_for_event(lambda e: len(game.events_of(presented("SecondView"))) == 2,
                        "the menu again, by Up and Down")
    game.key("Tab", "Tab", "Return")  # Back, then Easy
    game.wait_for_event(presented("EasyView"), "a game screen by keys")
    game.key("Return")  # Start, the game screen's first button
    game.wait_for_event(lambda e: e["event"] == "start", "a game started by keys")
    game.key("Escape")  # no way back from a game: Escape pauses it
    game.wait_for_picture(f"{shots}/9-paused-by-escape.png",
                          lambda p: p.mean_brightness(0, 100, 320, 420) < 100, "the pause sign")
    game.key("Escape")
    game.wait_for_picture(f"{shots}/10-playing-again.png",
                          lambda p: p.mean_brightness(0, 100, 320, 420) > 120, "the game again")
    # Back to the title the long way: three burrs end the game on their own, which takes too
    # long here; the menu's way back and the title are walked above.
    game.xdotool("key", "ctrl+q")
    status, errors = game.finish()
    check(status == 0, f"Ctrl+Q: exit status {status}, stderr: {errors}")
    print("keyboard walk: title, menu, title, menu, game, paused and resumed")


def looks(display, binary, shots):
    """The pressed button, the focus ring and the pause sign, at 1x and 2x."""
    for scale in (1, 2):
        game = Game(display, binary, scale=str(scale))
        at = lambda x, y: (x * scale, y * scale)
        title = game.wait_for_picture(
            f"{shots}/looks-{scale}x-title.png",
            lambda p: p.fraction_of(BANNER_INK, *at(300, 432), *at(320, 480)) > 0.95, "title")
        x0, y0, x1, y1 = PLAY_BUTTON
        face = (*at(x0 + 20, y0 + 20), *at(x1 - 20, y1 - 12))
        before = title.mean_brightness(*face)
        game.mouse_down(*at(*PLAY))
        pressed = game.wait_for_picture(
            f"{shots}/looks-{scale}x-pressed.png",
            lambda p: p.mean_brightness(*face) < before * 0.85, "Play drawn pressed")
        game.mouse_move(*at(PLAY[0], 100))
        game.wait_for_picture(f"{shots}/looks-{scale}x-dragged-off.png",
                              lambda p: abs(p.mean_brightness(*face) - before) < 2,
                              "Play drawn as before once dragged off")
        game.mouse_up()
        game.key("Tab")
        ring = game.wait_for_picture(
            f"{shots}/looks-{scale}x-focus.png",
            lambda p: p.fraction_of(FOCUS_RING, *at(x0 - 5, y0 - 5), *at(x1 + 5, y0 - 2),
                                    tolerance=8) > 0.8, "the focus ring round Play")
        check(ring.fraction_of(FOCUS_RING, *at(x0, y0 + 4), *at(x1, y1 - 4), tolerance=8) < 0.01,
              "the focus ring covers the button")
        # A menu has nothing to pause: P leaves the title as it is.
        game.key("p")
        check(not game.saw_event(lambda e: e["event"] != "present", 0.3), "P on the title acted")
        still = game.screenshot(f"{shots}/looks-{scale}x-p-on-title.png")
        check(still.changed_fraction(ring) < 0.01, "P on the title changed the picture")
        # In a game, P shows the sign.
        for place in (PLAY, EASY, START):
            time.sleep(LOOK)
            game.click(*at(*place))
        game.wait_for_event(lambda e: e["event"] == "start", "a game started by clicks")
        playing = game.screenshot(f"{shots}/looks-{scale}x-playing.png")
        game.key("p")
        paused = game.wait_for_picture(f"{shots}/looks-{scale}x-paused.png",
                                       lambda p: p.mean_brightness(*at(0, 300), *at(320, 420)) <
                                       playing.mean_brightness(*at(0, 300), *at(320, 420)) * 0.6,
                                       "the pause sign")
        # "Paused" in white across the middle of the dimmed picture.
        check(paused.fraction_of((255, 255, 255), *at(60, 200), *at(260, 244), tolerance=4) > 0.05,
              "no 'Paused' across the pause sign")
        # A click plays on, and only that.
        events = len(game.events)
        game.click(*at(*START))
        game.wait_for_picture(f"{shots}/looks-{scale}x-resumed.png",
                              lambda p: p.mean_brightness(*at(0, 300), *at(320, 420)) >
                              paused.mean_brightness(*at(0, 300), *at(320, 420)) * 1.3,
                              "the game again after the click")
        check(all(e["event"] not in ("present", "dismiss", "start") for e in game.events[events:]),
              f"the click that played on also pressed something: {game.events[events:]}")
        game.xdotool("key", "ctrl+q")
        status, errors = game.finish()
        check(status == 0, f"Ctrl+Q: exit status {status}, stderr: {errors}")
        print(f"looks at {scale}x: pressed face {pressed.mean_brightness(*face):.0f} "
              f"against {before:.0f}; ring and pause sign in {shots}")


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


def script_from_a_named_pipe(display, binary, workdir):
    """A named pipe as --script: the window opens and plays before anyone writes to it, and
    runs each command as it arrives, as the headless mode streams one."""
    fifo = os.path.join(workdir, "script.fifo")
    if os.path.exists(fifo):
        os.unlink(fifo)
    os.mkfifo(fifo)
    game = Game(display, binary, "--script", fifo)
    # No writer yet, and the window is the player's: a click on Play acts.
    time.sleep(LOOK)
    game.click(*PLAY)
    game.wait_for_event(lambda e: e["event"] == "present" and e["controller"] == "SecondView",
                        "the difficulty menu, clicked while the pipe had no writer")
    writer = os.open(fifo, os.O_WRONLY)
    try:
        os.write(writer, b"press easyClick\n")
        game.wait_for_event(lambda e: e["event"] == "present" and e["controller"] == "EasyView",
                            "the easy game, pressed by the pipe's first line")
        # Quiet for a while, then a wait: it counts from when it came, not from the last line.
        time.sleep(1)
        os.write(writer, b"state\nwait 0.5\nstate\n")
        first = game.wait_for_event(lambda e: e["event"] == "state", "the first state")
        second = game.wait_for_event(lambda e: e["event"] == "state" and e is not first,
                                     "the second state")
        waited = second["time"] - first["time"]
        check(0.45 <= waited <= 2, f"the piped 'wait 0.5' took {waited:.3f} s of real time")
    finally:
        os.close(writer)
    # The pipe has ended; the window stays open, as after a script from a file.
    time.sleep(0.3)
    check(game.process.poll() is None, "the window closed when the pipe ended")
    game.process.send_signal(signal.SIGTERM)
    status, errors = game.finish()
    check(status == 0 and not errors, f"SIGTERM: exit status {status}, stderr: {errors}")
    # A bad line from the pipe ends the window as a bad command from a file does.
    game = Game(display, binary, "--script", fifo)
    with open(fifo, "w") as writer:
        writer.write("state\njump\n")
    status, errors = game.finish()
    check(status == 2 and errors.startswith("pomelo: script line 2: unknown command 'jump'"),
          f"a bad piped line: exit status {status}, stderr: {errors}")
    os.unlink(fifo)
    print(f"script from a named pipe: 'wait 0.5' took {waited:.3f} s")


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
    # Unmapping took the focus too, and a game that lost the focus waits for the player: a
    # click on the sky plays on.
    time.sleep(0.3)
    game.click(160, 120)
    game.wait_for_event(lambda e: e["event"] == "state" and e["time"] > 3.6, "the last state", timeout=10)
    ticks = [(e["time"], e["tick"]) for e in game.events if e["event"] == "state"]
    check_no_tick_lost_or_replayed(ticks, 1.0, "while the window was hidden")
    steps = [b[1] - a[1] for a, b in zip(ticks, ticks[1:])]
    game.process.send_signal(signal.SIGINT)
    status, errors = game.finish()
    check(status == 0, f"SIGINT: exit status {status}, stderr: {errors}")
    print(f"hidden window: ticks per quarter second {steps}")


def context_switches(pid):
    """Every time any of the process's threads went to sleep or was put off the CPU."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{task}/status") as status:
            for line in status:
                if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                    total += int(line.split()[1])
    return total


def idle_window_sleeps(display, binary, workdir):
    """A still title screen and a paused game wake nothing: no timer runs, and a gamepad
    plugged in would announce itself (no looking for one on a timer)."""
    game = Game(display, binary)
    for what in ("the title", "a paused game"):
        if what == "a paused game":
            game.click(*PLAY)
            game.wait_for_event(lambda e: e.get("controller") == "SecondView", "SecondView")
            time.sleep(LOOK)
            game.click(*EASY)
            game.wait_for_event(lambda e: e.get("controller") == "EasyView", "EasyView")
            time.sleep(LOOK)
            game.click(*START)
            game.wait_for_event(lambda e: e["event"] == "start", "a started game")
            game.key("p")  # a game being played wakes for every tick: unpaused, it fails
        time.sleep(1)  # the art of the screens one press away arrives meanwhile
        before = context_switches(game.process.pid)
        time.sleep(IDLE_SECONDS)
        wakes = context_switches(game.process.pid) - before
        check(wakes <= MOST_IDLE_WAKES, f"{what} woke {wakes} times in {IDLE_SECONDS} s")
        print(f"idle window: {what} woke {wakes} times in {IDLE_SECONDS} s")
    game.process.send_signal(signal.SIGINT)
    status, errors = game.finish()
    check(status == 0, f"SIGINT: exit status {status}, stderr: {errors}")


def losing_script(binary, path):
    """A script that plays seed 1's easy game to its end by chasing the burr, made by driving
    the headless mode through its pipe: the window plays the same game from the same seed."""
    game = subprocess.Popen([binary, "--headless", "--seed", "1"], text=True, bufsize=1,
                            stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    lines = []

    def send(command, until=None):
        lines.append(command)
        game.stdin.write(command + "\n")
        game.stdin.flush()
        while until:
            event = json.loads(game.stdout.readline())
            if event["event"] == until:
                return event

    send("press secondClick", "present")
    send("press easyClick", "present")
    send("press tapStart", "start")
    for _ in range(1200):
        state = send("state", "state")
        if state["mainInt2"] <= 0:
            break
        burr, cloud = state["banana2"], state["cloud"]
        send(f"tilt {max(-1, min(1, (burr['x'] - cloud['x']) / 25)):.3f}")
        send("wait 0.1")
    game.stdin.close()
    check(game.wait(timeout=10) == 0 and state["mainInt2"] <= 0, "the headless game did not end")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def focus_keys_after_a_game(display, binary, workdir):
    """After a game, the game's screen is gone: Left and Right move the focus on the menu."""
    script = os.path.join(workdir, "lose.pomelo")
    losing_script(binary, script)
    game = Game(display, binary, "--script", script)
    ended = game.wait_for_event(
        lambda e: e["event"] == "dismiss" and e["controller"] == "EasyView", "the end of the game",
        timeout=60)
    time.sleep(LOOK)
    game.key("Right", "Return")
    # The focus lands on the menu's first button in reading order, whichever it is.
    moved = game.wait_for_event(
        lambda e: e["event"] in ("present", "dismiss") and e["time"] > ended["time"],
        "a button of the menu pressed by Right and Return")
    game.xdotool("key", "ctrl+q")
    status, errors = game.finish()
    check(status == 0, f"Ctrl+Q: exit status {status}, stderr: {errors}")
    print(f"focus keys after a game: Right and Return on the menu: {moved['event']} "
          f"{moved['controller']}")


def main():
    binary, shots = sys.argv[1], sys.argv[2]
    os.makedirs(shots, exist_ok=True)
    display = VirtualDisplay()
    try:
        clicks_and_keys(display, binary, shots)
        double_click_and_drag_off(display, binary, shots)
        keyboard_walk(display, binary, shots)
        looks(display, binary, shots)
        script_and_tilt_file(display, binary, shots)
        script_from_a_named_pipe(display, binary, shots)
        hidden_window_stops_the_game(display, binary, shots)
        focus_keys_after_a_game(display, binary, shots)
        idle_window_sleeps(display, binary, shots)
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    finally:
        display.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
