// Helpers shared by the entry settings tests: literal nodes and settings lists
// lexed from source, and the source text that an error covers.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "host/syntax/literal.h"
#include "host/syntax/setting.h"
#include "tests/host/test_host.h"

namespace qm::entry::testing {

// The literal node of one literal token (or `true` / `false`) lexed from `text`.
inline LiteralNode lex_literal(qm::testing::SourceMap& sources, std::string_view text) {
  const TokenList tokens = sources.lex(text);
  EXPECT_EQ(tokens.size(), 1u) << text;
  if (tokens.empty()) return LiteralNode{};
  if (const auto* ident = as_ident(tokens.front())) return bool_literal(*ident);
  const auto* literal = as_literal(tokens.front());
  EXPECT_NE(literal, nullptr) << text;
  return literal != nullptr ? classify_literal(*literal) : LiteralNode{};
}

// The source text from the start of the error's first message to its end, when
// both spans lie in `source` (lexed alone, so its spans map into it), or
// "<call site>" when the message sits at the call site.
inline std::string covered_text(const qm::testing::SourceMap& sources, const SyntaxError& error,
                                std::string_view source) {
  const ErrorMessage& message = error.messages().front();
  if (sources.is_call_site(message.start) && sources.is_call_site(message.end)) {
    return "<call site>";
  }
  const auto begin = sources.span_range(message.start).first;
  const auto end = sources.span_range(message.end).second;
  if (begin > end || end > source.size()) return "<span outside the source>";
  return std::string(source.substr(begin, end - begin));
}

}  // namespace qm::entry::testing
