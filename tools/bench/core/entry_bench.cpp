// `main` and `test` over bodies of growing size, through the C interface with
// every input level encoded up front: the core's own cost per expansion.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "tools/bench/core/bench_host.h"
#include "tools/bench/core/bench_source.h"

namespace qm::bench {
namespace {

void expand_entry(benchmark::State& state, qm_entry_id entry, BodyShape shape) {
  const TokenList item = lex_for_bench(entry_item(static_cast<std::size_t>(state.range(0)), shape));
  const auto trees = static_cast<double>(count_token_trees(item));
  PreparedCall call(TokenList{}, item);
  PreparedCall::Outcome outcome = call.run(entry);
  if (outcome.panicked) throw std::runtime_error("the entry panicked on benchmark input");
  for (auto _ : state) {
    outcome = call.run(entry);
    benchmark::DoNotOptimize(outcome);
  }
  state.counters["tokens"] = trees;
  state.counters["records_out"] = static_cast<double>(outcome.records);
  state.counters["groups_opened"] = static_cast<double>(outcome.groups_opened);
  state.counters["per_token"] =
      benchmark::Counter(trees, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK_CAPTURE(expand_entry, main_realistic, QM_ENTRY_MAIN, BodyShape::Realistic)
    ->Arg(0)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK_CAPTURE(expand_entry, test_realistic, QM_ENTRY_TEST, BodyShape::Realistic)
    ->Arg(0)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK_CAPTURE(expand_entry, main_flat, QM_ENTRY_MAIN, BodyShape::Flat)
    ->Arg(0)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK_CAPTURE(expand_entry, test_flat, QM_ENTRY_TEST, BodyShape::Flat)
    ->Arg(0)->Arg(1000)->Arg(10000)->Arg(100000);

}  // namespace
}  // namespace qm::bench
