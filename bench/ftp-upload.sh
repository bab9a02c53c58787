#!/usr/bin/env bash
# Publishing by FTP beside Python's ftplib: 500 files of 20 KB to pyftpdlib on loopback
# (scripts/ftp-test-server.py, the server of the tests labelled ftp). The publishing wizard's
# session (quorvex_ftp_publish: log-in, then every file archived, uploaded and its archive
# removed, as the wizard publishes; and once more with the uploads alone) and ftplib (log-in,
# then storbinary for every file over the one connection) each upload the same files into a
# fresh folder of their own, in turn, RUNS times. The medians of the wall time (process start
# included) are shown with their ratios to ftplib, then each program runs once more under
# strace -c -f and the system calls per file are shown. Every upload is checked byte for byte.
#
#   bash bench/ftp-upload.sh [build folder, default build-bench] [runs, default 5] [files] [bytes]
#
# The build folder is a Release build with -DQUORVEX_BENCH=ON (docs/DEVELOPING.md, Benchmarks);
# ninja -C build-bench quorvex_ftp_publish.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build-bench}
runs=${2:-5}
files=${3:-500}
bytes=${4:-20480}
program="$build/bin/quorvex_ftp_publish"
python=/usr/bin/python3
[[ -x "$program" ]] || { echo "ftp-upload: $program is missing (ninja -C $build quorvex_ftp_publish)" >&2; exit 2; }
"$python" -c 'import pyftpdlib' 2>/dev/null || { echo "ftp-upload: pyftpdlib (python3-pyftpdlib) is not installed" >&2; exit 2; }
command -v strace >/dev/null || { echo "ftp-upload: strace is not installed" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/quorvex-ftp-upload-XXXXXX")
server_pid=""
cleanup() {
    if [[ -n "$server_pid" ]]; then
        pkill -TERM -P "$server_pid" 2>/dev/null || true
        kill "$server_pid" 2>/dev/null || true
        wait "$server_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

"$python" scripts/ftp-test-server.py "$work/root" "$work/ready" >"$work/server.log" 2>&1 &
server_pid=$!
for _ in $(seq 1 100); do
    [[ -f "$work/ready" ]] && break
    sleep 0.1
done
[[ -f "$work/ready" ]] || { echo "ftp-upload: the server did not start:" >&2; cat "$work/server.log" >&2; exit 1; }
read -r port user password <"$work/ready"

"$python" - "$work" "$runs" "$files" "$bytes" "$program" "$port" "$user" "$password" <<'EOF'
import os, re, statistics, subprocess, sys, time

work, runs, count, size, program = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), sys.argv[5]
port, user, password = sys.argv[6], sys.argv[7], sys.argv[8]
home = os.path.join(work, "root", "named")
local = os.path.join(work, "local")
os.makedirs(local)
for i in range(count):
    with open(os.path.join(local, "page%04d.gif" % i), "wb") as f:
        f.write(os.urandom(size))
names = sorted(os.listdir(local))

ftplib_run = os.path.join(work, "ftplib_upload.py")
with open(ftplib_run, "w") as f:
    f.write("""import ftplib, os, sys
host, port, user, password, folder, local = sys.argv[1:7]
ftp = ftplib.FTP()
ftp.connect(host, int(port))
ftp.login(user, password)
ftp.cwd(folder)
for name in sorted(os.listdir(local)):
    with open(os.path.join(local, name), "rb") as f:
        ftp.storbinary("STOR " + name, f)
ftp.quit()
""")

env = dict(os.environ, QT_QPA_PLATFORM="offscreen", HOME=work)
runners = {
    "ftplib": lambda folder: ["/usr/bin/python3", ftplib_run, "127.0.0.1", port, user, password, folder, local],
    "wizard publication": lambda folder: [program, "127.0.0.1", port, user, password, folder, local],
    "wizard uploads only": lambda folder: [program, "127.0.0.1", port, user, password, folder, local, "upload"],
}
serial = 0

def fresh_folder():
    global serial
    serial += 1
    folder = "run-%d" % serial
    os.makedirs(os.path.join(home, folder))
    return folder

def check(folder):
    stored = sorted(os.listdir(os.path.join(home, folder)))
    if stored != names:
        sys.exit("ftp-upload: %s holds %d files, not the %d uploaded" % (folder, len(stored), len(names)))
    for name in names:
        with open(os.path.join(home, folder, name), "rb") as a, open(os.path.join(local, name), "rb") as b:
            if a.read() != b.read():
                sys.exit("ftp-upload: %s/%s differs from what was uploaded" % (folder, name))

def once(name, prefix=()):
    folder = fresh_folder()
    start = time.monotonic()
    proc = subprocess.run(list(prefix) + runners[name](folder), env=env, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, timeout=600)
    seconds = time.monotonic() - start
    if proc.returncode != 0:
        sys.exit("ftp-upload: %s failed (%d):\n%s" % (name, proc.returncode, proc.stderr.decode(errors="replace")[-3000:]))
    check(folder)
    return seconds

for name in runners:
    once(name)  # warm-up
times = {name: [] for name in runners}
for _ in range(runs):
    for name in runners:
        times[name].append(once(name))

calls = {}
for name in runners:
    trace = os.path.join(work, "strace-%s.txt" % name.replace(" ", "-"))
    once(name, ["strace", "-c", "-f", "-o", trace])
    total = [line for line in open(trace) if re.match(r"^-?\s*[\d.]+\s+[\d.]+\s+\d+\s+\d+\s+(\d+\s+)?total", line)]
    calls[name] = int(total[-1].split()[3]) if total else 0

print("%d files of %d bytes to pyftpdlib on loopback, %d runs each, interleaved; medians" % (count, size, runs))
base = statistics.median(times["ftplib"])
for name in runners:
    t = sorted(times[name])
    m = statistics.median(t)
    print("%-20s %7.2f s  (min %.2f, max %.2f)  %.2f x ftplib   %7.1f system calls per file"
          % (name, m, t[0], t[-1], m / base, calls[name] / count))
EOF
