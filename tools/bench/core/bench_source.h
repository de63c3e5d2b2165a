// Rust source texts that the core benchmarks feed the lexer and the entries,
// sized by their number of token trees.
#pragma once

#include <cstddef>
#include <string>

#include "host/tokens.h"

namespace qm::bench {

// How the statements of a generated function body are shaped.
enum class BodyShape {
  // A mix of lets, calls, loops, matches and closures, as tests are written:
  // most tokens sit inside groups.
  Realistic,
  // Every token at the body's top level: the most the entries ever read.
  Flat,
};

// `async fn bench_case() { ... }` whose whole item holds at least
// `target_tokens` token trees.
std::string entry_item(std::size_t target_tokens, BodyShape shape);

// One pattern, a tuple of subpatterns with binding modes to strip, of at least
// `target_tokens` token trees.
std::string large_pattern(std::size_t target_tokens);

// `( _ _ ... )` with `branches` trees in the group.
std::string branch_group(std::size_t branches);

// Token trees at every level; a group counts once, its delimiters not at all.
std::size_t count_token_trees(const TokenList& tokens);

// Lexes `source` with a span per token (the spans are plain counters).
TokenList lex_for_bench(const std::string& source);

}  // namespace qm::bench
