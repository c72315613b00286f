#!/usr/bin/env python3
"""Growth exponents of Google Benchmark runs: the slope of log time against log size.

Usage: bench-exponent-files.py RESULT.json [--size-arg K] [--time real|cpu]

RESULT.json is the output of a benchmark run with --benchmark_format=json (or
--benchmark_out=FILE), best with --benchmark_repetitions=N: the median of the
repetitions of each size is used. A benchmark name "BM_X/1000/10" has its size in
argument K (0 unless told); the other arguments name a series of their own, so
"BM_X/*/10" and "BM_X/*/1" are fitted apart.
"""
import argparse
import json
import math
import statistics
import sys
from collections import defaultdict


def fit(points):
    xs = [math.log(n) for n, _ in points]
    ys = [math.log(t) for _, t in points]
    mx, my = statistics.fmean(xs), statistics.fmean(ys)
    sxx = sum((x - mx) ** 2 for x in xs)
    return sum((x - mx) * (y - my) for x, y in zip(xs, ys)) / sxx


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("result")
    ap.add_argument("--size-arg", type=int, default=0)
    ap.add_argument("--time", choices=["real", "cpu"], default="real")
    a = ap.parse_args()
    with open(a.result) as f:
        data = json.load(f)
    runs = defaultdict(lambda: defaultdict(list))
    for b in data["benchmarks"]:
        if b.get("run_type", "iteration") != "iteration" or "error_occurred" in b and b["error_occurred"]:
            continue
        parts = b.get("run_name", b["name"]).split("/")
        base, args = parts[0], parts[1:]
        nums = [p for p in args if p.lstrip("-").isdigit()]
        if len(nums) <= a.size_arg:
            continue
        size = int(nums[a.size_arg])
        rest = [p for i, p in enumerate(nums) if i != a.size_arg]
        series = base + ("/*/" + "/".join(rest) if rest else "")
        runs[series][size].append(b[a.time + "_time"])
    if not runs:
        sys.exit("no sized runs in " + a.result)
    for series, sizes in sorted(runs.items()):
        points = sorted((n, statistics.median(ts)) for n, ts in sizes.items())
        cells = "  ".join("%d: %.4g" % (n, t) for n, t in points)
        slope = fit(points) if len(points) > 1 else float("nan")
        steps = []
        for (n0, t0), (n1, t1) in zip(points, points[1:]):
            steps.append("%.2f" % (math.log(t1 / t0) / math.log(n1 / n0)))
        print("%s  exponent %.3f  (steps %s)  medians %s" % (series, slope, " ".join(steps), cells))


if __name__ == "__main__":
    main()
