#!/bin/bash
# The local world the tests and tools/run talk to, all on loopback:
#   upstream proxies   tinyproxy with BasicAuth on 127.0.0.1:18201, 18202, 18203,
#                      and one without authentication on 127.0.0.1:18204;
#                      one on 127.0.0.1:18205 whose users have credentials of every
#                      length from 1 to 40 (the relay's padding check)
#   maker's server     tests/world/maker_server.py on 127.0.0.1:18188 (when present)
#   scripted proxies   tests/world/scripted_proxy.py: origin 18210, proxies 18211-18220
# Usage: world.sh start|stop|check [state-dir]
#   start  stops the earlier world of the state directory, then starts one; when
#          another process holds one of the ports it starts nothing and fails
#          with one line that names the port
#   check  what start does before it starts anything: the earlier world of the
#          state directory stopped, every port free (or that one line)
# CORVANE_WORLD_PORT_BASE moves the whole set of ports (the maker's server on
# the base, the rest above it as here), for the check of this script alone; a
# moved maker's server still lists the fixed upstreams.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cmd=${1:-}
state=${2:-${WORLD_DIR:-$here/../../build/world}}
mkdir -p "$state"
state=$(cd "$state" && pwd)

# Every port comes from the base; the real world's are fixed. Must match
# tests/world/World.h.
base=${CORVANE_WORLD_PORT_BASE:-18188}
if ! [[ $base =~ ^[1-9][0-9]{0,4}$ ]] || [ "$base" -lt 1024 ] || [ "$base" -gt 65503 ]; then
  echo "world: CORVANE_WORLD_PORT_BASE=$base is not a port from 1024 to 65503" >&2
  exit 2
fi
maker_port=$base                                                      # 18188
proxy_ports=($((base + 13)) $((base + 14)) $((base + 15)) $((base + 16))) # 18201-18204
open_proxy_port=$((base + 16))                                        # 18204
proxy_user=corvane
proxy_password=tessaly-relay-pass
# As many as scripted_proxy.py has behaviours.
scripted_base_port=$((base + 22))                                     # 18210
scripted_ports=($(seq "$scripted_base_port" $((scripted_base_port + 10)))) # 18210-18220
# Must match world::kCredential* in tests/world/World.h.
credential_proxy_port=$((base + 17))                                  # 18205
credential_user_letters=Corvane9876543210zyxwvutsrqponmlkjihgfedcbaZ
credential_password_letters=Tessaly0123456789abcdefghijklmnopqrstuvwxyzQ

wait_port() {
  local port=$1
  for _ in $(seq 1 100); do
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && return 0
    sleep 0.1
  done
  echo "world: nothing listens on port $port" >&2
  return 1
}

# Every port the world listens on.
world_ports() {
  [ -f "$here/maker_server.py" ] && echo "$maker_port"
  printf '%s\n' "${proxy_ports[@]}" "$credential_proxy_port" "${scripted_ports[@]}"
}

# Fails, with one line, on the first port another process holds. Each port is
# bound as the servers bind it, with SO_REUSEADDR, so that the connections of
# an earlier world waiting in TIME_WAIT do not count; a listener does.
ports_free() {
  python3 - $(world_ports) <<'PY'
import errno
import socket
import sys

for port in map(int, sys.argv[1:]):
    probe = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    probe.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    try:
        probe.bind(("127.0.0.1", port))
    except OSError as e:
        if e.errno == errno.EADDRINUSE:
            sys.exit("world: port %d is held by another process; stop it and run again" % port)
        sys.exit("world: port %d cannot be taken: %s" % (port, e.strerror))
    finally:
        probe.close()
PY
}

check() {
  stop >/dev/null 2>&1 || true
  ports_free
}

start() {
  check || exit 1
  chmod 777 "$state"
  local port
  for port in "${proxy_ports[@]}"; do
    cat > "$state/tinyproxy-$port.conf" <<CONF
User nobody
Group nogroup
Port $port
Listen 127.0.0.1
Timeout 60
LogFile "$state/tinyproxy-$port.log"
LogLevel Info
MaxClients 200
Allow 127.0.0.1
$( [ "$port" = "$open_proxy_port" ] || echo "BasicAuth $proxy_user $proxy_password" )
ViaProxyName "upstream-$port"
DisableViaHeader No
CONF
    : > "$state/tinyproxy-$port.log"
    chmod 666 "$state/tinyproxy-$port.log"
    tinyproxy -d -c "$state/tinyproxy-$port.conf" >/dev/null 2>&1 &
    echo $! > "$state/tinyproxy-$port.pid"
  done
  # Password of n characters for user "corvane", and user of n characters
  # with password "p", for n = 1..40.
  {
    cat <<CONF
User nobody
Group nogroup
Port $credential_proxy_port
Listen 127.0.0.1
Timeout 60
LogFile "$state/tinyproxy-$credential_proxy_port.log"
LogLevel Info
MaxClients 100
Allow 127.0.0.1
ViaProxyName "upstream-$credential_proxy_port"
CONF
    local n
    for n in $(seq 1 40); do
      echo "BasicAuth $proxy_user ${credential_password_letters:0:$n}"
      echo "BasicAuth ${credential_user_letters:0:$n} p"
    done
  } > "$state/tinyproxy-$credential_proxy_port.conf"
  : > "$state/tinyproxy-$credential_proxy_port.log"
  chmod 666 "$state/tinyproxy-$credential_proxy_port.log"
  tinyproxy -d -c "$state/tinyproxy-$credential_proxy_port.conf" >/dev/null 2>&1 &
  echo $! > "$state/tinyproxy-$credential_proxy_port.pid"
  if [ -f "$here/maker_server.py" ]; then
    python3 "$here/maker_server.py" --port "$maker_port" --state "$state" \
      > "$state/maker_server.log" 2>&1 &
    echo $! > "$state/maker_server.pid"
  fi
  # Proxies of our own that misbehave on purpose, and the origin behind them.
  python3 "$here/scripted_proxy.py" --base-port "$scripted_base_port" > "$state/scripted_proxy.log" 2>&1 &
  echo $! > "$state/scripted_proxy.pid"
  for port in "${proxy_ports[@]}"; do wait_port "$port"; done
  wait_port "$credential_proxy_port"
  wait_port "$scripted_base_port"
  [ -f "$here/maker_server.py" ] && wait_port "$maker_port"
  echo "world: up in $state"
}

# A process of this world: a pid file may outlive its process, and the pid
# then names someone else's.
ours() {
  local cmdline
  cmdline=$(tr '\0' ' ' 2>/dev/null < "/proc/$1/cmdline") || return 1
  [[ $cmdline == *"$state/"* || $cmdline == *"$here/"* ]]
}

# Still holding its sockets: an ended process waiting to be reaped holds none.
running() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  stat=${stat##*) }
  [ "${stat:0:1}" != Z ]
}

stop() {
  local f pid pids=()
  for f in "$state"/*.pid; do
    [ -f "$f" ] || continue
    pid=$(cat "$f")
    if [[ $pid =~ ^[0-9]+$ ]] && ours "$pid" && kill "$pid" 2>/dev/null; then
      pids+=("$pid")
    fi
    rm -f "$f"
  done
  # The ports are free only once the processes have ended.
  local left tries=0
  while :; do
    left=()
    for pid in "${pids[@]}"; do running "$pid" && left+=("$pid"); done
    [ "${#left[@]}" -eq 0 ] && break
    tries=$((tries + 1))
    if [ "$tries" -eq 50 ]; then
      kill -KILL "${left[@]}" 2>/dev/null || true
    elif [ "$tries" -gt 100 ]; then
      echo "world: processes ${left[*]} do not end" >&2
      return 1
    fi
    pids=("${left[@]}")
    sleep 0.1
  done
  echo "world: down"
}

case "$cmd" in
  start) start ;;
  stop) stop ;;
  check) check ;;
  *) echo "usage: $0 start|stop|check [state-dir]" >&2; exit 2 ;;
esac
