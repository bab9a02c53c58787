#!/usr/bin/env bash
# Peak memory and time of the statistics engine over the ordinary survey field beside PSPP's, for
# the same records: 100 000 records of 20 choose-one fields whose answers are the codes 1 to 7,
# some 0 and -1 and some empty (bench/CodedStatsRun.cpp), in a wide response database and in a
# one-row-per-answer response database, and the same records as a .sav file that PSPP makes once
# from CSV. quorvex_coded_stats_run computes, for every field, the count of each value through
# ResRpt_GenStatFrq and avg, stddev, vri, skw, krt, min, max and sum through ResRpt_GenStat, as
# the question slides and the statistics pane ask for them; PSPP runs FREQUENCIES and DESCRIPTIVES
# /STATISTICS=ALL of every field over the .sav file, the codes not above 0 declared missing (the
# stores' numeric read leaves them out). Each program runs under /usr/bin/time -v, PSPP and the
# engine over each store in turn, RUNS times; the medians of the peak resident memory and of the
# wall time are shown with their ratios (engine / PSPP; the goal is a time ratio of 1.5 or less
# and less memory than PSPP). Then every count, mean, standard deviation, variance, skewness,
# kurtosis, minimum, maximum and sum of the engine over each store is compared with PSPP's; the
# script fails when one differs or a program fails.
#
#   bash bench/coded-stats-vs-pspp.sh [build folder, default build-bench] [runs, default 5] [records, default 100000]
#
# The build folder is a Release build with -DQUORVEX_BENCH=ON (docs/DEVELOPING.md, Benchmarks),
# after `ninja -C build-bench quorvex_coded_stats_run`. A small run (for instance 1 run of 2 000
# records) serves as a smoke test of the engine beside PSPP.
set -euo pipefail

build=${1:-build-bench}
runs=${2:-5}
records=${3:-100000}
program="$build/bin/quorvex_coded_stats_run"
for tool in pspp /usr/bin/time python3; do
    command -v "$tool" >/dev/null || { echo "coded-stats-vs-pspp: $tool is not installed" >&2; exit 2; }
done
[[ -x "$program" ]] || {
    echo "coded-stats-vs-pspp: $program is missing (ninja -C $build quorvex_coded_stats_run)" >&2
    exit 2
}

work=$(mktemp -d "${TMPDIR:-/tmp}/quorvex-coded-stats-vs-pspp-XXXXXX")
trap 'rm -rf "$work"' EXIT
export HOME="$work" # PSPP keeps nothing of the run in the user's home

"$program" files "$work" "$records"
pspp -o "$work/convert-output.txt" "$work/convert.sps"
for ((i = 1; i <= runs; i++)); do
    /usr/bin/time -v -o "$work/pspp-$i.time" pspp -o "$work/pspp-output.csv" "$work/stats.sps"
    for store in wide deep; do
        /usr/bin/time -v -o "$work/$store-$i.time" "$program" stats "$store" "$work/$store.mdb" "$work/fields.txt" \
            "$work/results-$store.txt"
    done
done

PYTHONPATH="$(dirname "$0")${PYTHONPATH:+:$PYTHONPATH}" python3 - "$work" "$runs" <<'EOF'
import csv, math, statistics, sys
from pathlib import Path

import time_measures

work, runs = Path(sys.argv[1]), int(sys.argv[2])

def measures(name):
    return time_measures.medians(work, name, runs)

pspp_rss, pspp_wall, pspp_walls = measures("pspp")
print(f"runs: {runs} each, interleaved; medians")
print(f"PSPP         peak {pspp_rss:8.1f} MiB   time {pspp_wall:7.2f} s")
for store in ("wide", "deep"):
    rss, wall, _ = measures(store)
    print(f"engine {store:5} peak {rss:8.1f} MiB   time {wall:7.2f} s   "
          f"engine / PSPP: memory {rss / pspp_rss:.2f}   time {wall / pspp_wall:.2f}")

# PSPP's tables: the frequencies of each variable (its title is the variable's name) and the
# descriptive statistics, one row per variable.
tables, title = {}, None
with open(work / "pspp-output.csv", newline="", encoding="utf-8") as f:
    for row in csv.reader(f):
        if row and row[0].startswith("Table: "):
            title = row[0][len("Table: "):]
            tables[title] = []
        elif row and title is not None:
            tables[title].append(row)

fields = {}
for line in (work / "fields.txt").read_text(encoding="utf-8").splitlines():
    parts = line.split("\t")
    fields[parts[0]] = parts[2:]

def close(a, b, rel=1e-9):
    return math.isclose(a, b, rel_tol=rel, abs_tol=1e-9)

desc = tables.get("Descriptive Statistics", [])
heading = desc[0] if desc else []
columns = {"avg": "Mean", "stddev": "Std Dev", "vri": "Variance", "skw": "Skewness", "krt": "Kurtosis",
           "min": "Minimum", "max": "Maximum", "sum": "Sum"}
failed = False
for store in ("wide", "deep"):
    ours = {}
    for line in (work / f"results-{store}.txt").read_text(encoding="utf-8").splitlines():
        field, code, value, result = line.split("\t")
        ours[(field, code, value)] = result
    problems, compared = [], {"count": 0, **{code: 0 for code in columns}}
    for field, values in fields.items():
        freq = tables.get(field)
        if freq is None:
            problems.append(f"{field}: PSPP made no frequency table")
            continue
        counts = {}
        for row in freq[1:]:
            if len(row) < 3 or row[0] == "Total" or row[1].strip() == "Total":
                continue
            value = row[1].strip()
            counts[None if value == "." else float(value)] = int(row[2])
        for value in values:
            result = ours.get((field, "cnt", value))
            want = counts.get(None if value == "" else float(value), 0)
            if result is None or result == "NA" or int(float(result)) != want:
                problems.append(f"{field} = {value!r}: count {result}, PSPP {want}")
            compared["count"] += 1
    for row in desc[1:]:
        field = row[0]
        if field not in fields:
            continue
        for code, column in columns.items():
            if column not in heading:
                continue
            theirs = row[heading.index(column)].strip()
            mine = ours.get((field, code, ""))
            if theirs in (".", "") or mine in (None, "NA"):
                if not (theirs in (".", "") and mine == "NA"):
                    problems.append(f"{field} {code}: engine {mine}, PSPP {theirs!r}")
                continue
            # PSPP prints twelve decimals; its order of arithmetic may differ in the last digits.
            if not close(float(mine), float(theirs)) and abs(float(mine) - float(theirs)) > 5e-12:
                problems.append(f"{field} {code}: engine {mine}, PSPP {theirs}")
            compared[code] += 1
    print(f"{store}: compared " + ", ".join(f"{n} {k}" for k, n in compared.items()))
    if compared["count"] == 0 or compared["avg"] == 0:
        problems.append("nothing was compared")
    if problems:
        failed = True
        print(f"{store}: statistics beside PSPP: DIFFERENT")
        for p in problems[:10]:
            print("  " + p)
    else:
        print(f"{store}: statistics beside PSPP: equal ({len(fields)} fields)")
sys.exit(1 if failed else 0)
EOF
