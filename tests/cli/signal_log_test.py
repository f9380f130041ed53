#!/usr/bin/env python3
"""The headless mode's log ends in whole lines whatever signal ends it: the bot plays a long
game into a reader that reads only once the pipe is full, so that the game waits in its write
time and again, and SIGTERM, SIGINT or SIGHUP lands while it waits, after an amount of log that
varies from run to run. What the reader gets must be whole JSON lines, and the game must have
ended by that signal."""
import fcntl
import json
import os
import signal
import subprocess
import sys
import termios
import time

pomelo = sys.argv[1]

RUNS_A_SIGNAL = 2
# Well past the pipe's 64 KB before the signal: the game has waited on a full pipe many times.
READ_BEFORE_SIGNAL = 160 * 1024
SLOW_READ = 5000


def waiting_on_full_pipe(game, out):
    """Until the game sleeps (only a write into the log can make it wait) with the pipe full."""
    capacity = fcntl.fcntl(out, fcntl.F_GETPIPE_SZ)
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        with open(f"/proc/{game.pid}/stat") as stat:
            state = stat.read().rsplit(")", 1)[1].split()[0]
        queued = int.from_bytes(fcntl.ioctl(out, termios.FIONREAD, b"\0" * 4), "little")
        if state == "S" and queued >= capacity // 2:
            return
        assert game.poll() is None, "the game ended before the signal"
        time.sleep(0.002)
    raise AssertionError("the game never waited on its log")


def run(which, run_number):
    game = subprocess.Popen([pomelo, "--headless", "--seed", str(5 + run_number), "--autoplay",
                             "easy"], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    # Ten simulated hours: far more log than the test reads.
    game.stdin.write(b"wait 36000\n")
    game.stdin.close()
    log = bytearray()
    out = game.stdout.fileno()
    # A slow reader: a little at a time, a moment apart; the signal lands a little later in
    # each run, so at another point of a line.
    signal_after = READ_BEFORE_SIGNAL + run_number * 7919
    while len(log) < signal_after:
        waiting_on_full_pipe(game, out)
        chunk = os.read(out, SLOW_READ)
        assert chunk, f"the game ended after {len(log)} bytes, before the signal"
        log += chunk
    waiting_on_full_pipe(game, out)
    game.send_signal(which)
    while chunk := os.read(out, 65536):
        log += chunk
    status = game.wait(timeout=30)
    what = f"{which.name}, run {run_number + 1}"
    assert status == -which, f"{what}: the game ended with status {status}"
    assert log.endswith(b"\n"), f"{what}: the log ends in half a line: {bytes(log[-80:])!r}"
    for line in log.splitlines():
        json.loads(line)
    return len(log)


failures = []
for which in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
    for run_number in range(RUNS_A_SIGNAL):
        try:
            size = run(which, run_number)
            print(f"{which.name}, run {run_number + 1}: {size} bytes of log, whole lines")
        except AssertionError as failure:
            failures.append(str(failure))
for failure in failures:
    print(f"FAIL: {failure}", file=sys.stderr)
if failures:
    sys.exit(f"{len(failures)} runs of {3 * RUNS_A_SIGNAL} cut the log's last line")
print("signal into a slow reader: every log ended in whole lines")
