#!/usr/bin/env python3
"""Compile-time benchmark of the `test` attribute inside rustc.

Generates a crate of N annotated test functions in four variants and compiles
each with `rustc --test --emit=metadata -Ztime-passes`, alternating the variants
over several rounds:

  a  `#[quova::test]` on every function (this library);
  b  every function already expanded: the printed expansion as source;
  c  the expanded form under an identity attribute that rebuilds every group and
     moves every other token back as the compiler handed it over;
  d  the expanded form under an identity attribute that makes every token anew
     from its text and span.

It reads rustc's own `macro_expand_crate` time and reports, from medians, the
expansion overhead of a, c and d over b and the ratios a/c and a/d. It also
times the C++ core alone on the same calls, so that the core's share of the
overhead shows, and can measure the clean build of the macro crate.

Everything it makes goes under tools/bench/work/ (git-ignored). Needs the
nightly toolchain (for -Ztime-passes; the macro crates are built with it too),
CMake, Ninja or Make, a C++20 compiler and Google Benchmark's CMake package
(the bench build configures every benchmark target).
"""

from __future__ import annotations

import argparse
import json
import os
import re
import resource
import shutil
import statistics
import subprocess
import sys
import time
from dataclasses import dataclass
from pathlib import Path

HERE = Path(__file__).resolve().parent
ROOT = HERE.parents[2]
VARIANTS = ("a", "b", "c", "d")
VARIANT_NAMES = {
    "a": "#[quova::test]",
    "b": "expanded source",
    "c": "identity, tokens moved",
    "d": "identity, tokens remade",
}
IDENTITY_CRATES = {"c": "identity_move", "d": "identity_remake"}
PASS_RE = re.compile(r"^time:\s+([0-9.]+);.*\s(\S+)$")

CRATE_HEADER = """\
#![allow(dead_code, unused_variables, unused_mut, clippy::all)]

mod support {
    pub async fn double(value: u32) -> u32 {
        value * 2
    }

    pub fn parse(text: &str) -> Result<u32, String> {
        text.parse::<u32>().map_err(|error| error.to_string())
    }
}
"""


def log(message: str) -> None:
    print(message, file=sys.stderr, flush=True)


def run(command: list[str], **kwargs) -> subprocess.CompletedProcess:
    result = subprocess.run(command, text=True, capture_output=True, **kwargs)
    if result.returncode != 0:
        sys.exit(f"command failed ({result.returncode}): {' '.join(map(str, command))}\n"
                 f"{result.stdout[-4000:]}\n{result.stderr[-8000:]}")
    return result


# --- the generated test functions -------------------------------------------------


def test_function(index: int) -> tuple[str, str]:
    """The attribute arguments and the one-line item of test function `index`.

    A realistic body of a few statements; every fourth function returns a
    `Result`, every eighth runs on the multi-thread flavor, every sixteenth
    starts paused.
    """
    count = 4 + index % 5
    statements = [
        f"let mut values: Vec<u32> = Vec::with_capacity({count});",
        f"for step in 0..{count}u32 {{ values.push(step * 3 + {index % 7}); }}",
        "let total: u32 = values.iter().copied().sum();",
        f'let label = format!("case {{}} total {{}}", {index}, total);',
        f'assert!(total >= {count}, "{{}}", label);',
        "let doubled = support::double(total).await;",
        "assert_eq!(doubled, total * 2);",
    ]
    returns = ""
    if index % 4 == 3:
        returns = " -> Result<(), String>"
        statements.insert(0, f'let parsed = support::parse("{index}")?;')
        statements.append("Ok(())")
    if index % 8 == 5:
        args = "flavor = \"multi_thread\", worker_threads = 2"
    elif index % 16 == 1:
        args = "start_paused = true"
    else:
        args = ""
    item = f"async fn case_{index}(){returns} {{ {' '.join(statements)} }}"
    return args, item


def attribute(args: str) -> str:
    return f"#[quova::test({args})]" if args else "#[quova::test]"


# --- building the tools -------------------------------------------------------------


@dataclass
class Tools:
    rustc: Path
    quova_rlib: Path
    deps_dir: Path
    macro_so: Path
    identity: dict[str, Path]
    expand_tool: Path


def nightly_rustc() -> Path:
    sysroot = run(["rustup", "run", "nightly", "rustc", "--print", "sysroot"]).stdout.strip()
    rustc = Path(sysroot) / "bin" / "rustc"
    if not rustc.exists():
        sys.exit(f"no rustc in the nightly sysroot {sysroot}")
    return rustc


def build_macro_crate(work: Path, opt_level: int) -> tuple[Path, Path, Path]:
    """Builds the stand-in runtime and, as its dependency, quova-macros with
    nightly, release. Cargo builds a proc-macro dependency with the
    build-override profile, whose opt-level is 0 unless set otherwise; the C++
    core is always built optimised by build.rs."""
    target = work / f"target-nightly-o{opt_level}"
    env = dict(os.environ, CARGO_PROFILE_RELEASE_BUILD_OVERRIDE_OPT_LEVEL=str(opt_level))
    result = run(["cargo", "+nightly", "build", "--release", "-p", "quova", "--features",
                  "rt-multi-thread", "--target-dir", str(target), "--message-format=json"],
                 cwd=ROOT, env=env)
    quova_rlib = macro_so = None
    for line in result.stdout.splitlines():
        try:
            message = json.loads(line)
        except json.JSONDecodeError:
            continue
        if message.get("reason") != "compiler-artifact":
            continue
        name = message["target"]["name"]
        for filename in message["filenames"]:
            if name == "quova" and filename.endswith(".rlib"):
                quova_rlib = Path(filename)
            if name == "quova_macros" and filename.endswith(".so"):
                macro_so = Path(filename)
    if quova_rlib is None or macro_so is None:
        sys.exit("cargo built no quova rlib or quova_macros proc-macro library")
    return quova_rlib, target / "release" / "deps", macro_so


def build_identity_macros(rustc: Path, work: Path, opt_level: int) -> dict[str, Path]:
    out_dir = work / f"identity-o{opt_level}"
    out_dir.mkdir(parents=True, exist_ok=True)
    built = {}
    for variant, crate in IDENTITY_CRATES.items():
        run([str(rustc), "--edition", "2021", "--crate-type", "proc-macro", "-C",
             f"opt-level={opt_level}",
             "--crate-name", crate, str(HERE / f"{crate}.rs"), "--out-dir", str(out_dir)])
        built[variant] = out_dir / f"lib{crate}.so"
    return built


def build_expand_tool(build_dir: Path) -> Path:
    if not (build_dir / "CMakeCache.txt").exists():
        generator = ["-G", "Ninja"] if shutil.which("ninja") else []
        run(["cmake", "-S", str(ROOT), "-B", str(build_dir), *generator,
             "-DCMAKE_BUILD_TYPE=Release", "-DQM_BENCH=ON", "-DQM_BUILD_TESTS=OFF",
             "-DQM_WERROR=OFF"])
    run(["cmake", "--build", str(build_dir), "--target", "quova_bench_expand",
         "--parallel", str(os.cpu_count() or 4)])
    return build_dir / "quova_bench_expand"


def build_tools(args: argparse.Namespace, work: Path) -> Tools:
    log(f"building the macro crates (nightly, release, Rust opt-level {args.macro_opt_level}) "
        "and the expand tool")
    rustc = nightly_rustc()
    quova_rlib, deps_dir, macro_so = build_macro_crate(work, args.macro_opt_level)
    identity = build_identity_macros(rustc, work, args.macro_opt_level)
    expand_tool = build_expand_tool(Path(args.build_dir).resolve())
    return Tools(rustc, quova_rlib, deps_dir, macro_so, identity, expand_tool)


# --- the four crates ----------------------------------------------------------------


def write_crates(tools: Tools, work: Path, count: int) -> tuple[dict[str, Path], Path]:
    calls = [test_function(i) for i in range(count)]
    calls_file = work / "calls.tsv"
    calls_file.write_text("".join(f"test\t{a}\t{item}\n" for a, item in calls))
    expanded = run([str(tools.expand_tool)], input=calls_file.read_text()).stdout.splitlines()
    if len(expanded) != count:
        sys.exit(f"the expand tool printed {len(expanded)} expansions for {count} calls")
    sources = {
        "a": [f"{attribute(a)}\n{item}\n" for a, item in calls],
        "b": [f"{line}\n" for line in expanded],
        "c": [f"#[{IDENTITY_CRATES['c']}::identity]\n{line}\n" for line in expanded],
        "d": [f"#[{IDENTITY_CRATES['d']}::identity]\n{line}\n" for line in expanded],
    }
    crates_dir = work / "crates"
    crates_dir.mkdir(parents=True, exist_ok=True)
    paths = {}
    for variant, items in sources.items():
        path = crates_dir / f"variant_{variant}.rs"
        path.write_text(CRATE_HEADER + "\n" + "\n".join(items))
        paths[variant] = path
    return paths, calls_file


def compile_command(tools: Tools, variant: str, source: Path, out_dir: Path) -> list[str]:
    command = [str(tools.rustc), "--edition", "2021", "--crate-type", "lib", "--test",
               "--emit=metadata", "-Ztime-passes", "--crate-name", f"bench_{variant}",
               "--extern", f"quova={tools.quova_rlib}", "-L", f"dependency={tools.deps_dir}",
               "--out-dir", str(out_dir), str(source)]
    if variant in IDENTITY_CRATES:
        command[1:1] = ["--extern", f"{IDENTITY_CRATES[variant]}={tools.identity[variant]}"]
    return command


def compile_once(command: list[str]) -> dict[str, float]:
    start = time.perf_counter()
    result = subprocess.run(command, text=True, capture_output=True)
    wall = time.perf_counter() - start
    if result.returncode != 0:
        sys.exit(f"compile failed: {' '.join(command)}\n{result.stderr[-8000:]}")
    passes: dict[str, float] = {}
    for line in result.stderr.splitlines():
        match = PASS_RE.match(line.strip())
        if match:
            passes[match.group(2)] = passes.get(match.group(2), 0.0) + float(match.group(1))
    if "macro_expand_crate" not in passes:
        sys.exit("rustc printed no macro_expand_crate time; is -Ztime-passes supported?")
    passes["wall"] = wall
    return passes


# --- measuring ----------------------------------------------------------------------


def measure(tools: Tools, crates: dict[str, Path], work: Path, calls_file: Path,
            rounds: int) -> tuple[dict[str, list], list[dict]]:
    """The compiles of every round, and the core's time measured in the same
    rounds, so that both see the machine in the same state."""
    out_dir = work / "out"
    out_dir.mkdir(parents=True, exist_ok=True)
    commands = {v: compile_command(tools, v, crates[v], out_dir) for v in VARIANTS}
    log("warm-up compile of each variant")
    for variant in VARIANTS:
        compile_once(commands[variant])
    samples: dict[str, list] = {v: [] for v in VARIANTS}
    core: list[dict] = []
    for round_index in range(rounds):
        # Each round starts one variant later, so no variant always runs first.
        order = VARIANTS[round_index % 4:] + VARIANTS[:round_index % 4]
        for variant in order:
            samples[variant].append(compile_once(commands[variant]))
        core.append(time_core(tools, calls_file))
        log(f"round {round_index + 1}/{rounds}: " + ", ".join(
            f"{v} {samples[v][-1]['macro_expand_crate']:.3f}s" for v in VARIANTS)
            + f", core {core[-1]['best_seconds'] * 1e3:.1f}ms")
    return samples, core


def time_core(tools: Tools, calls_file: Path) -> dict:
    """The best of a few runs of the core alone over every call."""
    result = run([str(tools.expand_tool), "--time", "5"], input=calls_file.read_text())
    return json.loads(result.stdout)


def clean_build_time(work: Path) -> dict:
    """Clean builds of quova-macros with the default toolchain, dev and release."""
    timings = {}
    for profile, flags in (("dev", []), ("release", ["--release"])):
        target = work / f"target-clean-{profile}"
        shutil.rmtree(target, ignore_errors=True)
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        start = time.perf_counter()
        run(["cargo", "build", "-p", "quova-macros", *flags, "--target-dir", str(target)],
            cwd=ROOT)
        wall = time.perf_counter() - start
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
        timings[profile] = {"wall_seconds": wall, "cpu_seconds": cpu}
    return timings


def median_of(samples: list[dict], key: str) -> float:
    return statistics.median(s.get(key, 0.0) for s in samples)


def report(samples: dict[str, list], core_rounds: list[dict], count: int,
           opt_level: int) -> dict:
    expand = {v: median_of(samples[v], "macro_expand_crate") for v in VARIANTS}
    total = {v: median_of(samples[v], "total") for v in VARIANTS}
    spread = {v: (min(s["macro_expand_crate"] for s in samples[v]),
                  max(s["macro_expand_crate"] for s in samples[v])) for v in VARIANTS}
    overhead = {v: expand[v] - expand["b"] for v in ("a", "c", "d")}
    print(f"\n{count} test functions, {len(samples['a'])} rounds, macro crates at Rust "
          f"opt-level {opt_level}; medians of rustc's macro_expand_crate (-Ztime-passes)\n")
    print(f"{'variant':<28}{'expand (s)':>11}{'min..max':>16}{'total (s)':>11}"
          f"{'overhead over b':>17}{'per fn (us)':>13}")
    for v in VARIANTS:
        over = f"{overhead[v]:.3f}" if v != "b" else "-"
        per_fn = f"{overhead[v] / count * 1e6:.1f}" if v != "b" else "-"
        print(f"{v + ' ' + VARIANT_NAMES[v]:<28}{expand[v]:>11.3f}"
              f"{spread[v][0]:>8.3f}..{spread[v][1]:<6.3f}{total[v]:>11.3f}{over:>17}{per_fn:>13}")

    def ratio(x: float, y: float) -> float:
        return x / y if y > 0 else float("inf")

    a_c, a_d = ratio(overhead["a"], overhead["c"]), ratio(overhead["a"], overhead["d"])
    core = core_rounds[0]
    core_seconds = statistics.median(c["best_seconds"] for c in core_rounds)
    print(f"\noverhead ratio a/c = {a_c:.2f} (goal: at most 1.2), a/d = {a_d:.2f}")
    # Interference from other work on the machine only ever adds time, so the
    # minimums are a second, steadier estimate.
    low = {v: spread[v][0] - spread["b"][0] for v in ("a", "c", "d")}
    print(f"from the minimums: overhead a {low['a']:.3f} s, c {low['c']:.3f} s, d {low['d']:.3f} s; "
          f"a/c = {ratio(low['a'], low['c']):.2f}, a/d = {ratio(low['a'], low['d']):.2f}")
    print(f"C++ core alone on the same {core['calls']} calls ({core['token_trees']} token trees), "
          f"median over the rounds: {core_seconds * 1e3:.1f} ms, "
          f"{core_seconds / count * 1e6:.2f} us per function")
    rest = overhead["a"] - core_seconds
    print(f"core share of a's overhead: {ratio(core_seconds, overhead['a']) * 100:.1f}%; "
          f"core / rest of the expansion (bridge conversion) = {ratio(core_seconds, rest):.3f} "
          "(goal: under 0.1)")
    return {"functions": count, "macro_opt_level": opt_level, "macro_expand_median": expand,
            "total_median": total, "overhead_over_b": overhead, "ratio_a_c": a_c, "ratio_a_d": a_d,
            "core_seconds": core_seconds, "core_rounds": core_rounds, "samples": samples}


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--functions", type=int, default=2000, help="test functions per crate")
    parser.add_argument("--rounds", type=int, default=7, help="compiles of each variant")
    parser.add_argument("--work", default=str(HERE.parent / "work"),
                        help="directory for everything generated (default tools/bench/work)")
    parser.add_argument("--build-dir", default=str(ROOT / "build" / "bench"),
                        help="CMake build directory of the benchmarks (default build/bench)")
    parser.add_argument("--macro-opt-level", type=int, choices=(0, 1, 2, 3), default=0,
                        help="opt-level of the macro crates' Rust code (default 0: what Cargo "
                             "uses for a proc-macro dependency)")
    parser.add_argument("--build-time", action="store_true",
                        help="also time clean builds of the macro crate (dev and release)")
    parser.add_argument("--json", help="write the results to this file as well")
    args = parser.parse_args()
    if args.functions < 1 or args.rounds < 1:
        parser.error("--functions and --rounds must be positive")

    work = Path(args.work).resolve()
    work.mkdir(parents=True, exist_ok=True)
    tools = build_tools(args, work)
    crates, calls_file = write_crates(tools, work, args.functions)
    samples, core_rounds = measure(tools, crates, work, calls_file, args.rounds)
    results = report(samples, core_rounds, args.functions, args.macro_opt_level)
    if args.build_time:
        log("timing clean builds of quova-macros (default toolchain)")
        results["clean_build"] = clean_build_time(work)
        for profile, t in results["clean_build"].items():
            print(f"clean build of quova-macros ({profile}): {t['wall_seconds']:.1f} s wall, "
                  f"{t['cpu_seconds']:.1f} s CPU")
    if args.json:
        Path(args.json).write_text(json.dumps(results, indent=2))


if __name__ == "__main__":
    main()
