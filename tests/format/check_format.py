#!/usr/bin/env python3
"""Runs clang-format --dry-run --Werror (the repository's .clang-format) on every
tracked C++ source and names each file that is not laid out as it says.

usage: check_format.py CLANG_FORMAT ROOT"""

import os
import re
import subprocess
import sys

SUFFIXES = (".h", ".hpp", ".cpp", ".cc")
BATCH = 64  # files per clang-format run, to keep command lines short
DIAGNOSTIC = re.compile(r"^(.+?):\d+:\d+: (?:warning|error): ")


def tracked_sources(root):
    listed = subprocess.run(["git", "-C", root, "ls-files", "-z"], capture_output=True, text=True)
    if listed.returncode != 0:
        raise RuntimeError("git ls-files failed: " + listed.stderr.strip())
    names = [n for n in listed.stdout.split("\0") if n.endswith(SUFFIXES)]
    return [n for n in names if os.path.isfile(os.path.join(root, n))]


def unformatted(clang_format, root, names):
    found = set()
    for i in range(0, len(names), BATCH):
        run = subprocess.run([clang_format, "--dry-run", "--Werror", "--style=file", *names[i:i + BATCH]],
                             cwd=root, capture_output=True, text=True)
        batch = {m.group(1) for m in map(DIAGNOSTIC.match, run.stderr.splitlines()) if m}
        if run.returncode != 0 and not batch:
            raise RuntimeError(f"{clang_format} failed: {run.stderr.strip()}")
        found |= batch
    return sorted(found)


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    clang_format, root = argv
    try:
        names = tracked_sources(root)
        if not names:
            raise RuntimeError("no tracked C++ sources found under " + root)
        bad = unformatted(clang_format, root, names)
    except (OSError, RuntimeError) as error:
        print(f"check_format: {error}", file=sys.stderr)
        return 2
    for name in bad:
        print(f"{name}: not formatted; run clang-format -i {name}")
    print(f"{len(names)} sources checked, {len(bad)} not formatted")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
