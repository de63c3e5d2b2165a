#!/usr/bin/env python3
"""Splits the time of proc-macro calls in a rustc profile by who spends it.

Reads `perf script -F ip,sym,dso` output of a `perf record --call-graph dwarf`
run of rustc and keeps the samples taken inside a call of the macro named by
--macro (by default the `test` attribute of quova-macros). Each sample goes to
the innermost frame that belongs to one of:

  core            the C++ core (`qm::` / `qm_` symbols)
  adapter         the Rust adapter (`quova_macros::` symbols)
  bridge client   the proc_macro library inside the macro's dylib
  rustc server    rustc's side of the bridge (conversions, interning, spans)

Frames of generic library code (core::, alloc::, std::, libc, libstdc++) are
charged to the frame that called them.

    perf record -F 1500 -e cycles:u --call-graph dwarf,32768 -o a.data \\
        rustc ... -Zunpretty=expanded tools/bench/work/crates/variant_a.rs > /dev/null
    perf script -i a.data -F ip,sym,dso | tools/bench/compile/macro_profile.py
"""

from __future__ import annotations

import argparse
import re
import sys
from collections import Counter

FRAME_RE = re.compile(r"^\s*[0-9a-f]+\s+(.*?)\s+\((.*)\)\s*$")


def category(symbol: str, dso: str) -> str | None:
    if "librustc_driver" in dso:
        return "rustc server"
    if "qm::" in symbol or symbol.startswith("qm_"):
        return "core"
    if "quova_macros::" in symbol:
        return "adapter"
    if "proc_macro::" in symbol:
        return "bridge client"
    return None


def samples(lines):
    frames: list[tuple[str, str]] = []
    for line in lines:
        if not line.strip():
            if frames:
                yield frames
            frames = []
            continue
        match = FRAME_RE.match(line)
        if match:
            frames.append((match.group(1), match.group(2)))
    if frames:
        yield frames


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--macro", default="quova_macros::test",
                        help="text in the symbol of the macro function whose calls are split "
                             "(for any macro: reify_to_extern_c_fn_hrt_bridge::wrapper)")
    args = parser.parse_args()

    total = inside = 0
    split: Counter[str] = Counter()
    for frames in samples(sys.stdin):
        total += 1
        if not any(args.macro in symbol for symbol, _ in frames):
            continue
        inside += 1
        for symbol, dso in frames:
            found = category(symbol, dso)
            if found:
                split[found] += 1
                break
        else:
            split["unknown"] += 1
    if inside == 0:
        print(f"no sample inside {args.macro} among {total}", file=sys.stderr)
        return 1
    print(f"{inside} of {total} samples ({inside / total:.1%}) inside {args.macro}")
    for name, count in split.most_common():
        print(f"  {name:<14}{count:>8}{count / inside:>8.1%}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
