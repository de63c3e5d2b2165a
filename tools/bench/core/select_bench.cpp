// The two select support macros: the pattern cleaner on large patterns (one it
// rewrites, and the same followed by a top-level `|`, which it hands back
// unchanged) and the output enum for 64 branches.
#include <string>

#include "tools/bench/core/bench_loop.h"

namespace qm::bench {
namespace {

void run_function_like(benchmark::State& state, qm_entry_id entry, const std::string& source) {
  time_entry(state, entry, TokenList{}, lex_for_bench(source));
}

void clean_pattern(benchmark::State& state) {
  run_function_like(state, QM_ENTRY_SELECT_CLEAN_PATTERN,
                    large_pattern(static_cast<std::size_t>(state.range(0))));
}

void clean_pattern_refused(benchmark::State& state) {
  run_function_like(state, QM_ENTRY_SELECT_CLEAN_PATTERN,
                    large_pattern(static_cast<std::size_t>(state.range(0))) + " | other");
}

void declare_output_enum(benchmark::State& state) {
  run_function_like(state, QM_ENTRY_SELECT_DECLARE_OUTPUT_ENUM,
                    branch_group(static_cast<std::size_t>(state.range(0))));
}

BENCHMARK(clean_pattern)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(clean_pattern_refused)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(declare_output_enum)->Arg(8)->Arg(64);

}  // namespace
}  // namespace qm::bench
