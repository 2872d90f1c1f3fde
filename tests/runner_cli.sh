#!/usr/bin/env bash
# The headless runner end to end: valid dumps, byte-identical replays, screenshots, and the
# messages and exit codes of bad command lines, unknown scenes and bad input scripts.
set -u
vorlen=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A dump of frame 5 is one valid JSON document with the fields every later test relies on.
"$vorlen" --headless --frames 5 --dump 5:- --data-dir "$work/d1" --seed 1 --lang en >"$work/dump.json" 2>"$work/err" \
  || fail "--frames 5 --dump 5:- exited $?: $(cat "$work/err")"
python3 - "$work/dump.json" <<'PY' || fail "dump is not the expected JSON"
import json, sys
d = json.load(open(sys.argv[1]))
assert d["frame"] == 5, d["frame"]
assert d["scene"] == "Inicio"
assert d["view"] == [0, 0, 640, 960]
assert d["state"]["sonidoFX"] == 1
assert d["music"] == 6
assert isinstance(d["objects"], list) and d["objects"], "no objects"
o = d["objects"][0]
for key in ("id", "type", "x", "y", "bbox", "sprite", "frame", "opacity", "rotation", "fields"):
    assert key in o, key
PY

# Frame 0 is the scene just built: the title's music started then, and the gift of 50 coins.
"$vorlen" --headless --frames 0 --dump 0:"$work/zero.json" --data-dir "$work/d0" >/dev/null 2>&1 \
  || fail "--frames 0 exited $?"
python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); assert d["frame"]==0 and d["sounds"]==[6], d["sounds"]' "$work/zero.json" \
  || fail "frame 0 dump"
grep -q "CANTIDAD=50" "$work/d0/vorlen.tyl" || fail "the title scene did not give the 50 coins"

# Same seed and script: byte-identical dumps, over several frames and a scene's whole life.
cat >"$work/script.txt" <<'S'
# taps and keys on the title
2 tap 320 330
4 down 100 100
5 move 150 160
6 up
7 keydown space
8 keyup space
S
for run in a b; do
  "$vorlen" --headless --frames 40 --seed 7 --lang es --input "$work/script.txt" --data-dir "$work/r$run" \
    --dump 1:"$work/$run.json" --dump 20:"$work/$run.json" --dump 40:"$work/$run.json" >/dev/null 2>&1 \
    || fail "replay run $run exited $?"
done
cmp -s "$work/a.json" "$work/b.json" || fail "two runs with the same seed and script differ"
[ "$(wc -l <"$work/a.json")" -eq 3 ] || fail "expected three dumps in one file"

# A headless screenshot is a 640 x 960 PNG.
"$vorlen" --headless --frames 3 --screenshot 3:"$work/shot.png" --data-dir "$work/d2" >/dev/null 2>"$work/err" \
  || fail "screenshot run exited $?: $(cat "$work/err")"
python3 - "$work/shot.png" <<'PY' || fail "screenshot is not a 640x960 PNG"
import struct, sys
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n"
w, h = struct.unpack(">II", data[16:24])
assert (w, h) == (640, 960), (w, h)
PY

# An unknown scene: exit code 2 and the list of scene names.
"$vorlen" --headless --scene Nowhere --frames 1 >/dev/null 2>"$work/err"
[ $? -eq 2 ] || fail "unknown scene should exit 2"
grep -q "unknown scene 'Nowhere'" "$work/err" && grep -q "Nivel89" "$work/err" && grep -q "Desafio8" "$work/err" \
  || fail "unknown scene message: $(cat "$work/err")"

# A bad input script: FILE:LINE: message, exit code 2.
printf '1 tap 10 10\n2 hop 1 1\n' >"$work/bad.txt"
"$vorlen" --headless --frames 3 --input "$work/bad.txt" >/dev/null 2>"$work/err"
[ $? -eq 2 ] || fail "bad script should exit 2"
grep -q "$work/bad.txt:2: unknown event 'hop'" "$work/err" || fail "bad script message: $(cat "$work/err")"

# Bad command lines: a message, the usage, exit code 2.
for args in "--frames ten" "--lang fr" "--dump 5" "--bogus" "--seed"; do
  # shellcheck disable=SC2086
  "$vorlen" --headless $args >/dev/null 2>"$work/err"
  [ $? -eq 2 ] || fail "'$args' should exit 2"
  grep -q "usage: vorlen" "$work/err" || fail "'$args' should print the usage"
done

# The back key on the title ends the game before the frames run out.
printf '3 key back\n' >"$work/back.txt"
"$vorlen" --headless --frames 100 --input "$work/back.txt" --dump 10:"$work/back.json" --data-dir "$work/d3" >/dev/null 2>&1 \
  || fail "back key run exited $?"
[ ! -s "$work/back.json" ] || fail "frames ran after the game ended"

# Missing assets: a message naming what is missing, exit code 1.
"$vorlen" --headless --frames 2 --scene Inicio --data-dir "$work/d4" --assets "$work/nowhere" >/dev/null 2>"$work/err"
[ $? -eq 1 ] || fail "missing assets should exit 1"
grep -q "missing asset" "$work/err" || fail "missing asset message: $(cat "$work/err")"

# Without a display the window cannot open: say so, point to --headless.
env -u DISPLAY -u WAYLAND_DISPLAY "$vorlen" --frames 1 --data-dir "$work/d5" >/dev/null 2>"$work/err"
[ $? -eq 1 ] || fail "no display should exit 1"
grep -q "no display available" "$work/err" && grep -q -- "--headless" "$work/err" || fail "no display message: $(cat "$work/err")"

"$vorlen" --version | grep -q "^vorlen " || fail "--version"
"$vorlen" --help | grep -q -- "--headless" || fail "--help"

if [ "$failures" -ne 0 ]; then
  echo "$failures runner check(s) failed"
  exit 1
fi
echo "runner checks passed"
