#!/usr/bin/env bash
# Runs every test program of a build once whole and shuffled (all its tests in one process, in a
# random order), with HOME, TMPDIR and the working folder inside a throw-away folder, and fails
# when a program changed anything outside that folder.
# - /tmp: as root (CI) each program runs in a mount namespace of its own whose /tmp is an empty
#   memory file system (the throw-away folder, and the checkout or build when they lie under /tmp,
#   are mounted into it where they were). Whatever is in that /tmp when the program has ended,
#   but the X servers' socket folder itself, was left by the program or what it started, and is
#   named with the program; what other processes of the machine write into the real /tmp
#   meanwhile is never seen. Without root or `unshare` (or with QUORVEX_ISOLATION_PRIVATE_TMP=0)
#   /tmp is listed before and after with the rest, and other processes' files there count too.
# - Elsewhere: the top level of /, /root (a few levels deep), the system temp folder (when it is
#   not under a private /tmp) and the checkout are listed before and after (path, size and
#   modification time of files; the path of folders) and compared.
# Usage: scripts/check-test-isolation.sh <build-dir> [program ...]   (names: only those programs)
# The programs run side by side, as many at once as there are processors (ISOLATION_JOBS sets
# another number), the longest first as CTest last measured them; the listings are compared once
# all have ended, so a change outside /tmp names the files but not the program. ISOLATION_JOBS=1
# runs them one after another and compares after each, which names the program that made the change.
# On a machine shared with other work, QUORVEX_ISOLATION_IGNORE may name paths (an extended regular
# expression) that other programs change meanwhile, such as '^/root/\.debug/'.
set -euo pipefail
build=$(cd "${1:?usage: $0 <build-dir> [program ...]}" && pwd)
shift
root=$(cd "$(dirname "$0")/.." && pwd)
systemp=$(cd "${TMPDIR:-/tmp}" && pwd -P)
jobs=${ISOLATION_JOBS:-$(nproc)}
work=$(mktemp -d "$systemp/quorvex-isolation-XXXXXX")
# The window-manager tests run the program as a user of their own, who reaches a home inside the
# test's root through this folder: others may pass through it, not list it.
chmod 711 "$work"
trap 'rm -rf "$work"' EXIT

# Folders are listed by path only: their times move with whatever runs beside the tests, and a
# file added or removed in them shows as a path of its own.
list() { # <folder> <depth>
  find "$1" -mindepth 1 -maxdepth "$2" \( -path "$work" -o -path "$root/.git" -o -path /proc -o -path /sys \
    -o -path /dev \) -prune -o -type d -printf 'dir  %p\n' -o -printf 'file %p %s %T@\n' 2>/dev/null || true
}
# Whether each program gets a /tmp of its own: root, `unshare` and a memory file system mounted
# in a new mount namespace are needed (a container may refuse the namespace).
private_tmp=0
if [ "${QUORVEX_ISOLATION_PRIVATE_TMP:-1}" != 0 ] && [ "$(id -u)" = 0 ] && command -v unshare >/dev/null &&
  unshare -m --propagation private sh -c 'mount -t tmpfs -o mode=1777 quorvex-probe /tmp' 2>/dev/null; then
  private_tmp=1
else
  echo "check-test-isolation: no private /tmp for the programs (switched off, or not root, or no mount" \
    "namespace to be had); /tmp is compared as a whole, and what other processes write there counts too" >&2
fi
under_tmp() { case "$1/" in /tmp/*) return 0 ;; *) return 1 ;; esac; }

listing() {
  {
    list / 1
    if [ "$private_tmp" = 0 ]; then
      list /tmp 4
    fi
    list /root 3
    if [ "$private_tmp" = 0 ] || ! under_tmp "$systemp"; then
      list "$systemp" 4
    fi
    list "$root" 64
  } | { if [ -n "${QUORVEX_ISOLATION_IGNORE:-}" ]; then awk '$2 !~ ENVIRON["QUORVEX_ISOLATION_IGNORE"]'; else cat; fi; } |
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
found=("$build"/bin/*_tests)
if [ $# -gt 0 ]; then
  found=()
  for name in "$@"; do
    found+=("$build/bin/$name")
  done
fi
if [ ${#found[@]} -eq 0 ]; then
  echo "check-test-isolation: no test programs in $build/bin" >&2
  exit 1
fi

# Each program starts as CTest starts it: some are started through `cmake -E env` with
# variables of their own (QtWebEngine's flags), read from CTest's description of the tests.
# The programs are listed longest first by the costs of CTest's last run (CTestCostData.txt),
# so that the long ones do not start last.
(cd "$build" && ctest --show-only=json-v1) | python3 -c '
import json, os, shlex, sys
build, programs = sys.argv[1], sys.argv[2:]
costs = {}
try:
    with open(os.path.join(build, "Testing", "Temporary", "CTestCostData.txt")) as data:
        for line in data:
            fields = line.split()
            if fields == ["---"]:
                break
            if len(fields) == 3:
                costs[fields[0]] = float(fields[2])
except OSError:
    pass
seen, cost = set(), {}
for test in json.load(sys.stdin)["tests"]:
    command = test.get("command") or []
    found = [c for c in command if c.endswith("_tests")]
    if not found:
        continue
    name = found[0].rsplit("/", 1)[-1]
    cost[name] = cost.get(name, 0.0) + costs.get(test.get("name", ""), 0.0)
    if name in seen:
        continue
    seen.add(name)
    env = [v for p in test.get("properties", []) if p["name"] == "ENVIRONMENT" for v in p["value"]]
    prefix = command[: command.index(found[0])]
    if env:
        prefix = prefix or ["env"]
        prefix = prefix + env if prefix[0] == "env" else ["env"] + env + prefix
    print("start_" + name + "=(" + " ".join(shlex.quote(a) for a in prefix) + ")")
ordered = sorted(programs, key=lambda p: -cost.get(p.rsplit("/", 1)[-1], 0.0))
print("programs=(" + " ".join(shlex.quote(p) for p in ordered) + ")")
' "$build" "${found[@]}" >"$work/starts"
# shellcheck disable=SC1091
. "$work/starts"

# The folders a program in a private /tmp still needs from the real one, where they were: the
# throw-away folder, and the checkout and build when they lie under /tmp.
carried=()
for folder in "$work" "$root" "$build"; do
  under_tmp "$folder" || continue
  inside=0
  for other in "$work" "$root" "$build"; do
    case "$folder/" in "$other"/?*/) inside=1 ;; esac
  done
  [ "$inside" = 1 ] || carried+=("$folder")
done

# Run by `unshare -m`: mounts an empty /tmp over the real one, mounts the carried folders into it,
# runs the command in the given folder and writes what the command left in that /tmp to a file.
# Arguments: <file for what was left> <working folder> <carried folder>... -- <command>...
cat >"$work/in-private-tmp.sh" <<'INNER'
set -euo pipefail
left=$1 cwd=$2
shift 2
carried=() fds=()
while [ "$1" != -- ]; do
  exec {fd}<"$1"
  carried+=("$1") fds+=("$fd")
  shift
done
shift
mount -t tmpfs -o mode=1777 quorvex-test-tmp /tmp
for i in "${!carried[@]}"; do
  mkdir -p "${carried[$i]}"
  fd=${fds[$i]}
  mount --no-canonicalize --bind "/proc/self/fd/$fd" "${carried[$i]}"
  exec {fd}<&-
done
cd "$cwd"
status=0
"$@" || status=$?
# Left: everything but the carried folders, the folders above them, and the X servers' socket
# folder itself (what an X server leaves inside it counts).
{
  for folder in "${carried[@]}"; do
    printf 'carried %s\n' "$folder"
  done
  find /tmp -mindepth 1 -printf '%y %p\n' 2>/dev/null || true
} | awk '
  $1 == "carried" { carried[++n] = $2; next }
  {
    path = $2
    for (i = 1; i <= n; i++) {
      if (path == carried[i] || index(path, carried[i] "/") == 1) next
      if ($1 == "d" && index(carried[i], path "/") == 1) next
    }
    if ($1 == "d" && path == "/tmp/.X11-unix") next
    print path
  }' | sort >"$left"
exit "$status"
INNER

# Runs one program whole and shuffled in its own throw-away folders; its output, the line that
# tells how it went and what it left in its private /tmp stay in the program's folder.
run_program() { # <program> <seed>
  local program=$1 seed=$2 name start=() began
  name=$(basename "$program")
  mkdir -p "$work/$name/home" "$work/$name/tmp" "$work/$name/cwd"
  : >"$work/$name/left"
  began=$(date +%s)
  if declare -p "start_$name" >/dev/null 2>&1; then
    local ref="start_${name}[@]"
    start=("${!ref}")
  fi
  local private=()
  if [ "$private_tmp" = 1 ]; then
    private=(unshare -m --propagation private bash "$work/in-private-tmp.sh" "$work/$name/left" "$work/$name/cwd"
      ${carried[@]+"${carried[@]}"} --)
  fi
  local verdict="passed"
  if ! (cd "$work/$name/cwd" && HOME="$work/$name/home" TMPDIR="$work/$name/tmp" \
    ${private[@]+"${private[@]}"} timeout 1800 ${start[@]+"${start[@]}"} "$program" --gtest_shuffle \
    --gtest_random_seed="$seed" --gtest_brief=1 >"$work/$name/output" 2>&1); then
    verdict="FAILED"
  fi
  echo "== $name (whole, shuffled with --gtest_random_seed=$seed): $verdict in $(($(date +%s) - began))s" \
    >"$work/$name/verdict"
  [ "$verdict" = passed ]
}

# Tells how a program went; its output's end when it failed, and what it left in its /tmp.
report() { # <program>
  local name status=0
  name=$(basename "$1")
  cat "$work/$name/verdict"
  if ! grep -q ': passed in' "$work/$name/verdict"; then
    tail -n 60 "$work/$name/output"
    echo "check-test-isolation: $name failed when run whole and shuffled (output above)" >&2
    status=1
  fi
  if [ -s "$work/$name/left" ]; then
    echo "check-test-isolation: $name left files in /tmp:" >&2
    sed 's/^/  /' "$work/$name/left" >&2
    status=1
  fi
  return "$status"
}

failed=0
listing >"$work/before"
if [ "$jobs" -le 1 ]; then
  for program in "${programs[@]}"; do
    run_program "$program" $((RANDOM % 99999 + 1)) || true
    report "$program" || failed=1
    listing >"$work/after"
    if ! diff "$work/before" "$work/after" >"$work/changes"; then
      echo "check-test-isolation: $(basename "$program") changed files outside its throw-away folder:" >&2
      cat "$work/changes" >&2
      failed=1
      cp "$work/after" "$work/before"
    fi
  done
  exit "$failed"
fi

declare -A running=()
for program in "${programs[@]}"; do
  while [ ${#running[@]} -ge "$jobs" ]; do
    wait -n || true
    for pid in "${!running[@]}"; do
      if ! kill -0 "$pid" 2>/dev/null; then
        report "${running[$pid]}" || failed=1
        unset "running[$pid]"
      fi
    done
  done
  run_program "$program" $((RANDOM % 99999 + 1)) &
  running[$!]=$program
done
wait || true
for pid in "${!running[@]}"; do
  report "${running[$pid]}" || failed=1
done
listing >"$work/after"
if ! diff "$work/before" "$work/after" >"$work/changes"; then
  echo "check-test-isolation: the test programs changed files outside their throw-away folders" \
    "(ISOLATION_JOBS=1 runs them one at a time and names the program):" >&2
  cat "$work/changes" >&2
  failed=1
fi
exit "$failed"
