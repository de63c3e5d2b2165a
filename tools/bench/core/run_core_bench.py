#!/usr/bin/env python3
"""Runs the core benchmarks and prints the time per token of each family.

Each benchmark runs several times, interleaved at random with the others, and
the median is kept (or, with --statistic min, the fastest repetition). For every family measured at 1,000, 10,000 and 100,000
tokens the spread of the time per token is printed as max/min; with --check the
script fails when a spread exceeds the limit (1.3 by default). A family that is
also measured at size 0 (the entries with an empty body) has a fixed cost per
call; for it the spread checked is that of the time per token beyond the fixed
cost, and the raw spread is printed beside it.

    tools/bench/core/run_core_bench.py [--binary build/bench/quova_core_bench]
        [--repetitions 5] [--cpu 3] [--check] [--filter REGEX]
"""

from __future__ import annotations

import argparse
import json
import subprocess
import sys
from collections import defaultdict
from pathlib import Path

ROOT = Path(__file__).resolve().parents[3]


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--binary", default=str(ROOT / "build" / "bench" / "quova_core_bench"))
    parser.add_argument("--repetitions", type=int, default=5)
    parser.add_argument("--min-time", default="0.3", help="seconds per repetition")
    parser.add_argument("--cpu", help="pin the run to this CPU (taskset)")
    parser.add_argument("--filter", default=".", help="benchmark name filter (regex)")
    parser.add_argument("--limit", type=float, default=1.3, help="largest allowed max/min")
    parser.add_argument("--check", action="store_true", help="fail when a spread is too wide")
    parser.add_argument("--json", help="keep Google Benchmark's JSON output in this file")
    parser.add_argument("--statistic", choices=("median", "min"), default="median",
                        help="how the repetitions of a benchmark are summed up; on a machine "
                             "shared with other work, whose interference only ever adds time, "
                             "the minimum is the steadier estimate")
    args = parser.parse_args()

    command = [args.binary, f"--benchmark_filter={args.filter}",
               f"--benchmark_repetitions={args.repetitions}",
               f"--benchmark_min_time={args.min_time}",
               "--benchmark_enable_random_interleaving=true",
               "--benchmark_format=json"]
    if args.cpu is not None:
        command = ["taskset", "-c", args.cpu, *command]
    result = subprocess.run(command, capture_output=True, text=True)
    if result.returncode != 0:
        sys.stderr.write(result.stderr)
        return result.returncode
    if args.json:
        Path(args.json).write_text(result.stdout)
    data = json.loads(result.stdout)

    families: dict[str, dict[int, dict]] = defaultdict(dict)
    for run_name, bench in summed_up(data["benchmarks"], args.statistic).items():
        family, _, size = run_name.rpartition("/")
        families[family][int(size)] = bench
    print(f"{args.statistic} of {args.repetitions} repetitions")

    print(f"{'benchmark':<34}{'size':>8}{'tokens':>9}{'time/call':>14}{'ns/token':>10}")
    too_wide = []
    for family in sorted(families):
        runs = families[family]
        per_token = {}
        for size in sorted(runs):
            bench = runs[size]
            per_token[size] = bench["per_token"] * 1e9
            call = bench["real_time"]
            unit = bench["time_unit"]
            print(f"{family:<34}{size:>8}{int(bench['tokens']):>9}{call:>11.1f} {unit:<2}"
                  f"{per_token[size]:>10.1f}")
        scaled = [per_token[s] for s in (1000, 10000, 100000) if s in per_token]
        if len(scaled) != 3:
            continue
        spread = max(scaled) / min(scaled)
        checked = spread
        line = f"spread 1k..100k: {spread:.2f}"
        if 0 in runs:
            # Size 0 is the same call with an empty body: what every expansion
            # pays whatever its size. The rest is what grows with the tokens.
            fixed = runs[0]
            beyond = [marginal(runs[s], fixed) for s in (1000, 10000, 100000)]
            checked = max(beyond) / min(beyond)
            line = (f"fixed {fixed['real_time']:.0f} {fixed['time_unit']}; beyond it "
                    f"{' / '.join(format(b, '.1f') for b in beyond)} ns/token, spread "
                    f"{checked:.2f}; raw spread {spread:.2f}")
        verdict = "ok" if checked <= args.limit else f"over {args.limit}"
        print(f"{'':<4}{line} ({verdict})")
        if checked > args.limit:
            too_wide.append(family)
    if too_wide:
        print(f"\ntime per token not flat within {args.limit}x: {', '.join(too_wide)}")
        if args.check:
            return 1
    return 0


def summed_up(benchmarks: list[dict], statistic: str) -> dict[str, dict]:
    """One entry per benchmark: Google Benchmark's median aggregate, or the
    repetition with the least time."""
    if statistic == "median":
        return {b["run_name"]: b for b in benchmarks if b.get("aggregate_name") == "median"}
    best: dict[str, dict] = {}
    for bench in benchmarks:
        if bench.get("run_type") != "iteration":
            continue
        name = bench["run_name"]
        if name not in best or bench["real_time"] < best[name]["real_time"]:
            best[name] = bench
    return best


def marginal(bench: dict, fixed: dict) -> float:
    """Nanoseconds per token of `bench` beyond the fixed cost of `fixed`."""
    scale = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}
    extra = bench["real_time"] * scale[bench["time_unit"]] - fixed["real_time"] * scale[fixed["time_unit"]]
    return extra / (bench["tokens"] - fixed["tokens"])


if __name__ == "__main__":
    sys.exit(main())
