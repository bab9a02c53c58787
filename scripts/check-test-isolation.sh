#!/usr/bin/env bash
# Runs every test program of a build once whole and shuffled (all its tests in one process, in a
# random order), with HOME, TMPDIR and the working folder inside a throw-away folder, and fails
# when anything outside that folder changed: the top level of /, /tmp and /root (a few levels
# deep), the system temp folder and the checkout are listed before and after (path, size and
# modification time of files; the path of folders) and compared.
# Usage: scripts/check-test-isolation.sh <build-dir>
# On a machine shared with other work, QUORVEX_ISOLATION_IGNORE may name paths (an extended regular
# expression) that other programs change meanwhile, such as '^/root/\.debug/'.
set -euo pipefail
build=$(cd "${1:?usage: $0 <build-dir>}" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
systemp=$(cd "${TMPDIR:-/tmp}" && pwd -P)
work=$(mktemp -d "$systemp/quorvex-isolation-XXXXXX")
trap 'rm -rf "$work"' EXIT

# Folders are listed by path only: their times move with whatever runs beside the tests, and a
# file added or removed in them shows as a path of its own.
list() { # <folder> <depth>
  find "$1" -mindepth 1 -maxdepth "$2" \( -path "$work" -o -path "$root/.git" -o -path /proc -o -path /sys \
    -o -path /dev \) -prune -o -type d -printf 'dir  %p\n' -o -printf 'file %p %s %T@\n' 2>/dev/null || true
}
listing() {
  {
    list / 1
    list /tmp 4
    list /root 3
    list "$systemp" 4
    list "$root" 64
  } | { if [ -n "${QUORVEX_ISOLATION_IGNORE:-}" ]; then awk -v re="$QUORVEX_ISOLATION_IGNORE" '$2 !~ re'; else cat; fi; } |
    # The X servers' shared socket folder, which the first X server started on the machine (the
    # window-manager tests start Xvfb) creates; what an X server leaves inside it still counts.
    awk '!($1 == "dir" && $2 == "/tmp/.X11-unix")' | sort -u
}

# The sanitizer settings of scripts/test.sh.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen

shopt -s nullglob
programs=("$build"/bin/*_tests)
if [ ${#programs[@]} -eq 0 ]; then
  echo "check-test-isolation: no test programs in $build/bin" >&2
  exit 1
fi

# Each program starts as CTest starts it: some are started through `cmake -E env` with
# variables of their own (QtWebEngine's flags), read from CTest's description of the tests.
(cd "$build" && ctest --show-only=json-v1) | python3 -c '
import json, shlex, sys
seen = set()
for test in json.load(sys.stdin)["tests"]:
    command = test.get("command") or []
    programs = [c for c in command if c.endswith("_tests")]
    if not programs or programs[0] in seen:
        continue
    seen.add(programs[0])
    env = [v for p in test.get("properties", []) if p["name"] == "ENVIRONMENT" for v in p["value"]]
    prefix = command[: command.index(programs[0])]
    if env:
        prefix = prefix or ["env"]
        prefix = prefix + env if prefix[0] == "env" else ["env"] + env + prefix
    name = programs[0].rsplit("/", 1)[-1]
    print("start_" + name + "=(" + " ".join(shlex.quote(a) for a in prefix) + ")")
' >"$work/starts"
# shellcheck disable=SC1091
. "$work/starts"

failed=0
listing >"$work/before"
for program in "${programs[@]}"; do
  name=$(basename "$program")
  mkdir -p "$work/$name/home" "$work/$name/tmp" "$work/$name/cwd"
  seed=$((RANDOM % 99999 + 1))
  start=()
  if declare -p "start_$name" >/dev/null 2>&1; then
    ref="start_${name}[@]"
    start=("${!ref}")
  fi
  echo "== $name (whole, shuffled with --gtest_random_seed=$seed)"
  if ! (cd "$work/$name/cwd" && HOME="$work/$name/home" TMPDIR="$work/$name/tmp" \
    timeout 1800 ${start[@]+"${start[@]}"} "$program" --gtest_shuffle --gtest_random_seed="$seed" --gtest_brief=1 >"$work/$name/output" 2>&1); then
    tail -n 60 "$work/$name/output"
    echo "check-test-isolation: $name failed when run whole and shuffled (output above)" >&2
    failed=1
  fi
  listing >"$work/after"
  if ! diff "$work/before" "$work/after" >"$work/changes"; then
    echo "check-test-isolation: $name changed files outside its throw-away folder:" >&2
    cat "$work/changes" >&2
    failed=1
    cp "$work/after" "$work/before"
  fi
done
exit "$failed"
