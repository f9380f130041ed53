#!/usr/bin/env python3
"""End to end: the window starts nothing it does not use.

    leave_out_test.py POMELO_BINARY

- No session bus where there is none: libdbus, asked by SDL for the session bus, runs
  dbus-launch where it finds no address and no bus socket of the user's, a fork of the whole
  game while its art and font threads run, and a daemon left behind. A dbus-launch of the
  test's own, first on the PATH, records that it was run: the window must come to its first
  frame without running it, and must still run it when the player's own address asks for a
  launch ("autolaunch:"), which shows that the record would catch one.
- No Compose table: the game takes no text, and X11's input method would read the locale's
  whole table as SDL starts. Here the table named for it is a named pipe with no writer, which
  would hold up whoever opened it for reading: the window must come to its first frame, and
  the pipe must never have had a reader.
"""

import os
import signal
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # keep the source tree clean
from desktop import Failure, VirtualDisplay, check, wait_for_first_frame

STARTS_WITHIN = 30


def first_frame_then_quit(display, binary, while_open=lambda: None, **env):
    game = subprocess.Popen([binary, "--scale", "1"], env=display.env(POMELO_STATS="1", **env),
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    try:
        wait_for_first_frame(game, STARTS_WITHIN)
        while_open()
    finally:
        if game.poll() is None:
            game.send_signal(signal.SIGTERM)
        game.wait()
    check(game.returncode == 0, f"exit status {game.returncode}")


def no_session_bus_launched(display, binary, scratch):
    if os.path.exists("/usr/bin/dbus-launch"):
        # libdbus runs the installed one before any on the PATH.
        print("an installed dbus-launch would run instead of the test's own: bus case skipped")
        return
    record = os.path.join(scratch, "launched")
    fake = os.path.join(scratch, "bin", "dbus-launch")
    os.mkdir(os.path.dirname(fake))
    with open(fake, "w") as f:
        f.write(f"#!/bin/sh\necho \"$@\" >> '{record}'\nexit 1\n")
    os.chmod(fake, 0o755)
    runtime = os.path.join(scratch, "runtime")  # a runtime directory with no bus in it
    os.mkdir(runtime, 0o700)
    path = os.path.dirname(fake) + os.pathsep + os.environ.get("PATH", "")
    first_frame_then_quit(display, binary, PATH=path, XDG_RUNTIME_DIR=runtime)
    check(not os.path.exists(record), "dbus-launch was run with no session bus to find")
    first_frame_then_quit(display, binary, PATH=path, XDG_RUNTIME_DIR=runtime,
                          DBUS_SESSION_BUS_ADDRESS="autolaunch:")
    check(os.path.exists(record), "an address asking for a launch was not honoured")
    print("no session bus: no dbus-launch; the player's autolaunch: address honoured")


def no_compose_table_read(display, binary, scratch):
    table = os.path.join(scratch, "Compose")
    os.mkfifo(table)

    def never_opened():
        # Opening a pipe's writing end without waiting succeeds only while it has a reader.
        try:
            os.close(os.open(table, os.O_WRONLY | os.O_NONBLOCK))
        except OSError:
            return
        raise Failure("the Compose table was opened")

    first_frame_then_quit(display, binary, never_opened, XCOMPOSEFILE=table)
    print("no Compose table read")


def main():
    binary = sys.argv[1]
    os.environ.pop("DBUS_SESSION_BUS_ADDRESS", None)
    display = VirtualDisplay()
    try:
        for case in (no_session_bus_launched, no_compose_table_read):
            with tempfile.TemporaryDirectory(prefix="pomelo-leave-out-test-") as scratch:
                case(display, binary, scratch)
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    finally:
        display.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
