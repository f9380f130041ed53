#!/usr/bin/env python3
"""End to end under a window manager (openbox on Xvfb): what depends on focus and on the size
of the display.

    window_manager_test.py POMELO_BINARY SCREENSHOT_DIR

- Another window taking the focus pauses the game: no tick while it is away, the pause sign
  over the last picture, no resuming when the focus comes back, and a click resumes it
  without pressing anything; no tick is lost and none comes in a burst afterwards. A menu
  does not pause, and the click that brings its window back presses what it lands on. A slow
  double-click opens one screen, and Enter with no focus ring presses the first button.
- Left to choose, the window does not draw with OpenGL where no GPU could run it.
- The window fits the display: an asked-for scale too large is lowered with one line on
  stderr, the default is the largest that fits (more than 2x on a 4K display), and the window
  cannot be made smaller than the 1x picture.
"""

import os
import re
import signal
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # keep the source tree clean
from desktop import Failure, Game, VirtualDisplay, WindowManager, check
from window_test import check_no_tick_lost_or_replayed


def focus_loss_pauses(display, binary, shots):
    script = os.path.join(shots, "watch-focus.pomelo")
    with open(script, "w") as f:
        f.write("press secondClick\npress easyClick\npress tapStart\n" + "state\nwait 0.25\n" * 16)
    game = Game(display, binary, "--script", script)
    game.wait_for_event(lambda e: e["event"] == "start", "a started game")
    time.sleep(1)
    states = lambda: game.events_of(lambda e: e["event"] == "state")

    # Another window comes in front and takes the focus.
    other = subprocess.Popen(["xlogo", "-geometry", "200x200+0+0"], env=display.env())
    try:
        logo = game.xdotool("search", "--sync", "--class", "xlogo").split()[0]
        game.xdotool("windowactivate", "--sync", logo)
        paused = game.wait_for_picture(f"{shots}/focus-lost-paused.png",
                                       lambda p: p.mean_brightness(0, 100, 320, 160) < 90,
                                       "the pause sign after the focus went")
        # Counted once the sign is up: the game stopped before that frame.
        count = len(states())
        check(paused.fraction_of((255, 255, 255), 60, 200, 260, 244, tolerance=4) > 0.05,
              "no 'Paused' on the pause sign")
        time.sleep(1.2)
        check(len(states()) == count, "the game went on while another window had the focus")

        # The focus comes back: still paused until the player says so.
        game.xdotool("windowactivate", "--sync", game.window)
        time.sleep(0.8)
        check(len(states()) == count, "the game resumed by itself when the focus came back")
        # A click resumes, and presses nothing: on the game screen's empty sky.
        game.click(160, 120)
        game.wait_for_event(lambda e: e["event"] == "state" and len(states()) > count,
                            "play after the click", timeout=3)
    finally:
        other.terminate()
        other.wait(timeout=5)
    game.wait_for_event(lambda e: len(states()) == 16, "the last state", timeout=10)
    ticks = [(e["time"], e["tick"]) for e in states()]
    check_no_tick_lost_or_replayed(ticks, 2.0, "while another window had the focus")
    check(game.events_of(lambda e: e["event"] == "present")[-1]["controller"] == "EasyView",
          "the click that resumed pressed something")
    game.process.send_signal(signal.SIGTERM)
    status, errors = game.finish()
    check(status == 0, f"SIGTERM: exit status {status}, stderr: {errors}")
    print(f"focus loss: paused and resumed by a click; ticks {[t for _, t in ticks]}")


def menus_never_pause(display, binary, shots):
    """A menu has nothing to pause: losing the focus leaves it as it is, and the click that
    brings the window back is a click like any other."""
    game = Game(display, binary)
    title = game.wait_for_picture(f"{shots}/menu-before.png",
                                  lambda p: p.mean_brightness(0, 100, 320, 160) > 150, "the title")
    other = subprocess.Popen(["xlogo", "-geometry", "200x200+0+0"], env=display.env())
    try:
        logo = game.xdotool("search", "--sync", "--class", "xlogo").split()[0]
        game.xdotool("windowactivate", "--sync", logo)
        time.sleep(0.8)
        away = game.screenshot(f"{shots}/menu-focus-lost.png")
        check(away.changed_fraction(title) < 0.01, "the title changed when the focus went")
        # One click on Play brings the window back and opens the menu.
        game.click(160, 276)
        game.wait_for_event(lambda e: e["event"] == "present" and e["controller"] == "SecondView",
                            "the menu opened by the click that brought the window back")
    finally:
        other.terminate()
        other.wait(timeout=5)
    game.xdotool("key", "ctrl+q")
    status, errors = game.finish()
    check(status == 0, f"Ctrl+Q: exit status {status}, stderr: {errors}")
    print("menus never pause: the title stayed, the focusing click pressed Play")


def double_clicks_and_enter(display, binary, shots):
    """Under the window manager too: a slow double-click on Play opens the menu alone, and Enter
    with no focus ring presses the first button (Play, then Start)."""
    game = Game(display, binary)
    game.wait_for_picture(f"{shots}/wm-title.png",
                          lambda p: p.mean_brightness(0, 100, 320, 160) > 150, "the title")
    time.sleep(0.4)
    game.double_click(160, 276, delay_ms=260)
    game.wait_for_event(lambda e: e["event"] == "present" and e["controller"] == "SecondView",
                        "the menu after a double-click")
    check(not game.saw_event(lambda e: e.get("controller") == "MediumView", 1.0),
          f"the second click of a 260 ms double-click started a game: {game.events}")
    game.key("Escape")
    game.wait_for_event(lambda e: e["event"] == "dismiss", "back to the title")
    time.sleep(0.6)
    game.key("Return")
    game.wait_for_event(lambda e: len(game.events_of(
        lambda e: e["event"] == "present" and e["controller"] == "SecondView")) == 2,
        "the menu by Enter with no focus ring")
    game.xdotool("key", "ctrl+q")
    status, errors = game.finish()
    check(status == 0, f"Ctrl+Q: exit status {status}, stderr: {errors}")
    print("under the window manager: a 260 ms double-click opened one screen; Enter pressed Play")


def fits_the_display(binary):
    cases = [("800x600x24", "3", (320, 480), True),
             ("1920x1080x24", "3", (640, 960), True),
             ("1920x1080x24", None, (640, 960), False),
             ("3840x2160x24", None, (1280, 1920), False)]
    for size, scale, expected, lowered in cases:
        display = VirtualDisplay(size)
        manager = WindowManager(display)
        try:
            game = Game(display, binary, scale=scale)
            # The window manager places the window a moment after it appears.
            deadline = time.monotonic() + 5
            while game.y <= 0 and time.monotonic() < deadline:
                time.sleep(0.05)
                game.read_geometry()
            got = (game.width, game.height)
            what = f"--scale {scale}" if scale else "the default scale"
            check(got == expected, f"{what} on {size}: a {got} window, not {expected}")
            # The client area's place on the screen: the title bar lies above it.
            screen_height = int(size.split("x")[1])
            check(game.y > 0 and game.y + game.height <= screen_height,
                  f"{what} on {size}: the window lies at y {game.y} to {game.y + game.height}")
            hints = subprocess.run(["xprop", "-id", game.window, "WM_NORMAL_HINTS"],
                                   env=display.env(), capture_output=True, text=True).stdout
            check("minimum size: 320 by 480" in hints, f"no 1x minimum size: {hints}")
            game.xdotool("key", "ctrl+q")
            status, errors = game.finish()
            check(status == 0, f"exit status {status}, stderr: {errors}")
            notices = [line for line in errors.splitlines() if "does not fit" in line]
            check(len(notices) == (1 if lowered else 0),
                  f"{what} on {size}: stderr {errors!r}")
            if lowered:
                check(re.search(r"--scale \d+ does not fit the display \(\d+x\d+ usable\); "
                                r"opening at scale \d+", notices[0]), notices[0])
            print(f"fits the display: {what} on {size} opens {got[0]}x{got[1]}"
                  + f" at {game.x},{game.y}" + (f" ({notices[0]})" if lowered else ""))
        finally:
            manager.close()
            display.close()


def default_renderer(display, binary, shots):
    """Left to choose, the window draws without OpenGL where there is no GPU to run it: Mesa's
    CPU rasteriser would cost ten times the CPU for the same picture."""
    dri = "/dev/dri"
    render_nodes = [n for n in os.listdir(dri) if n.startswith("renderD")] if os.path.isdir(dri) else []
    if render_nodes or os.path.exists("/dev/nvidiactl"):
        print("default renderer: this machine has a GPU device; not checked")
        return
    env = display.env()
    env.pop("SDL_RENDER_DRIVER")
    game = Game(display, binary, env=env)
    game.wait_for_picture(f"{shots}/default-renderer-title.png",
                          lambda p: p.mean_brightness(0, 0, 320, 420) > 150, "the title screen")
    threads = []
    for task in os.listdir(f"/proc/{game.process.pid}/task"):
        with open(f"/proc/{game.process.pid}/task/{task}/comm") as f:
            threads.append(f.read().strip())
    check(not any(t.startswith("llvmpipe") for t in threads),
          f"OpenGL's CPU rasteriser is running: threads {sorted(set(threads))}")
    game.xdotool("key", "ctrl+q")
    status, errors = game.finish()
    check(status == 0, f"exit status {status}, stderr: {errors}")
    print(f"default renderer: SDL's software renderer, {len(threads)} threads, none of them Mesa's")


def main():
    binary, shots = sys.argv[1], sys.argv[2]
    os.makedirs(shots, exist_ok=True)
    try:
        display = VirtualDisplay()
        manager = WindowManager(display)
        try:
            focus_loss_pauses(display, binary, shots)
            menus_never_pause(display, binary, shots)
            double_clicks_and_enter(display, binary, shots)
            default_renderer(display, binary, shots)
        finally:
            manager.close()
            display.close()
        fits_the_display(binary)
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
