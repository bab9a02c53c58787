# The FTP server of the tests labelled `ftp`, sourced by scripts/test.sh (and usable by hand):
#   . scripts/ftp-server.sh; ftp_server_start; ...; ftp_server_stop
# ftp_server_start runs scripts/ftp-test-server.py (pyftpdlib) on 127.0.0.1 with a temporary root
# and exports what the tests read:
#   QUORVEX_FTP_HOST, QUORVEX_FTP_PORT        where it listens (a port below 32768)
#   QUORVEX_FTP_USER, QUORVEX_FTP_PASSWORD    the named user
#   QUORVEX_FTP_ROOT                          the named user's folder (read by the tests only)
#   QUORVEX_FTP_ANONYMOUS_ROOT                the anonymous user's folder
# Without pyftpdlib it says so and exports nothing, and the tests skip. ftp_server_stop ends the
# server and removes its root; ftp_server_start makes the shell's EXIT trap call it (an earlier
# trap still runs after it).

ftp_server_pid=""
ftp_server_dir=""

ftp_server_start() {
  local here python="" candidate
  here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
  # Debian's package installs into the system Python, which need not be the first on the PATH.
  for candidate in /usr/bin/python3 python3; do
    if command -v "$candidate" >/dev/null 2>&1 && "$candidate" -c 'import pyftpdlib' 2>/dev/null; then
      python=$candidate
      break
    fi
  done
  if [ -z "$python" ]; then
    echo "== ftp: pyftpdlib (python3-pyftpdlib) is not installed; the tests labelled ftp skip"
    return 0
  fi
  if ! ftp_server_dir=$(mktemp -d "${TMPDIR:-/tmp}/quorvex-ftp-XXXXXX"); then
    ftp_server_dir=
    echo "== ftp: no folder could be made in ${TMPDIR:-/tmp}; the tests labelled ftp skip"
    return 0
  fi
  "$python" "$here/ftp-test-server.py" "$ftp_server_dir/root" "$ftp_server_dir/ready" \
    >"$ftp_server_dir/server.log" 2>&1 &
  ftp_server_pid=$!
  local previous
  previous=$(trap -p EXIT | sed -E "s/^trap -- '(.*)' EXIT$/\1/")
  # shellcheck disable=SC2064
  trap "ftp_server_stop; ${previous}" EXIT
  local i
  for i in $(seq 1 100); do
    [ -f "$ftp_server_dir/ready" ] && break
    if ! kill -0 "$ftp_server_pid" 2>/dev/null; then
      break
    fi
    sleep 0.1
  done
  if [ ! -f "$ftp_server_dir/ready" ]; then
    echo "== ftp: the server did not start; the tests labelled ftp skip:" >&2
    cat "$ftp_server_dir/server.log" >&2 || true
    ftp_server_stop
    return 0
  fi
  local port user password
  read -r port user password <"$ftp_server_dir/ready"
  export QUORVEX_FTP_HOST=127.0.0.1 QUORVEX_FTP_PORT="$port" QUORVEX_FTP_USER="$user"
  export QUORVEX_FTP_PASSWORD="$password" QUORVEX_FTP_ROOT="$ftp_server_dir/root/named"
  export QUORVEX_FTP_ANONYMOUS_ROOT="$ftp_server_dir/root/anonymous"
  echo "== ftp: pyftpdlib on 127.0.0.1:$port (root $ftp_server_dir/root)"
}

ftp_server_stop() {
  if [ -n "$ftp_server_pid" ]; then
    # The server forks a process per session: those first, then the server.
    pkill -TERM -P "$ftp_server_pid" 2>/dev/null || true
    kill "$ftp_server_pid" 2>/dev/null || true
    wait "$ftp_server_pid" 2>/dev/null || true
    ftp_server_pid=""
  fi
  if [ -n "$ftp_server_dir" ]; then
    rm -rf "$ftp_server_dir"
    ftp_server_dir=""
  fi
  unset QUORVEX_FTP_HOST QUORVEX_FTP_PORT QUORVEX_FTP_USER QUORVEX_FTP_PASSWORD QUORVEX_FTP_ROOT \
    QUORVEX_FTP_ANONYMOUS_ROOT
}
