#!/usr/bin/env python3
"""Fails when a source file includes across the layers the README's rule table allows.

Usage: check_layers.py SOURCE_DIR
Each of our own includes ("platform/...", "Classes/...", a top-level game header) is checked
against the layer of the file that includes it; system headers are checked only where a layer
must stay free of a windowing or browser library.
"""
import os
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
FRONT_ENDS = ("sdl", "web", "headless")


def layer_of(path: str) -> str:
    """The layer of a file, by its path from the source root."""
    parts = path.split("/")
    if parts[0] == "platform":
        if len(parts) == 2:
            return "core"
        if parts[1] == "launch":
            return "launch"
        if parts[1] == "desktop":
            return "entry"
        if parts[1] in FRONT_ENDS:
            return "frontend:" + parts[1]
        return "unknown"
    if parts[0] in ("tests", "bench", "tools", "build") or parts[0].startswith("build"):
        return "outside"
    return "game"  # the top level and Classes/


ALLOWED = {
    "core": {"core"},
    "launch": {"core", "launch"},
    "game": {"core", "launch", "game"},
    "entry": {"core", "launch", "entry", "frontend:sdl", "frontend:headless"},
}
# System headers that would tie a layer to one device.
DEVICE_HEADERS = re.compile(r"^(SDL|emscripten)")


def sources(root: pathlib.Path):
    for folder, subfolders, files in os.walk(root):
        subfolders[:] = sorted(d for d in subfolders
                               if not d.startswith((".", "build")) and d != "node_modules")
        for name in sorted(files):
            if name.endswith((".h", ".cpp")):
                yield pathlib.Path(folder, name)


def problems(root: pathlib.Path):
    for file in sources(root):
        rel = file.relative_to(root).as_posix()
        layer = layer_of(rel)
        if layer in ("outside", "unknown"):
            if layer == "unknown":
                yield f"{rel}: a folder of platform/ that no layer rule names"
            continue
        for kind, name in INCLUDE.findall(file.read_text(errors="replace")):
            if kind == "<":
                if layer in ("core", "launch", "game") and DEVICE_HEADERS.match(name):
                    yield f"{rel}: the {layer} layer includes the device header <{name}>"
                continue
            target = layer_of(name)
            if target == "outside":
                yield f"{rel}: includes \"{name}\" from outside the product"
                continue
            if layer.startswith("frontend:"):
                allowed = {"core", "launch", layer}
            else:
                allowed = ALLOWED[layer]
            if target not in allowed:
                yield f"{rel} ({layer}) may not include \"{name}\" ({target})"


def main() -> int:
    root = pathlib.Path(sys.argv[1])
    found = list(problems(root))
    for line in found:
        print(line)
    if not found:
        print("every include keeps to its layer")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
