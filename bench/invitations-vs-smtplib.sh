#!/usr/bin/env bash
# Send Now of the invitation window beside Python's smtplib: COUNT invitations (a 1.5 KB message
# with five placeholders) to aiosmtpd on loopback (scripts/smtp-test-server.sh, the server of the
# tests labelled smtp). quorvex_invitation_send merges and sends them through SendEmail of an
# offscreen invitation window with the mail library's status window shown; the Python script
# sends the same merged messages (recipient, subject and body written out before its clock
# starts) with smtplib over one connection and the same login. The two run in turn, RUNS times
# each, the spool emptied before every run and its message count checked after it. Shows the
# medians of the sending times and the counter vs_smtplib, our time over smtplib's.
#
#   bash bench/invitations-vs-smtplib.sh [build folder, default build-bench] [runs, default 3] [count, default 10000]
#
# The build folder is a Release build with -DQUORVEX_BENCH=ON (docs/DEVELOPING.md, Benchmarks);
# ninja -C build-bench quorvex_invitation_send.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build-bench}
runs=${2:-3}
count=${3:-10000}
program="$build/bin/quorvex_invitation_send"
python=/usr/bin/python3
[[ -x "$program" ]] || { echo "invitations-vs-smtplib: $program is missing (ninja -C $build quorvex_invitation_send)" >&2; exit 2; }

# shellcheck source=/dev/null
source scripts/smtp-test-server.sh
smtp_test_server_start
[[ -n "${QUORVEX_SMTP_PORT:-}" ]] || { echo "invitations-vs-smtplib: no SMTP server" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/quorvex-invitations-bench-XXXXXX")
trap 'rm -rf "$work"; smtp_test_server_stop' EXIT
export QT_QPA_PLATFORM=offscreen HOME="$work"

"$program" "$QUORVEX_SMTP_PORT" "$QUORVEX_SMTP_USER" "$QUORVEX_SMTP_PASSWORD" "$count" merged "$work/merged.jsonl"

spooled() { find "$QUORVEX_SMTP_SPOOL" -name '*.eml' 2>/dev/null | wc -l; }
empty_spool() { rm -rf "${QUORVEX_SMTP_SPOOL:?}"/*; }

ours=()
theirs=()
for run in $(seq 1 "$runs"); do
    empty_spool
    t=$("$program" "$QUORVEX_SMTP_PORT" "$QUORVEX_SMTP_USER" "$QUORVEX_SMTP_PASSWORD" "$count" send)
    n=$(spooled)
    [[ "$n" -eq "$count" ]] || { echo "invitations-vs-smtplib: run $run sent $n of $count" >&2; exit 1; }
    ours+=("$t")
    empty_spool
    t=$("$python" bench/smtplib_send.py "$QUORVEX_SMTP_PORT" "$QUORVEX_SMTP_USER" "$QUORVEX_SMTP_PASSWORD" "$work/merged.jsonl")
    n=$(spooled)
    [[ "$n" -eq "$count" ]] || { echo "invitations-vs-smtplib: smtplib run $run sent $n of $count" >&2; exit 1; }
    theirs+=("$t")
    echo "run $run: SendEmail ${ours[-1]} s, smtplib ${theirs[-1]} s"
done
empty_spool
"$python" - "${ours[*]}" "${theirs[*]}" "$count" <<'PY'
import statistics, sys
ours = [float(x) for x in sys.argv[1].split()]
theirs = [float(x) for x in sys.argv[2].split()]
a, b = statistics.median(ours), statistics.median(theirs)
print("%s invitations: SendEmail %.3f s, smtplib %.3f s (medians)" % (sys.argv[3], a, b))
print("vs_smtplib %.2f (goal: at most 1.5)" % (a / b))
PY
