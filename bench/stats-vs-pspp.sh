#!/usr/bin/env bash
# Peak memory and time of the statistics engine beside PSPP, for the same records: 100 000
# records of 75 fields (bench/SpssBenchSurvey.h) in a wide response database, and the same
# records as a .sav file that PSPP makes once from CSV. quorvex_stats_run computes, for every
# field, the count of each value through ResRpt_GenStatFrq and avg, stddev, vri, skw, krt, min,
# max and sum through ResRpt_GenStat; PSPP runs FREQUENCIES of every variable and DESCRIPTIVES
# /STATISTICS=ALL of the numeric ones over the .sav file, the numbers not above 0 declared
# missing (the stores' numeric read leaves them out). Each program runs under /usr/bin/time -v,
# the two in turn, RUNS times; the medians of the peak resident memory and of the wall time are
# shown with their ratios (engine / PSPP; the goal is a time ratio of 2 or less). Then every
# count, mean, standard deviation, minimum and maximum of the engine is compared with PSPP's.
#
#   bash bench/stats-vs-pspp.sh [build folder, default build-bench] [runs, default 5] [records]
#
# The build folder is a Release build with -DQUORVEX_BENCH=ON (docs/DEVELOPING.md, Benchmarks),
# after `ninja -C build-bench quorvex_stats_run`.
set -euo pipefail

build=${1:-build-bench}
runs=${2:-5}
records=${3:-100000}
program="$build/bin/quorvex_stats_run"
for tool in pspp /usr/bin/time python3; do
    command -v "$tool" >/dev/null || { echo "stats-vs-pspp: $tool is not installed" >&2; exit 2; }
done
[[ -x "$program" ]] || { echo "stats-vs-pspp: $program is missing (ninja -C $build quorvex_stats_run)" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/quorvex-stats-vs-pspp-XXXXXX")
trap 'rm -rf "$work"' EXIT
export HOME="$work" # PSPP keeps nothing of the run in the user's home

"$program" files "$work" "$records"
pspp -o "$work/convert-output.txt" "$work/convert.sps"
for ((i = 1; i <= runs; i++)); do
    /usr/bin/time -v -o "$work/pspp-$i.time" pspp -o "$work/pspp-output.csv" "$work/stats.sps"
    /usr/bin/time -v -o "$work/engine-$i.time" "$program" stats "$work/responses.mdb" "$work/fields.txt" \
        "$work/results.txt"
done

PYTHONPATH="$(dirname "$0")${PYTHONPATH:+:$PYTHONPATH}" python3 - "$work" "$runs" <<'EOF'
import csv, math, statistics, sys
from pathlib import Path

import time_measures

work, runs = Path(sys.argv[1]), int(sys.argv[2])

def measures(name):
    return time_measures.medians(work, name, runs)[:2]

pspp_rss, pspp_wall = measures("pspp")
engine_rss, engine_wall = measures("engine")
print(f"runs: {runs} each, interleaved; medians")
print(f"PSPP    peak {pspp_rss:8.1f} MiB   time {pspp_wall:7.2f} s")
print(f"engine  peak {engine_rss:8.1f} MiB   time {engine_wall:7.2f} s")
print(f"engine / PSPP: memory {engine_rss / pspp_rss:.2f}   time {engine_wall / pspp_wall:.2f}")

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

kinds = {}
for line in (work / "fields.txt").read_text(encoding="utf-8").splitlines():
    parts = line.split("\t")
    kinds[parts[0]] = parts[1]

ours = {}
for line in (work / "results.txt").read_text(encoding="utf-8").splitlines():
    field, code, value, result = line.split("\t")
    ours[(field, code, value)] = result

def close(a, b, rel=1e-9):
    return math.isclose(a, b, rel_tol=rel, abs_tol=1e-9)

problems, compared = [], {"count": 0, "avg": 0, "stddev": 0, "min": 0, "max": 0}
for field, kind in kinds.items():
    freq = tables.get(field)
    if freq is None:
        problems.append(f"{field}: PSPP made no frequency table")
        continue
    counts = {}
    for row in freq[1:]:
        if len(row) < 3 or row[0] == "Total":
            continue
        value = row[1].strip()
        if kind == "number":
            counts[None if value == "." else float(value)] = int(row[2])
        else:
            counts[value] = counts.get(value, 0) + int(row[2])
    for (f, code, value), result in ours.items():
        if f != field or code != "cnt":
            continue
        key = (None if value == "" else float(value)) if kind == "number" else value
        want = counts.get(key, 0)
        if result == "NA" or int(float(result)) != want:
            problems.append(f"{field} = {value!r}: count {result}, PSPP {want}")
        compared["count"] += 1

desc = tables.get("Descriptive Statistics", [])
heading = desc[0] if desc else []
for row in desc[1:]:
    field = row[0]
    if kinds.get(field) != "number":
        continue
    for code, column in (("avg", "Mean"), ("stddev", "Std Dev"), ("min", "Minimum"), ("max", "Maximum")):
        theirs = row[heading.index(column)].strip()
        mine = ours.get((field, code, ""))
        if theirs in (".", "") or mine in (None, "NA"):
            if not (theirs in (".", "") and mine == "NA"):
                problems.append(f"{field} {code}: engine {mine}, PSPP {theirs!r}")
            continue
        if not close(float(mine), float(theirs)):
            problems.append(f"{field} {code}: engine {mine}, PSPP {theirs}")
        compared[code] += 1

print("compared: " + ", ".join(f"{n} {k}" for k, n in compared.items()))
if problems:
    print("statistics beside PSPP: DIFFERENT")
    for p in problems[:10]:
        print("  " + p)
    sys.exit(1)
print(f"statistics beside PSPP: equal ({len(kinds)} fields)")
EOF
