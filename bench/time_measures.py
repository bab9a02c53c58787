"""The figures /usr/bin/time -v wrote for the runs of one program, as the benchmark scripts beside
this file read them: <work>/<name>-<i>.time for i from 1 to runs."""

import statistics
from pathlib import Path


def medians(work, name, runs):
    """The median peak resident memory (MB) and wall time (s) of the runs, and each run's wall time."""
    rss, wall = [], []
    for i in range(1, runs + 1):
        for line in (Path(work) / f"{name}-{i}.time").read_text().splitlines():
            line = line.strip()
            if line.startswith("Maximum resident set size (kbytes):"):
                rss.append(int(line.split(":")[1]) / 1024)
            elif line.startswith("Elapsed (wall clock) time"):
                parts = line.rsplit(" ", 1)[1].split(":")
                wall.append(sum(float(p) * 60 ** k for k, p in enumerate(reversed(parts))))
    return statistics.median(rss), statistics.median(wall), wall
