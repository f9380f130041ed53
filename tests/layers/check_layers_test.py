#!/usr/bin/env python3
"""The layering check fails on a real violation and on a table it cannot read.

Usage: check_layers_test.py SOURCE_DIR

Each case is a small tree with the real platform/README.md (or a broken copy of it) and one
source file, run through check_layers.py; the case says whether the check passes and, when it
fails, a piece of what it must say.
"""
import pathlib
import subprocess
import sys
import tempfile

CHECKER = pathlib.Path(__file__).with_name("check_layers.py")

# (file, its includes, passes, what a failure says)
INCLUDE_CASES = [
    ("GameScreen.cpp", '#include "platform/View.h"\n#include "Classes/MainInterface.h"', True, ""),
    ("Classes/Menu.cpp", '#include "platform/launch/Launch.h"', False, "may not include"),
    ("Autoplay.h", '#include "platform/sdl/TiltInput.h"', False, "may not include"),
    ("main.cpp", '#include "platform/launch/Launch.h"\n#include "Autoplay.h"', True, ""),
    ("main.cpp", '#include "platform/headless/HeadlessFrontEnd.h"', False, "may not include"),
    ("platform/View.cpp", '#include "platform/launch/Session.h"', False, "may not include"),
    ("platform/View.cpp", "#include <SDL.h>", False, "device header"),
    ("platform/View.cpp", '#include "GameScreen.h"', False, "may not include"),
    ("platform/launch/Session.cpp", '#include "platform/Window.h"', True, ""),
    ("platform/launch/Session.cpp", "#include <emscripten/html5.h>", False, "device header"),
    ("platform/sdl/Window.cpp", '#include "platform/sdl/Viewport.h"\n#include <SDL.h>', True, ""),
    ("platform/sdl/Window.cpp", '#include "platform/web/PageTilt.h"', False, "may not include"),
    ("platform/headless/Run.cpp", '#include "platform/desktop/OpenWindow.h"', False,
     "may not include"),
    ("platform/desktop/Entry.cpp",
     '#include "platform/desktop/OpenWindow.h"\n#include "platform/sdl/DesktopLaunch.h"\n'
     '#include "platform/headless/HeadlessFrontEnd.h"', True, ""),
    ("platform/desktop/Entry.cpp", '#include "platform/web/BrowserPage.h"', False,
     "may not include"),
    ("platform/desktop/Entry.cpp", "#include <SDL.h>", False, "device header"),
    ("GameScreen.cpp", '#include "tests/TestSupport.h"', False, "may not include"),
    ("tests/AnyTest.cpp", '#include "platform/sdl/Viewport.h"\n#include <SDL.h>', True, ""),
    ("tools/extra/Helper.cpp", '#include "GameScreen.h"', True, ""),
    ("scratch/Idea.cpp", '#include "platform/View.h"', False, "no row of the table"),
]


def real_table(source: pathlib.Path) -> str:
    return (source / "platform" / "README.md").read_text()


def table_cases(table: str):
    """Broken copies of the rules page: (what is broken, the page, what the failure says)."""
    header = "| layer | files | may include | SDL or emscripten headers |\n|---|---|---|---|\n"
    return [
        ("the page is missing", None, "cannot read"),
        ("the heading is renamed", table.replace("Who may include whom", "Includes"),
         "no heading"),
        ("a column is dropped", table.replace(" | SDL or emscripten headers |", " |"),
         "must have the columns"),
        ("a rule has a stray word",
         table.replace("| `platform/launch/`, `platform/` | no |",
                       "| `platform/launch/`, the core | no |"), "'the core' is not"),
        ("a rule names an unknown folder",
         table.replace("| `platform/launch/`, `platform/` | no |",
                       "| `platform/launch/`, `platform/gone/` | no |"), "which no row names"),
        ("a device cell is neither yes nor no", table.replace("| no |\n", "| maybe |\n", 1),
         "not yes or no"),
        ("the table has no rows", table[:table.find(header)] + header + "\nNo rows.\n",
         "has no rows"),
    ]


def run(tree: pathlib.Path):
    return subprocess.run([sys.executable, str(CHECKER), str(tree)], capture_output=True,
                          text=True)


def make_tree(base: pathlib.Path, name: str, page, file=None, text=""):
    tree = base / name
    (tree / "platform").mkdir(parents=True)
    if page is not None:
        (tree / "platform" / "README.md").write_text(page)
    if file:
        (tree / file).parent.mkdir(parents=True, exist_ok=True)
        (tree / file).write_text(text + "\n")
    return tree


def main() -> int:
    source = pathlib.Path(sys.argv[1])
    table = real_table(source)
    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        base = pathlib.Path(scratch)
        for number, (file, text, passes, says) in enumerate(INCLUDE_CASES):
            result = run(make_tree(base, f"include-{number}", table, file, text))
            output = result.stdout + result.stderr
            wanted = 0 if passes else 1
            if result.returncode != wanted or says not in output:
                failures.append(f"{file} with {text!r}: status {result.returncode}, wanted "
                                f"{wanted} saying {says!r}; it said:\n{output}")
        for number, (what, page, says) in enumerate(table_cases(table)):
            if page == table:
                failures.append(f"{what}: the broken copy is the real page (it was reworded?)")
                continue
            result = run(make_tree(base, f"table-{number}", page, "GameScreen.cpp",
                                   '#include "platform/View.h"'))
            output = result.stdout + result.stderr
            if result.returncode != 2 or says not in output:
                failures.append(f"{what}: status {result.returncode}, wanted 2 saying {says!r}; "
                                f"it said:\n{output}")
    for failure in failures:
        print(failure)
    if not failures:
        print(f"the check caught all {len(INCLUDE_CASES) + len(table_cases(table))} cases")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
