// The source text of the string literals the core makes: quotes, backslashes
// and controls escaped as the language requires, and the characters beyond
// ASCII that must not stand written in a literal (C1 controls, line and
// paragraph separators, direction controls) as Unicode escapes, the way the
// compiler's own `Literal::string` writes them. Everything else stays as it is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/builder.h"

namespace qm {
namespace {

TEST(BuilderStringLiteral, EscapesWhatMustNotStandWritten) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", R"("")"},
      {"plain text", R"("plain text")"},
      {"a \"b\" \\ c", R"("a \"b\" \\ c")"},
      {std::string("\n\r\t\0", 4), R"("\n\r\t\0")"},
      {"\x01\x1b\x1f\x7f", R"("\x01\x1b\x1f\x7f")"},
      // C1 controls, first and last.
      {"\u0080\u0085\u009f", R"("\u{80}\u{85}\u{9f}")"},
      // Line and paragraph separators.
      {"a\u2028b\u2029", R"("a\u{2028}b\u{2029}")"},
      // Every direction control.
      {"\u202a\u202b\u202c\u202d\u202e", R"("\u{202a}\u{202b}\u{202c}\u{202d}\u{202e}")"},
      {"\u2066\u2067\u2068\u2069", R"("\u{2066}\u{2067}\u{2068}\u{2069}")"},
      {"\u200e\u200f\u061c", R"("\u{200e}\u{200f}\u{61c}")"},
      // Their neighbours, and other text beyond ASCII, stay written.
      {"\u00a0\u2027\u202f\u2065\u206a\u061b\u061d",
       "\"\u00a0\u2027\u202f\u2065\u206a\u061b\u061d\""},
      {"été 日本 😀 \u200b\u0301", "\"été 日本 😀 \u200b\u0301\""},
  };
  for (const auto& [text, literal] : cases) {
    EXPECT_EQ(quote_string_literal(text), literal) << text;
  }
}

}  // namespace
}  // namespace qm
