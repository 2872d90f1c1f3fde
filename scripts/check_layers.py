#!/usr/bin/env python3
"""Holds every #include "..." under src/ to the layers of src/layers.txt.

A file may include the headers of its own layer and of every layer beneath it. Any other
include is reported as FILE:LINE with the rule it breaks, and the exit status is 1; a file that
lies in no layer is an error too. A layers file that cannot be read (an unknown layer, a layer
that ends up beneath itself) gives exit status 2.

  check_layers.py [--src DIR]           checks; silent when every include keeps to the layers
  check_layers.py [--src DIR] --edges   also prints the includes between layers, by pair

DIR defaults to the src/ folder next to this script's folder; its layers are DIR/layers.txt.
"""

import argparse
import collections
import os
import re
import sys

SOURCE_SUFFIXES = (".cpp", ".hpp", ".h")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


class LayersError(Exception):
    pass


class Layers:
    """The layers file: each layer's path and the layers it may include."""

    def __init__(self, path):
        self.order = []  # layer names as listed, from the ground up
        self.paths = {}  # layer name -> path under src ("core/" for a folder, "main.cpp")
        sits_on = {}
        with open(path, encoding="utf-8") as f:
            for number, line in enumerate(f, 1):
                fields = line.split("#", 1)[0].split()
                if not fields:
                    continue
                if len(fields) < 2:
                    raise LayersError(f"{path}:{number}: expected: layer path [sits on ...]")
                name, where, below = fields[0], fields[1], fields[2:]
                if name in self.paths:
                    raise LayersError(f"{path}:{number}: layer {name} is listed twice")
                if where in self.paths.values():
                    raise LayersError(f"{path}:{number}: {where} belongs to two layers")
                for other in below:
                    if other not in self.paths:
                        raise LayersError(
                            f"{path}:{number}: {name} sits on {other}, which is not listed "
                            "above it")
                self.order.append(name)
                self.paths[name] = where
                sits_on[name] = below
        # A layer sits only on layers listed above it, so the list cannot hold a cycle and
        # each layer's closure is the union of its supports' closures.
        self.beneath = {}
        for name in self.order:
            closure = set()
            for other in sits_on[name]:
                closure |= {other} | self.beneath[other]
            self.beneath[name] = closure
        # The most specific path decides: platform/sdl/ before platform/.
        self._by_length = sorted(self.order, key=lambda n: len(self.paths[n]), reverse=True)

    def layer_of(self, relative):
        """The layer of a path under src (forward slashes), or None."""
        for name in self._by_length:
            where = self.paths[name]
            if relative == where or (where.endswith("/") and relative.startswith(where)):
                return name
        return None

    def may_include(self, layer, other):
        return other == layer or other in self.beneath[layer]

    def allowed(self, layer):
        return [n for n in reversed(self.order) if self.may_include(layer, n)]


def source_files(src):
    for folder, dirs, files in os.walk(src):
        dirs.sort()
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                full = os.path.join(folder, name)
                yield os.path.relpath(full, src).replace(os.sep, "/")


def included_path(src, relative, target):
    """Where an include lands under src: from the source root, else next to the file."""
    if os.path.exists(os.path.join(src, target)):
        return os.path.normpath(target).replace(os.sep, "/")
    beside = os.path.normpath(os.path.join(os.path.dirname(relative), target))
    if os.path.exists(os.path.join(src, beside)):
        return beside.replace(os.sep, "/")
    return os.path.normpath(target).replace(os.sep, "/")


def check(src, layers):
    """Returns (problems, edges): problem lines, and include counts by (layer, layer)."""
    problems = []
    edges = collections.Counter()
    for relative in source_files(src):
        shown = os.path.join(os.path.basename(os.path.normpath(src)), relative)
        layer = layers.layer_of(relative)
        if layer is None:
            problems.append(f"{shown}: lies in no layer of layers.txt")
            continue
        with open(os.path.join(src, relative), encoding="utf-8") as f:
            for number, line in enumerate(f, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = included_path(src, relative, match.group(1))
                other = layers.layer_of(target)
                where = f'{shown}:{number}: #include "{match.group(1)}"'
                if other is None:
                    problems.append(f"{where}: {target} lies in no layer of layers.txt")
                    continue
                edges[(layer, other)] += 1
                if layers.may_include(layer, other):
                    continue
                if layer in layers.beneath[other]:
                    why = f"{other} is above {layer}"
                else:
                    why = f"{other} is not beneath {layer}"
                problems.append(
                    f"{where}: {why}; {layer} may include only "
                    f"{', '.join(layers.allowed(layer))}")
    return problems, edges


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n", 1)[0])
    parser.add_argument("--src", default=os.path.join(here, "..", "src"))
    parser.add_argument("--edges", action="store_true",
                        help="print the includes between layers, counted by pair")
    args = parser.parse_args(argv)
    try:
        layers = Layers(os.path.join(args.src, "layers.txt"))
    except (OSError, LayersError) as e:
        print(f"check_layers: {e}", file=sys.stderr)
        return 2
    problems, edges = check(args.src, layers)
    if args.edges:
        rank = {name: i for i, name in enumerate(layers.order)}
        for (a, b), n in sorted(edges.items(), key=lambda e: (rank[e[0][0]], rank[e[0][1]])):
            if a != b:
                mark = "" if layers.may_include(a, b) else "   <- not allowed"
                print(f"{a:>9} -> {b:<9} {n:4}{mark}")
    for p in problems:
        print(p, file=sys.stderr)
    if problems:
        print(f"check_layers: {len(problems)} include(s) break the layers of layers.txt",
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
