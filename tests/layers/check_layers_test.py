#!/usr/bin/env python3
"""scripts/check_layers.py on small trees of its own: it passes a tree whose includes keep to
the layers, and names the file, the line and the broken rule of one that does not."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                       "check_layers.py")

# Three layers on a base, and a side layer beside them that only the top may include.
LAYERS = """\
# layer  path     sits on
base     base/
low      low/     base
high     high/    low
side     low/side/ base
top      main.cpp high side
"""

CLEAN = {
    "layers.txt": LAYERS,
    "base/base.hpp": "#pragma once\n",
    "low/low.hpp": '#pragma once\n#include "base/base.hpp"\n',
    "low/low.cpp": '#include "low/low.hpp"\n\n#include "base/base.hpp"\n',
    "low/side/side.hpp": '#include "base/base.hpp"\n',
    "high/high.cpp": '#include "low/low.hpp"\n#include "base/base.hpp"\n#include <vector>\n',
    "main.cpp": '#include "high/high.cpp"\n#include "low/side/side.hpp"\n',
}


def run(files, *args):
    with tempfile.TemporaryDirectory() as folder:
        src = os.path.join(folder, "src")
        for name, text in files.items():
            path = os.path.join(src, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(text)
        done = subprocess.run([sys.executable, CHECKER, "--src", src, *args],
                              capture_output=True, text=True)
        return done.returncode, done.stdout, done.stderr


class CheckLayersTest(unittest.TestCase):
    def test_a_tree_that_keeps_to_its_layers_passes_silently(self):
        self.assertEqual(run(CLEAN), (0, "", ""))

    def test_a_planted_include_is_named_with_its_file_line_and_rule(self):
        cases = [
            # (file, its text, what the report must say)
            ("low/low.cpp", '#include "base/base.hpp"\n#include "high/high.cpp"\n',
             'src/low/low.cpp:2: #include "high/high.cpp": high is above low; '
             "low may include only low, base"),
            ("base/base.hpp", '#pragma once\n  #  include "low/low.hpp"\n',
             'src/base/base.hpp:2: #include "low/low.hpp": low is above base; '
             "base may include only base"),
            ("low/low.cpp", '// #include "high/high.cpp" would break the layers\n', None),
            ("high/high.cpp", '#include "low/side/side.hpp"\n',
             'src/high/high.cpp:1: #include "low/side/side.hpp": side is not beneath high; '
             "high may include only high, low, base"),
            ("low/side/side.hpp", '#include "low/low.hpp"\n',
             'src/low/side/side.hpp:1: #include "low/low.hpp": low is not beneath side'),
            ("high/high.cpp", '#include "stray/stray.hpp"\n',
             'src/high/high.cpp:1: #include "stray/stray.hpp": stray/stray.hpp lies in no layer'),
            ("stray/stray.cpp", "", "src/stray/stray.cpp: lies in no layer"),
        ]
        for name, text, said in cases:
            with self.subTest(name=name, text=text):
                status, out, err = run({**CLEAN, name: text})
                if said is None:  # a comment is no include
                    self.assertEqual((status, err), (0, ""))
                    continue
                self.assertEqual(status, 1)
                self.assertIn(said, err)
                self.assertIn("check_layers: 1 include(s) break the layers", err)

    def test_an_include_beside_the_file_counts_in_the_layer_it_lands_in(self):
        status, _, err = run({**CLEAN, "low/low.cpp": '#include "../high/high.cpp"\n'})
        self.assertEqual(status, 1)
        self.assertIn("high is above low", err)
        self.assertEqual(run({**CLEAN, "high/high.cpp": '#include "../low/low.hpp"\n'})[0], 0)

    def test_the_edges_are_counted_by_layer_pair(self):
        status, out, _ = run({**CLEAN, "low/low.cpp": '#include "high/high.cpp"\n'}, "--edges")
        self.assertEqual(status, 1)
        lines = [line.split() for line in out.splitlines()]
        self.assertIn(["low", "->", "high", "1", "<-", "not", "allowed"], lines)
        self.assertIn(["high", "->", "low", "1"], lines)
        self.assertIn(["top", "->", "side", "1"], lines)

    def test_a_layers_file_that_cannot_hold_is_refused(self):
        cases = [
            ("low low/ high\nhigh high/ low\n", "low sits on high, which is not listed above it"),
            ("low low/\nlow other/\n", "layer low is listed twice"),
            ("low low/\nhigh low/\n", "low/ belongs to two layers"),
            ("lonely\n", "layers.txt:1: expected: layer path [sits on ...]"),
        ]
        for text, said in cases:
            with self.subTest(text=text):
                status, _, err = run({"layers.txt": text})
                self.assertEqual(status, 2)
                self.assertIn(said, err)


if __name__ == "__main__":
    unittest.main()
