#!/usr/bin/env bash
# `cmake --install` into a fresh prefix: the game runs from there on its installed assets, and
# the launcher entry, software-centre metadata and icon are where a Linux desktop looks. Where
# the score server is built, it is installed too, with its systemd unit and nginx site.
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

# The score server, its unit and its nginx site, where the server is built.
if [ -x "$build/vorlen-server" ]; then
  server=$prefix/$bindir/vorlen-server
  unit=$prefix/lib/systemd/system/vorlen-server@.service
  site=$prefix/$datadir/vorlen-server/vorlen-server.nginx
  [ -x "$server" ] || fail "no executable $server"
  [ -f "$unit" ] || fail "no systemd unit $unit"
  [ -f "$site" ] || fail "no nginx site $site"
  "$server" --help 2>&1 | grep -q -- "--trusted-proxy" || fail "the installed server's usage lacks --trusted-proxy"
  grep -q "^ExecStart=.*/vorlen-server .*--port %i .*--trusted-proxy 127.0.0.1" "$unit" 2>/dev/null \
    || fail "the unit does not start vorlen-server on its instance's port behind the local proxy"
  # The unit as systemd reads it, for one instance, pointed at the binary installed here.
  if command -v systemd-analyze >/dev/null; then
    sed "s|^ExecStart=[^ ]*/vorlen-server|ExecStart=$server|" "$unit" >"$work/vorlen-server@8081.service"
    SYSTEMD_LOG_LEVEL=err systemd-analyze verify --man=no "$work/vorlen-server@8081.service" >"$work/sav" 2>&1 \
      || fail "systemd-analyze verify: $(cat "$work/sav")"
  fi
  # The site as nginx reads it, with a certificate of the check's own.
  if command -v nginx >/dev/null && command -v openssl >/dev/null; then
    mkdir -p "$work/nginx/logs"
    openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=scores.example.org \
      -keyout "$work/nginx/key.pem" -out "$work/nginx/cert.pem" >/dev/null 2>&1
    sed -e "s|/etc/letsencrypt/live/scores.example.org/fullchain.pem|$work/nginx/cert.pem|" \
        -e "s|/etc/letsencrypt/live/scores.example.org/privkey.pem|$work/nginx/key.pem|" \
        "$site" >"$work/nginx/site"
    printf 'pid %s/nginx/pid;\nerror_log %s/nginx/logs/error.log;\nevents {}\nhttp {\n  access_log off;\n  include %s/nginx/site;\n}\n' \
      "$work" "$work" "$work" >"$work/nginx/nginx.conf"
    nginx -t -q -p "$work/nginx" -c "$work/nginx/nginx.conf" >"$work/ngx" 2>&1 \
      || fail "nginx -t: $(cat "$work/ngx")"
  fi
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "install check passed"
