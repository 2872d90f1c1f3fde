#!/usr/bin/env python3
"""The game's logic calls no C library function whose last bit differs between systems.

sin, cos, atan2, hypot, pow, exp, log and their kin are computed differently by glibc on the
desktop and by musl in the browser; the game's code under src/ calls platform/exact_math.hpp
instead, so that a match plays the same bits on both. Only the SDL side (src/platform/sdl/),
which draws, may call the library. Each call found is reported as FILE:LINE; exit status 1.

  exact_math_check.py [--src DIR]     DIR defaults to the src/ folder beside tests/
  exact_math_check.py --self-test     the checker finds what it must and nothing else
"""

import argparse
import os
import re
import sys
import tempfile

FUNCTIONS = ("sin", "cos", "tan", "asin", "acos", "atan", "atan2", "sinh", "cosh", "tanh",
             "asinh", "acosh", "atanh", "hypot", "pow", "exp", "exp2", "expm1", "log", "log2",
             "log10", "log1p", "cbrt", "erf", "erfc", "tgamma", "lgamma")
# A call: the name, with its float or long double suffix, not part of a longer name or a
# member (x.log(...), debug.log), followed by an opening bracket.
CALL = re.compile(r"(?<![\w.>])(?:std::)?(" + "|".join(FUNCTIONS) + r")[fl]?\s*\(")
ALLOWED = ("platform/sdl/", "platform/exact_math.")
COMMENT = re.compile(r"//.*$")


def check(src):
    found = []
    for root, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith((".cpp", ".hpp", ".h")):
                continue
            path = os.path.join(root, name)
            rel = os.path.relpath(path, src).replace(os.sep, "/")
            if rel.startswith(ALLOWED):
                continue
            with open(path, encoding="utf-8") as f:
                for number, line in enumerate(f, 1):
                    code = COMMENT.sub("", line)
                    for m in CALL.finditer(code):
                        found.append(f"{rel}:{number}: calls {m.group(1)}() of the C library; "
                                     "the game's logic uses platform/exact_math.hpp")
    return found


def self_test():
    cases = {
        "core/a.cpp": ("double f(double x) { return std::sin(x) + cos(x) + std::atan2f(x, 1); }\n", 3),
        "core/b.cpp": ("// std::sin(x) in a comment\nauto y = exactSin(x) + debug.log(x) + catalog(2);\n", 0),
        "platform/sdl/c.cpp": ("double g(double x) { return std::sin(x); }\n", 0),
        "menus/d.cpp": ("double h = std::hypot(1, 2) + std::pow(2, 3);\n", 2),
    }
    with tempfile.TemporaryDirectory() as src:
        for rel, (text, _) in cases.items():
            os.makedirs(os.path.dirname(os.path.join(src, rel)), exist_ok=True)
            with open(os.path.join(src, rel), "w", encoding="utf-8") as f:
                f.write(text)
        found = check(src)
    ok = True
    for rel, (_, want) in cases.items():
        got = sum(1 for line in found if line.startswith(rel + ":"))
        if got != want:
            print(f"self-test: {rel}: found {got} calls, want {want}", file=sys.stderr)
            ok = False
    return 0 if ok else 1


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--src", default=os.path.join(here, "..", "..", "src"))
    parser.add_argument("--self-test", action="store_true")
    args = parser.parse_args()
    if args.self_test:
        return self_test()
    found = check(args.src)
    for line in found:
        print(line, file=sys.stderr)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
