#!/usr/bin/env bash
# The headless runner end to end: valid dumps, byte-identical replays, screenshots, and the
# messages and exit codes of bad command lines, unknown scenes and bad input scripts.
#
#   runner_cli.sh VORLEN                  the checks for vorlen
#   runner_cli.sh --sim SIM [VORLEN]      the checks for vorlen-sim, which has no window and
#                                         draws nothing; with VORLEN, also that both give the
#                                         same dumps and save files for the same command line
set -u
sim=0
if [ "${1:-}" = "--sim" ]; then
  sim=1
  shift
fi
vorlen=$1
same_as=${2:-}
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

if [ "$sim" -eq 0 ]; then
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
else
# vorlen-sim draws nothing and has no window: --screenshot and --record are bad command lines,
# refused before anything runs.
for args in "--screenshot 3:$work/shot.png" "--record $work/rec.txt"; do
  # shellcheck disable=SC2086
  "$vorlen" --headless --frames 3 $args --data-dir "$work/d2" >/dev/null 2>"$work/err"
  [ $? -eq 2 ] || fail "'${args%% *}' should exit 2"
  grep -q -- "^vorlen-sim: ${args%% *} " "$work/err" && grep -q "usage: vorlen-sim" "$work/err" \
    || fail "'${args%% *}' message: $(cat "$work/err")"
  [ ! -e "$work/shot.png" ] && [ ! -e "$work/rec.txt" ] && [ ! -e "$work/d2" ] || fail "'${args%% *}' ran"
done
"$vorlen" --help | grep -q -- "--screenshot\|--record" && fail "--help offers what vorlen-sim refuses"
fi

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

# A data folder that cannot be written: play goes on, and stderr says so once.
: >"$work/not-a-folder"
"$vorlen" --headless --frames 20 --data-dir "$work/not-a-folder" >/dev/null 2>"$work/err"
[ $? -eq 0 ] || fail "an unwritable data folder should not stop the game"
[ "$(grep -c "progress cannot be saved: cannot write vorlen.tyl (its folder is a file)" "$work/err")" -eq 1 ] \
  || fail "unwritable data folder message: $(cat "$work/err")"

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

# The back key leaves the world map and both selection screens for the title, wipe or none.
for escena in mapaMundi1 RoomCompeticion roomDesafio; do
  "$vorlen" --headless --scene "$escena" --frames 5 --input "$work/back.txt" --dump 2:- --dump 5:- \
    --data-dir "$work/d3-$escena" >"$work/back-$escena.json" 2>"$work/err" \
    || fail "back key in $escena exited $?: $(cat "$work/err")"
  python3 - "$work/back-$escena.json" "$escena" <<'PY' || fail "the back key did not leave $escena for the title"
import json, sys
before, after = (json.loads(line) for line in open(sys.argv[1]))
assert before["scene"] == sys.argv[2], before["scene"]
assert after["scene"] == "Inicio", after["scene"]
PY
done

# Missing assets: a message naming what is missing, exit code 1.
"$vorlen" --headless --frames 2 --scene Inicio --data-dir "$work/d4" --assets "$work/nowhere" >/dev/null 2>"$work/err"
[ $? -eq 1 ] || fail "missing assets should exit 1"
grep -q "missing asset" "$work/err" || fail "missing asset message: $(cat "$work/err")"

if [ "$sim" -eq 0 ]; then
# Without a display the window cannot open: say so, point to --headless.
env -u DISPLAY -u WAYLAND_DISPLAY "$vorlen" --frames 1 --data-dir "$work/d5" >/dev/null 2>"$work/err"
[ $? -eq 1 ] || fail "no display should exit 1"
grep -q "no display available" "$work/err" && grep -q -- "--headless" "$work/err" || fail "no display message: $(cat "$work/err")"

"$vorlen" --version | grep -q "^vorlen " || fail "--version"
else
# vorlen-sim is headless with or without --headless, display or none.
env -u DISPLAY -u WAYLAND_DISPLAY "$vorlen" --frames 5 --seed 1 --lang en --data-dir "$work/d5" \
  --dump 5:"$work/nowindow.json" >/dev/null 2>"$work/err" || fail "run without --headless exited $?: $(cat "$work/err")"
cmp -s "$work/nowindow.json" "$work/dump.json" || fail "without --headless the run differs"

"$vorlen" --version | grep -q "^vorlen-sim " || fail "--version"
fi
"$vorlen" --help | grep -q -- "--headless" || fail "--help"

# vorlen and vorlen-sim: the same command line, in the same environment, gives the same dumps
# and save files, with the language and the save folder left to the device.
if [ -n "$same_as" ]; then
  cat >"$work/play.txt" <<'S'
12 tap 320 330
40 tap 200 500
41 tap 200 500
S
  for env_case in "LANG=es_ES.UTF-8" "LANG=en_US.UTF-8 LC_ALL=es_ES.UTF-8" "LANG=C LANGUAGE=es:en" \
                  "LC_MESSAGES=es_ES XDG=1"; do
    for who in sim vorlen; do
      bin=$vorlen
      [ "$who" = vorlen ] && bin=$same_as
      home="$work/home-$who"
      rm -rf "$home" "$work/$who.json"
      vars=(-u LANG -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u SDL_PREFERRED_LOCALES -u XDG_DATA_HOME HOME="$home")
      for v in $env_case; do
        if [ "$v" = XDG=1 ]; then vars+=(XDG_DATA_HOME="$home/xdg"); else vars+=("$v"); fi
      done
      env "${vars[@]}" "$bin" --headless --play Nivel3 --seed 5 --frames 90 --input "$work/play.txt" \
        --dump 0:"$work/$who.json" --dump 45:"$work/$who.json" --dump 90:"$work/$who.json" \
        >/dev/null 2>"$work/err" || fail "$who with $env_case exited $?: $(cat "$work/err")"
    done
    cmp -s "$work/sim.json" "$work/vorlen.json" || fail "vorlen-sim and vorlen dump differently with $env_case"
    # The save folders, found from the same variables, hold the same files byte for byte.
    (cd "$work/home-sim" && find . -type f | sort | xargs cat) >"$work/sim.saves"
    (cd "$work/home-vorlen" && find . -type f | sort | xargs cat) >"$work/vorlen.saves"
    [ -s "$work/sim.saves" ] || fail "vorlen-sim saved nothing with $env_case"
    cmp -s "$work/sim.saves" "$work/vorlen.saves" || fail "vorlen-sim and vorlen save differently with $env_case"
    [ "$(cd "$work/home-sim" && find . | sort)" = "$(cd "$work/home-vorlen" && find . | sort)" ] \
      || fail "vorlen-sim and vorlen save in different folders with $env_case"
  done
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures runner check(s) failed"
  exit 1
fi
echo "runner checks passed"
