/*
 * Sorts the text of one literal token into kind, digits or quoted body, and suffix, and resolves
 * the escapes of quoted bodies. scan_literal picks a scanner by the first characters; the scanners
 * set the kind only once their checks have passed, so a refused text comes back as Verbatim with
 * empty parts. Bodies with escapes go through unescape_body just to be validated, and the parts
 * keep the text as written. Body, digits and suffix are views into the caller's text, which has to
 * outlive them.
 */
#include "literal_scan.h"

#include <cstddef>
#include <cstdint>

#include "../unicode.h"

namespace qm {

namespace {

// Raw strings may be delimited by up to this many `#`, as the language allows.
constexpr std::size_t kMaxRawHashes = 255;

bool is_decimal_digit(char ch) { return ch >= '0' && ch <= '9'; }

// Gives -1 for anything but a hex digit, so callers test the sign before using the value.
int hex_value(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

bool is_valid_suffix(std::string_view suffix) { return suffix.empty() || is_identifier_text(suffix); }

// These suffixes turn a plain decimal number into a float and rule out a number with a radix
// prefix.
bool is_float_suffix(std::string_view suffix) {
  return suffix == "f16" || suffix == "f32" || suffix == "f64" || suffix == "f128";
}

bool is_ascii(std::string_view text) {
  for (const char ch : text) {
    if (static_cast<unsigned char>(ch) >= 0x80) return false;
  }
  return true;
}

// Consumes digits of the radix family (hex digits for 16, decimal digits
// otherwise) and `_` from `pos`.
std::size_t skip_digits(std::string_view text, std::size_t pos, unsigned radix) {
  // Digits too large for radix 2 or 8 are taken as well; the caller has to check them.
  while (pos < text.size()) {
    const char ch = text[pos];
    const bool digit = radix == 16 ? hex_value(ch) >= 0 : is_decimal_digit(ch);
    if (!digit && ch != '_') break;
    ++pos;
  }
  return pos;
}

// Expects text that skip_digits has accepted, where whatever is not `_` must be a digit.
bool has_digit(std::string_view digits) {
  for (const char ch : digits) {
    if (ch != '_') return true;
  }
  return false;
}

// `0x`, `0o` and `0b` integers. Float forms and float suffixes don't exist for
// these radixes.
LiteralParts scan_prefixed_integer(std::string_view text, unsigned radix) {
  LiteralParts parts;
  // The 2 steps over the prefix that scan_number has matched. In radix 16 the letters a to f count
  // as digits, so `0x1f32` is all digits and has no suffix.
  const std::size_t end = skip_digits(text, 2, radix);
  const std::string_view digits = text.substr(2, end - 2);
  if (!has_digit(digits)) return parts;
  // In `0b102` the scan took `102`, and the 2 is not below the radix, so the whole token is
  // refused. `_` has to be tested first: hex_value gives -1 for it, which as an unsigned number
  // exceeds any radix.
  for (const char ch : digits) {
    if (ch != '_' && static_cast<unsigned>(hex_value(ch)) >= radix) return parts;
  }
  const std::string_view suffix = text.substr(end);
  if (!is_valid_suffix(suffix) || is_float_suffix(suffix)) return parts;
  parts.kind = LiteralKind::Integer;
  parts.radix = radix;
  parts.digits = digits;
  parts.suffix = suffix;
  return parts;
}

LiteralParts scan_number(std::string_view text) {
  LiteralParts parts;
  if (text.empty() || !is_decimal_digit(text[0])) return parts;
  if (text.size() >= 2 && text[0] == '0') {
    if (text[1] == 'x') return scan_prefixed_integer(text, 16);
    if (text[1] == 'o') return scan_prefixed_integer(text, 8);
    if (text[1] == 'b') return scan_prefixed_integer(text, 2);
  }
  std::size_t pos = skip_digits(text, 0, 10);
  const std::size_t integer_end = pos;
  bool is_float = false;
  if (pos < text.size() && text[pos] == '.') {
    // `1.` ends the token; otherwise a digit must follow the point.
    if (pos + 1 == text.size()) {
      pos += 1;
      is_float = true;
    } else if (is_decimal_digit(text[pos + 1])) {
      // The digit test before this refuses `1._5`, while `1.5_0` passes because `_` may follow the
      // first digit.
      pos = skip_digits(text, pos + 1, 10);
      is_float = true;
    } else {
      return parts;
    }
  }
  if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
    // An `e` here must start an exponent and can't start a suffix, so `1e` is refused. For
    // `2.5e-3f32` the fraction ends at 3 and the exponent at 6, which leaves digits `2.5e-3` and
    // suffix `f32`.
    std::size_t exponent = pos + 1;
    if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) ++exponent;
    const std::size_t exponent_end = skip_digits(text, exponent, 10);
    if (!has_digit(text.substr(exponent, exponent_end - exponent))) return parts;
    pos = exponent_end;
    is_float = true;
  }
  const std::string_view suffix = text.substr(pos);
  if (!is_valid_suffix(suffix)) return parts;
  // Makes `1f32` a Float with digits `1`, although it has neither point nor exponent.
  if (is_float_suffix(suffix)) is_float = true;
  parts.kind = is_float ? LiteralKind::Float : LiteralKind::Integer;
  parts.digits = is_float ? text.substr(0, pos) : text.substr(0, integer_end);
  parts.suffix = suffix;
  return parts;
}

LiteralKind kind_of(QuoteMode mode) {
  switch (mode) {
    case QuoteMode::String: return LiteralKind::String;
    case QuoteMode::ByteString: return LiteralKind::ByteString;
    case QuoteMode::CString: return LiteralKind::CString;
    case QuoteMode::Char: return LiteralKind::Char;
    case QuoteMode::Byte: return LiteralKind::Byte;
  }
  return LiteralKind::Verbatim;
}

// A quoted literal whose opening quote is at `open`.
LiteralParts scan_quoted(std::string_view text, std::size_t open, QuoteMode mode) {
  LiteralParts parts;
  const char quote = text[open];
  // The search for the closing quote steps over a backslash together with the character after it,
  // so `"a\"b"` ends at its last quote. A backslash at the very end can carry `pos` past the size,
  // hence the `>=` below.
  std::size_t pos = open + 1;
  while (pos < text.size() && text[pos] != quote) pos += text[pos] == '\\' ? 2u : 1u;
  if (pos >= text.size()) return parts;
  const std::string_view body = text.substr(open + 1, pos - open - 1);
  const std::string_view suffix = text.substr(pos + 1);
  // Validation happens here too: `'ab'` has proper quotes but holds two characters, so
  // unescape_body refuses it.
  if (!is_valid_suffix(suffix) || !unescape_body(body, mode).has_value()) return parts;
  parts.kind = kind_of(mode);
  parts.body = body;
  parts.suffix = suffix;
  return parts;
}

// A raw string literal whose `r` is at `r_pos`: `r"..."`, `r#"..."#`, ...
LiteralParts scan_raw(std::string_view text, std::size_t r_pos, QuoteMode mode) {
  LiteralParts parts;
  std::size_t pos = r_pos + 1;
  while (pos < text.size() && text[pos] == '#') ++pos;
  // For `r#"a"#` with `r_pos` 0, the loop stops at 2, giving one hash; the body begins at 3, the
  // closing `"#` is found at 4, and the body is `a`.
  const std::size_t hashes = pos - r_pos - 1;
  if (hashes > kMaxRawHashes || pos >= text.size() || text[pos] != '"') return parts;
  const std::size_t body_begin = pos + 1;
  const std::string closing = "\"" + std::string(hashes, '#');
  const std::size_t close = text.find(closing, body_begin);
  if (close == std::string_view::npos) return parts;
  const std::string_view body = text.substr(body_begin, close - body_begin);
  const std::string_view suffix = text.substr(close + closing.size());
  if (!is_valid_suffix(suffix)) return parts;
  // Raw bodies skip unescape_body, so the limits it sets on bytes and on NUL in C strings are
  // applied here.
  if (mode == QuoteMode::ByteString && !is_ascii(body)) return parts;
  if (mode == QuoteMode::CString && body.find('\0') != std::string_view::npos) return parts;
  parts.kind = kind_of(mode);
  parts.body = body;
  parts.raw = true;
  parts.suffix = suffix;
  return parts;
}

bool at(std::string_view text, std::size_t pos, char ch) { return pos < text.size() && text[pos] == ch; }

// `\u{...}` from just after the `u`: one to six hex digits (with `_` after the
// first) naming a Unicode scalar value.
bool read_unicode_escape(std::string_view body, std::size_t& pos, char32_t& value) {
  // On failure `pos` may already have moved, but `value` is written only on success.
  if (!at(body, pos, '{')) return false;
  ++pos;
  std::uint32_t scalar = 0;
  std::size_t digits = 0;
  while (pos < body.size() && body[pos] != '}') {
    const char ch = body[pos++];
    if (ch == '_' && digits > 0) continue;
    const int digit = hex_value(ch);
    // The limit of six digits also keeps `scalar` within 24 bits, so the multiplication can't
    // overflow. `_` is not counted.
    if (digit < 0 || ++digits > 6) return false;
    scalar = scalar * 16 + static_cast<std::uint32_t>(digit);
  }
  // The loop also stops when the body runs out, so the closing brace has to be checked again.
  if (!at(body, pos, '}') || digits == 0) return false;
  ++pos;
  // Surrogates and numbers above 0x10FFFF are not Unicode scalar values.
  if (scalar > 0x10FFFF || (scalar >= 0xD800 && scalar <= 0xDFFF)) return false;
  value = static_cast<char32_t>(scalar);
  return true;
}

}  // namespace

LiteralParts scan_literal(std::string_view text) {
  if (text.empty()) return {};
  // A minus is accepted only in front of a number, and the digits don't include it: `-5` gives
  // digits `5` with `negative` set.
  if (text[0] == '-') {
    LiteralParts parts = scan_number(text.substr(1));
    if (parts.kind == LiteralKind::Integer || parts.kind == LiteralKind::Float) {
      parts.negative = true;
      return parts;
    }
    return {};
  }
  if (is_decimal_digit(text[0])) return scan_number(text);
  switch (text[0]) {
    case '"': return scan_quoted(text, 0, QuoteMode::String);
    case '\'': return scan_quoted(text, 0, QuoteMode::Char);
    case 'r': return scan_raw(text, 0, QuoteMode::String);
    case 'b':
      if (at(text, 1, '"')) return scan_quoted(text, 1, QuoteMode::ByteString);
      if (at(text, 1, '\'')) return scan_quoted(text, 1, QuoteMode::Byte);
      if (at(text, 1, 'r')) return scan_raw(text, 1, QuoteMode::ByteString);
      return {};
    case 'c':
      if (at(text, 1, '"')) return scan_quoted(text, 1, QuoteMode::CString);
      if (at(text, 1, 'r')) return scan_raw(text, 1, QuoteMode::CString);
      return {};
    default: return {};
  }
}

// Copies plain characters and resolved escapes to `out`, counting each as one unit so that the
// single-character modes can demand exactly one.
std::optional<std::string> unescape_body(std::string_view body, QuoteMode mode) {
  const bool bytes = mode == QuoteMode::ByteString || mode == QuoteMode::Byte;
  const bool single = mode == QuoteMode::Char || mode == QuoteMode::Byte;
  // `\x` up to 0x7F where the value is text, up to 0xFF where it is bytes.
  const int max_hex = mode == QuoteMode::String || mode == QuoteMode::Char ? 0x7F : 0xFF;
  std::string out;
  out.reserve(body.size());
  std::size_t units = 0;
  std::size_t pos = 0;
  while (pos < body.size()) {
    const char ch = body[pos];
    if (ch != '\\') {
      if (bytes && static_cast<unsigned char>(ch) >= 0x80) return std::nullopt;
      if (single && (ch == '\n' || ch == '\r' || ch == '\t')) return std::nullopt;
      const std::size_t begin = pos;
      // Moves `pos` over one whole character, so a multi-byte character is copied in one piece and
      // counts as one unit.
      decode_utf8(body, pos);
      out.append(body.substr(begin, pos - begin));
      ++units;
      continue;
    }
    if (pos + 1 >= body.size()) return std::nullopt;
    const char escape = body[pos + 1];
    // `pos` now stands after the escape letter, where the `x` and `u` cases read on.
    pos += 2;
    switch (escape) {
      case 'n': out.push_back('\n'); break;
      case 'r': out.push_back('\r'); break;
      case 't': out.push_back('\t'); break;
      case '\\': out.push_back('\\'); break;
      case '0': out.push_back('\0'); break;
      case '\'': out.push_back('\''); break;
      case '"': out.push_back('"'); break;
      case 'x': {
        if (pos + 1 >= body.size()) return std::nullopt;
        const int high = hex_value(body[pos]);
        const int low = hex_value(body[pos + 1]);
        // `\x80` is 128: refused in a string or character, but a single byte 0x80 in the other
        // modes.
        if (high < 0 || low < 0 || high * 16 + low > max_hex) return std::nullopt;
        out.push_back(static_cast<char>(static_cast<unsigned char>(high * 16 + low)));
        pos += 2;
        break;
      }
      case 'u': {
        char32_t scalar = 0;
        if (bytes || !read_unicode_escape(body, pos, scalar)) return std::nullopt;
        encode_utf8(scalar, out);
        break;
      }
      case '\n':
        // A line continuation: the newline and the whitespace after it vanish.
        if (single) return std::nullopt;
        while (pos < body.size() &&
               (body[pos] == ' ' || body[pos] == '\t' || body[pos] == '\n' || body[pos] == '\r')) {
          ++pos;
        }
        continue;
      default: return std::nullopt;
    }
    ++units;
  }
  // Units are characters, not bytes, so `'é'` passes with two bytes of output, while an empty body
  // fails with zero units.
  if (single && units != 1) return std::nullopt;
  if (mode == QuoteMode::CString && out.find('\0') != std::string::npos) return std::nullopt;
  return out;
}

}  // namespace qm
