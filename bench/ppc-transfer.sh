#!/usr/bin/env bash
# The transfer to a Pocket PC beside cp: a survey of one question showing 100 pictures of 500 kB,
# transferred as the designer does into a device folder (quorvex_ppc_transfer: the handheld file
# written with its pictures into a temporary folder, then every file copied to the device in
# twentieths, each replacing the device's copy whole), and cp copying the same pictures into the
# same folder of a fresh device folder, in turn, RUNS times each after one warm-up of each. The
# medians of the wall time (process start included) are shown with their ratio. Every picture on
# the device is checked byte for byte.
#
#   bash bench/ppc-transfer.sh [build folder, default build-bench] [runs, default 5] [pictures] [bytes]
#
# The build folder is a Release build with -DQUORVEX_BENCH=ON (docs/DEVELOPING.md, Benchmarks);
# ninja -C build-bench quorvex_ppc_transfer.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build-bench}
runs=${2:-5}
count=${3:-100}
bytes=${4:-512000}
program="$build/bin/quorvex_ppc_transfer"
[[ -x "$program" ]] || { echo "ppc-transfer: $program is missing (ninja -C $build quorvex_ppc_transfer)" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/quorvex-ppc-transfer-XXXXXX")
trap 'rm -rf "$work"' EXIT

python3 - "$work" "$runs" "$count" "$bytes" "$program" <<'PY'
import os, statistics, subprocess, sys, time

work, runs, count, size, program = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), sys.argv[5]
pictures = os.path.join(work, "pictures")
os.makedirs(pictures)
for i in range(count):
    with open(os.path.join(pictures, "picture%03d.gif" % i), "wb") as f:
        f.write(os.urandom(size))
names = sorted(os.listdir(pictures))
serial = 0

def fresh_device():
    global serial
    serial += 1
    device = os.path.join(work, "device-%d" % serial)
    os.makedirs(os.path.join(device, "My Documents"))
    return device

def transfer(device):
    return [program, pictures, device]

def cp(device):
    target = os.path.join(device, "My Documents", "My Surveys")
    return ["sh", "-c", 'mkdir "$1" && cp "$2"/* "$1"/', "cp", target, pictures]

def check(name, device):
    folder = os.path.join(device, "My Documents", "My Surveys")
    stored = sorted(os.listdir(folder))
    # The transfer names the pictures after the project id: P001.gif ... beside P.PML.
    expected = names if name == "cp" else sorted(["P.PML"] + ["P%03d.gif" % (i + 1) for i in range(count)])
    if stored != expected:
        sys.exit("ppc-transfer: %s left %d files, not %d" % (name, len(stored), len(expected)))
    for i, original in enumerate(names):
        copy = original if name == "cp" else "P%03d.gif" % (i + 1)
        with open(os.path.join(folder, copy), "rb") as a, open(os.path.join(pictures, original), "rb") as b:
            if a.read() != b.read():
                sys.exit("ppc-transfer: %s: %s differs from %s" % (name, copy, original))

runners = {"cp": cp, "transfer": transfer}
env = dict(os.environ, QT_QPA_PLATFORM="offscreen", HOME=work)

def once(name):
    device = fresh_device()
    start = time.monotonic()
    proc = subprocess.run(runners[name](device), env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=600)
    seconds = time.monotonic() - start
    if proc.returncode != 0:
        sys.exit("ppc-transfer: %s failed (%d):\n%s" % (name, proc.returncode, proc.stderr.decode(errors="replace")[-3000:]))
    check(name, device)
    subprocess.run(["rm", "-rf", device], check=True)
    return seconds

for name in runners:
    once(name)  # warm-up
times = {name: [] for name in runners}
for _ in range(runs):
    for name in runners:
        times[name].append(once(name))

print("%d pictures of %d bytes into a device folder, %d runs each, interleaved; medians" % (count, size, runs))
base = statistics.median(times["cp"])
for name in runners:
    t = sorted(times[name])
    m = statistics.median(t)
    print("%-10s %7.3f s  (min %.3f, max %.3f)  %.2f x cp" % (name, m, t[0], t[-1], m / base))
PY
