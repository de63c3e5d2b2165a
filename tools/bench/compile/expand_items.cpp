// Expands attribute-macro calls given one per line as `ENTRY<TAB>ARGS<TAB>ITEM`
// (ENTRY is `main` or `test`) and prints each expansion on one line, as the
// test host prints tokens. With `--time R` it prints instead how long the core
// took for all the lines, each run R times through the C interface with its
// input encoded up front.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tests/host/test_host.h"
#include "tools/bench/core/bench_host.h"
#include "tools/bench/core/bench_source.h"

namespace {

// The strings own their text because the line buffer they are cut from is overwritten by the next
// read.
struct Call {
  qm_entry_id entry;
  std::string args;
  std::string item;
};

// Splits at the first two tabs only, so later tabs stay in the item. For `main<TAB><TAB>fn main()
// {}` the tabs are at 4 and 5, which gives empty arguments and an item starting at 6.
bool parse_line(const std::string& line, Call& call) {
  const std::size_t first = line.find('\t');
  // A missing first tab is passed on as npos; searching from npos + 1 would wrap to 0 and start
  // again at the beginning of the line.
  const std::size_t second = first == std::string::npos ? first : line.find('\t', first + 1);
  if (second == std::string::npos) return false;
  const std::string_view name(line.data(), first);
  if (name == "main") {
    call.entry = QM_ENTRY_MAIN;
  } else if (name == "test") {
    call.entry = QM_ENTRY_TEST;
  } else {
    return false;
  }
  call.args = line.substr(first + 1, second - first - 1);
  call.item = line.substr(second + 1);
  return true;
}

// Each call gets a fresh source map, so spans of one line never mix with another's. The first
// panic ends the run with 1, after the earlier expansions have been printed.
int print_expansions(const std::vector<Call>& calls) {
  for (const Call& call : calls) {
    qm::testing::SourceMap sources;
    const qm::testing::Expansion expansion =
        qm::testing::expand(call.entry, call.args, call.item, sources);
    if (expansion.panicked) {
      std::cerr << "the macro panicked: " << expansion.panic_message << "\n";
      return 1;
    }
    std::cout << expansion.text() << "\n";
  }
  return 0;
}

// Lexing and encoding happen before the clock starts. A round covers all the calls, and the
// fastest round is reported, which damps noise from the rest of the machine.
int time_core(const std::vector<Call>& calls, long rounds) {
  // PreparedCall can be neither copied nor moved, so the vector holds pointers that it can
  // relocate as it grows.
  std::vector<std::unique_ptr<qm::bench::PreparedCall>> prepared;
  std::size_t trees = 0;
  for (const Call& call : calls) {
    const qm::TokenList args = qm::bench::lex_for_bench(call.args);
    const qm::TokenList item = qm::bench::lex_for_bench(call.item);
    trees += qm::bench::count_token_trees(args) + qm::bench::count_token_trees(item);
    prepared.push_back(std::make_unique<qm::bench::PreparedCall>(args, item));
  }
  double best = 0;
  for (long round = 0; round < rounds; ++round) {
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < calls.size(); ++i) {
      if (prepared[i]->run(calls[i].entry).panicked) {
        std::cerr << "the macro panicked on line " << i + 1 << "\n";
        return 1;
      }
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    // The first round must set `best` unconditionally, since no measured time would be below its
    // initial 0.
    if (round == 0 || took.count() < best) best = took.count();
  }
  std::printf("{\"calls\": %zu, \"token_trees\": %zu, \"rounds\": %ld, \"best_seconds\": %.9f}\n",
              calls.size(), trees, rounds, best);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Zero selects printing, so the timing branch below raises its count to at least 1; `--time abc`
  // parses as 0 and runs one round.
  long rounds = 0;
  if (argc == 3 && std::string_view(argv[1]) == "--time") {
    rounds = std::strtol(argv[2], nullptr, 10);
    if (rounds <= 0) rounds = 1;
  } else if (argc != 1) {
    std::cerr << "usage: " << argv[0] << " [--time ROUNDS] < calls.tsv\n";
    return 2;
  }
  std::vector<Call> calls;
  std::string line;
  // Blank lines are skipped but still numbered, so the error names the line as it stands in the
  // input.
  for (std::size_t number = 1; std::getline(std::cin, line); ++number) {
    if (line.empty()) continue;
    Call call;
    if (!parse_line(line, call)) {
      std::cerr << "line " << number << " is not ENTRY<TAB>ARGS<TAB>ITEM\n";
      return 2;
    }
    calls.push_back(std::move(call));
  }
  // Reached only once every line has parsed. Input that does not lex throws and ends with 1, while
  // bad usage or a malformed line ends with 2.
  try {
    return rounds > 0 ? time_core(calls, rounds) : print_expansions(calls);
  } catch (const std::exception& error) {
    std::cerr << error.what() << "\n";
    return 1;
  }
}
