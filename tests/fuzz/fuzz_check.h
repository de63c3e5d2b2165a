// What every fuzz target checks besides the absence of crashes: token trees
// compared level by level, output that prints and lexes back, strict UTF-8.
// A broken invariant stops the process (libFuzzer then keeps the input).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/syntax/syntax_error.h"
#include "host/tokens.h"

namespace qm::fuzz {

// Prints `what` and `detail` and aborts.
[[noreturn]] void fail(std::string_view what, std::string_view detail);

inline std::string_view as_text(const std::uint8_t* data, std::size_t size) {
  return std::string_view(reinterpret_cast<const char*>(data), size);
}

bool is_valid_utf8(std::string_view text);

// Source text lexed with a span table: span i covers bytes ranges[i] (span 0,
// the call site, covers nothing).
struct LexedText {
  bool ok = false;
  TokenList tokens;
  std::vector<std::pair<std::size_t, std::size_t>> ranges{{0, 0}};
  bool knows(SourceSpan span) const { return span.index < ranges.size(); }
};
LexedText lex_text(std::string_view text);
// `lex_text`, with the bytes 0x01 and 0x02 opening and closing invisible
// groups, as a macro hands over its fragments. A group left empty is dropped
// (the readers pass over those as over nothing); marks that do not pair up
// within one delimited group make the text refused.
LexedText lex_fragment_text(std::string_view text);

// Every token of a tree as one flat step: groups give an open and a close step.
struct TokenStep {
  enum class Kind : std::uint8_t { Open, Close, Ident, Punct, Literal } kind;
  std::string text;     // identifier (printed), punctuation character, literal
  std::uint8_t detail;  // delimiter of Open/Close, 1 for a joint punct
  std::uint32_t span;
  std::uint32_t span_open;
  std::uint32_t span_close;
};

// Depth first, with an explicit stack. Invisible groups give steps unless
// `drop_invisible`.
std::vector<TokenStep> flatten(const TokenList& tokens, bool drop_invisible = false);

// Same trees, texts, spacing, delimiters and spans; on a difference `why` says
// where. With `see_through_invisible`, invisible groups count for nothing.
bool same_tokens(const TokenList& a, const TokenList& b, std::string* why,
                 bool see_through_invisible = false);

// Prints `tokens` as source text and lexes that text: the result must be the
// same trees (invisible groups seen through, a negative literal as `-` and the
// number, spacing compared only where a punctuation character follows).
void check_prints_and_lexes_back(const TokenList& tokens, std::string_view context);

// Every message has text and spans that the span table knows.
void check_error(const SyntaxError& error, const LexedText& lexed, std::string_view context);

}  // namespace qm::fuzz
