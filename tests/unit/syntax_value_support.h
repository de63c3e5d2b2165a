// Helpers of the literal, expression and settings tests: the source text that
// tokens or an error cover, a cursor over lexed source, and a table of sources
// that must fail.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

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

// A source that must not be read, the message it fails with and the text of
// the error's start span ("<call site>" at the end of the input).
struct ErrorCase {
  const char* source;
  const char* message;
  const char* place;
};

// Reads each case's source with `read` (called with the sources and the
// source text, returning a Result) and checks that it fails as the case says.
template <class Read>
void expect_errors(Read read, const std::vector<ErrorCase>& cases) {
  qm::testing::SourceMap sources;
  for (const ErrorCase& c : cases) {
    const auto result = read(sources, c.source);
    ASSERT_FALSE(result.ok()) << c.source;
    EXPECT_EQ(result.error().message(), c.message) << c.source;
    EXPECT_EQ(error_place(sources, result.error()), c.place) << c.source;
  }
}

}  // namespace qm::syntax_testing
