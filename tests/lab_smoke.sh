#!/usr/bin/env bash
# vorlen-lab end to end on three boards with one seed: a table line per board with a target, a
# star for each seed, the ratio, frames, stalls and frame-limit hits; the same boards in the
# markdown table; and exit code 2 with a message for bad command lines.
set -u
lab=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

"$lab" --player better --seeds 1 --boards Nivel1,Competicion1,Desafio1 --frames 4000 \
  --markdown "$work/boards.md" >"$work/out" 2>"$work/err" || fail "exited $?: $(cat "$work/err")"
python3 - "$work/out" "$work/boards.md" <<'PY' || fail "the report's shape"
import re, sys
out = open(sys.argv[1]).read().splitlines()
assert out[0].startswith("player better, 1 seed(s), 4000 frames at most"), out[0]
assert out[1].split() == ["board", "target", "stars", "ratio", "frames", "stalls", "capped"], out[1]
rows = [l.split() for l in out[2:5]]
assert [r[0] for r in rows] == ["Nivel1", "Competicion1", "Desafio1"], rows
for r in rows:
    assert len(r) == 7, r
    assert r[1] == "-" or r[1].isdigit(), r
    assert r[2] in ("-", "0", "1", "2"), r
    assert r[3] == "-" or re.fullmatch(r"\d+\.\d\d", r[3]), r
    assert all(v.isdigit() for v in r[4:]), r
    assert int(r[4]) <= 4000, r
assert rows[0][1].isdigit() and rows[0][2] != "-", "Nivel1 has a target"
assert out[5].startswith("no star on any seed:"), out[5]
assert out[6].startswith("stalled:"), out[6]
md = open(sys.argv[2]).read().splitlines()
assert md[0].startswith("| Board | Target | Stars by seed |"), md[0]
assert [l.split("|")[1].strip() for l in md[2:]] == ["Nivel1", "Competicion1", "Desafio1"], md
PY

for args in "--player lucky" "--seeds one" "--boards Nivel90" "--frames" "--nonsense"; do
  # shellcheck disable=SC2086
  "$lab" $args >"$work/out" 2>"$work/err"
  code=$?
  [ "$code" = 2 ] || fail "$args exited $code, not 2"
  grep -q "^vorlen-lab: " "$work/err" || fail "$args gave no message: $(cat "$work/err")"
done
"$lab" --help >"$work/out" || fail "--help exited $?"
grep -q "^usage: vorlen-lab" "$work/out" || fail "--help shows no usage"

[ "$failures" = 0 ] && echo "lab smoke: all passed"
exit "$failures"
