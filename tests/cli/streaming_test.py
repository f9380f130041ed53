#!/usr/bin/env python3
"""The headless mode driven through a pipe, as a bot would drive it: each command's log lines
arrive before the next command is sent, the same commands from a file give the same log, and
pipes that the harness made non-blocking are waited on."""
import json
import os
import queue
import subprocess
import sys
import tempfile
import threading
import time

pomelo = sys.argv[1]


class Game:
    def __init__(self):
        self.process = subprocess.Popen([pomelo, "--headless", "--seed", "5"], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, text=True, bufsize=1)
        self.lines = queue.Queue()
        self.sent = []
        self.log = []
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.process.stdout:
            self.lines.put(line)
        self.lines.put(None)

    def send(self, command, until=None):
        """Sends one command; with `until`, reads the log up to the first line of that event,
        which must arrive while the pipe stays open, and returns that line."""
        self.sent.append(command)
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()
        while until:
            line = self.lines.get(timeout=20)
            assert line is not None, f"the game ended after {command!r}"
            self.log.append(line)
            event = json.loads(line)
            if event["event"] == until:
                return event
        return None

    def close(self):
        self.process.stdin.close()
        for line in iter(lambda: self.lines.get(timeout=20), None):
            self.log.append(line)
        return self.process.wait(timeout=20)


game = Game()
assert game.send("press secondClick", "present")["controller"] == "SecondView"
assert game.send("press easyClick", "present")["controller"] == "EasyView"
assert game.send("press tapStart", "start")["level"] == "easy"
# Steer towards the fruit for a few seconds, from the state the game reports back; whatever a
# wait brought (a catch, a respawn) arrives before the next state.
for _ in range(80):
    state = game.send("state", "state")
    fruit, cloud = state["banana"], state["cloud"]
    tilt = max(-1, min(1, (fruit["x"] - cloud["x"]) / 25)) if not fruit["hidden"] else 0
    game.send(f"tilt {tilt}")
    game.send("wait 0.1")
assert game.close() == 0

with tempfile.NamedTemporaryFile("w", suffix=".pomelo", delete=False) as script:
    script.write("\n".join(game.sent) + "\n")
try:
    from_file = subprocess.run([pomelo, "--headless", "--seed", "5", "--script", script.name],
                               capture_output=True, text=True, check=True).stdout
finally:
    os.unlink(script.name)
assert from_file == "".join(game.log), "the same commands from a file gave another log"
assert '"event":"catch"' in from_file, "steering towards the fruit caught nothing"


def non_blocking_pipes():
    """A harness may hand over standard input and output non-blocking: a read with nothing to
    read yet, or a write to a full pipe, answers "try again", which the game waits out. Here the
    commands come a moment apart and the log is read only once the pipe is long full."""
    script_read, script_write = os.pipe()
    log_read, log_write = os.pipe()
    os.set_blocking(script_read, False)
    os.set_blocking(log_write, False)
    process = subprocess.Popen([pomelo, "--headless", "--autoplay", "--seed", "8"],
                               stdin=script_read, stdout=log_write, stderr=subprocess.PIPE)
    os.close(script_read)
    os.close(log_write)
    try:
        for command in ("wait 3600\n", "state\n"):
            time.sleep(0.3)
            os.write(script_write, command.encode())
    except BrokenPipeError:
        pass  # the game has ended: its status says why
    os.close(script_write)
    time.sleep(0.5)
    with os.fdopen(log_read) as log:
        lines = log.read().splitlines()
    status = process.wait(timeout=60)
    error = process.stderr.read().decode()
    assert status == 0 and not error, f"exit status {status}: {error!r}"
    assert len(lines) > 2000, f"only {len(lines)} log lines"
    assert json.loads(lines[-1])["time"] == 3600, lines[-1]


non_blocking_pipes()
print("streaming: all checks passed")
