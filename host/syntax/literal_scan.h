// The lexical grammar of literal tokens, one for the syntax layer and for the
// test host's lexer: where a number or a quoted literal ends, a literal's parts
// (kind, body between the quotes or digits, suffix), the values of quoted
// bodies, and what makes a malformed literal malformed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "literal.h"

namespace qm {

// What a quoted literal's body may hold: the escapes and characters allowed
// differ between strings, byte strings, C strings, characters and bytes.
enum class QuoteMode { String, ByteString, CString, Char, Byte };

// What makes a literal malformed.
enum class LiteralFault : std::uint8_t {
  // An escape sequence.
  TrailingBackslash,             // a `\` that ends the body
  HexEscapeTooShort,             // `\x` with fewer than two digits
  HexEscapeDigit,                // `\x` with a character that is no hex digit
  HexEscapeOutOfRange,           // `\x80` or more where the value is text
  UnicodeEscapeWithoutBrace,     // `\u` not followed by `{`
  UnicodeEscapeUnterminated,     // `\u{` without its `}`
  UnicodeEscapeUnderscoreFirst,  // `\u{_`
  UnicodeEscapeEmpty,            // `\u{}`
  UnicodeEscapeDigit,            // a character in `\u{...}` that is no hex digit
  UnicodeEscapeOverlong,         // more than six digits
  UnicodeEscapeInBytes,          // `\u` in a byte or byte string literal
  UnicodeEscapeInvalid,          // a surrogate or a value beyond U+10FFFF
  UnknownEscape,                 // `\` before a character that starts no escape
  // A character of a body.
  BareCr,           // a carriage return not followed by a line feed
  NonAscii,         // beyond ASCII in a byte or byte string literal
  NulInCString,     // a NUL in a C string, written or escaped
  MustBeEscaped,    // a tab, line break or `'` written in a character or byte literal
  EmptyChar,        // `''`
  MoreThanOneChar,  // a character or byte literal of more than one
  // A number.
  NoDigits,          // `0x`, `0b_`
  EmptyExponent,     // `1e`, `1e+`
  FloatWithRadix,    // `0x1.5`, `0b1e5`
  DigitBeyondRadix,  // `0b102`, `0o78`
};

// A fault and the bytes [begin, end) of the scanned text that it is about.
struct LiteralError {
  LiteralFault fault;
  std::size_t begin = 0;
  std::size_t end = 0;
};

// The end of the word (an identifier or a suffix) that starts at `pos`, or
// `pos` when none does.
using WordEnd = std::size_t (*)(std::string_view text, std::size_t pos);

// A word as the compiler splits it: no digit first, then ASCII letters, digits
// and `_`, and any character beyond ASCII that is not whitespace. Whether a
// word beyond ASCII is an identifier is for the compiler to say; where it
// ends needs no table.
std::size_t token_word_end(std::string_view text, std::size_t pos);

struct NumberScan {
  unsigned radix = 10;
  // The digits with any `_`, after a radix prefix.
  std::size_t digits_begin = 0;
  std::size_t digits_end = 0;
  // Where the suffix starts (after the digits, fraction and exponent) and ends.
  std::size_t suffix_begin = 0;
  std::size_t end = 0;
  bool is_float = false;
  std::optional<LiteralError> error;
};

// A number literal whose first digit is at `begin`. `word_end` says where the
// suffix ends, and so whether a `.` after the digits belongs to the number
// (`1.5`, `1.`) or starts another token (`1.foo`, `1..2`).
NumberScan scan_number(std::string_view text, std::size_t begin, WordEnd word_end);

// The quote that closes a string or character literal opened at `open` (an
// escaped quote does not); npos when none does.
std::size_t find_closing_quote(std::string_view text, std::size_t open);
// The `"` and `hashes` hashes that close a raw string whose body starts at
// `body`; npos when none do.
std::size_t find_raw_close(std::string_view text, std::size_t body, std::size_t hashes);
// Raw strings may be delimited by up to this many `#`, as the language allows.
inline constexpr std::size_t kMaxRawHashes = 255;

// Reads a quoted body, the text between the quotes: escapes resolved unless
// `raw` (only the three string kinds are ever raw), the characters that `mode`
// does not allow refused. The value goes to `value` when given: byte modes and
// `\x` escapes give bytes as they are, the rest UTF-8. The result is the first
// fault, with its range in `body`.
std::optional<LiteralError> read_body(std::string_view body, QuoteMode mode, bool raw,
                                      std::string* value);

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

}  // namespace qm
