#!/usr/bin/env bash
# Runs a benchmark command once at a hundredth of its sizes (QUORVEX_BENCH_SMALL, bench/BenchSize.h),
# as the tests labelled bench do (bench/CMakeLists.txt): CI learns that every benchmark still runs
# to its end, without measuring anything. When a server the benchmark needs was not started (the
# servers scripts/test.sh starts for the run), it says so and exits with 77, which CTest shows as
# a skipped test.
#   bash bench/run-once.sh "<servers needed: mariadb smtp ftp, or none>" <command> [arguments...]
set -euo pipefail
needs=$1
shift
for need in $needs; do
  case $need in
    mariadb) variable=QUORVEX_MARIADB_PORT script=scripts/mariadb-server.sh ;;
    smtp) variable=QUORVEX_SMTP_PORT script=scripts/smtp-test-server.sh ;;
    ftp) variable=QUORVEX_FTP_PORT script=scripts/ftp-server.sh ;;
    *)
      echo "run-once: unknown server \"$need\"" >&2
      exit 2
      ;;
  esac
  if [ -z "${!variable:-}" ]; then
    echo "skipped: the $need server of the tests is not running ($variable is not set; $script starts one)"
    exit 77
  fi
done
export QUORVEX_BENCH_SMALL=1
exec "$@"
