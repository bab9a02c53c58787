#!/usr/bin/env bash
# Runs every fuzz target for the given seconds over its corpus and fails on any crash, timeout or
# out-of-memory. The targets are built with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer in a build folder of their own (build-fuzz, or FUZZ_BUILD_DIR).
#   bash scripts/fuzz.sh 15                 # CI: 15 s per target
#   bash scripts/fuzz.sh 600 fuzz_csv_file  # a longer campaign of chosen targets
# What a target finds is written to build-fuzz/findings/<target>/ (crash-*, timeout-*, oom-*,
# slow-unit-*); inputs that reach new code go to build-fuzz/corpus/<target>/, never into the
# source tree. Set FUZZ_JOBS to run that many targets at once (default 1; a target fuzzes on one
# processor, so CI runs as many at once as there are processors and each still gets its seconds),
# and FUZZ_FLAGS to pass more libFuzzer options (such as -max_len=65536 to try larger inputs).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:?usage: scripts/fuzz.sh <seconds-per-target> [target ...]}
shift
build=${FUZZ_BUILD_DIR:-build-fuzz}
jobs=${FUZZ_JOBS:-1}

began=$(date +%s)
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUORVEX_FUZZ=ON -DQUORVEX_TESTS=OFF -DQUORVEX_BENCH=OFF >/dev/null

# Every target and its seed folders, as fuzz/CMakeLists.txt lists them.
declare -A seeds=()
targets=()
while read -r target folders; do
  [ -n "$target" ] || continue
  seeds[$target]=$folders
  targets+=("$target")
done <"$build/fuzz-targets.txt"
if [ $# -gt 0 ]; then
  targets=("$@")
fi
ninja -C "$build" "${targets[@]}"
echo "== fuzz build: $(($(date +%s) - began))s"
began=$(date +%s)

# The memory a target may use: 2 GiB, less for readers that promise memory in proportion to their
# input (an RTF file of braces must not cost a group state per brace): a run over the RSS limit,
# or a single allocation over the malloc limit, is a finding.
declare -A rss_limits=([fuzz_richtext_rtf]=1024)
declare -A malloc_limits=([fuzz_richtext_rtf]=64)

# Sanitizer reports end the run with a non-zero status; leaks in Qt's own start-up are not ours.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=offscreen
# The targets make their private folders under here (in memory when /dev/shm is there: every
# input is written to a file); it is removed at the end.
base=${TMPDIR:-/tmp}
[ -d /dev/shm ] && [ -w /dev/shm ] && base=/dev/shm
scratch=$(mktemp -d "$base/quorvex-fuzz-run-XXXXXX")
trap 'rm -rf "$scratch"' EXIT

run_target() {
  local target=$1
  local corpus="$build/corpus/$target" findings="$build/findings/$target"
  mkdir -p "$corpus" "$findings"
  local dirs=("$corpus")
  for folder in ${seeds[$target]:-}; do
    [ -d "$folder" ] && dirs+=("$folder")
  done
  local log="$findings/fuzz.log" stamp="$findings/.started"
  touch "$stamp"
  local status=0
  local rss=${rss_limits[$target]:-2048}
  local malloc=${malloc_limits[$target]:-$rss}
  TMPDIR="$scratch" "$build/bin/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb="$rss" \
    -malloc_limit_mb="$malloc" -artifact_prefix="$findings/" -print_final_stats=1 ${FUZZ_FLAGS:-} "${dirs[@]}" >"$log" 2>&1 || status=$?
  # Runs: the final statistics, or in fork mode (FUZZ_FLAGS=-fork=1 -ignore_crashes=1, which goes
  # on after a finding) the last progress line.
  local runs
  runs=$(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}' | tail -1 || true)
  [ -n "$runs" ] || runs=$(grep -oE '^#[0-9]+' "$log" | tail -1 | tr -d '#' || true)
  # Every input the run kept (also when the fuzzer went on after it) is a finding.
  local found
  found=$(find "$findings" -maxdepth 1 -newer "$stamp" \( -name 'crash-*' -o -name 'timeout-*' -o -name 'oom-*' \
    -o -name 'leak-*' \) | sort || true)
  if [ "$status" -eq 0 ] && [ -z "$found" ]; then
    echo "== $target: ${runs:-?} runs, nothing found"
    return 0
  fi
  echo "== $target: FAILED after ${runs:-?} runs (log and the input in $findings)"
  [ -z "$found" ] || echo "$found" | sed 's/^/   /'
  grep -E 'ERROR: (libFuzzer|AddressSanitizer|UndefinedBehaviorSanitizer)|runtime error|fuzz property failed|Test unit written' "$log" | head -5 || true
  return 1
}

failed=0
running=0
pids=()
names=()
for target in "${targets[@]}"; do
  run_target "$target" &
  pids+=($!)
  names+=("$target")
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait "${pids[0]}" || failed=1
    pids=("${pids[@]:1}")
    names=("${names[@]:1}")
    running=$((running - 1))
  fi
done
for pid in "${pids[@]}"; do
  wait "$pid" || failed=1
done
echo "== fuzz run (${#targets[@]} targets, $jobs at a time): $(($(date +%s) - began))s"
exit $failed
