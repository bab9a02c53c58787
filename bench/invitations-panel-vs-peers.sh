#!/usr/bin/env bash
# Send Now of a master-panel invitation beside its peers: COUNT panelists invited for the first
# time (a 1.5 KB message with five placeholders) to aiosmtpd on loopback
# (scripts/smtp-test-server.sh) with the statuses in the panel database on the private MariaDB
# server (scripts/mariadb-server.sh), the servers of the tests labelled smtp and mariadb.
# quorvex_invitation_panel_send lists every panelist of the panel in an offscreen invitation window
# and times SendEmail: the mailing checks, the first statuses, the send through the mail library
# (its status window shown) and the status updates. The peers do the same work in two parts:
# Python's smtplib sends the same merged messages over one connection with the same login
# (recipient, subject and body written out before its clock starts), and the `mariadb` client runs
# the same status statements, with their values written out, from a file. The three run in turn,
# RUNS times each; before every run the survey's statuses are emptied and the spool too, and after
# it the message count is checked (the program checks its statuses itself). Shows the medians and
# the counter vs_peers: our time over the sum of the peers' times.
#
#   bash bench/invitations-panel-vs-peers.sh [build folder, default build-bench] [runs, default 3] [count, default 10000]
#
# The build folder is a Release build with -DQUORVEX_BENCH=ON (docs/DEVELOPING.md, Benchmarks);
# ninja -C build-bench quorvex_invitation_panel_send.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build-bench}
runs=${2:-3}
count=${3:-10000}
program="$build/bin/quorvex_invitation_panel_send"
python=/usr/bin/python3
[[ -x "$program" ]] || { echo "invitations-panel-vs-peers: $program is missing (ninja -C $build quorvex_invitation_panel_send)" >&2; exit 2; }
client=$(command -v mariadb || command -v mysql || true)
[[ -n "$client" ]] || { echo "invitations-panel-vs-peers: the mariadb client is not installed" >&2; exit 2; }

# shellcheck source=/dev/null
source scripts/smtp-test-server.sh
# shellcheck source=/dev/null
source scripts/mariadb-server.sh
smtp_test_server_start
mariadb_server_start
[[ -n "${QUORVEX_SMTP_PORT:-}" ]] || { echo "invitations-panel-vs-peers: no SMTP server" >&2; exit 2; }
[[ -n "${QUORVEX_MARIADB_PORT:-}" ]] || { echo "invitations-panel-vs-peers: no MariaDB server" >&2; exit 2; }

database="qxmpbench_$$"
work=$(mktemp -d "${TMPDIR:-/tmp}/quorvex-panel-invitations-bench-XXXXXX")
trap '"$program" "$database" "$count" drop || true; rm -rf "$work"; mariadb_server_stop; smtp_test_server_stop' EXIT
export QT_QPA_PLATFORM=offscreen HOME="$work"

"$program" "$database" "$count" prepare "$work"

spooled() { find "$QUORVEX_SMTP_SPOOL" -name '*.eml' 2>/dev/null | wc -l; }
empty_spool() { rm -rf "${QUORVEX_SMTP_SPOOL:?}"/*; }
statuses() {
    MYSQL_PWD="$QUORVEX_MARIADB_PASSWORD" "$client" --no-defaults --protocol=TCP --host=127.0.0.1 \
        --port="$QUORVEX_MARIADB_PORT" --user="$QUORVEX_MARIADB_USER" --database="$database" --batch \
        --skip-column-names -e "SELECT COUNT(*) FROM VLM_SURVEY_STATUS WHERE invite_status = 1"
}

ours=()
mail=()
sql=()
for run in $(seq 1 "$runs"); do
    empty_spool
    t=$("$program" "$database" "$count" send)
    n=$(spooled)
    [[ "$n" -eq "$count" ]] || { echo "invitations-panel-vs-peers: run $run sent $n of $count" >&2; exit 1; }
    ours+=("$t")
    empty_spool
    t=$("$python" bench/smtplib_send.py "$QUORVEX_SMTP_PORT" "$QUORVEX_SMTP_USER" "$QUORVEX_SMTP_PASSWORD" "$work/merged.jsonl")
    n=$(spooled)
    [[ "$n" -eq "$count" ]] || { echo "invitations-panel-vs-peers: smtplib run $run sent $n of $count" >&2; exit 1; }
    mail+=("$t")
    "$program" "$database" "$count" reset
    start=$("$python" -c 'import time; print(time.time())')
    MYSQL_PWD="$QUORVEX_MARIADB_PASSWORD" "$client" --no-defaults --protocol=TCP --host=127.0.0.1 \
        --port="$QUORVEX_MARIADB_PORT" --user="$QUORVEX_MARIADB_USER" --database="$database" --batch \
        <"$work/statements.sql" >/dev/null
    end=$("$python" -c 'import time; print(time.time())')
    t=$("$python" -c "print('%.6f' % ($end - $start))")
    n=$(statuses)
    [[ "$n" -eq "$count" ]] || { echo "invitations-panel-vs-peers: mariadb run $run set $n of $count statuses" >&2; exit 1; }
    sql+=("$t")
    echo "run $run: SendEmail ${ours[-1]} s, smtplib ${mail[-1]} s, mariadb ${sql[-1]} s"
done
empty_spool
"$python" - "${ours[*]}" "${mail[*]}" "${sql[*]}" "$count" <<'PY'
import statistics, sys
ours, mail, sql = ([float(x) for x in arg.split()] for arg in sys.argv[1:4])
a, b, c = statistics.median(ours), statistics.median(mail), statistics.median(sql)
print("%s panelists: SendEmail %.3f s, smtplib %.3f s + mariadb %.3f s (medians)" % (sys.argv[4], a, b, c))
print("vs_peers %.2f (goal: at most 1.5)" % (a / (b + c)))
PY
