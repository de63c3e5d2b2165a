// The lexer on arbitrary bytes: it accepts only valid UTF-8, every span covers
// the source text of its token, the tokens print and lex back the same, and a
// second run gives the same trees and spans.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/fuzz/fuzz_check.h"

namespace {

using namespace qm;
using namespace qm::fuzz;

std::string_view covered(std::string_view source, const LexedText& lexed, std::uint32_t span) {
  if (span == 0 || span >= lexed.ranges.size()) fail("lexer", "a token has an unknown span");
  const auto [begin, end] = lexed.ranges[span];
  if (begin > end || end > source.size()) fail("lexer", "a span lies outside the source");
  return source.substr(begin, end - begin);
}

bool is_ascii(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

bool is_comment(std::string_view text) {
  return text.size() >= 2 && text[0] == '/' && (text[1] == '/' || text[1] == '*');
}

void check_spans(std::string_view source, const LexedText& lexed) {
  static constexpr char kOpen[] = "({[";
  static constexpr char kClose[] = ")}]";
  const std::vector<TokenStep> steps = flatten(lexed.tokens);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const TokenStep& step = steps[i];
    const std::string_view whole = covered(source, lexed, step.span);
    if (is_comment(whole)) continue;  // a doc comment's tokens all cover the comment
    switch (step.kind) {
      case TokenStep::Kind::Open:
      case TokenStep::Kind::Close: {
        if (step.detail > 2) fail("lexer", "the lexer made an invisible group");
        const std::string_view open = covered(source, lexed, step.span_open);
        const std::string_view close = covered(source, lexed, step.span_close);
        if (open.size() != 1 || open[0] != kOpen[step.detail] || close.size() != 1 ||
            close[0] != kClose[step.detail] || whole.front() != open[0] ||
            whole.back() != close[0]) {
          fail("lexer", "a group's spans do not cover its delimiters: " + std::string(whole));
        }
        break;
      }
      default: {
        // A lifetime's `'` and name both cover the whole lifetime, as the
        // compiler hands them over.
        std::string expected = step.text;
        if (step.kind == TokenStep::Kind::Punct && step.text == "'") {
          if (i + 1 == steps.size() || steps[i + 1].kind != TokenStep::Kind::Ident) {
            fail("lexer", "a `'` without a lifetime name");
          }
          expected += steps[i + 1].text;
        } else if (step.kind == TokenStep::Kind::Ident && i > 0 && steps[i - 1].text == "'") {
          expected.insert(0, "'");
        }
        // Identifiers and lifetimes come out in normalization form C.
        const bool ascii = is_ascii(expected) && is_ascii(whole);
        if (step.kind != TokenStep::Kind::Literal && !ascii) break;
        if (whole != expected) {
          fail("lexer", "token `" + step.text + "` has the span of `" + std::string(whole) + "`");
        }
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view source = as_text(data, size);
  const LexedText first = lex_text(source);
  const LexedText second = lex_text(source);
  if (first.ok != second.ok || first.ranges != second.ranges) fail("lexer", "two runs differ");
  if (!first.ok) return 0;
  std::string why;
  if (!same_tokens(first.tokens, second.tokens, &why)) fail("lexer", "two runs differ: " + why);
  if (!is_valid_utf8(source)) fail("lexer", "accepted a source that is not valid UTF-8");
  check_spans(source, first);
  check_prints_and_lexes_back(first.tokens, "lexer");
  return 0;
}
