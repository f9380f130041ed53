"""Helpers for driving the real pomelo window under Xvfb with real X input.

Used by the end-to-end tests; needs Xvfb, xdotool and ImageMagick (tools/install-deps.sh).
"""

import json
import os
import subprocess
import tempfile
import threading
import time


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_for_first_frame(game, within=None):
    """Reads stderr until the first frame is reported; the rest is drained in the background.
    With `within`, the first frame must come within that many seconds."""
    first = threading.Event()

    def read():
        for line in game.stderr:
            if line.startswith("pomelo-stats first-frame"):
                first.set()
        first.set()

    threading.Thread(target=read, daemon=True).start()
    check(first.wait(within), f"no first frame within {within} s")
    check(game.poll() is None, "pomelo exited before its first frame")


class VirtualDisplay:
    """An Xvfb server on a display number it picks itself (-displayfd), so tests can run side by side."""

    def __init__(self, size="1920x1080x24"):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", size, "-nolisten", "tcp"],
            pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as announced:
            number = announced.readline().strip()
        check(number, "Xvfb did not start")
        self.name = ":" + number

    def env(self, **extra):
        env = dict(os.environ)
        env.pop("WAYLAND_DISPLAY", None)
        env.update(DISPLAY=self.name, SDL_RENDER_DRIVER="software", SDL_VIDEODRIVER="x11")
        env.update(extra)
        return env

    def close(self):
        self.process.terminate()
        self.process.wait(timeout=10)


class WindowManager:
    """Openbox on a virtual display: focus, stacking and title bars as a desktop has them."""

    def __init__(self, display):
        self.display = display
        # What openbox says goes to a file, read only should it stop: a pipe nobody drains
        # could fill and hold it up.
        self.errors = tempfile.TemporaryFile(mode="w+")
        self.process = subprocess.Popen(["openbox", "--sm-disable"], env=display.env(),
                                        stdout=subprocess.DEVNULL, stderr=self.errors)
        # Openbox owns the screen once it has set its supporting-window property on the root.
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            done = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=display.env(),
                                  capture_output=True, text=True)
            if "window id" in done.stdout:
                return
            if self.process.poll() is not None:
                self.errors.seek(0)
                raise Failure(f"openbox exited with status {self.process.returncode}: "
                              f"{self.errors.read().strip()!r}")
            time.sleep(0.05)
        raise Failure("openbox did not start")

    def close(self):
        self.process.terminate()
        self.process.wait(timeout=10)
        self.errors.close()


class Game:
    """The real pomelo program in a window on `display`, its --log read as it is written."""

    def __init__(self, display, binary, *args, scale="1", seed="1", env=None):
        self.display = display
        scale_args = ["--scale", scale] if scale else []
        seed_args = ["--seed", seed] if seed else []  # none for a replay, which has its own
        self.process = subprocess.Popen(
            [binary, *scale_args, *seed_args, "--log", *args], env=env or display.env(),
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.events = []
        self.lines = []  # the log as written, for comparing logs byte for byte
        self._lock = threading.RLock()  # predicates may look at the log too
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()
        # Shown, not merely made: the window opens hidden until it has its renderer.
        self.window = self.xdotool("search", "--sync", "--onlyvisible", "--name", "^Pomelo$").split()[0]
        self.read_geometry()

    def read_geometry(self):
        geometry = self.xdotool("getwindowgeometry", "--shell", self.window)
        values = dict(line.split("=", 1) for line in geometry.split())
        self.x, self.y = int(values["X"]), int(values["Y"])
        self.width, self.height = int(values["WIDTH"]), int(values["HEIGHT"])

    def _read(self):
        for line in self.process.stdout:
            with self._lock:
                self.lines.append(line)
                self.events.append(json.loads(line))

    def xdotool(self, *args):
        done = subprocess.run(["xdotool", *args], env=self.display.env(), capture_output=True,
                              text=True, timeout=10)
        check(done.returncode == 0, f"xdotool {' '.join(args)} failed: {done.stderr.strip()}")
        return done.stdout

    def click(self, x, y):
        self.xdotool("mousemove", "--window", self.window, str(x), str(y), "click", "1")

    def double_click(self, x, y, delay_ms=80):
        """Two clicks `delay_ms` apart: 80 ms is a quick double-click, 260 ms a slow one."""
        self.xdotool("mousemove", "--window", self.window, str(x), str(y),
                     "click", "--repeat", "2", "--delay", str(delay_ms), "1")

    def mouse_down(self, x, y):
        self.xdotool("mousemove", "--window", self.window, str(x), str(y), "mousedown", "1")

    def mouse_move(self, x, y):
        self.xdotool("mousemove", "--window", self.window, str(x), str(y))

    def mouse_up(self):
        self.xdotool("mouseup", "1")

    def key(self, *keys):
        """Taps each key in turn, a moment apart."""
        for k in keys:
            self.xdotool("key", k)
            time.sleep(0.05)

    def events_of(self, predicate):
        with self._lock:
            return [e for e in self.events if predicate(e)]

    def saw_event(self, predicate, within):
        """Whether an event matching `predicate` arrives within `within` seconds."""
        try:
            self.wait_for_event(predicate, "an event", timeout=within)
            return True
        except Failure:
            return False

    def wait_for_picture(self, path, accept, what, timeout=5):
        """Screenshots until one is accepted: the frame after an input may be on its way."""
        deadline = time.monotonic() + timeout
        while True:
            picture = self.screenshot(path)
            if accept(picture):
                return picture
            if time.monotonic() > deadline:
                raise Failure(f"{what}: not seen within {timeout} s (last picture in {path})")
            time.sleep(0.05)

    def wait_for_event(self, predicate, what, timeout=5):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            with self._lock:
                for event in self.events:
                    if predicate(event):
                        return event
            check(self.process.poll() is None, f"pomelo exited while waiting for {what}")
            time.sleep(0.02)
        raise Failure(f"no {what} in the log within {timeout} s; log: {self.events}")

    def screenshot(self, path):
        """The window's picture as rows of (r, g, b), saved as a PNG at `path` for people to look at."""
        subprocess.run(["import", "-window", "root", "-crop",
                        f"{self.width}x{self.height}+{self.x}+{self.y}", "+repage", path],
                       env=self.display.env(), check=True, timeout=10)
        raw = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True,
                             check=True, timeout=10).stdout
        check(len(raw) == self.width * self.height * 3, f"unexpected screenshot size for {path}")
        return Picture(raw, self.width, self.height)

    def screenshot_changed_from(self, before, path, timeout=3):
        """Takes screenshots until one differs from `before`: the next frame after an input."""
        deadline = time.monotonic() + timeout
        while True:
            picture = self.screenshot(path)
            if picture.changed_fraction(before) > 0.05 or time.monotonic() > deadline:
                return picture
            time.sleep(0.05)

    def finish(self, timeout=10):
        try:
            status = self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            raise Failure("pomelo did not quit")
        self._reader.join(timeout=5)
        return status, self.process.stderr.read()


class Picture:
    def __init__(self, raw, width, height):
        self.raw, self.width, self.height = raw, width, height

    def at(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.raw[i:i + 3])

    def changed_fraction(self, other):
        step = 3 * 7  # every seventh pixel is plenty to tell screens apart
        same = sum(1 for i in range(0, len(self.raw), step) if self.raw[i:i + 3] == other.raw[i:i + 3])
        return 1 - same / len(range(0, len(self.raw), step))

    def fraction_of(self, colour, x0, y0, x1, y1, tolerance=0):
        hits = total = 0
        for y in range(y0, y1):
            for x in range(x0, x1):
                total += 1
                hits += all(abs(a - b) <= tolerance for a, b in zip(self.at(x, y), colour))
        return hits / total

    def mean_brightness(self, x0, y0, x1, y1):
        total = count = 0
        for y in range(y0, y1, 2):
            for x in range(x0, x1, 2):
                total += sum(self.at(x, y))
                count += 3
        return total / count

    def centre_of(self, colour, x0, y0, x1, y1, tolerance=12):
        """The mean x of the pixels of `colour` in a band, or None if there are none."""
        xs = [x for y in range(y0, y1) for x in range(x0, x1)
              if all(abs(a - b) <= tolerance for a, b in zip(self.at(x, y), colour))]
        return sum(xs) / len(xs) if xs else None
