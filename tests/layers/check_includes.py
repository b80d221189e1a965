#!/usr/bin/env python3
"""Checks every #include "..." of the product's sources against the allowed
include graph, the table in CONTRIBUTING.md between the include-graph markers.

usage: check_includes.py [--root DIR] [--graph FILE]

Prints FILE:LINE and the rule for each include that crosses the graph, and
exits 1 when there is one (2 when the table cannot be read)."""

import argparse
import os
import re
import sys

BEGIN = "<!-- include-graph -->"
END = "<!-- /include-graph -->"
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
FOLDER = re.compile(r"`([A-Za-z0-9_]+)/`")


def read_graph(path):
    """{folder: set of folders it may include}, from the table's first two columns."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    if BEGIN not in text or END not in text:
        raise ValueError(f"{path}: no table between {BEGIN} and {END}")
    graph = {}
    for line in text.split(BEGIN, 1)[1].split(END, 1)[0].splitlines():
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) < 2:
            continue
        folders = FOLDER.findall(cells[0])
        if len(folders) != 1:
            continue  # the header and the separator line
        graph[folders[0]] = set(FOLDER.findall(cells[1]))
    if not graph:
        raise ValueError(f"{path}: the include-graph table has no rows")
    return graph


def project_folders(root, graph):
    """Every folder an include could name: the graph's and the root's own."""
    names = set(graph)
    for entry in os.listdir(root):
        if os.path.isdir(os.path.join(root, entry)) and not entry.startswith("."):
            names.add(entry)
    return names


def sources(root, folder):
    base = os.path.join(root, folder)
    for directory, subdirs, files in os.walk(base):
        subdirs.sort()
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.join(directory, name)


def crossings(root, graph):
    """One line of text per include that crosses the graph."""
    known = project_folders(root, graph)
    found = []
    for folder in sorted(graph):
        allowed = graph[folder] | {folder}
        for path in sources(root, folder):
            relative = os.path.relpath(path, root)
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    match = INCLUDE.match(line)
                    if not match or "/" not in match.group(1):
                        continue  # a file beside it, or one the build generates
                    target = match.group(1).split("/", 1)[0]
                    if target in known and target not in allowed:
                        may = ", ".join(f"{f}/" for f in sorted(graph[folder])) or "no other folder"
                        found.append(f"{relative}:{number}: includes {match.group(1)}, "
                                     f"but {folder}/ may include only {may}")
    return found


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    parser.add_argument("--graph", help="the file with the table (default: ROOT/CONTRIBUTING.md)")
    args = parser.parse_args(argv)
    root = os.path.abspath(args.root)
    try:
        graph = read_graph(args.graph or os.path.join(root, "CONTRIBUTING.md"))
    except (OSError, ValueError) as error:
        print(f"check_includes: {error}", file=sys.stderr)
        return 2
    found = crossings(root, graph)
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} include(s) cross the graph in CONTRIBUTING.md", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
