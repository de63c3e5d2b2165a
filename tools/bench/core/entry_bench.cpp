// `main` and `test` over bodies of growing size, through the C interface with
// every input level encoded up front: the core's own cost per expansion.
#include "tools/bench/core/bench_loop.h"

namespace qm::bench {
namespace {

void expand_entry(benchmark::State& state, qm_entry_id entry, BodyShape shape) {
  time_entry(state, entry, TokenList{},
             lex_for_bench(entry_item(static_cast<std::size_t>(state.range(0)), shape)));
}

BENCHMARK_CAPTURE(expand_entry, main_realistic, QM_ENTRY_MAIN, BodyShape::Realistic)
    ->Arg(0)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000);
BENCHMARK_CAPTURE(expand_entry, test_realistic, QM_ENTRY_TEST, BodyShape::Realistic)
    ->Arg(0)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000);
BENCHMARK_CAPTURE(expand_entry, main_flat, QM_ENTRY_MAIN, BodyShape::Flat)
    ->Arg(0)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000);
BENCHMARK_CAPTURE(expand_entry, test_flat, QM_ENTRY_TEST, BodyShape::Flat)
    ->Arg(0)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000);

}  // namespace
}  // namespace qm::bench
