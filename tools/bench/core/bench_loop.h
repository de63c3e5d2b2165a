// The timing loop every core benchmark shares: one entry over prepared input,
// reported per token tree of that input.
#pragma once

#include <benchmark/benchmark.h>

#include <stdexcept>

#include "tools/bench/core/bench_host.h"
#include "tools/bench/core/bench_source.h"

namespace qm::bench {

inline void time_entry(benchmark::State& state, qm_entry_id entry, const TokenList& args,
                       const TokenList& input) {
  const auto trees = static_cast<double>(count_token_trees(input));
  PreparedCall call(args, input);
  PreparedCall::Outcome outcome = call.run(entry);
  if (outcome.panicked) throw std::runtime_error("the macro panicked on benchmark input");
  for (auto _ : state) {
    outcome = call.run(entry);
    benchmark::DoNotOptimize(outcome);
  }
  state.counters["tokens"] = trees;
  state.counters["records_out"] = static_cast<double>(outcome.records);
  state.counters["groups_opened"] = static_cast<double>(outcome.groups_opened);
  state.counters["per_token"] = benchmark::Counter(
      trees, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace qm::bench
