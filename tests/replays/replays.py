#!/usr/bin/env python3
"""Recorded games that pin the game's observable behaviour.

Each recording is NAME.input, a timed input script whose first line holds the runner's
arguments (`# args: --play Nivel20 --seed 11 --lang es --frames 900`), and NAME.expect, what
the game gave for it when it was recorded:

- one line per tenth frame, `FRAME DIGEST`, the SHA-256 of that frame's dump (state, every
  object, sounds, music), so a change anywhere in a frame shows as the first frame that differs;
- the save files the run left behind, byte for byte.

  replays.py check  --binary BUILD/vorlen        every recording must give what it gave
  replays.py update --binary BUILD/vorlen        writes NAME.expect anew from the binary
  replays.py record --binary BUILD/vorlen NAME ARGS...
                                                 plays a new game with a greedy player and
                                                 writes NAME.input and NAME.expect

Only `update` and `record` write files; use them when a change of behaviour is meant, and say
so in the commit.
"""

import hashlib
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
DUMP_EVERY = 10
SAVE_FILES = ("vorlen.tyl", "players.tyl")


def read_args(input_path):
    with open(input_path) as f:
        first = f.readline().strip()
    prefix = "# args:"
    if not first.startswith(prefix):
        raise SystemExit(f"{input_path}:1: the first line must be '{prefix} ...'")
    return first[len(prefix):].split()


def frames_of(args):
    return int(args[args.index("--frames") + 1])


def run(binary, args, input_path, dump_frames):
    """Runs the game headless; returns (dump lines by frame, save files by name)."""
    with tempfile.TemporaryDirectory() as work:
        data = os.path.join(work, "data")
        os.mkdir(data)
        dump_path = os.path.join(work, "dumps.jsonl")
        cmd = [binary, "--headless", "--data-dir", data, *args]
        if input_path:
            cmd += ["--input", input_path]
        for f in dump_frames:
            cmd += ["--dump", f"{f}:{dump_path}"]
        env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy")
        done = subprocess.run(cmd, env=env, capture_output=True, text=True)
        if done.returncode != 0:
            raise SystemExit(f"{' '.join(cmd)} exited {done.returncode}: {done.stderr}")
        dumps = {}
        if os.path.exists(dump_path):
            with open(dump_path) as f:
                for line in f:
                    frame = json.loads(line)["frame"]
                    dumps[frame] = line.rstrip("\n")
        saves = {}
        for name in SAVE_FILES:
            path = os.path.join(data, name)
            if os.path.exists(path):
                with open(path) as f:
                    saves[name] = f.read()
        return dumps, saves


def expectation(binary, input_path):
    args = read_args(input_path)
    frames = list(range(0, frames_of(args) + 1, DUMP_EVERY))
    dumps, saves = run(binary, args, input_path, frames)
    lines = [f"{f} {hashlib.sha256(dumps[f].encode()).hexdigest()}" for f in sorted(dumps)]
    for name in SAVE_FILES:
        if name in saves:
            lines.append(f"== {name}")
            lines.extend(saves[name].rstrip("\n").split("\n"))
    return "\n".join(lines) + "\n"


def recordings():
    return sorted(n[:-len(".input")] for n in os.listdir(HERE) if n.endswith(".input"))


def check(binary):
    failures = 0
    for name in recordings():
        input_path = os.path.join(HERE, name + ".input")
        with open(os.path.join(HERE, name + ".expect")) as f:
            want = f.read().split("\n")
        got = expectation(binary, input_path).split("\n")
        if got == want:
            print(f"ok   {name}")
            continue
        failures += 1
        for i, (g, w) in enumerate(zip(got, want)):
            if g != w:
                where = f"frame {w.split()[0]}" if not w.startswith("==") and " " in w else f"line {i + 1}"
                print(f"FAIL {name}: first difference at {where}\n  want {w}\n  got  {g}")
                break
        else:
            print(f"FAIL {name}: {len(want)} lines expected, {len(got)} given")
    return 1 if failures else 0


def update(binary):
    for name in recordings():
        input_path = os.path.join(HERE, name + ".input")
        with open(os.path.join(HERE, name + ".expect"), "w") as f:
            f.write(expectation(binary, input_path))
        print(f"wrote {name}.expect")
    return 0


# The greedy player: looks at the board in a dump and answers as a person would.

def centre(o):
    b = o["bbox"]
    return (b[0] + b[2]) / 2, (b[1] + b[3]) / 2


def biggest_group(objects):
    cells = {}
    for o in objects:
        f = o["fields"]
        if o["type"] == "Qgema" and f.get("fase") == 0 and f.get("caer") == 0 and 0 <= f.get("color", -1) <= 5:
            cells[(round(o["x"]), round(o["y"]))] = f["color"]
    best = []
    seen = set()
    for start in sorted(cells):
        if start in seen:
            continue
        group, todo = [], [start]
        seen.add(start)
        while todo:
            c = todo.pop()
            group.append(c)
            for dx, dy in ((64, 0), (-64, 0), (0, 64), (0, -64)):
                n = (c[0] + dx, c[1] + dy)
                if n in cells and n not in seen and cells[n] == cells[start]:
                    seen.add(n)
                    todo.append(n)
        if len(group) > len(best):
            best = group
    return best if len(best) >= 2 else []


def decide(dump, frame):
    """The next events of the greedy player, and the frame to look again."""
    objects = dump["objects"]
    types = {o["type"] for o in objects}
    by_type = {}
    for o in objects:
        by_type.setdefault(o["type"], o)
    state = dump["state"]
    if any(t.startswith("QfinPartida") or t == "QvaloracionPartida" for t in types):
        return [f"{frame + 1} tap 320 480"], frame + 40
    if "QboostPass" in by_type and by_type["QboostPass"]["bbox"]:
        x, y = centre(by_type["QboostPass"])
        return [f"{frame + 1} tap {x:.0f} {y:.0f}"], frame + 30
    if any(t.startswith("Qtutorial") for t in types):
        return [f"{frame + 1} tap 320 480"], frame + 20
    pieces = [o for o in objects if "caer" in o["fields"] and o["type"] != "Qsuelo"]
    if any(o["fields"]["caer"] or o["fields"]["fase"] >= 2 for o in pieces):
        return [], frame + 5
    view = dump["view"]

    def tap_on(o):
        x, y = centre(o)
        return f"{frame + 1} tap {x - view[0]:.0f} {y - view[1]:.0f}"

    lit = [o for o in pieces if o["fields"]["fase"] == 1]
    if lit:
        return [tap_on(lit[0])], frame + 20
    if state.get("cantScimitar", 0) > 0 and "QScimitar" in by_type:
        return [f"{frame + 1} down 40 420", f"{frame + 2} move 200 424", f"{frame + 3} move 400 428",
                f"{frame + 4} move 600 432", f"{frame + 5} up"], frame + 40
    grenades = [o for o in pieces if o["type"] == "Qgranada"]
    if grenades and (frame // 10) % 3 == 0:
        return [tap_on(grenades[0])], frame + 10
    group = biggest_group(objects)
    if not group:
        return [], frame + 15
    x, y = sorted(group)[len(group) // 2]
    return [f"{frame + 1} tap {x + 32 - view[0]:.0f} {y + 32 - view[1]:.0f}"], frame + 10


def record(binary, name, args):
    input_path = os.path.join(HERE, name + ".input")
    end = frames_of(args)
    events = []
    frame = 5
    while frame < end:
        with open(input_path, "w") as f:
            f.write("# args: " + " ".join(args) + "\n")
            f.write("\n".join(events) + ("\n" if events else ""))
        dumps, _ = run(binary, args[:args.index("--frames")] + ["--frames", str(frame)] +
                       args[args.index("--frames") + 2:], input_path, [frame])
        if frame not in dumps:
            break  # the game ended
        new, frame = decide(json.loads(dumps[frame]), frame)
        events += [e for e in new if int(e.split()[0]) < end]
    with open(input_path, "w") as f:
        f.write("# args: " + " ".join(args) + "\n")
        f.write("\n".join(events) + ("\n" if events else ""))
    with open(os.path.join(HERE, name + ".expect"), "w") as f:
        f.write(expectation(binary, input_path))
    print(f"recorded {name}: {len(events)} events")
    return 0


def main(argv):
    if len(argv) < 3 or argv[1] != "--binary" and argv[2] != "--binary":
        print(__doc__)
        return 2
    command, binary = argv[1], argv[3]
    if command == "check":
        return check(binary)
    if command == "update":
        return update(binary)
    if command == "record" and len(argv) > 5:
        return record(binary, argv[4], argv[5:])
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
