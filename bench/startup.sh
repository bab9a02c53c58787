#!/usr/bin/env bash
# Start-up to the first paint: the suite's main program (quorvexer, the home page shown at start
# as by default) against a bare Qt program with a main window and a menu bar
# (quorvex_bare_window), both from the same build, on the offscreen platform. Each run is timed
# from just before the process starts to the moment its main window has been painted and its
# event loop first waits; the clock stop is a small library preloaded into both programs
# (StartupMark.cpp, read only here through QUORVEX_STARTUP_MARK), which ends the process there.
# One warm-up run each, then RUNS runs of each in turn; the medians, their ratio and the shared
# libraries each program had loaded by then are printed.
#
#   bash bench/startup.sh [build folder, default build-bench] [runs, default 15]
#
# The build folder is a Release build with -DQUORVEX_BENCH=ON (docs/DEVELOPING.md, Benchmarks);
# ninja -C build-bench quorvexer quorvex_bare_window quorvex_startup_mark.
set -euo pipefail

build=$(cd "${1:-build-bench}" && pwd)
runs=${2:-15}
main="$build/bin/quorvexer"
bare="$build/bin/quorvex_bare_window"
mark=$(find "$build" -name 'libquorvex_startup_mark.so' -print -quit)
for f in "$main" "$bare" "$mark"; do
    [[ -n "$f" && -e "$f" ]] || { echo "startup: build quorvexer, quorvex_bare_window and quorvex_startup_mark in $build" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/quorvex-startup-XXXXXX")
trap 'rm -rf "$work"' EXIT

python3 - "$work" "$runs" "$mark" "$main" "$bare" <<'EOF'
import os, statistics, subprocess, sys, time

work, runs, mark, main, bare = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4], sys.argv[5]
env = dict(os.environ)
env.update({
    "QT_QPA_PLATFORM": "offscreen",
    # Every folder the suite writes stays in the run's own root; the first run makes it.
    "QUORVEX_ROOT": os.path.join(work, "root"),
    "HOME": work,
    "LD_PRELOAD": mark,
})
# QtWebEngine refuses its sandbox to root; the flags the tests use.
env.setdefault("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu")
stop = os.path.join(work, "mark")

def once(program):
    if os.path.exists(stop):
        os.remove(stop)
    env["QUORVEX_STARTUP_MARK"] = stop
    start = time.clock_gettime(time.CLOCK_MONOTONIC)
    proc = subprocess.run([program], env=env, cwd=work, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                          timeout=120)
    if not os.path.exists(stop):
        sys.exit(f"startup: {os.path.basename(program)} ended ({proc.returncode}) before its window was up:\n"
                 + proc.stderr.decode(errors="replace")[-2000:])
    stopped, libraries = open(stop).read().split()
    return float(stopped) - start, int(libraries)

programs = {"quorvexer": main, "bare Qt window": bare}
times = {name: [] for name in programs}
libraries = {}
for name, program in programs.items():
    once(program)  # warm-up: the first start makes the per-user folders
for _ in range(runs):
    for name, program in programs.items():
        seconds, libraries[name] = once(program)
        times[name].append(seconds)

medians = {name: statistics.median(t) * 1000 for name, t in times.items()}
print(f"runs: {runs} each, interleaved, offscreen; first paint and idle, medians")
for name in programs:
    t = sorted(times[name])
    print(f"{name:15} {medians[name]:7.1f} ms   (min {t[0] * 1000:.1f}, max {t[-1] * 1000:.1f})"
          f"   {libraries[name]} shared libraries")
print(f"quorvexer / bare: {medians['quorvexer'] / medians['bare Qt window']:.2f}")
EOF
