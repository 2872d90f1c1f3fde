#!/usr/bin/env python3
"""Shows that the code meant to build without SDL does not see it.

  sdl_free_check.py --guard DIR [--compile-commands FILE] BINARY...

- no BINARY loads an SDL library (ldd);
- with --compile-commands (a build with VORLEN_SDL=OFF): no compile command has an include
  folder that holds SDL's headers, and every compile command of the game's own code (src/,
  tests/, bench/) has the SDL stand-ins (DIR) among its include folders, so that even
  <SDL2/SDL.h> from the system's folders stops at a stand-in.
"""

import argparse
import json
import os
import shlex
import subprocess
import sys

SDL_HEADERS = ("SDL.h", "SDL2/SDL.h", "SDL_image.h", "SDL_ttf.h", "SDL_mixer.h")


def include_folders(entry):
    args = entry.get("arguments") or shlex.split(entry["command"])
    folders = []
    for i, a in enumerate(args):
        for flag in ("-I", "-isystem", "-iquote", "-idirafter"):
            if a == flag and i + 1 < len(args):
                folders.append(args[i + 1])
            elif a.startswith(flag) and len(a) > len(flag) and flag == "-I":
                folders.append(a[len(flag):])
    return [os.path.normpath(os.path.join(entry["directory"], f)) for f in folders]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--guard", required=True)
    parser.add_argument("--compile-commands")
    parser.add_argument("binaries", nargs="+")
    opts = parser.parse_args()
    guard = os.path.abspath(opts.guard)
    problems = []

    for binary in opts.binaries:
        libs = subprocess.run(["ldd", binary], capture_output=True, text=True, check=True).stdout
        sdl = [line.split()[0] for line in libs.splitlines() if "libSDL" in line]
        if sdl:
            problems.append(f"{binary} loads {', '.join(sdl)}")
        else:
            print(f"ok   {os.path.basename(binary)} loads no SDL library")

    if opts.compile_commands:
        with open(opts.compile_commands) as f:
            entries = json.load(f)
        source_root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
        own = [os.path.join(source_root, d) + os.sep for d in ("src", "tests", "bench")]
        for entry in entries:
            folders = include_folders(entry)
            for folder in folders:
                if folder != guard and any(os.path.exists(os.path.join(folder, h)) for h in SDL_HEADERS):
                    problems.append(f"{entry['file']} is compiled with SDL's headers in {folder}")
            if any(entry["file"].startswith(d) for d in own) and guard not in folders:
                problems.append(f"{entry['file']} is compiled without the SDL stand-ins")
        if not problems:
            print(f"ok   {len(entries)} compile commands see no SDL headers")

    for p in problems:
        print(f"FAIL {p}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
