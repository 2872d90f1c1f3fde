#!/usr/bin/env bash
# The score server as it runs: a throwaway PostgreSQL (fsync on, started by with_postgresql.sh,
# which runs this script with VORLEN_TEST_DATABASE set), two vorlen-server instances
# and nginx with the shipped site in front of them, all on loopback and free ports, in a
# temporary folder of its own; then the deployment client (tests/server/deployment/) posts real
# matches through it, floods it and kills one instance. nginx runs as a plain process with its
# own configuration; nothing of the system's is touched. Plain HTTP: TLS is nginx's own work.
# Exit code 77 (skipped) without nginx or PostgreSQL.
#
#   VORLEN_TEST_FSYNC=on with_postgresql.sh deployment.sh SERVER CLIENT SITE [client options]
#                                                         (SITE: dist/vorlen-server.nginx)
set -euo pipefail
server=$1 client=$2 site=$3
shift 3
nginx=$(command -v nginx || echo /usr/sbin/nginx)
if [ ! -x "$nginx" ] || ! "$nginx" -v >/dev/null 2>&1; then
  echo "no nginx here (Debian's nginx package); skipped"
  exit 77
fi
database=${VORLEN_TEST_DATABASE:?"run under tests/server/with_postgresql.sh"}

dir=$(mktemp -d /tmp/vorlen_deploy_XXXXXX)
chmod 755 "$dir"
free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
port1=$(free_port) port2=$(free_port) front=$(free_port)
pids=()
# nginx first (its master ends its workers, which would otherwise keep the test's output open),
# then the servers; the cluster is with_postgresql.sh's to stop, after this script.
stop() {
  for p in "${pids[@]}"; do kill -TERM "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do
    for _ in $(seq 50); do kill -0 "$p" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$p" 2>/dev/null || true
    wait "$p" 2>/dev/null || true
  done
  rm -rf "$dir"
}
trap stop EXIT

# Two instances as the systemd unit starts them, nginx their trusted proxy.
"$server" --bind 127.0.0.1 --port "$port1" --database "$database" --trusted-proxy 127.0.0.1 \
  ${VORLEN_SERVER_OPTIONS:-} >/dev/null 2>"$dir/server1.log" &
pids+=($!)
pid1=$!
"$server" --bind 127.0.0.1 --port "$port2" --database "$database" --trusted-proxy 127.0.0.1 \
  ${VORLEN_SERVER_OPTIONS:-} >/dev/null 2>"$dir/server2.log" &
pids+=($!)
pid2=$!

# nginx with the shipped site: its limits and timeouts as they are, its upstream our two
# instances, listening on loopback without TLS.
mkdir -p "$dir/nginx/logs"
python3 - "$site" "$dir/nginx/nginx.conf" "$front" "$port1" "$port2" "$dir/nginx" "$(id -u)" <<'EOF'
import re, sys
site, out, front, p1, p2, prefix, uid = sys.argv[1:]
text = open(site).read()
text = re.sub(r"(?m)^\s*server 127\.0\.0\.1:8081 (.*)$",
              f"    server 127.0.0.1:{p1} \\1\n    server 127.0.0.1:{p2} \\1", text)
text = re.sub(r"(?m)^\s*server 127\.0\.0\.1:808[23] .*\n", "", text)
# The redirect to TLS, the TLS and the IPv6 listens go; the rest of the site stays as shipped.
text = re.sub(r"server \{\s*listen 80;.*?\n\}\n", "", text, flags=re.S)
text = re.sub(r"(?m)^\s*listen \[::\].*\n", "", text)
text = re.sub(r"(?m)^\s*listen 443 ssl http2;", f"    listen 127.0.0.1:{front};", text)
text = re.sub(r"(?m)^\s*ssl_.*\n", "", text)
if "listen 127.0.0.1:" + front not in text or "ssl" in text.split("server {", 1)[1].split("location")[0]:
    sys.exit("the site is not as this script knows it")
user = "user nobody nogroup;\n" if uid == "0" else ""
open(out, "w").write(f"""{user}worker_processes 2;
pid {prefix}/nginx.pid;
error_log {prefix}/logs/error.log warn;
events {{ worker_connections 4096; }}
http {{
    access_log {prefix}/logs/access.log;
    client_body_temp_path {prefix}/body;
    proxy_temp_path {prefix}/proxy;
    fastcgi_temp_path {prefix}/fastcgi;
    uwsgi_temp_path {prefix}/uwsgi;
    scgi_temp_path {prefix}/scgi;
{text}
}}
""")
EOF
"$nginx" -p "$dir/nginx" -c "$dir/nginx/nginx.conf" -g 'daemon off;' \
  >"$dir/nginx/logs/stderr.log" 2>&1 &
pids=($! "${pids[@]}")

set +e
VORLEN_TEST_DATABASE="$database" VORLEN_FRONT_PORT="$front" \
  VORLEN_SERVER_PORTS="$port1,$port2" VORLEN_KILL_PID="$pid2" \
  VORLEN_SERVER_LOGS="$dir/server1.log,$dir/server2.log" \
  "$client" "$@"
rc=$?
set -e
if [ $rc -ne 0 ]; then
  for f in "$dir/server1.log" "$dir/server2.log" "$dir/nginx/logs/error.log" "$dir/nginx/logs/stderr.log"; do
    echo "--- $f (last lines)"
    tail -n 15 "$f" || true
  done
fi
exit $rc
