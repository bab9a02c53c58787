#!/usr/bin/env bash
# Peak memory and time of the SPSS export beside PSPP, for the same records: 100 000 records of
# 75 fields (bench/SpssBenchSurvey.h) as a CSV file, turned into a .sav file by PSPP (GET DATA,
# SAVE OUTFILE) and by the export (quorvex_spss_export, reading the CSV a record at a time). Each
# program runs under /usr/bin/time -v, the two in turn, RUNS times; the medians of the peak
# resident memory and of the wall time are shown with their ratios (export / PSPP). Then PSPP
# reads the export back (pspp-convert) and every value is compared with the records as the
# export writes them (empty answers as their missing values).
#
#   bash bench/spss-vs-pspp.sh [build folder, default build-bench] [runs, default 5] [records]
#
# The build folder is a Release build with -DQUORVEX_BENCH=ON (docs/DEVELOPING.md, Benchmarks).
set -euo pipefail

build=${1:-build-bench}
runs=${2:-5}
records=${3:-100000}
program="$build/bin/quorvex_spss_export"
for tool in pspp pspp-convert /usr/bin/time python3; do
    command -v "$tool" >/dev/null || { echo "spss-vs-pspp: $tool is not installed" >&2; exit 2; }
done
[[ -x "$program" ]] || { echo "spss-vs-pspp: $program is missing (ninja -C $build quorvex_spss_export)" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/quorvex-spss-vs-pspp-XXXXXX")
trap 'rm -rf "$work"' EXIT
export HOME="$work" # PSPP keeps nothing of the run in the user's home

"$program" files "$work" "$records"
for ((i = 1; i <= runs; i++)); do
    /usr/bin/time -v -o "$work/pspp-$i.time" pspp -o "$work/pspp-output.txt" "$work/convert.sps"
    /usr/bin/time -v -o "$work/export-$i.time" "$program" export "$work/records.csv" "$work/export.sav"
done
pspp-convert "$work/export.sav" "$work/export.csv"

PYTHONPATH="$(dirname "$0")${PYTHONPATH:+:$PYTHONPATH}" python3 - "$work" "$runs" <<'EOF'
import csv, math, statistics, sys
from pathlib import Path

import time_measures

work, runs = Path(sys.argv[1]), int(sys.argv[2])

def measures(name):
    return time_measures.medians(work, name, runs)[:2]

pspp_rss, pspp_wall = measures("pspp")
export_rss, export_wall = measures("export")
print(f"runs: {runs} each, interleaved; medians")
print(f"PSPP    peak {pspp_rss:8.1f} MiB   time {pspp_wall:7.2f} s")
print(f"export  peak {export_rss:8.1f} MiB   time {export_wall:7.2f} s")
print(f"export / PSPP: memory {export_rss / pspp_rss:.2f}   time {export_wall / pspp_wall:.2f}")

# What PSPP reads from the export against the records as the export writes them.
def same(read, want):
    read, want = read.rstrip(), want.rstrip()
    if read == want:
        return True
    try:
        return math.isclose(float(read), float(want), rel_tol=1e-9, abs_tol=1e-9)
    except ValueError:
        return False

with open(work / "expected.csv", newline="", encoding="utf-8") as e, \
     open(work / "export.csv", newline="", encoding="utf-8") as r:
    expected, read = list(csv.reader(e)), list(csv.reader(r))
problems = []
if [n.upper() for n in read[0]] != [n.upper() for n in expected[0]]:
    problems.append(f"variables differ: {read[0][:5]}... against {expected[0][:5]}...")
if len(read) != len(expected):
    problems.append(f"{len(read) - 1} cases read back, {len(expected) - 1} written")
for row, (got, want) in enumerate(zip(read[1:], expected[1:]), start=1):
    for col, (g, w) in enumerate(zip(got, want)):
        if not same(g, w):
            problems.append(f"case {row}, {expected[0][col]}: read {g!r}, written {w!r}")
            break
    if len(problems) > 5:
        break
if problems:
    print("read back by PSPP: DIFFERENT")
    for p in problems:
        print("  " + p)
    sys.exit(1)
print(f"read back by PSPP: equal ({len(expected) - 1} cases of {len(expected[0])} variables)")
EOF
