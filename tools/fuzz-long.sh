#!/usr/bin/env bash
# Long fuzzing runs: every libFuzzer target of the fuzz build, one process per
# target, as many at once as there are cores. Each starts from its kept seeds
# and regressions (tests/fuzz/corpus, tests/fuzz/regressions) and writes what
# it finds under the build directory only. At the end it prints the executions
# per target and lists every crash, leak or timeout input; the status is
# non-zero when any target found something.
#
#   tools/fuzz-long.sh                    10 million executions per target
#   tools/fuzz-long.sh -r 50000000        more
#   tools/fuzz-long.sh -t 3600            one hour per target instead
#   tools/fuzz-long.sh lexer entry_main   only these targets
#   tools/fuzz-long.sh -b build/fuzz      an existing fuzz build (default: build/fuzz,
#                                         configured and built with the `fuzz` preset)
#
# A finding reproduces with `build/fuzz/fuzz_<target> <input>`; once fixed,
# keep the input in tests/fuzz/regressions/<target>/ so that ctest runs it.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

runs=10000000
seconds=0
build=build/fuzz
jobs="$(nproc 2>/dev/null || echo 4)"
while getopts "r:t:b:j:h" option; do
  case "$option" in
    r) runs="$OPTARG" ;;
    t) seconds="$OPTARG"; runs=0 ;;
    b) build="$OPTARG" ;;
    j) jobs="$OPTARG" ;;
    *) sed -n '2,17p' "$0"; exit 2 ;;
  esac
done
shift $((OPTIND - 1))

if [[ "$build" == build/fuzz && ! -f build/fuzz/CMakeCache.txt ]]; then
  generator=()
  command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
  cmake --preset fuzz "${generator[@]}"
fi
if [[ "$build" == build/fuzz ]]; then
  cmake --build --preset fuzz --parallel "$jobs"
fi

targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
  for binary in "$build"/fuzz_*; do
    [[ -x "$binary" && -f "$binary" ]] && targets+=("${binary##*/fuzz_}")
  done
fi
[[ ${#targets[@]} -gt 0 ]] || { echo "fuzz-long: no fuzz targets in $build" >&2; exit 1; }

out="$build/fuzz-long"
mkdir -p "$out"
echo "fuzz-long: ${#targets[@]} targets, $jobs at a time, " \
  "$([[ $runs -gt 0 ]] && echo "$runs executions" || echo "$seconds s") each; logs in $out"

run_one() {
  local target="$1" dir="$out/$1"
  mkdir -p "$dir/corpus" "$dir/artifacts"
  local limit=(-runs="$runs")
  [[ "$runs" -eq 0 ]] && limit=(-max_total_time="$seconds")
  local status=0
  "$build/fuzz_$target" "${limit[@]}" -max_len=4096 -timeout=10 -rss_limit_mb=4096 \
    -dict=tests/fuzz/rust.dict -print_final_stats=1 -artifact_prefix="$dir/artifacts/" \
    "$dir/corpus" "tests/fuzz/regressions/$target" "tests/fuzz/corpus/$target" \
    >"$dir/log" 2>&1 || status=$?
  echo "$status" >"$dir/status"
}
export -f run_one
export build out runs seconds
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one {}'

found=0
printf '\n%-28s %15s %10s  %s\n' target executions seconds result
for target in "${targets[@]}"; do
  dir="$out/$target"
  executed="$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log" | tail -1)"
  took="$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$dir/log" | tail -1)"
  artifacts="$(find "$dir/artifacts" -type f | wc -l)"
  result=ok
  if [[ "$(cat "$dir/status")" != 0 || "$artifacts" -gt 0 ]]; then
    result="FOUND: $(find "$dir/artifacts" -type f -printf '%p ' ) (see $dir/log)"
    found=1
  fi
  printf '%-28s %15s %10s  %s\n' "$target" "${executed:-?}" "${took:-?}" "$result"
done
exit "$found"
