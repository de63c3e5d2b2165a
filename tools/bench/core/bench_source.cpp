/*
 * Builds Rust source of a requested size for the benchmarks, and lexes and measures it. Statement
 * or pattern templates are numbered, joined and counted piece by piece until the target is
 * reached, then wrapped in a function or in parentheses. The text depends only on the arguments,
 * so repeated runs measure the same input.
 */
#include "tools/bench/core/bench_source.h"

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/host/lexer.h"

namespace qm::bench {

namespace {

// `$` in a template is replaced by the statement's number, so that names and
// literals differ from one statement to the next as in real code.
constexpr std::array<std::string_view, 8> kRealisticStatements = {
    "let value_$ = compute($, \"label $\", &mut state)?;",
    "if value_$ > 10 { state.push(value_$); } else { state.clear(); }",
    "for item in state.iter().take(4) { total += *item as u64; }",
    "match total { 0 => {}, n if n % 2 == 0 => handle(n).await, _ => (), }",
    "assert_eq!(total, expected_$, \"mismatch at {}\", $);",
    "let closure_$ = |x: u32| -> u32 { x.wrapping_mul($) };",
    "let reply_$ = client.send(Request::new(\"/path/$\")).await.unwrap_or_default();",
    "helper::<u8, &'static str>(&mut buffer[..$], 'c', 1.5e3);",
};

// None of these holds a bracket of any kind, so a body made of them is one long level with no
// groups inside it.
constexpr std::array<std::string_view, 4> kFlatStatements = {
    "total = total + value_$ * 3 - offset_$ ;",
    "let name_$ : u64 = $ as u64 ;",
    "state . field_$ += 'x' as u32 ;",
    "r#type = ! flag_$ || other && \"s$\" == text ;",
};

// Bindings with `ref` and `mut` sit at several depths here, inside tuples, slices, structs and
// alternatives, so that reaching them means opening nested groups.
constexpr std::array<std::string_view, 6> kPatternElements = {
    "ref mut a_$",
    "Some(ref b_$)",
    "Point { ref x, y: ref mut y_$, .. }",
    "[ref first_$, .., mut last_$]",
    "&mut (c_$, ref d_$)",
    "ref whole_$ @ Ok((ref e_$, mut f_$) | (e_$, f_$))",
};

// Replaces every `$`, so one statement's uses agree: number 8 turns `value_$ = compute($` into
// `value_8 = compute(8`.
std::string instantiate(std::string_view text, std::size_t number) {
  const std::string digits = std::to_string(number);
  std::string out;
  out.reserve(text.size() + 8);
  for (const char c : text) {
    if (c == '$') {
      out += digits;
    } else {
      out += c;
    }
  }
  return out;
}

// Joins instances of `parts` (cycled) with `separator` (worth
// `separator_trees` trees) until the whole holds `target` token trees, of which
// `base` are there already.
template <std::size_t N>
std::string fill(const std::array<std::string_view, N>& parts, std::string_view separator,
                 std::size_t separator_trees, std::size_t base, std::size_t target) {
  std::string out;
  std::size_t trees = base;
  // The size is checked before a piece is added, so the result can pass the target by part of a
  // piece, and is empty if `base` already meets it. The index also numbers the pieces: with eight
  // parts, the first gets 0, 8, 16 and so on.
  for (std::size_t i = 0; trees < target; ++i) {
    const std::string piece = instantiate(parts[i % N], i);
    // Separators go only between pieces, so n pieces are charged for n - 1 of them.
    if (i != 0) {
      out += separator;
      trees += separator_trees;
    }
    out += piece;
    trees += count_token_trees(lex_for_bench(piece));
  }
  return out;
}

}  // namespace

TokenList lex_for_bench(const std::string& source) {
  std::uint32_t next = 0;
  // Positions are ignored; each request for a span gets the next number, starting at 1, so no two
  // are alike within one source.
  auto lexed = lex(source, [&next](std::size_t, std::size_t) { return SourceSpan{++next}; });
  if (!lexed.ok())
    throw std::invalid_argument("benchmark source does not lex: " + lexed.error().message());
  return std::move(lexed).value();
}

// A group counts as one tree plus everything inside it: `f(a, [b])` gives 2 + 3 + 1 = 6. The
// explicit stack avoids recursion on deep nesting, and the visiting order does not affect the sum.
std::size_t count_token_trees(const TokenList& tokens) {
  std::size_t count = 0;
  std::vector<const TokenList*> pending{&tokens};
  while (!pending.empty()) {
    const TokenList* list = pending.back();
    pending.pop_back();
    count += list->size();
    for (const TokenItem& token : *list) {
      if (const auto* group = as_group(token)) pending.push_back(&group->stream());
    }
  }
  return count;
}

std::string entry_item(std::size_t target_tokens, BodyShape shape) {
  // `async fn bench_case ( ) { }` is five trees.
  constexpr std::size_t kHeadTrees = 5;
  // The separator is only white space, so it is worth no trees.
  const std::string body = shape == BodyShape::Realistic
                               ? fill(kRealisticStatements, "\n    ", 0, kHeadTrees, target_tokens)
                               : fill(kFlatStatements, "\n    ", 0, kHeadTrees, target_tokens);
  return "async fn bench_case() {\n    " + body + "\n}\n";
}

// A target of 2 gives `(ref mut a_0)`, four trees, because elements are never cut; a target of 0
// or 1 gives `()`.
std::string large_pattern(std::size_t target_tokens) {
  // The outer parentheses are one tree; the commas are counted by `fill`.
  return "(" + fill(kPatternElements, ", ", 1, 1, target_tokens) + ")";
}

// Sized by branches, not trees: 3 gives `(_ _ _)` and 0 gives `()`.
std::string branch_group(std::size_t branches) {
  std::string out = "(";
  for (std::size_t i = 0; i < branches; ++i) out += i == 0 ? "_" : " _";
  return out + ")";
}

}  // namespace qm::bench
