#!/usr/bin/env bash
# `cmake --install` into a fresh prefix: the game runs from there on its installed assets, and
# the launcher entry, software-centre metadata and icon are where a Linux desktop looks.
# Usage: install_check.sh CMAKE BUILD_DIR APP_ID BINDIR DATADIR
set -u
cmake=$1 build=$2 id=$3 bindir=$4 datadir=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

prefix=$work/prefix
if ! env -u DESTDIR "$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  echo "FAIL: cmake --install exited non-zero"
  exit 1
fi

game=$prefix/$bindir/vorlen
assets=$prefix/$datadir/vorlen/assets
desktop=$prefix/$datadir/applications/$id.desktop
metainfo=$prefix/$datadir/metainfo/$id.metainfo.xml
icon=$prefix/$datadir/icons/hicolor/scalable/apps/$id.svg

[ -x "$game" ] || fail "no executable $game"
diff -r "$build/assets" "$assets" >"$work/assets.diff" 2>&1 \
  || fail "installed assets differ from the build's: $(head -5 "$work/assets.diff")"
[ -f "$desktop" ] || fail "no launcher entry $desktop"
[ -f "$metainfo" ] || fail "no metainfo $metainfo"
[ -f "$icon" ] || fail "no icon $icon"
head -c 200 "$icon" 2>/dev/null | grep -q "<svg" || fail "the icon is not an SVG picture"

# The three files name one another: the entry starts the installed binary and shows the icon,
# the metainfo launches the entry.
grep -qx "Exec=vorlen" "$desktop" 2>/dev/null || fail "the launcher entry does not run vorlen"
grep -qx "Icon=$id" "$desktop" 2>/dev/null || fail "the launcher entry does not show icon $id"
grep -q "<id>$id</id>" "$metainfo" 2>/dev/null || fail "the metainfo is not for $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" 2>/dev/null \
  || fail "the metainfo does not launch $id.desktop"

# The validators, where their Debian packages (desktop-file-utils, appstream) are installed.
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" >"$work/dfv" 2>&1 || fail "desktop-file-validate: $(cat "$work/dfv")"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$metainfo" >"$work/asv" 2>&1 || fail "appstreamcli validate: $(cat "$work/asv")"
fi

# The installed game starts and plays a few frames.
"$game" --headless --frames 3 --data-dir "$work/data" >"$work/out" 2>&1 \
  || fail "installed game exited $?: $(cat "$work/out")"

# And it reads the installed assets, not the build's: without its installed config it stops,
# naming the installed file.
rm -f "$assets/config.ini"
if "$game" --headless --frames 3 --data-dir "$work/data2" >"$work/out" 2>&1; then
  fail "the installed game ran without its installed config"
else
  grep -F "missing asset: config $prefix/" "$work/out" | grep -qF "/vorlen/assets/config.ini" \
    || fail "expected a message naming the installed config, got: $(cat "$work/out")"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "install check passed"
