#!/usr/bin/env python3
"""Installs the build into a staging prefix and checks that everything lands where Linux
desktops look for it, and that the installed program runs and finds its art.

    check_install.py CMAKE BUILD_DIR STAGING_DIR
"""

import os
import shutil
import signal
import subprocess
import sys
import time

APP_ID = "io.github.pomelo.Pomelo"
IMAGES = ["sky", "cloud", "banana", "banana2", "button", "back", "banner-art", "logo", "paper"]


def main():
    cmake, build, staged = sys.argv[1:4]
    shutil.rmtree(staged, ignore_errors=True)
    subprocess.run([cmake, "--install", build, "--prefix", staged], check=True,
                   stdout=subprocess.DEVNULL)
    expected = ["bin/pomelo", "libexec/pomelo/pomelo-window",
                f"share/applications/{APP_ID}.desktop",
                f"share/icons/hicolor/scalable/apps/{APP_ID}.svg",
                f"share/metainfo/{APP_ID}.metainfo.xml",
                "share/pomelo/assets/icon/pomelo.svg"]
    expected += [f"share/pomelo/assets/{name}.svg" for name in IMAGES]
    missing = [path for path in expected if not os.path.isfile(os.path.join(staged, path))]
    failures = [f"not installed: {path}" for path in missing]
    binary = os.path.join(staged, "bin", "pomelo")
    if not missing and not os.access(binary, os.X_OK):
        failures.append("bin/pomelo is not executable")

    if not failures:
        version = subprocess.run([binary, "--version"], capture_output=True, text=True, timeout=10)
        if version.returncode != 0 or not version.stdout.startswith("pomelo "):
            failures.append(f"installed pomelo --version: {version.returncode} {version.stdout!r}")

        # Through every screen that draws images, in SDL's memory-only video driver: a missing
        # image would be reported on stderr.
        env = {k: v for k, v in os.environ.items() if k != "POMELO_ASSET_DIR"}
        env["SDL_VIDEODRIVER"] = "dummy"
        script = staged.rstrip("/") + "-tour.pomelo"
        with open(script, "w") as f:
            f.write("press aboutClick\nwait 0.1\npress aboutClick\npress secondClick\n"
                    "press easyClick\nwait 0.1\npress tapStart\nwait 0.3\n")
        game = subprocess.Popen([binary, "--script", script], env=env, stderr=subprocess.PIPE, text=True)
        time.sleep(1.5)
        game.send_signal(signal.SIGTERM)
        _, errors = game.communicate(timeout=10)
        if game.returncode != 0 or "pomelo:" in errors:
            failures.append(f"installed pomelo in a window: status {game.returncode}, stderr {errors!r}")

    for failure in failures:
        print("FAIL:", failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
