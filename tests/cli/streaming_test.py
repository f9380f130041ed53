#!/usr/bin/env python3
"""The headless mode driven through a pipe, as a bot would drive it: each command's log lines
arrive before the next command is sent, and the same commands from a file give the same log."""
import json
import os
import queue
import subprocess
import sys
import tempfile
import threading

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
print("streaming: all checks passed")
