#!/usr/bin/env bash
# Runs every fuzz target over its corpus and fails on any crash, timeout or out-of-memory. The
# targets are built with clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer in a
# build folder of their own (build-fuzz, or FUZZ_BUILD_DIR).
#   bash scripts/fuzz.sh 15                 # CI: 15 s per target on average
#   bash scripts/fuzz.sh 600 fuzz_csv_file  # a longer campaign of chosen targets, each its seconds
# A run of every target shares out the seconds given times the number of targets: a few targets get
# four times the seconds (FUZZ_LONG_FACTOR), the others what is left, evenly, so the whole run
# takes as long as with the same seconds for each. The longer runs go to the targets whose
# reader's sources (fuzz-sources.txt in the build folder, from fuzz/CMakeLists.txt) changed since
# FUZZ_SINCE, else the last tag, else where the branch left main, else the last 20 commits (at
# most FUZZ_CHANGED_LONG of them, 4, those with the most changed files first), and to
# FUZZ_TURN_LONG more (2) whose turn it is today: the turn goes round the list of targets, a few
# a day. The run prints which targets got the longer budget and why; FUZZ_ROTATE=0 gives every
# target the same seconds, and FUZZ_PLAN_ONLY=1 prints each target's seconds, in the order they
# would start, and stops.
# What a target finds is written to build-fuzz/findings/<target>/ (crash-*, timeout-*, oom-*,
# slow-unit-*); inputs that reach new code go to the corpus folder <FUZZ_CORPUS_DIR>/<target>/
# (build-fuzz/corpus/ unless FUZZ_CORPUS_DIR names another folder, such as a cache that outlives
# the build folder), never into the source tree, and are read again by the next run, so the
# corpus grows from run to run. Set FUZZ_JOBS to run that many targets at once (default 1; a
# target fuzzes on one processor, so CI runs as many at once as there are processors and each
# still gets its seconds; the longer ones start first), and FUZZ_FLAGS to pass more libFuzzer
# options (such as -max_len=65536 to try larger inputs).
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
named=0
if [ $# -gt 0 ]; then
  targets=("$@")
  named=1
fi
corpus_root=${FUZZ_CORPUS_DIR:-$build/corpus}

# The seconds of each target.
declare -A budget=()
for target in "${targets[@]}"; do
  budget[$target]=$seconds
done
if [ "$named" = 0 ] && [ "${FUZZ_ROTATE:-1}" != 0 ] && [ "${#targets[@]}" -gt 1 ]; then
  factor=${FUZZ_LONG_FACTOR:-4}
  # What changed: since FUZZ_SINCE, the last tag, where the branch left main, or the last commits.
  since=${FUZZ_SINCE:-}
  if [ -z "$since" ]; then
    since=$(git describe --tags --abbrev=0 2>/dev/null || true)
  fi
  if [ -z "$since" ]; then
    for main in origin/main main; do
      fork=$(git merge-base HEAD "$main" 2>/dev/null || true)
      if [ -n "$fork" ] && [ "$fork" != "$(git rev-parse HEAD)" ]; then
        since=$fork
        break
      fi
    done
  fi
  if [ -z "$since" ]; then
    since=$(git rev-parse --verify -q "HEAD~20" || git rev-list --max-parents=0 HEAD 2>/dev/null | tail -1 || true)
  fi
  # Changed files of the readers (and uncommitted ones), without the tests' own code.
  changed=""
  if [ -n "$since" ]; then
    changed=$(git diff --name-only "$since" -- 2>/dev/null | grep -vE '/tests/.*\.(cpp|h)$' || true)
  fi
  declare -A why=()
  long=()
  if [ -n "$changed" ] && [ -f "$build/fuzz-sources.txt" ]; then
    while read -r count target; do
      [ "${#long[@]}" -lt "${FUZZ_CHANGED_LONG:-4}" ] || break
      [ -n "${budget[$target]:-}" ] || continue
      long+=("$target")
      why[$target]="$count changed files since ${since:0:12}"
    done < <(while read -r target sources; do
      # The changed files under one of the target's sources.
      awk -v target="$target" -v sources="$sources" 'BEGIN { n = split(sources, s, " ") }
        { for (i = 1; i <= n; i++) if (index($0, s[i]) == 1) { count++; break } }
        END { if (count) print count, target }' <<<"$changed"
    done <"$build/fuzz-sources.txt" | sort -k1,1nr -k2,2)
  fi
  # Today's turn: the next few of the list, going round it a few targets a day.
  turns=${FUZZ_TURN_LONG:-2}
  day=$(($(date -u +%s) / 86400))
  n=${#targets[@]}
  for ((i = 0, taken = 0; i < n && taken < turns; i++)); do
    target=${targets[$(((day * turns + i) % n))]}
    [ -z "${why[$target]:-}" ] || continue
    long+=("$target")
    why[$target]="today's turn"
    taken=$((taken + 1))
  done
  # The others share what is left of the same total, evenly, in whole seconds.
  if [ "${#long[@]}" -gt 0 ] && [ "${#long[@]}" -lt "$n" ]; then
    rest=$(((n * seconds - ${#long[@]} * factor * seconds) / (n - ${#long[@]})))
    if [ "$rest" -ge 1 ]; then
      for target in "${targets[@]}"; do
        budget[$target]=$rest
      done
      for target in "${long[@]}"; do
        budget[$target]=$((factor * seconds))
        echo "== fuzz budget: $target ${budget[$target]}s (${why[$target]})"
      done
      echo "== fuzz budget: ${rest}s for each of the other $((n - ${#long[@]})) targets"
      # The longer ones first, so that the run ends as soon as with even seconds.
      ordered=("${long[@]}")
      for target in "${targets[@]}"; do
        [ -n "${why[$target]:-}" ] || ordered+=("$target")
      done
      targets=("${ordered[@]}")
    fi
  fi
fi
if [ "${FUZZ_PLAN_ONLY:-0}" != 0 ]; then
  for target in "${targets[@]}"; do
    echo "$target ${budget[$target]}"
  done
  exit 0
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
  local target=$1 seconds=${budget[$1]}
  local corpus="$corpus_root/$target" findings="$build/findings/$target"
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
    echo "== $target: ${runs:-?} runs in ${seconds}s, nothing found"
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
