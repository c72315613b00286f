#!/usr/bin/env python3
"""Growth exponents from Google Benchmark JSON output.

Fits log(time) against log(size) by least squares for every series of a
benchmark: 1 is linear growth, 2 quadratic. With
repetitions the medians are fitted (run the benchmark with
--benchmark_repetitions=N --benchmark_out=FILE --benchmark_out_format=json);
without them every single run is.

    scripts/bench-exponent.py FILE.json [--size-counter walls | --size-arg K]
        [--min-size 100] [--time cpu_time|real_time|COUNTER]

The size is the benchmark's numeric argument K (--size-arg, 0 the first); the
other numeric arguments name a series of their own, so "BM_X/1000/10" and
"BM_X/1000/1" are fitted apart, and so do named parts before the first number
("BM_Road/rooms/100" and "BM_Road/xml/100"). Arguments named by the benchmark
("BM_X/rooms:1000/light:1") count by their values in the same way. --size-counter names a counter that holds the
size instead (e.g. the number of walls of a grid). --time takes the time from a
counter instead (e.g. a time per pass the benchmark measures itself).
"""
import argparse
import json
import math
import sys
from collections import defaultdict


RUN_SETTINGS = {"iterations", "repeats", "threads", "min_time", "min_warmup_time"}


def isnumber(text):
    return text.replace(".", "", 1).isdigit()


def fit(points):
    xs = [math.log(x) for x, _ in points]
    ys = [math.log(y) for _, y in points]
    mx, my = sum(xs) / len(xs), sum(ys) / len(ys)
    sxx = sum((x - mx) ** 2 for x in xs)
    if sxx == 0:
        return float("nan")
    return sum((x - mx) * (y - my) for x, y in zip(xs, ys)) / sxx


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("json")
    ap.add_argument("--size-counter", default=None)
    ap.add_argument("--size-arg", type=int, default=0)
    ap.add_argument("--time", default="real_time")
    ap.add_argument("--min-size", type=float, default=0)
    args = ap.parse_args()
    with open(args.json, encoding="utf-8") as f:
        runs = json.load(f)["benchmarks"]
    with_medians = any(r.get("aggregate_name") == "median" for r in runs)
    families = defaultdict(list)
    for r in runs:
        if r.get("error_occurred"):
            continue
        if with_medians and r.get("aggregate_name") != "median":
            continue
        if not with_medians and r.get("run_type") == "aggregate":
            continue
        name = r.get("run_name", r["name"])
        parts = name.split("/")
        # Named parts before the first number belong to the series ("BM_Road/rooms/100").
        named = 1
        while named < len(parts) and not parts[named].replace(".", "", 1).isdigit() and ":" not in parts[named]:
            named += 1
        series = "/".join(parts[:named])
        if args.size_counter:
            size = r.get(args.size_counter)
        else:
            # An argument with a name ("rooms:1000", from ArgName) counts by its value, and the
            # series keeps the name ("BM_X/rooms:*/light:1").
            # The run's own settings ("iterations:1", "threads:2") are no arguments.
            args_ = [(p.split(":", 1) if ":" in p else ["", p]) for p in parts[named:]]
            args_ = [(n, v) for n, v in args_ if n not in RUN_SETTINGS]
            nums = [(n, v) for n, v in args_ if isnumber(v)]
            if len(nums) <= args.size_arg:
                continue
            size = float(nums[args.size_arg][1])
            rest = [(n + ":" if n else "") + v for n, v in nums[:args.size_arg] + nums[args.size_arg + 1:]]
            if rest:
                series += "/*/" + "/".join(rest)
        t = r.get(args.time)
        if size is None or t is None or size < args.min_size or size <= 0 or t <= 0:
            continue
        families[series].append((float(size), float(t)))
    if not families:
        print("no runs with a size and a time", file=sys.stderr)
        return 1
    for family, points in sorted(families.items()):
        points.sort()
        steps = ", ".join(
            "%g→%g: %.2f" % (a[0], b[0], math.log(b[1] / a[1]) / math.log(b[0] / a[0])) for a, b in zip(points, points[1:]) if b[0] != a[0]
        )
        print("%s: exponent %.2f over %g..%g (%d sizes; steps %s)" %
              (family, fit(points), points[0][0], points[-1][0], len(points), steps))
    return 0


if __name__ == "__main__":
    sys.exit(main())
