// Helpers of the literal, expression and settings tests: the source text that
// tokens or an error cover, and a cursor over lexed source.
#pragma once

#include <string>
#include <string_view>

#include "host/syntax/cursor.h"
#include "tests/host/test_host.h"

namespace qm::syntax_testing {

// The text of `source` from the start of the first token to the end of the
// last; "" for no tokens. `source` must have been lexed alone by `sources`.
inline std::string covered_text(const qm::testing::SourceMap& sources, const TokenList& tokens,
                                std::string_view source) {
  if (tokens.empty()) return "";
  const auto begin = sources.span_range(token_span(tokens.front())).first;
  const auto end = sources.span_range(token_span(tokens.back())).second;
  return std::string(source.substr(begin, end - begin));
}

// Where an error's first message starts: the source text of its start span, or
// "<call site>".
inline std::string error_place(const qm::testing::SourceMap& sources, const SyntaxError& error) {
  return sources.span_text(error.messages().front().start);
}

// A lexed source with a cursor over it, errors at the end pointing at the
// call site.
struct LexedInput {
  LexedInput(qm::testing::SourceMap& sources, std::string_view source)
      : tokens(sources.lex(source)), cursor(tokens, call_site_span(), &depth) {}
  LexedInput(const LexedInput&) = delete;
  LexedInput& operator=(const LexedInput&) = delete;

  TokenList tokens;
  int depth = 0;
  Cursor cursor;
};

}  // namespace qm::syntax_testing
