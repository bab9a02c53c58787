# Sourced by scripts/test.sh: an SMTP server (aiosmtpd, scripts/smtp-test-server.py) on loopback
# for the tests labelled smtp, in a temporary folder of its own, on a free port, stopped and
# removed when the script ends. Without aiosmtpd the smtp tests skip, saying why.
#   smtp_test_server_start   # exports QUORVEX_SMTP_PORT, _SPOOL, _USER and _PASSWORD

smtp_test_server_python=/usr/bin/python3

smtp_test_server_stop() {
  if [ -n "${smtp_test_server_pid:-}" ]; then
    kill "$smtp_test_server_pid" 2>/dev/null || true
    wait "$smtp_test_server_pid" 2>/dev/null || true
    smtp_test_server_pid=
  fi
  if [ -n "${smtp_test_server_dir:-}" ]; then
    rm -rf "$smtp_test_server_dir"
    smtp_test_server_dir=
  fi
  unset QUORVEX_SMTP_PORT QUORVEX_SMTP_SPOOL QUORVEX_SMTP_USER QUORVEX_SMTP_PASSWORD
}

smtp_test_server_start() {
  if ! "$smtp_test_server_python" -c 'import aiosmtpd' 2>/dev/null; then
    echo "== smtp: python3-aiosmtpd is not installed; the tests labelled smtp will skip"
    return 0
  fi
  if ! smtp_test_server_dir=$(mktemp -d "${TMPDIR:-/tmp}/quorvex-smtp-XXXXXX"); then
    smtp_test_server_dir=
    echo "== smtp: no folder could be made in ${TMPDIR:-/tmp}; the tests labelled smtp will skip"
    return 0
  fi
  export QUORVEX_SMTP_USER=survey-test
  QUORVEX_SMTP_PASSWORD=$(od -An -tx1 -N12 /dev/urandom | tr -d ' \n')
  export QUORVEX_SMTP_PASSWORD
  "$smtp_test_server_python" "$(dirname "${BASH_SOURCE[0]}")/smtp-test-server.py" \
    --folder "$smtp_test_server_dir" >"$smtp_test_server_dir/server.log" 2>&1 &
  smtp_test_server_pid=$!
  # The EXIT trap stops the server however the script ends; an earlier trap still runs after it.
  local previous
  previous=$(trap -p EXIT | sed -E "s/^trap -- '(.*)' EXIT$/\1/")
  # shellcheck disable=SC2064
  trap "smtp_test_server_stop; ${previous}" EXIT
  for _ in $(seq 100); do
    [ -s "$smtp_test_server_dir/port" ] && break
    sleep 0.1
  done
  if [ ! -s "$smtp_test_server_dir/port" ]; then
    echo "== smtp: the server did not start; the tests labelled smtp will skip:"
    cat "$smtp_test_server_dir/server.log"
    smtp_test_server_stop
    return 0
  fi
  export QUORVEX_SMTP_PORT
  QUORVEX_SMTP_PORT=$(cat "$smtp_test_server_dir/port")
  export QUORVEX_SMTP_SPOOL="$smtp_test_server_dir/spool"
  echo "== smtp: aiosmtpd on 127.0.0.1:$QUORVEX_SMTP_PORT"
}
