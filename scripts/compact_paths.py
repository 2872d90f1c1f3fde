#!/usr/bin/python3
"""Rewrites the path data of hand-drawn SVGs in place in the compact form the art scripts
write (scripts/svgtext.py): points to 0.1 px, relative commands, no repeated command letters
and no separators the numbers do not need. Only the d attributes change, and only where the
new data is shorter; paths with arcs are left as they are. Prints what each file saved.

    /usr/bin/python3 scripts/compact_paths.py assets/sprites/fin_partida.svg ...

The pictures the art scripts write are compact already; run this on the others after drawing
or exporting one with words or long outlines in it.
"""
import re
import sys

from svgtext import compact, parse

PATH_DATA = re.compile(r'(<path\b[^>]*?\sd=")([^"]*)(")')


def shorter(match):
    d = match.group(2)
    segments = parse(d)
    if segments is None:
        return match.group(0)
    # Once on the grid, curves that rounding made smooth can be written shorter still; a
    # second pass finds them, so that running the script again changes nothing.
    new = compact(parse(compact(segments, decimal=True)), decimal=True)
    return match.group(1) + (new if len(new) < len(d) else d) + match.group(3)


def main(files):
    for name in files:
        with open(name, encoding="utf-8") as f:
            old = f.read()
        new = PATH_DATA.sub(shorter, old)
        if new != old:
            with open(name, "w", encoding="utf-8") as f:
                f.write(new)
        print(f"{name}: {len(old)} -> {len(new)} bytes")


if __name__ == "__main__":
    main(sys.argv[1:])
