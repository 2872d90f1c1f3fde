#!/usr/bin/env bash
# The same recorded games played by the desktop vorlen-sim and by the emscripten build's
# vorlen-sim.js under node: every hundredth frame's dump, the last frame's and the save files
# must be the same bytes. This is what lets a score made in the browser be proved on the
# desktop (or by the score server).
#   tests/web/same_play.sh BUILD_EM_DIR DESKTOP_BUILD_DIR [RECORDING...]
# BUILD_EM_DIR is an emscripten build with vorlen-sim.js (docs/web.md); the recordings are
# those of tests/replays/ (all of them when none is named).
set -euo pipefail
if [ $# -lt 2 ]; then
  echo "usage: $0 BUILD_EM_DIR DESKTOP_BUILD_DIR [RECORDING...]" >&2
  exit 2
fi
em="$(realpath "$1")"
desktop="$(realpath "$2")"
shift 2
here="$(cd "$(dirname "$0")" && pwd)"
replays="$here/../replays"
node="${NODE:-node}"

for f in "$em/vorlen-sim.js" "$desktop/vorlen-sim"; do
  [ -e "$f" ] || { echo "same_play: $f is missing; build it first (docs/web.md)" >&2; exit 2; }
done
command -v "$node" >/dev/null || { echo "same_play: node is missing (Debian package nodejs)" >&2; exit 2; }
# Both read the same assets: the browser build's own.
assets="$em/assets"
[ -d "$assets" ] || assets="$desktop/assets"

if [ $# -eq 0 ]; then
  set -- $(cd "$replays" && ls *.input | sed 's/\.input$//')
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failed=0
for name in "$@"; do
  input="$replays/$name.input"
  [ -f "$input" ] || { echo "same_play: no recording $input" >&2; exit 2; }
  read -r -a args <<<"$(head -1 "$input" | sed 's/^# args://')"
  frames=""
  for ((i = 0; i < ${#args[@]}; i++)); do
    [ "${args[$i]}" = "--frames" ] && frames="${args[$((i + 1))]}"
  done
  [ -n "$frames" ] || { echo "same_play: $input: no --frames in its args line" >&2; exit 2; }
  dumps=()
  for ((f = 100; f < frames; f += 100)); do dumps+=(--dump "$f:dumps.jsonl"); done
  dumps+=(--dump "$frames:dumps.jsonl")

  for side in desktop web; do
    mkdir -p "$work/$name/$side/data"
    cd "$work/$name/$side"
    if [ "$side" = desktop ]; then
      run=("$desktop/vorlen-sim")
    else
      run=("$node" "$em/vorlen-sim.js")
    fi
    if ! "${run[@]}" --headless --assets "$assets" --data-dir data "${args[@]}" --input "$input" \
        "${dumps[@]}" >out.txt 2>err.txt; then
      echo "FAIL $name: the $side run failed:" >&2
      cat err.txt >&2
      failed=1
      continue 2
    fi
  done
  cd "$work/$name"
  if ! cmp -s desktop/dumps.jsonl web/dumps.jsonl; then
    first=$( (cmp desktop/dumps.jsonl web/dumps.jsonl || true) | sed 's/.*line \([0-9]*\).*/\1/')
    echo "FAIL $name: the dumps differ from dump $first on (every 100th frame, then frame $frames)"
    diff <(sed -n "${first}p" desktop/dumps.jsonl | tr ',' '\n') \
         <(sed -n "${first}p" web/dumps.jsonl | tr ',' '\n') | head -20 || true
    failed=1
  elif ! diff -r desktop/data web/data >/dev/null; then
    echo "FAIL $name: the save files differ"
    diff -r desktop/data web/data | head -20 || true
    failed=1
  else
    echo "same $name ($(wc -l <desktop/dumps.jsonl) dumps, frame $frames)"
  fi
done
exit $failed
