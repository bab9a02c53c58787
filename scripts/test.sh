#!/usr/bin/env bash
# Builds everything, the benchmarks too, with AddressSanitizer and UndefinedBehaviorSanitizer and runs
# every test (and every benchmark once, at a hundredth of its sizes: the tests labelled bench).
# Fails on any failed test or sanitizer report.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build="${QUORVEX_TEST_BUILD:-$root/build-asan}"

phase() { echo "== $1: $(( $(date +%s) - $2 ))s"; }

t=$(date +%s)
bash scripts/install-deps.sh
phase "install" "$t"

t=$(date +%s)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUORVEX_SANITIZE=ON -DQUORVEX_TESTS=ON -DQUORVEX_BENCH=ON -DQUORVEX_WERROR=ON >/dev/null
cmake --build "$build"
# The page checkers of the `vnu` and `browser` tests; without them those checks skip.
bash scripts/install-web-checkers.sh "$build/web-checkers" || echo "The web page checkers could not be installed: the vnu and axe-core checks skip."
phase "build" "$t"

t=$(date +%s)
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
# shellcheck source=scripts/smtp-test-server.sh
source scripts/smtp-test-server.sh
smtp_test_server_start
# shellcheck source=scripts/ftp-server.sh
source scripts/ftp-server.sh
ftp_server_start
# shellcheck source=scripts/mariadb-server.sh
source scripts/mariadb-server.sh
mariadb_server_start
# Every test but the heavy ones, as many at once as there are processors; then the heavy ones
# (label heavy: long runs that must not share the machine with the others, each using one or two
# processors), two at a time.
status=0
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 600 -LE heavy || status=$?
phase "test" "$t"
t=$(date +%s)
ctest --test-dir "$build" --output-on-failure -j 2 --timeout 900 -L heavy || status=$?
phase "test (heavy, alone)" "$t"
exit "$status"
