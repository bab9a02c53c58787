#!/usr/bin/env bash
# The MariaDB server of the tests labelled `mariadb`, sourced by scripts/test.sh (and usable by
# hand):
#   . scripts/mariadb-server.sh; mariadb_server_start; ...; mariadb_server_stop
# or run as `bash scripts/mariadb-server.sh start` (prints the variables to export) and
# `bash scripts/mariadb-server.sh stop <folder>`.
#
# mariadb_server_start makes a private server in a temporary folder: its own data folder and
# socket, a free port on 127.0.0.1 only, local_infile on, running as the current user (as root
# it is told to run as root, as in CI). It makes the database quorvex_test and the user
# quorvex_test, who may make and drop databases of its own (each test works in one of its own),
# and exports what the tests read:
#   QUORVEX_MARIADB_HOST, QUORVEX_MARIADB_PORT   where it listens (127.0.0.1, the port)
#   QUORVEX_MARIADB_SOCKET                       its socket
#   QUORVEX_MARIADB_DATABASE                     the test database
#   QUORVEX_MARIADB_USER, QUORVEX_MARIADB_PASSWORD  the test user
#   QUORVEX_MARIADB_DRIVER                       the MariaDB ODBC driver library
# Without the server or the ODBC driver it says so and exports nothing, and the tests skip.
# mariadb_server_stop ends the server and removes its folder; mariadb_server_start makes the
# shell's EXIT trap call it (an earlier trap still runs after it).

mariadb_server_pid=""
mariadb_server_dir=""

mariadb_server_find() {
  local name
  for name in "$@"; do
    if command -v "$name" >/dev/null 2>&1; then
      command -v "$name"
      return 0
    fi
    if [ -x "/usr/sbin/$name" ]; then
      echo "/usr/sbin/$name"
      return 0
    fi
  done
  return 1
}

mariadb_server_start() {
  local server install client driver
  server=$(mariadb_server_find mariadbd mysqld) || server=""
  install=$(mariadb_server_find mariadb-install-db mysql_install_db) || install=""
  client=$(mariadb_server_find mariadb mysql) || client=""
  driver=""
  for candidate in /usr/lib/x86_64-linux-gnu/odbc/libmaodbc.so /usr/lib/*/odbc/libmaodbc.so; do
    if [ -f "$candidate" ]; then driver=$candidate; break; fi
  done
  if [ -z "$server" ] || [ -z "$install" ] || [ -z "$client" ]; then
    echo "== mariadb: mariadb-server is not installed; the tests labelled mariadb skip"
    return 0
  fi
  if [ -z "$driver" ]; then
    echo "== mariadb: the MariaDB ODBC driver (odbc-mariadb) is not installed; the tests labelled mariadb skip"
    return 0
  fi
  if ! mariadb_server_dir=$(mktemp -d "${TMPDIR:-/tmp}/quorvex-mariadb-XXXXXX"); then
    mariadb_server_dir=
    echo "== mariadb: no folder could be made in ${TMPDIR:-/tmp}; the tests labelled mariadb skip"
    return 0
  fi
  local dir=$mariadb_server_dir user
  user=$(id -un)
  local previous
  previous=$(trap -p EXIT | sed -E "s/^trap -- '(.*)' EXIT$/\1/")
  # shellcheck disable=SC2064
  trap "mariadb_server_stop; ${previous}" EXIT
  if ! "$install" --no-defaults --datadir="$dir/data" --user="$user" --auth-root-authentication-method=socket \
    --skip-test-db >"$dir/install.log" 2>&1; then
    echo "== mariadb: the data folder could not be made; the tests labelled mariadb skip:" >&2
    cat "$dir/install.log" >&2 || true
    mariadb_server_stop
    return 0
  fi
  # A free port on loopback, below 32768 so that it is not one the system hands out on its own.
  local port
  port=$(python3 -c '
import random, socket
for _ in range(200):
    p = random.randint(20000, 32000)
    s = socket.socket()
    try:
        s.bind(("127.0.0.1", p))
    except OSError:
        continue
    finally:
        s.close()
    print(p)
    break
')
  "$server" --no-defaults --datadir="$dir/data" --socket="$dir/mysqld.sock" --pid-file="$dir/mysqld.pid" \
    --port="$port" --bind-address=127.0.0.1 --user="$user" --local-infile=1 --skip-name-resolve \
    --log-error="$dir/server.log" --innodb-buffer-pool-size=32M --skip-log-bin \
    --character-set-server=utf8mb4 --collation-server=utf8mb4_general_ci >/dev/null 2>&1 &
  mariadb_server_pid=$!
  local i ready=""
  for i in $(seq 1 300); do
    if "$client" --no-defaults --socket="$dir/mysqld.sock" -uroot -e 'SELECT 1' >/dev/null 2>&1; then
      ready=1
      break
    fi
    kill -0 "$mariadb_server_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$ready" ]; then
    echo "== mariadb: the server did not start; the tests labelled mariadb skip:" >&2
    cat "$dir/server.log" >&2 || true
    mariadb_server_stop
    return 0
  fi
  local password
  password="t$(od -An -N8 -tx1 /dev/urandom | tr -d ' \n')"
  # As root over the socket (the installer lets the user who owns the server in as root).
  "$client" --no-defaults --socket="$dir/mysqld.sock" -uroot <<SQL
CREATE DATABASE quorvex_test;
CREATE USER 'quorvex_test'@'127.0.0.1' IDENTIFIED BY '$password';
CREATE USER 'quorvex_test'@'localhost' IDENTIFIED BY '$password';
GRANT ALL PRIVILEGES ON *.* TO 'quorvex_test'@'127.0.0.1';
GRANT ALL PRIVILEGES ON *.* TO 'quorvex_test'@'localhost';
FLUSH PRIVILEGES;
SQL
  export QUORVEX_MARIADB_HOST=127.0.0.1 QUORVEX_MARIADB_PORT="$port" QUORVEX_MARIADB_SOCKET="$dir/mysqld.sock"
  export QUORVEX_MARIADB_DATABASE=quorvex_test QUORVEX_MARIADB_USER=quorvex_test
  export QUORVEX_MARIADB_PASSWORD="$password" QUORVEX_MARIADB_DRIVER="$driver"
  echo "== mariadb: $(basename "$server") on 127.0.0.1:$port (folder $dir)"
}

mariadb_server_stop() {
  if [ -n "$mariadb_server_pid" ]; then
    kill "$mariadb_server_pid" 2>/dev/null || true
    local i
    for i in $(seq 1 100); do
      kill -0 "$mariadb_server_pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -9 "$mariadb_server_pid" 2>/dev/null || true
    wait "$mariadb_server_pid" 2>/dev/null || true
    mariadb_server_pid=""
  fi
  if [ -n "$mariadb_server_dir" ]; then
    rm -rf "$mariadb_server_dir"
    mariadb_server_dir=""
  fi
  unset QUORVEX_MARIADB_HOST QUORVEX_MARIADB_PORT QUORVEX_MARIADB_SOCKET QUORVEX_MARIADB_DATABASE \
    QUORVEX_MARIADB_USER QUORVEX_MARIADB_PASSWORD QUORVEX_MARIADB_DRIVER
}

# Run as a script: start leaves the server running (its folder holds mysqld.pid) and prints the
# variables; stop ends the server of the folder given.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  case "${1:-}" in
    start)
      mariadb_server_start >&2
      trap - EXIT
      [ -n "$mariadb_server_dir" ] || exit 1
      echo "$mariadb_server_dir" >&2
      env | grep '^QUORVEX_MARIADB_' | sed 's/^/export /'
      ;;
    stop)
      folder=${2:?usage: mariadb-server.sh stop <folder>}
      [ -f "$folder/mysqld.pid" ] && kill "$(cat "$folder/mysqld.pid")" 2>/dev/null || true
      for _ in $(seq 1 100); do [ -e "$folder/mysqld.sock" ] || break; sleep 0.1; done
      case "$folder" in "${TMPDIR:-/tmp}"/quorvex-mariadb-*) rm -rf "$folder" ;; esac
      ;;
    *)
      echo "usage: mariadb-server.sh start | stop <folder>" >&2
      exit 2
      ;;
  esac
fi
