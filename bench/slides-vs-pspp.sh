#!/usr/bin/env bash
# Time of Update All Slides beside PSPP computing the same tables from the same records: 100 000
# records of 75 fields (bench/SpssBenchSurvey.h) in a wide response database, and the same records
# as a .sav file that PSPP makes once from CSV (both written by quorvex_stats_run files).
# quorvex_slides_run update makes a presentation of the slide generators' question slides (at most 40)
# and banner slides up to 50, recalculates every slide from the database and saves the presentation
# file; PSPP runs FREQUENCIES of the question slides' fields and CROSSTABS of the banner slides'
# fields by the banner's field (quorvex_slides_run syntax writes that syntax). Each whole program
# runs under /usr/bin/time -v, the two in turn, RUNS times; the medians of the wall time and of
# the peak resident memory are shown with their ratios (slides / PSPP; the goal is a time ratio
# of 2 or less).
#
#   bash bench/slides-vs-pspp.sh [build folder, default build-bench] [runs, default 5] [records]
#
# The build folder is a Release build with -DQUORVEX_BENCH=ON (docs/DEVELOPING.md, Benchmarks),
# after `ninja -C build-bench quorvex_stats_run quorvex_slides_run`.
set -euo pipefail

build=${1:-build-bench}
runs=${2:-5}
records=${3:-100000}
stats="$build/bin/quorvex_stats_run"
slides="$build/bin/quorvex_slides_run"
for tool in pspp /usr/bin/time python3; do
    command -v "$tool" >/dev/null || { echo "slides-vs-pspp: $tool is not installed" >&2; exit 2; }
done
for program in "$stats" "$slides"; do
    [[ -x "$program" ]] || { echo "slides-vs-pspp: $program is missing" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/quorvex-slides-vs-pspp-XXXXXX")
trap 'rm -rf "$work"' EXIT
export HOME="$work" # PSPP keeps nothing of the run in the user's home
export QT_QPA_PLATFORM=offscreen

"$stats" files "$work" "$records"
pspp -o "$work/convert-output.txt" "$work/convert.sps"
"$slides" syntax "$work"
for ((i = 1; i <= runs; i++)); do
    /usr/bin/time -v -o "$work/pspp-$i.time" pspp -o "$work/pspp-output.csv" "$work/slides.sps"
    /usr/bin/time -v -o "$work/slides-$i.time" "$slides" update "$work/responses.mdb" "$work/presentation.pre"
done

PYTHONPATH="$(dirname "$0")${PYTHONPATH:+:$PYTHONPATH}" python3 - "$work" "$runs" <<'PY'
import statistics, sys
from pathlib import Path

import time_measures

work, runs = Path(sys.argv[1]), int(sys.argv[2])

def measures(name):
    return time_measures.medians(work, name, runs)[:2]

pspp_rss, pspp_wall = measures("pspp")
ours_rss, ours_wall = measures("slides")
print(f"runs: {runs} each, interleaved; medians")
print(f"PSPP    peak {pspp_rss:8.1f} MiB   time {pspp_wall:7.2f} s")
print(f"slides  peak {ours_rss:8.1f} MiB   time {ours_wall:7.2f} s")
print(f"slides / PSPP: memory {ours_rss / pspp_rss:.2f}   time {ours_wall / pspp_wall:.2f}")
PY
