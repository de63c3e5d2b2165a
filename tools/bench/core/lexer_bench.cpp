// The lexer over generated function items, per token tree and per byte.
#include <benchmark/benchmark.h>

#include <string>

#include "tools/bench/core/bench_source.h"

namespace qm::bench {
namespace {

void lex_item(benchmark::State& state, BodyShape shape) {
  const std::string source = entry_item(static_cast<std::size_t>(state.range(0)), shape);
  // Counted outside the timed loop, because the argument is only a lower bound on the item's size.
  const auto trees = static_cast<double>(count_token_trees(lex_for_bench(source)));
  for (auto _ : state) {
    TokenList tokens = lex_for_bench(source);
    // The list is also destroyed inside the timed iteration, so freeing it counts towards the
    // result.
    benchmark::DoNotOptimize(tokens);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(source.size()));
  state.counters["tokens"] = trees;
  // Trees times iterations over elapsed time, inverted to seconds per tree: 1000 trees, 10
  // iterations in 1 ms give 100 ns.
  state.counters["per_token"] = benchmark::Counter(
      trees, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK_CAPTURE(lex_item, realistic, BodyShape::Realistic)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK_CAPTURE(lex_item, flat, BodyShape::Flat)->Arg(1000)->Arg(10000)->Arg(100000);

}  // namespace
}  // namespace qm::bench
