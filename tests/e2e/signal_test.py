#!/usr/bin/env python3
"""End to end: SIGINT and SIGTERM quit the window program with status 0 wherever they land.

    signal_test.py POMELO_BINARY

Launches the real program under Xvfb again and again and signals it at moments spread from
the start of its own code to well into the title screen, and in the few milliseconds after its first
frame, where a signal once could leave the loop waiting for a window event that never came.
Then signals it while it waits on something slow: a script on standard input whose writer has
not finished (a pipe, a terminal), a log into a pipe nobody reads, and art that takes minutes to
rasterise (whose first frame must come without it). Each launch must exit with status 0,
promptly.
"""

import fcntl
import os
import pty
import shutil
import signal
import subprocess
import sys
import tempfile
import termios
import threading
import time

sys.dont_write_bytecode = True  # keep the source tree clean
from desktop import Failure, VirtualDisplay, check, wait_for_first_frame

# Far beyond the 100 ms a quit takes, so that a loaded machine does not fail the test; an
# endless wait fails it all the same.
QUIT_WITHIN = 3.0
# How long a launch may take to come to what a case waits for, on a loaded machine.
STARTS_WITHIN = 20
SINCE_LAUNCH = [0.0, 0.002, 0.01, 0.03, 0.06, 0.1, 0.2, 0.4]
QUIT_SIGNALS = (1 << (signal.SIGINT - 1)) | (1 << (signal.SIGTERM - 1))
AFTER_FIRST_FRAME = [0.0, 0.001, 0.003, 0.006, 0.01, 0.02, 0.05, 0.1]


def launch(display, binary, *args, stdin=None, stdout=subprocess.DEVNULL, **env):
    return subprocess.Popen([binary, "--scale", "1", *args], env=display.env(POMELO_STATS="1", **env),
                            stdin=stdin, stdout=stdout, stderr=subprocess.PIPE, text=True)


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


def wait_for_handlers(game):
    """Until the window program has its own handlers in place (the program it was exec'd from
    only holds the signals blocked)."""
    deadline = time.monotonic() + STARTS_WITHIN
    while time.monotonic() < deadline:
        with open(f"/proc/{game.pid}/status") as f:
            fields = dict(line.split(":", 1) for line in f if ":" in line)
        if int(fields["SigCgt"], 16) & QUIT_SIGNALS == QUIT_SIGNALS:
            return
        check(game.poll() is None, "pomelo exited before it caught the quit signals")
        time.sleep(0.005)
    raise Failure("pomelo never caught SIGINT and SIGTERM")


def script_from_unfinished_pipe(display, binary, scratch):
    read_end, write_end = os.pipe()
    game = launch(display, binary, "--script", "-", stdin=read_end)
    os.close(read_end)
    os.write(write_end, b"wait 1\n")  # a first line, and the writer goes on writing later
    threading.Thread(target=game.stderr.read, daemon=True).start()
    wait_for_handlers(game)
    time.sleep(0.2)  # reading by now
    return game, lambda: os.close(write_end)


def script_from_terminal(display, binary, scratch):
    controller, terminal = pty.openpty()
    game = launch(display, binary, "--script", "-", stdin=terminal)
    os.close(terminal)
    threading.Thread(target=game.stderr.read, daemon=True).start()
    wait_for_handlers(game)
    time.sleep(0.2)
    return game, lambda: os.close(controller)


def log_nobody_reads(display, binary, scratch):
    # Far more log than a pipe holds, at once: a snapshot of the game a line.
    script = os.path.join(scratch, "snapshots.pomelo")
    with open(script, "w") as f:
        f.write("state\n" * 2000)
    game = launch(display, binary, "--script", script, "--log", stdout=subprocess.PIPE)
    threading.Thread(target=game.stderr.read, daemon=True).start()
    log = game.stdout.fileno()
    capacity = fcntl.fcntl(log, fcntl.F_GETPIPE_SZ)
    # Full: most of the pipe's room taken (it holds whole pages) and nothing more coming.
    deadline = time.monotonic() + STARTS_WITHIN
    queued = []
    while len(queued) < 10 or queued[-1] < capacity // 2 or queued[-10] != queued[-1]:
        check(game.poll() is None, "pomelo exited before its log filled the pipe")
        check(time.monotonic() < deadline, f"the log never filled its pipe: {queued[-1:]} bytes")
        queued.append(int.from_bytes(fcntl.ioctl(log, termios.FIONREAD, b"\0" * 4), "little"))
        time.sleep(0.03)
    return game, lambda: game.stdout.close()


def art_slow_to_draw(display, binary, scratch):
    # The title screen's paper as 12,500 faint shapes over the whole screen: under the size
    # limit for an image, and minutes of rasterising.
    assets = os.path.join(scratch, "assets")
    if not os.path.isdir(assets):
        shutil.copytree(os.path.join(os.path.dirname(__file__), "..", "..", "assets"), assets)
        shapes = "".join(f'<rect width="320" height="480" fill="#{i * 2654435761 % 0xffffff:06x}" '
                         f'fill-opacity="0.01"/>' for i in range(12500))
        with open(os.path.join(assets, "paper.svg"), "w") as f:
            f.write('<svg xmlns="http://www.w3.org/2000/svg" width="320" height="480" '
                    f'viewBox="0 0 320 480">{shapes}</svg>')
    game = launch(display, binary, POMELO_ASSET_DIR=assets)
    # Drawn without the paper until it arrives, which takes minutes. The worker rasterising it
    # takes one of the cores, so on a loaded two-core machine under the sanitizers the window's
    # start is slow too: the bound only has to tell that from a frame that waits for the art.
    wait_for_first_frame(game, within=3 * STARTS_WITHIN)
    time.sleep(0.2)
    return game, lambda: None


WAITING = [
    ("the script from a pipe whose writer has not finished", script_from_unfinished_pipe),
    ("the script from a terminal", script_from_terminal),
    ("the log into a pipe nobody reads", log_nobody_reads),
    ("art that takes minutes to draw", art_slow_to_draw),
]


def signals_while_waiting(display, binary):
    """Each case with each signal; returns the slowest quit and the cases that failed."""
    slowest = 0.0
    failures = []
    with tempfile.TemporaryDirectory(prefix="pomelo-signal-test-") as scratch:
        for what, start in WAITING:
            for which in (signal.SIGINT, signal.SIGTERM):
                game, done = None, lambda: None
                try:
                    game, done = start(display, binary, scratch)
                    slowest = max(slowest, signal_and_time(game, which, what))
                except Failure as failure:
                    failures.append(str(failure))
                    if game and game.poll() is None:
                        game.kill()
                        game.wait()
                finally:
                    done()
    return slowest, failures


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
        waiting, failures = signals_while_waiting(display, binary)
        for failure in failures:
            print(f"FAIL: {failure}", file=sys.stderr)
        if failures:
            return 1
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    finally:
        display.close()
    print(f"{len(SINCE_LAUNCH) + len(AFTER_FIRST_FRAME)} launches quit with status 0; "
          f"slowest quit {slowest * 1000:.0f} ms after its signal")
    print(f"{2 * len(WAITING)} launches signalled while waiting quit with status 0; "
          f"slowest quit {waiting * 1000:.0f} ms after its signal")
    return 0


if __name__ == "__main__":
    sys.exit(main())
