// The lexical parts of a literal token's text: its kind, the body between the
// quotes or the digits, and the suffix; and the unescaping of quoted bodies.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "literal.h"

namespace qm {

// What a quoted literal's body may hold: the escapes and characters allowed
// differ between strings, byte strings, C strings, characters and bytes.
enum class QuoteMode { String, ByteString, CString, Char, Byte };

struct LiteralParts {
  LiteralKind kind = LiteralKind::Verbatim;
  // Quoted kinds: the text between the quotes, whether it is raw (no escapes).
  std::string_view body;
  bool raw = false;
  // Numbers: a leading `-`, the radix, the digits with any `_` but without the
  // radix prefix (Integer), the whole number without suffix (Float).
  bool negative = false;
  unsigned radix = 10;
  std::string_view digits;
  // Every kind but Verbatim: the suffix, empty when there is none.
  std::string_view suffix;
};

// Splits a literal token's text into its parts; a text of no well-formed
// literal kind gives Verbatim.
LiteralParts scan_literal(std::string_view text);

// The value of a quoted body with every escape resolved; nullopt when the body
// holds an escape or character that `mode` does not allow. Byte modes give the
// bytes as they are, the others UTF-8.
std::optional<std::string> unescape_body(std::string_view body, QuoteMode mode);

}  // namespace qm
