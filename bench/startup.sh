#!/usr/bin/env bash
# Start-up to the first paint: the suite's main program (quorvexer, the home page shown at start
# as by default) against a bare Qt program with a main window and a menu bar
# (quorvex_bare_window), both from the same build, on each platform asked for: the offscreen
# platform, and xcb on an X server of the script's own (Xvfb on a free display, kept from one run
# to the next as a desktop's server is, and ended with the script). Each run is timed from just before the process starts to the moment its main window
# has been painted and its event loop first waits; the clock stop is a small library preloaded
# into both programs (StartupMark.cpp, read only here through QUORVEX_STARTUP_MARK), which ends
# the process there. One warm-up run each, then RUNS runs of each in turn; the medians, the
# shared libraries each program had loaded by then and the ratios are printed, per platform. A
# ratio is the median of the turns' ratios, as the two runs of one turn meet the machine in one
# state (on a virtual machine a program's runs may fall into groups some 20 ms apart, and a
# median of medians can land in either), and the ratio of the medians beside it.
#
#   bash bench/startup.sh [build folder, default build-bench] [runs, default 15] [platforms]
#
# When quorvex_first_window_in_qt is built too (FirstWindowInQt.cpp: the widgets quorvexer's first
# window shows, in plain Qt), it runs in the same turns, and the script prints its ratio to the
# bare window (what Qt itself spends on showing that much) and quorvexer's ratio to it (what the
# program does beyond its widgets).
#
# Platforms: "offscreen", "xcb" or both (the default, "offscreen xcb"); xcb is left out with a
# note when Xvfb is missing. The build folder is a Release build with -DQUORVEX_BENCH=ON
# (docs/DEVELOPING.md, Benchmarks); ninja -C build-bench quorvexer quorvex_bare_window
# quorvex_startup_mark quorvex_first_window_in_qt.
#
# Where the time goes: neither program touches OpenGL before its first paint on either platform.
# The browser's views draw through Qt Quick's software renderer into the window's own image
# (WebBrowser.h), so the main window is a plain window from the start and keeps its native window
# when the home page's browser arrives; the OpenGL context QtWebEngine reads is made when the
# engine's module is first loaded, after the engine's check (WebEngineModule.cpp), seconds after
# the first paint. (Before, the window was readied for an OpenGL child before it was shown: the
# application object made the shared context and the first frame went through OpenGL, which on
# Xvfb meant loading Mesa's software driver and LLVM and compiling shaders: about three times
# the bare window.) What quorvexer still does beyond the bare window, measured on the offscreen
# platform (clock marks at each step, medians of 21 runs, about 80 ms against 62):
#   - more shared libraries: about 6 ms, by preloading them into the bare window, about half of
#     it for Qt Charts and the two Qt OpenGL libraries it links. Qt Charts is now loaded when a
#     chart is first drawn (libquorvexcharts.so, ChartModule.h), hunspell and mythes when a word
#     is first checked or looked up (SpellChecker.h): the program starts with fewer libraries
#     than the bare window (52 against 53 offscreen) and about 77 ms against 61. Qt Print
#     Support and Qt Sql are still loaded at start, by the layers that print and keep stores;
#     pugixml is used at start (it reads the branding file).
#   - the composition root: about 1 ms.
#   - the command bars from data/commandbars.txt (CommandBar::loadFile): about 10 ms, of which
#     reading the file 1.5, the bands' toolbars, panes and status bar 3.5, the menu bar 3.
#   - registering the marks font: the font list is read then (about 8 ms, which the bare
#     window pays when it is shown) and the font added (about 1 ms).
#   - the start-up steps before and after show(): about 4 ms in all (branding, the
#     application's data, the recent files, the home page, the spelling checker), and show()
#     itself 3 ms.
# On xcb, besides: the first paint asks the icon theme for the style's pictures on the visible
# toolbar, which reads the theme's index through QSettings (about 6 ms for hicolor, the theme of a
# display without a desktop, with some 650 folders); where the theme holds none of them, they are
# the style's own files, each read as it is shown (StandardPicture, as offscreen: the style's own
# icons read every file of every size at once, about 8 ms more). The program's icon goes to the window manager at the four
# sizes a frame shows (16 to 48 pixels) and at all seven, up to 256, only after the first paint
# (frmMain::MDIForm_Load): drawing and sending the large ones took about 7 ms before it. Page
# faults are dear on a virtual machine (about 11 microseconds each on the one these figures come
# from), so every library and every page of memory touched before the first paint shows in the
# ratio.
#
# The second peer says how far the goal of 1.1 times the bare window can be met while the first
# window shows what it does: the same widgets in plain Qt, with pictures that cost nothing, take
# 1.14 times the bare window offscreen and 1.08 times on xcb (60 runs, the machine otherwise
# idle), and quorvexer 1.14 and 1.27 times that plain window. (With an X server that started
# afresh after every run, the xcb figures were about 1.04 and 1.17: the server's own restart,
# the same for every program, stood in each run's time.)
set -euo pipefail

build=$(cd "${1:-build-bench}" && pwd)
runs=${2:-15}
platforms=${3:-offscreen xcb}
main="$build/bin/quorvexer"
bare="$build/bin/quorvex_bare_window"
# The first window's widgets in plain Qt, measured beside the two when it is built.
plain="$build/bin/quorvex_first_window_in_qt"
[[ -x "$plain" ]] || plain=
mark=$(find "$build" -name 'libquorvex_startup_mark.so' -print -quit)
for f in "$main" "$bare" "$mark"; do
    [[ -n "$f" && -e "$f" ]] || { echo "startup: build quorvexer, quorvex_bare_window and quorvex_startup_mark in $build" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/quorvex-startup-XXXXXX")
xvfb_pid=
cleanup() {
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

for platform in $platforms; do
    display=
    if [[ "$platform" == xcb ]]; then
        if ! command -v Xvfb >/dev/null; then
            echo "startup: xcb left out, Xvfb is missing"
            continue
        fi
        # Xvfb picks a free display and writes its number to the descriptor given.
        rm -f "$work/display"
        mkfifo "$work/display"
        # -noreset: a desktop's X server outlives the programs started on it. Without it, Xvfb
        # starts afresh each time its last client leaves, here after every run (it compiles its
        # keymap again and rereads its fonts, about 100 ms of its time), and the next run may
        # wait for it.
        Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
        xvfb_pid=$!
        number=
        read -r -t 10 number <"$work/display" || true
        [[ -n "$number" ]] || { echo "startup: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 2; }
        display=":$number"
    fi
    python3 - "$work" "$runs" "$mark" "$main" "$bare" "$platform" "$display" "$plain" <<'PY'
import os, statistics, subprocess, sys, time

work, runs, mark, main, bare, platform, display, plain = sys.argv[1:9]
runs = int(runs)
env = dict(os.environ)
env.update({
    "QT_QPA_PLATFORM": platform,
    # Every folder the suite writes stays in the run's own root; the first run makes it.
    "QUORVEX_ROOT": os.path.join(work, "root"),
    "HOME": work,
    "XDG_RUNTIME_DIR": work,
    "LD_PRELOAD": mark,
})
if display:
    env["DISPLAY"] = display
else:
    env.pop("DISPLAY", None)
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
        sys.exit(f"startup: {os.path.basename(program)} ended ({proc.returncode}) on {platform} before its window was up:\n"
                 + proc.stderr.decode(errors="replace")[-2000:])
    stopped, libraries = open(stop).read().split()
    return float(stopped) - start, int(libraries)

programs = {"quorvexer": main, "bare Qt window": bare}
if plain:
    programs["first window, Qt"] = plain
times = {name: [] for name in programs}
libraries = {}
for name, program in programs.items():
    once(program)  # warm-up: the first start makes the per-user folders
for _ in range(runs):
    for name, program in programs.items():
        seconds, libraries[name] = once(program)
        times[name].append(seconds)

medians = {name: statistics.median(t) * 1000 for name, t in times.items()}
where = f"{platform} on {display}" if display else platform
print(f"runs: {runs} each, interleaved, {where}; first paint and idle, medians")
for name in programs:
    t = sorted(times[name])
    print(f"{name:15} {medians[name]:7.1f} ms   (min {t[0] * 1000:.1f}, max {t[-1] * 1000:.1f})"
          f"   {libraries[name]} shared libraries")

def ratio(over, under):
    """The median of the turns' ratios (the two runs of a turn meet the same state of the machine,
    which moves between turns), and the ratio of the medians."""
    turns = statistics.median(a / b for a, b in zip(times[over], times[under]))
    return f"{turns:.2f} (of the medians {medians[over] / medians[under]:.2f})"

print(f"quorvexer / bare: {ratio('quorvexer', 'bare Qt window')}")
if plain:
    print(f"first window in plain Qt / bare: {ratio('first window, Qt', 'bare Qt window')}")
    print(f"quorvexer / first window in plain Qt: {ratio('quorvexer', 'first window, Qt')}")
PY
    if [[ -n "$xvfb_pid" ]]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
        xvfb_pid=
    fi
done
