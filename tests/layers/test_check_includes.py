#!/usr/bin/env python3
"""The include-graph checker on small trees of its own: it must pass a tree
that keeps to its table and name file and line of each include that does not."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_includes.py")

TABLE = """# Contributing

<!-- include-graph -->
| folder | may include | why |
|---|---|---|
| `core/` | nothing | |
| `disk/` | `core/` | |
| `plots/` | `core/`, `disk/` | |
| `app/` | `core/`, `disk/`, `plots/` | a program |
| `tool/` | `core/` | a program |
<!-- /include-graph -->
"""

GOOD = {
    "core/a.h": '#pragma once\n#include <vector>\n',
    "core/a.cpp": '#include "core/a.h"\n#include "a_local.h"\n',
    "disk/b.cpp": '#include "disk/b.h"\n#include "core/a.h"\n',
    "plots/c.cpp": '#include "core/a.h"\n#include "disk/b.h"\n#include "ui_c.h"\n',
    "app/main.cpp": '#include "plots/c.h"\n#include "disk/b.h"\n',
    "tool/main.cpp": '#include "core/a.h"\n',
    "reference/r.h": '#pragma once\n',
    "notes/readme.txt": '#include "app/main.cpp"\n',  # not a source: never read
}


def run(files):
    with tempfile.TemporaryDirectory() as root:
        with open(os.path.join(root, "CONTRIBUTING.md"), "w") as f:
            f.write(TABLE)
        for name, text in files.items():
            os.makedirs(os.path.join(root, os.path.dirname(name)), exist_ok=True)
            with open(os.path.join(root, name), "w") as f:
                f.write(text)
        done = subprocess.run([sys.executable, CHECKER, "--root", root], capture_output=True, text=True, timeout=60)
        return done.returncode, done.stdout


class CheckIncludes(unittest.TestCase):
    def test_a_tree_within_the_graph_passes(self):
        status, out = run(GOOD)
        self.assertEqual((status, out), (0, ""))

    def test_each_planted_crossing_is_named_by_file_and_line(self):
        cases = [
            # a library reaching sideways, up, and into the reference
            ("disk/b.cpp", '#include "core/a.h"\n#include "plots/c.h"\n', "disk/b.cpp:2: includes plots/c.h"),
            ("core/a.cpp", '#include "core/a.h"\n\n  #  include "disk/b.h"\n', "core/a.cpp:3: includes disk/b.h"),
            ("plots/c.h", '#pragma once\n#include "reference/r.h"\n', "plots/c.h:2: includes reference/r.h"),
            # a program including another program
            ("tool/main.cpp", '#include "core/a.h"\n#include "app/x.h"\n', "tool/main.cpp:2: includes app/x.h"),
            # a library including a program, deep in a subfolder
            ("core/deep/d.cpp", '#include "tool/t.h"\n', os.path.join("core", "deep", "d.cpp") + ":1: includes tool/t.h"),
        ]
        for name, text, expected in cases:
            with self.subTest(name=name):
                status, out = run({**GOOD, name: text})
                self.assertEqual(status, 1, out)
                self.assertIn(expected, out)
                self.assertEqual(len(out.splitlines()), 1, out)

    def test_a_missing_table_is_an_error_not_a_pass(self):
        with tempfile.TemporaryDirectory() as root:
            with open(os.path.join(root, "CONTRIBUTING.md"), "w") as f:
                f.write("# no table here\n")
            done = subprocess.run([sys.executable, CHECKER, "--root", root], capture_output=True, text=True)
            self.assertEqual(done.returncode, 2)


if __name__ == "__main__":
    unittest.main()
