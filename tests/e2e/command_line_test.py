#!/usr/bin/env python3
"""The desktop program's command line, as a Linux user meets it: help and version on stdout
with status 0 (1 and a one-line error when stdout cannot take them), a one-line error naming
the bad flag, value or file with status 2, and a clear message, not a crash, when there is no
display.

    command_line_test.py POMELO_BINARY WORK_DIR
"""

import os
import re
import subprocess
import sys


def run(binary, *args, env=None):
    return subprocess.run([binary, *args], capture_output=True, text=True, timeout=20, env=env)


def help_layout_problems(text):
    """What in --help passes 80 columns, or starts a description outside the one column that
    every table in it (the flags, the controls, the environment) shares."""
    problems, columns = [], {}
    lines = text.splitlines()
    for number, line in enumerate(lines, 1):
        if len(line) > 80:
            problems.append(f"line {number} has {len(line)} columns: {line!r}")
        # A row: a term (a flag and its value, or keys: a few words) two columns in, two spaces
        # or more, its description. A description's next line: spaces, then words. A term too
        # long for its column: alone on its line, its description on the next.
        row = re.match(r"  (\S+(?: \S+){0,3})( {2,})\S", line)
        more = re.match(r"( {3,})\S", line)
        alone = re.fullmatch(r"  \S+(?: \S+){0,3}", line)
        if row:
            columns.setdefault(row.end(2), []).append(number)
        elif more:
            columns.setdefault(len(more.group(1)), []).append(number)
        elif alone:
            following = lines[number] if number < len(lines) else ""
            if not re.match(r" {3,}\S", following):
                problems.append(f"line {number}: a term with no description under it: {line!r}")
        elif line.startswith(" "):
            problems.append(f"line {number}: no description in a column: {line!r}")
    if len(columns) > 1:
        problems.append("descriptions start in more than one column: " +
                        ", ".join(f"column {c + 1} on lines {n}" for c, n in sorted(columns.items())))
    return problems


def main():
    binary, workdir = sys.argv[1], sys.argv[2]
    os.makedirs(workdir, exist_ok=True)
    bad_tilt = os.path.join(workdir, "bad.tilt")
    with open(bad_tilt, "w") as f:
        f.write("# fine so far\n0 0.25\n1.5 sideways\n")
    bad_script = os.path.join(workdir, "bad.pomelo")
    with open(bad_script, "w") as f:
        f.write("press secondClick\njump\n")
    # No display and no desktop session either, as on a console or over ssh.
    no_display = {k: v for k, v in os.environ.items()
                  if k not in ("DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR")}
    # Where a machine could open the console's graphics directly, keep SDL to desktop displays.
    if os.path.exists("/dev/dri"):
        no_display["SDL_VIDEODRIVER"] = "x11,wayland"

    failures = []

    def expect(args, status, stream, needle, env=None):
        done = run(binary, *args, env=env)
        out, err = done.stdout, done.stderr
        text = out if stream == "stdout" else err
        other = err if stream == "stdout" else out
        problems = []
        if done.returncode != status:
            problems.append(f"exit status {done.returncode}, expected {status}")
        if needle not in text:
            problems.append(f"{stream} lacks {needle!r}")
        if status == 2 and len(err.strip().splitlines()) != 1:
            problems.append("the error is not one line")
        if status != 1 and other.strip():
            problems.append(f"unexpected output on the other stream: {other!r}")
        if problems:
            failures.append(f"pomelo {' '.join(args)}: {'; '.join(problems)}\n  stdout: {out!r}\n  stderr: {err!r}")

    expect(["--help"], 0, "stdout", "--tilt-file FILE")
    expect(["--help"], 0, "stdout", "Enter, Space        press the focused button")
    for problem in help_layout_problems(run(binary, "--help").stdout):
        failures.append(f"pomelo --help: {problem}")
    expect(["--version"], 0, "stdout", "pomelo ")
    # Help and version that cannot be written are an error, not a silent success: status 1
    # and one line on stderr saying why.
    for flag, what in (("--help", "help"), ("--version", "version")):
        for where, redirect, why in (("a full disk", ">/dev/full", "No space left on device"),
                                     ("a closed stdout", ">&-", "Bad file descriptor")):
            done = subprocess.run(["sh", "-c", f'exec "$0" {flag} {redirect}', binary],
                                  capture_output=True, text=True, timeout=20)
            wanted = f"pomelo: cannot write the {what}: {why}"
            if done.returncode != 1 or done.stderr.splitlines() != [wanted]:
                failures.append(f"pomelo {flag} to {where}: exit status {done.returncode}, "
                                f"stderr {done.stderr!r}; wanted 1 and {wanted!r}")
    expect(["--bogus"], 2, "stderr", "'--bogus'")
    expect(["--scale", "0"], 2, "stderr", "--scale")
    expect(["--seed", "pear"], 2, "stderr", "--seed")
    expect(["--seed", "-1"], 2, "stderr", "is not a seed (0 to 18446744073709551615)")
    expect(["--tilt-file", bad_tilt], 2, "stderr", f"{bad_tilt}:3: 'sideways'")
    expect(["--tilt-file", os.path.join(workdir, "missing.tilt")], 2, "stderr", "missing.tilt: cannot read")
    expect(["--script", bad_script], 2, "stderr", "line 2: unknown command 'jump'")
    expect([], 1, "stderr", "pomelo --headless --script FILE", env=no_display)
    expect([], 1, "stderr", "play in a browser: tools/serve.sh", env=no_display)
    # Only our own words: nothing from the libraries underneath about where a display might be.
    # (Where the console's graphics could open, the drivers are chosen above, and the choice is
    # the player's to make.)
    if "SDL_VIDEODRIVER" not in no_display:
        quiet = run(binary, env=no_display)
        lines = quiet.stderr.splitlines()
        if not (lines and lines[0].startswith("pomelo: no display") and "XDG" not in quiet.stderr):
            failures.append(f"pomelo without a display says more than it should: {quiet.stderr!r}")

    for failure in failures:
        print("FAIL:", failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
