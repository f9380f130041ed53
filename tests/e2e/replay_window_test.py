#!/usr/bin/env python3
"""End to end: a game played in the real window under Xvfb and openbox, recorded with --record,
replays headless to the same log, byte for byte, and in the window in real time.

    replay_window_test.py POMELO_BINARY WORK_DIR

The game is played with real X input as a person plays it: a press dragged off Play (nothing
happens), clicks through the menus, the arrow keys and A held, another window taking the focus
(the game pauses) and a click that plays on, the process stopped for two seconds with SIGSTOP,
P and Enter. Then:
- `pomelo --headless --replay` writes the window's log, byte for byte, `time` included;
- `pomelo --replay` shows it in a window in real time, writing the same log as it goes;
- a key pressed during that demo takes over: what the recording did next never happens.

With POMELO_KEEP_REPLAY=PATH the recorded replay is kept there (tests/replays/ keeps one).
"""

import os
import signal
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # keep the source tree clean
from desktop import Failure, Game, VirtualDisplay, WindowManager, check

PLAY = (160, 276)
EASY = (160, 198)
START = (160, 240)
LOOK = 0.35  # a person looks at a new screen before clicking on it


def hold(game, key, seconds):
    game.xdotool("keydown", key)
    time.sleep(seconds)
    game.xdotool("keyup", key)


def record(display, binary, path):
    game = Game(display, binary, "--record", path)
    game.wait_for_picture(os.path.join(os.path.dirname(path), "title.png"),
                          lambda p: p.mean_brightness(0, 100, 320, 160) > 150, "the title")
    # A press dragged off Play and let go elsewhere presses nothing.
    game.mouse_down(*PLAY)
    time.sleep(0.15)
    game.mouse_move(PLAY[0], 420)
    time.sleep(0.15)
    game.mouse_up()
    check(not game.saw_event(lambda e: e["event"] == "present", within=0.5),
          "a press dragged off Play opened a screen")
    game.click(*PLAY)
    game.wait_for_event(lambda e: e.get("controller") == "SecondView", "the menu")
    time.sleep(LOOK)
    game.click(*EASY)
    game.wait_for_event(lambda e: e.get("controller") == "EasyView", "the game screen")
    time.sleep(LOOK)
    game.click(*START)
    game.wait_for_event(lambda e: e["event"] == "start", "a started game")
    hold(game, "Right", 0.6)
    time.sleep(0.3)
    hold(game, "a", 0.5)

    # Another window takes the focus: the game pauses; the click that brings it back plays on.
    other = subprocess.Popen(["xlogo", "-geometry", "200x200+400+0"], env=display.env())
    try:
        logo = game.xdotool("search", "--sync", "--class", "xlogo").split()[0]
        game.xdotool("windowactivate", "--sync", logo)
        time.sleep(1)
        game.xdotool("windowactivate", "--sync", game.window)
        time.sleep(0.3)
        game.click(160, 120)
    finally:
        other.terminate()
        other.wait(timeout=5)
    time.sleep(0.5)

    # The process stops for two seconds: the step drops what it missed.
    game.process.send_signal(signal.SIGSTOP)
    time.sleep(2)
    game.process.send_signal(signal.SIGCONT)
    time.sleep(0.8)
    game.key("p")
    time.sleep(0.7)
    game.key("Return")
    hold(game, "Left", 0.4)
    time.sleep(0.5)
    hold(game, "d", 1.5)
    time.sleep(1.5)
    game.xdotool("key", "ctrl+q")
    status, errors = game.finish()
    check(status == 0, f"the recorded window quit with {status}: {errors}")
    with open(path) as f:
        replay = f.read()
    for line in (" down -1 ", " move -1 ", " up -1 ", " key right", " key a", " pause",
                 " playon ", " gap ", " key p", " key enter", " key left", " end "):
        check(line in replay, f"the replay holds no '{line.strip()}' line")
    print(f"recorded in the window: {len(game.lines)} log lines, a replay of {len(replay)} bytes")
    return "".join(game.lines), replay


def replay_headless(binary, path, recorded_log):
    done = subprocess.run([binary, "--headless", "--replay", path], capture_output=True,
                          text=True, timeout=60)
    check(done.returncode == 0, f"--headless --replay exited {done.returncode}: {done.stderr}")
    check(done.stderr == "", f"--headless --replay wrote to stderr: {done.stderr}")
    if done.stdout != recorded_log:
        ours, theirs = done.stdout.splitlines(), recorded_log.splitlines()
        first = next((i for i, (a, b) in enumerate(zip(ours, theirs)) if a != b),
                     min(len(ours), len(theirs)))
        raise Failure(f"the headless replay's log parts from the window's at line {first + 1}: "
                      f"{ours[first:first + 1]} against {theirs[first:first + 1]}")
    print("replayed headless: the window's log, byte for byte")


def replay_in_window(display, binary, path, recorded_log):
    lines = recorded_log.count("\n")
    game = Game(display, binary, "--replay", path, seed=None)
    deadline = time.monotonic() + 40
    while len(game.lines) < lines and time.monotonic() < deadline:
        check(game.process.poll() is None, "the demo quit before its end")
        time.sleep(0.1)
    game.xdotool("key", "ctrl+q")
    status, errors = game.finish()
    check(status == 0, f"the demo quit with {status}: {errors}")
    check("".join(game.lines[:lines]) == recorded_log,
          f"the demo's log differs from the recorded one: {len(game.lines)} lines, {errors}")
    print("replayed in the window in real time: the same log")


def take_over(display, binary, path, recorded_log):
    """A key during the demo: the recorded Start click never comes."""
    game = Game(display, binary, "--replay", path, seed=None)
    game.wait_for_event(lambda e: e.get("controller") == "EasyView", "the demo's game screen",
                        timeout=15)
    game.xdotool("windowfocus", "--sync", game.window)
    game.xdotool("key", "Down")
    time.sleep(LOOK + 2)
    check(not game.events_of(lambda e: e["event"] == "start"),
          "the replay pressed Start after the person took over")
    game.xdotool("key", "ctrl+q")
    status, errors = game.finish()
    check(status == 0, f"the taken-over demo quit with {status}: {errors}")
    print("a key during the demo took over: the recorded Start never came")


def main():
    binary, work = sys.argv[1], sys.argv[2]
    os.makedirs(work, exist_ok=True)
    path = os.path.join(work, "window.replay")
    try:
        display = VirtualDisplay()
        manager = WindowManager(display)
        try:
            recorded_log, replay = record(display, binary, path)
            if os.environ.get("POMELO_KEEP_REPLAY"):
                with open(os.environ["POMELO_KEEP_REPLAY"], "w") as kept:
                    kept.write(replay)
            replay_headless(binary, path, recorded_log)
            replay_in_window(display, binary, path, recorded_log)
            take_over(display, binary, path, recorded_log)
        finally:
            manager.close()
            display.close()
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
