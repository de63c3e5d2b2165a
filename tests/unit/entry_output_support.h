// Helpers shared by the entry expansion tests: expected output written as runs
// of tokens with the source text their spans cover, and the compile-error tail.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "src/entry/entry_fn.h"
#include "tests/host/test_host.h"

namespace qm::entry::testing {

using TokenSpans = std::vector<std::pair<std::string, std::string>>;

// Span text meaning "each token's span covers exactly its own text".
inline constexpr std::string_view kOwn = "<own>";
inline constexpr std::string_view kCallSite = "<call site>";

// A run of tokens as print_tokens writes them (`::`, `->` and `>>` for joint
// pairs, string literals whole) and the source text that every token's span covers.
struct Row {
  std::string tokens;
  std::string span;
};

// The single tokens of a run: split at blanks outside string literals, with
// the joint pairs `::`, `->` and `>>` as two characters each.
inline std::vector<std::string> split_run(std::string_view run) {
  std::vector<std::string> words;
  std::string word;
  bool in_string = false;
  for (std::size_t i = 0; i < run.size(); ++i) {
    const char c = run[i];
    if (in_string) {
      word += c;
      if (c == '\\' && i + 1 < run.size())
        word += run[++i];
      else if (c == '"')
        in_string = false;
      continue;
    }
    if (c == ' ') {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
      continue;
    }
    if (c == '"') in_string = true;
    word += c;
  }
  if (!word.empty()) words.push_back(std::move(word));
  std::vector<std::string> tokens;
  for (std::string& w : words) {
    if (w == "::" || w == "->" || w == ">>") {
      tokens.emplace_back(1, w[0]);
      tokens.emplace_back(1, w[1]);
    } else {
      tokens.push_back(std::move(w));
    }
  }
  return tokens;
}

// The printed text of the rows joined.
inline std::string rows_text(const std::vector<Row>& rows) {
  std::string text;
  for (const Row& row : rows) {
    if (!text.empty()) text += ' ';
    text += row.tokens;
  }
  return text;
}

inline TokenSpans rows_spans(const std::vector<Row>& rows) {
  TokenSpans spans;
  for (const Row& row : rows) {
    for (std::string& token : split_run(row.tokens)) {
      std::string span = row.span == kOwn ? token : row.span;
      spans.emplace_back(std::move(token), std::move(span));
    }
  }
  return spans;
}

// The output equals the rows token for token: text (which shows the spacing)
// and the span of every token.
inline void expect_rows(const TokenList& output, const qm::testing::SourceMap& sources,
                        const std::vector<Row>& rows) {
  EXPECT_EQ(qm::testing::print_tokens(output), rows_text(rows));
  const TokenSpans actual = qm::testing::token_spans(output, sources);
  const TokenSpans expected = rows_spans(rows);
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    EXPECT_EQ(actual[i], expected[i]) << "token " << i;
  }
}

// The printed compile-error tokens of one message.
inline std::string compile_error_text(std::string_view message) {
  return ":: core :: compile_error ! { \"" + std::string(message) + "\" }";
}

// The function parsed from `item`, which must parse.
inline EntryFn parse_fn(qm::testing::SourceMap& sources, std::string_view item) {
  const TokenList tokens = sources.lex(item);
  auto parsed = parse_whole_input(tokens, parse_entry_fn);
  EXPECT_TRUE(parsed.ok()) << item << ": " << (parsed.ok() ? "" : parsed.error().message());
  return parsed.ok() ? std::move(parsed).value() : EntryFn{};
}

}  // namespace qm::entry::testing
