#!/usr/bin/env python3
"""Fails when a source file includes across the layers that platform/README.md allows.

Usage: check_layers.py SOURCE_DIR

The rules are the table under "Who may include whom" in SOURCE_DIR/platform/README.md, read
afresh on every run: each row names its files (folders such as `platform/sdl/`, a file such as
`main.cpp`, or "top level"), what they may include, and whether they may include SDL or
emscripten headers. Each of our own includes ("platform/...", "Classes/...", a top-level game
header) is checked against the row of the file that includes it. A table that cannot be read
fails the check (status 2), so that a reworded README cannot switch the check off.
"""
import os
import pathlib
import re
import sys

RULES_FILE = "platform/README.md"
HEADING = "Who may include whom"
COLUMNS = ["layer", "files", "may include", "sdl or emscripten headers"]
TOP_LEVEL = "top level"
OWN_FOLDER = "its own folder"
ANYTHING = "anything"

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
DEVICE_HEADERS = re.compile(r"^(SDL|emscripten)")


class TableError(Exception):
    pass


class Rule:
    def __init__(self, layer, places, allowed, device_headers):
        self.layer = layer
        self.places = places  # "top level", "platform/sdl/", "main.cpp"
        self.allowed = allowed  # places, OWN_FOLDER or ANYTHING
        self.device_headers = device_headers


def cells(line: str):
    return [cell.strip() for cell in line.strip().strip("|").split("|")]


def places_in(cell: str, where: str, extra=()):
    """The places a cell names, in order; every word of it must be one."""
    found = []
    for item in (part.strip() for part in cell.split(",")):
        quoted = re.fullmatch(r"`([^`]+)`", item)
        if quoted:
            found.append(quoted.group(1))
        elif item in (TOP_LEVEL, *extra):
            found.append(item)
        else:
            raise TableError(f"{where}: '{item}' is not a `folder/`, a `file` or one of "
                             f"{', '.join(repr(word) for word in (TOP_LEVEL, *extra))}")
    if not found:
        raise TableError(f"{where}: names nothing")
    return found


def read_rules(root: pathlib.Path):
    path = root / RULES_FILE
    try:
        lines = path.read_text().splitlines()
    except OSError as error:
        raise TableError(f"cannot read {RULES_FILE}: {error.strerror}")
    heading = next((i for i, line in enumerate(lines)
                    if line.startswith("#") and line.lstrip("#").strip() == HEADING), None)
    if heading is None:
        raise TableError(f"{RULES_FILE} has no heading '{HEADING}'")
    start = next((i for i in range(heading + 1, len(lines)) if lines[i].startswith("|")), None)
    if start is None or [c.lower() for c in cells(lines[start])] != COLUMNS:
        raise TableError(f"{RULES_FILE}: the first table under '{HEADING}' must have the "
                         f"columns {' | '.join(COLUMNS)}")
    if start + 1 >= len(lines) or not re.fullmatch(r"\|(\s*:?-+:?\s*\|)+", lines[start + 1].strip()):
        raise TableError(f"{RULES_FILE}:{start + 2}: the table's header has no separator row")
    rules = []
    for number in range(start + 2, len(lines)):
        line = lines[number]
        if not line.startswith("|"):
            break
        where = f"{RULES_FILE}:{number + 1}"
        row = cells(line)
        if len(row) != len(COLUMNS):
            raise TableError(f"{where}: {len(row)} cells, not {len(COLUMNS)}")
        layer, files, may_include, device = row
        if device not in ("yes", "no"):
            raise TableError(f"{where}: the last cell is '{device}', not yes or no")
        allowed = ({ANYTHING} if may_include == ANYTHING
                   else set(places_in(may_include, where, extra=(OWN_FOLDER,))))
        rules.append(Rule(layer, places_in(files, where), allowed, device == "yes"))
    if not rules:
        raise TableError(f"{RULES_FILE}: the table under '{HEADING}' has no rows")
    named = {place for rule in rules for place in rule.places}
    for rule in rules:
        for place in rule.allowed - named - {OWN_FOLDER, ANYTHING}:
            raise TableError(f"{RULES_FILE}: {rule.layer} may include '{place}', "
                             "which no row names")
    return rules


def place_of(path: str, rules):
    """The named place a file belongs to (its own row's file, else its deepest named folder,
    else "top level" for a file beside the README), or None."""
    places = {place for rule in rules for place in rule.places}
    if path in places:
        return path
    folders = [p for p in places if p.endswith("/") and path.startswith(p)]
    if folders:
        return max(folders, key=len)
    if "/" not in path and TOP_LEVEL in places:
        return TOP_LEVEL
    return None


def sources(root: pathlib.Path):
    for folder, subfolders, files in os.walk(root):
        subfolders[:] = sorted(d for d in subfolders
                               if not d.startswith((".", "build")) and d != "node_modules")
        for name in sorted(files):
            if name.endswith((".h", ".cpp")):
                yield pathlib.Path(folder, name)


def problems(root: pathlib.Path, rules):
    rule_of = {place: rule for rule in rules for place in rule.places}
    for file in sources(root):
        rel = file.relative_to(root).as_posix()
        place = place_of(rel, rules)
        if place is None:
            yield f"{rel}: no row of the table in {RULES_FILE} names it"
            continue
        rule = rule_of[place]
        allowed = rule.allowed | ({place} if OWN_FOLDER in rule.allowed else set())
        for kind, name in INCLUDE.findall(file.read_text(errors="replace")):
            if kind == "<":
                if not rule.device_headers and DEVICE_HEADERS.match(name):
                    yield f"{rel} ({rule.layer}) includes the device header <{name}>"
                continue
            if ANYTHING in allowed:
                continue
            target = place_of(name, rules)
            if target not in allowed:
                shown = rule_of[target].layer if target else "nothing the table names"
                yield f"{rel} ({rule.layer}) may not include \"{name}\" ({shown})"


def main() -> int:
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    root = pathlib.Path(sys.argv[1])
    try:
        rules = read_rules(root)
    except TableError as error:
        print(f"check_layers: {error}", file=sys.stderr)
        return 2
    found = list(problems(root, rules))
    for line in found:
        print(line)
    if not found:
        print(f"every include keeps to its layer ({len(rules)} rows in {RULES_FILE})")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
