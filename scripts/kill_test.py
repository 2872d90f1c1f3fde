#!/usr/bin/env python3
"""The kill test: the game killed (SIGKILL) at random moments of recorded games that save,
over and over in one data folder; after every kill the save files must read whole and keep
everything they held before that only grows (stars, unlocks, records, experience).

  scripts/kill_test.py [--binary build/vorlen-sim] [--kills 1000] [--seed 1]

Prints the count of kills, of runs that finished before their kill came, and of torn or lost
saves; exit code 1 on any torn or lost save. docs/save_files.md has the figures.
"""

import argparse
import os
import random
import re
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
REPLAYS = os.path.join(HERE, "..", "tests", "replays")
# The sections whose values only ever grow.
GROWING = ("ESTRELLAS", "DESBLOQUEOS", "PUNTOS", "DESAFIO", "EXPERIENCIA")
SECTION = re.compile(r"^\[([^\[\]]+)\]$")
ENTRY = re.compile(r"^([^=\s][^=]*)=(.*)$")


def read_save(path):
    """The entries of a save file the game wrote, or a description of what is wrong."""
    if not os.path.exists(path):
        return None, None
    with open(path, "rb") as f:
        data = f.read()
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError:
        return None, "not UTF-8"
    entries, section = {}, ""
    for number, line in enumerate(text.split("\n"), 1):
        if not line:
            continue
        m = SECTION.match(line)
        if m:
            section = m.group(1)
            continue
        m = ENTRY.match(line)
        if not m:
            return None, f"line {number} is torn: {line!r}"
        entries[(section, m.group(1))] = m.group(2)
    if text and not text.endswith("\n"):
        return None, "the last line is cut"
    return entries, None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", default=os.path.join(HERE, "..", "build", "vorlen-sim"))
    parser.add_argument("--kills", type=int, default=1000)
    parser.add_argument("--seed", type=int, default=1)
    options = parser.parse_args()
    draw = random.Random(options.seed)
    games = sorted(n for n in os.listdir(REPLAYS) if n.endswith(".input"))
    kills = finished = torn = lost = 0
    with tempfile.TemporaryDirectory() as data:
        save = os.path.join(data, "vorlen.tyl")
        before = {}
        while kills < options.kills:
            game = os.path.join(REPLAYS, draw.choice(games))
            with open(game) as f:
                args = f.readline().split(":", 1)[1].split()
            # A random seed of the game too, so that saves fall at other moments.
            args[args.index("--seed") + 1] = str(draw.randrange(1, 1000))
            run = subprocess.Popen([options.binary, "--headless", "--data-dir", data, *args,
                                    "--input", game], stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
            time.sleep(draw.uniform(0, 0.08))
            if run.poll() is None:
                run.send_signal(signal.SIGKILL)
                kills += 1
            else:
                finished += 1
            run.wait()
            entries, problem = read_save(save)
            if problem:
                torn += 1
                print(f"torn save after kill {kills}: {problem}")
                os.remove(save)
                before = {}
                continue
            if entries is None:
                if before:
                    lost += 1
                    print(f"the save is gone after kill {kills}")
                continue
            for key, value in before.items():
                if key[0] in GROWING and (key not in entries or float(entries[key]) < float(value)):
                    lost += 1
                    print(f"{key[0]}/{key[1]} went back from {value} to {entries.get(key)}")
            before = entries
    print(f"{kills} kills, {finished} runs ended before their kill, {torn} torn saves, {lost} lost values")
    return 1 if torn or lost else 0


if __name__ == "__main__":
    sys.exit(main())
