#!/usr/bin/env bash
# Runs a command against a throwaway PostgreSQL cluster of its own: initdb in a temporary
# folder, a free local port, the command with VORLEN_TEST_DATABASE pointing at the cluster,
# then the cluster stopped and removed. As root (CI) the cluster runs as the user postgres,
# since PostgreSQL refuses to run as root. Exit code 77 (skipped) without PostgreSQL.
# VORLEN_TEST_FSYNC=on runs the cluster as a real one would (default off, for speed; initdb's
# own files are never synced).
set -euo pipefail
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1 || true)
if [ -z "$bin" ] || [ ! -x "$bin/initdb" ]; then
  echo "no PostgreSQL server here (Debian's postgresql package); skipped"
  exit 77
fi
dir=$(mktemp -d /tmp/vorlen_pg_XXXXXX)
as=()
if [ "$(id -u)" -eq 0 ]; then
  chown postgres "$dir"
  as=(runuser -u postgres --)
fi
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
stop() {
  "${as[@]}" "$bin/pg_ctl" -D "$dir/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$dir"
}
trap stop EXIT
"${as[@]}" "$bin/initdb" -D "$dir/data" -U vorlen --auth=trust -E UTF8 --no-sync >/dev/null
"${as[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/log" -w \
  -o "-p $port -k $dir -c listen_addresses=127.0.0.1 -c fsync=${VORLEN_TEST_FSYNC:-off}" start >/dev/null
VORLEN_TEST_DATABASE="postgresql://vorlen@127.0.0.1:$port/postgres" "$@"
