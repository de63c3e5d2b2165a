/*
 * Splits a literal's text into body or digits and suffix, checking it on the way. scan_literal
 * picks a route by the first characters: numbers go through scan_number, quoted forms through a
 * search for the closing quote and then read_body. read_body serves twice, with a null target to
 * validate and with a string to collect the value, so both uses follow the same rules. The body
 * and escape readers return an empty optional on success and a LiteralError with byte offsets
 * otherwise, while scan_literal reduces every failure to default parts.
 */
#include "literal_scan.h"

#include "../token_chars.h"
#include "../utf8.h"

namespace qm {

namespace {

using Fault = LiteralFault;

std::optional<LiteralError> fault(Fault kind, std::size_t begin, std::size_t end) {
  return LiteralError{kind, begin, end};
}

bool at(std::string_view text, std::size_t pos, char c) {
  return pos < text.size() && text[pos] == c;
}

bool is_decimal_digit(char32_t c) { return c >= U'0' && c <= U'9'; }

// The -1 for anything else must be tested before the result is used or cast to unsigned.
int hex_value(char32_t c) {
  if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
  if (c >= U'a' && c <= U'f') return static_cast<int>(c - U'a') + 10;
  if (c >= U'A' && c <= U'F') return static_cast<int>(c - U'A') + 10;
  return -1;
}

bool is_bytes(QuoteMode mode) { return mode == QuoteMode::ByteString || mode == QuoteMode::Byte; }
bool is_single(QuoteMode mode) { return mode == QuoteMode::Char || mode == QuoteMode::Byte; }

// Digits (hex digits too when `hex`) and `_` from `pos`.
std::size_t skip_digits(std::string_view text, std::size_t pos, bool hex) {
  // In `1_000u8` this stops at offset 5, before the `u`. With `hex` set, letters up to `f` are
  // digits, so `0x1f32` has no suffix.
  while (pos < text.size()) {
    const auto c = static_cast<unsigned char>(text[pos]);
    const bool digit = hex ? hex_value(c) >= 0 : is_decimal_digit(c);
    if (!digit && c != '_') break;
    ++pos;
  }
  return pos;
}

// `_` alone is not enough, so `0x_` counts as a number without digits.
bool has_digit(std::string_view digits) { return digits.find_first_not_of('_') != digits.npos; }

// `\x` from just after the `x`: two hex digits.
std::optional<LiteralError> read_hex_escape(std::string_view body, std::size_t start,
                                            std::size_t pos, QuoteMode mode, char32_t& value,
                                            std::size_t& end) {
  int code = 0;
  for (int i = 0; i < 2; ++i) {
    if (pos >= body.size()) return fault(Fault::HexEscapeTooShort, start, pos);
    std::size_t next = pos;
    // Decoding a whole character, not a byte, makes the fault span cover all of a multibyte
    // character standing where a digit should. For `\x4a` the two rounds give 4, then 4 * 16 + 10
    // = 74.
    const int digit = hex_value(decode_utf8(body, next));
    if (digit < 0) return fault(Fault::HexEscapeDigit, pos, next);
    code = code * 16 + digit;
    pos = next;
  }
  // Up to 0x7F where the value is text, up to 0xFF where it is bytes.
  if (code > 0x7F && (mode == QuoteMode::String || mode == QuoteMode::Char)) {
    return fault(Fault::HexEscapeOutOfRange, start, pos);
  }
  value = static_cast<char32_t>(code);
  end = pos;
  return std::nullopt;
}

// `\u{...}` from just after the `u`: one to six hex digits, `_` after the
// first, naming a Unicode scalar value.
std::optional<LiteralError> read_unicode_escape(std::string_view body, std::size_t start,
                                                std::size_t pos, QuoteMode mode, char32_t& value,
                                                std::size_t& end) {
  if (pos >= body.size() || body[pos] != '{') {
    return fault(Fault::UnicodeEscapeWithoutBrace, start, pos);
  }
  ++pos;
  if (pos >= body.size()) return fault(Fault::UnicodeEscapeUnterminated, start, pos);
  // The first character is looked at apart from the loop, because `_` is refused only here and an
  // immediate `}` means there is no digit at all.
  if (body[pos] == '_') return fault(Fault::UnicodeEscapeUnderscoreFirst, pos, pos + 1);
  if (body[pos] == '}') return fault(Fault::UnicodeEscapeEmpty, start, pos + 1);
  std::uint32_t code = 0;
  int digits = 0;
  for (;;) {
    if (pos >= body.size()) return fault(Fault::UnicodeEscapeUnterminated, start, pos);
    std::size_t next = pos;
    const char32_t c = decode_utf8(body, next);
    if (c == U'}') {
      pos = next;
      break;
    }
    if (c != U'_') {
      const int digit = hex_value(c);
      if (digit < 0) return fault(Fault::UnicodeEscapeDigit, pos, next);
      // Digits past the sixth are counted but not added, so `code` stays within 0xFFFFFF and
      // cannot overflow. Reading on to the `}` lets the overlong fault span the whole escape.
      if (++digits <= 6) code = code * 16 + static_cast<std::uint32_t>(digit);
    }
    pos = next;
  }
  if (digits > 6) return fault(Fault::UnicodeEscapeOverlong, start, pos);
  if (is_bytes(mode)) return fault(Fault::UnicodeEscapeInBytes, start, pos);
  // Surrogates and numbers above 0x10FFFF are not scalar values, and encode_utf8 must not be
  // handed one.
  if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
    return fault(Fault::UnicodeEscapeInvalid, start, pos);
  }
  value = static_cast<char32_t>(code);
  end = pos;
  return std::nullopt;
}

// The escape whose `\` is at `start`: its value, and in `end` where it ends.
std::optional<LiteralError> read_escape(std::string_view body, std::size_t start, QuoteMode mode,
                                        char32_t& value, std::size_t& end) {
  const std::size_t next = start + 1;
  if (next >= body.size()) return fault(Fault::TrailingBackslash, start, next);
  std::size_t after = next;
  const char32_t c = decode_utf8(body, after);
  end = after;
  switch (c) {
    case U'n': value = U'\n'; return std::nullopt;
    case U'r': value = U'\r'; return std::nullopt;
    case U't': value = U'\t'; return std::nullopt;
    case U'0': value = 0; return std::nullopt;
    case U'\\':
    case U'\'':
    case U'"': value = c; return std::nullopt;
    case U'x': return read_hex_escape(body, start, after, mode, value, end);
    case U'u': return read_unicode_escape(body, start, after, mode, value, end);
    default: return fault(Fault::UnknownEscape, next, after);
  }
}

// An escape's value: a `\x` escape is one byte, any other a character.
void append_escaped(std::string_view body, std::size_t start, char32_t scalar, std::string& out) {
  if (body[start + 1] == 'x') {
    out.push_back(static_cast<char>(static_cast<unsigned char>(scalar)));
  } else {
    encode_utf8(scalar, out);
  }
}

// A character or byte literal's body: one character or one escape.
std::optional<LiteralError> read_single(std::string_view body, QuoteMode mode, std::string* value) {
  if (body.empty()) return fault(Fault::EmptyChar, 0, 0);
  std::size_t end = 0;
  const char32_t c = decode_utf8(body, end);
  char32_t scalar = c;
  if (c == U'\\') {
    // read_escape moves `end` past the escape, so the length test below works alike for `\n` and
    // for a plain character.
    if (auto error = read_escape(body, 0, mode, scalar, end)) return error;
  } else if (c == U'\n' || c == U'\t' || c == U'\'' || c == U'\r') {
    return fault(Fault::MustBeEscaped, 0, end);
  } else if (mode == QuoteMode::Byte && c >= 0x80) {
    return fault(Fault::NonAscii, 0, end);
  }
  // For the body `ab` decoding ends at 1 but the size is 2. A multibyte character passes, since
  // `end` counts its bytes.
  if (end != body.size()) return fault(Fault::MoreThanOneChar, 0, body.size());
  if (value == nullptr) return std::nullopt;
  if (c == U'\\') {
    append_escaped(body, 0, scalar, *value);
  } else {
    // The tests above leave exactly one character in the body, so it is copied without encoding it
    // again.
    value->append(body);
  }
  return std::nullopt;
}

bool is_continuation_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A `\` at `pos` before a line break: the string goes on after the blanks
// that follow.
bool is_line_continuation(std::string_view body, std::size_t pos) {
  // A `\r` counts only when `\n` follows; otherwise the backslash goes to read_escape, which
  // refuses it as an unknown escape.
  const std::size_t next = pos + 1;
  return next < body.size() &&
         (body[next] == '\n' ||
          (body[next] == '\r' && next + 1 < body.size() && body[next + 1] == '\n'));
}

bool is_float_suffix(std::string_view suffix) {
  return suffix == "f16" || suffix == "f32" || suffix == "f64" || suffix == "f128";
}

bool is_token_suffix(std::string_view suffix) {
  // The suffix must be one word reaching the end of the text. Anything left after the word, or a
  // first character that cannot start one, makes the whole literal unreadable.
  return suffix.empty() || token_word_end(suffix, 0) == suffix.size();
}

// A number, whose `-` (when `negative`) is already taken off `text`.
LiteralParts scan_number_literal(std::string_view text, bool negative) {
  LiteralParts parts;
  if (text.empty() || !is_decimal_digit(static_cast<unsigned char>(text[0]))) return parts;
  const NumberScan scan = scan_number(text, 0, token_word_end);
  // scan_number stops where the number ends, so leftover text shows only here: in `1.foo` it ends
  // after the `1`, and the literal is refused.
  if (scan.error || scan.end != text.size()) return parts;
  const std::string_view suffix = text.substr(scan.suffix_begin);
  const bool float_suffix = is_float_suffix(suffix);
  // No float has a radix prefix (`0b1f32`).
  if (float_suffix && scan.radix != 10) return parts;
  // A suffix alone can make a float: `1f32` has neither point nor exponent.
  const bool is_float = scan.is_float || float_suffix;
  parts.kind = is_float ? LiteralKind::Float : LiteralKind::Integer;
  parts.negative = negative;
  parts.radix = scan.radix;
  // An integer's digits leave out the radix prefix but keep `_`, so `0xFF_u8` gives `FF_` with
  // radix 16. A float keeps everything before the suffix, as in `1.5e3`.
  parts.digits = is_float ? text.substr(0, scan.suffix_begin)
                          : text.substr(scan.digits_begin, scan.digits_end - scan.digits_begin);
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

LiteralParts quoted_parts(std::string_view body, std::string_view suffix, QuoteMode mode,
                          bool raw) {
  // read_body returns a value when it finds a fault, so a true result here means failure. Bodies
  // that get past this line can later be read again without one.
  if (!is_token_suffix(suffix) || read_body(body, mode, raw, nullptr)) return {};
  LiteralParts parts;
  parts.kind = kind_of(mode);
  parts.body = body;
  parts.raw = raw;
  parts.suffix = suffix;
  return parts;
}

// A quoted literal whose opening quote is at `open`.
LiteralParts scan_quoted(std::string_view text, std::size_t open, QuoteMode mode) {
  // For `b"ab"x` the opening quote is at 1 and the closing one at 4, which gives the body `ab` and
  // the suffix `x`.
  const std::size_t close = find_closing_quote(text, open);
  if (close == std::string_view::npos) return {};
  return quoted_parts(text.substr(open + 1, close - open - 1), text.substr(close + 1), mode, false);
}

// A raw string literal whose `r` is at `r_pos`: `r"..."`, `r#"..."#`, ...
LiteralParts scan_raw(std::string_view text, std::size_t r_pos, QuoteMode mode) {
  std::size_t pos = r_pos + 1;
  while (pos < text.size() && text[pos] == '#') ++pos;
  // For `r#"a"#` there is one hash, the body starts at 3 and the closing quote is at 4; the suffix
  // starts after the quote and its hash, at 6, and is empty.
  const std::size_t hashes = pos - r_pos - 1;
  if (hashes > kMaxRawHashes || pos >= text.size() || text[pos] != '"') return {};
  const std::size_t close = find_raw_close(text, pos + 1, hashes);
  if (close == std::string_view::npos) return {};
  return quoted_parts(text.substr(pos + 1, close - pos - 1), text.substr(close + 1 + hashes), mode,
                      true);
}

}  // namespace

// Returns `pos` itself when no word starts there, which callers use as the test for a word. ASCII
// is judged exactly, with a stricter rule for the first character; a non-ASCII character counts
// unless it is whitespace, so callers needing a real identifier must check further.
std::size_t token_word_end(std::string_view text, std::size_t pos) {
  std::size_t end = pos;
  while (end < text.size()) {
    const char c = text[end];
    if (static_cast<unsigned char>(c) < 0x80) {
      if (!(end == pos ? is_ascii_word_start(c) : is_ascii_word_char(c))) break;
      ++end;
      continue;
    }
    std::size_t next = end;
    if (is_whitespace(decode_utf8(text, next))) break;
    end = next;
  }
  return end;
}

// `begin` must be inside the text and at a decimal digit. Errors are recorded in the result rather
// than ending the scan, so `end` is set in every case. What counts as a suffix is decided by
// `word_end`.
NumberScan scan_number(std::string_view text, std::size_t begin, WordEnd word_end) {
  NumberScan scan;
  const char second = begin + 1 < text.size() ? text[begin + 1] : '\0';
  if (text[begin] == '0' && (second == 'b' || second == 'o' || second == 'x')) {
    scan.radix = second == 'b' ? 2 : second == 'o' ? 8 : 16;
    scan.digits_begin = begin + 2;
  } else {
    scan.digits_begin = begin;
  }
  // A digit is at `begin` unless a radix prefix stands there.
  std::size_t pos =
      skip_digits(text, scan.radix == 10 ? begin + 1 : scan.digits_begin, scan.radix == 16);
  scan.digits_end = pos;
  const bool any = has_digit(text.substr(scan.digits_begin, pos - scan.digits_begin));
  bool empty_exponent = false;
  // Expects `pos` at the `e` and moves it past the sign and digits. In `1e+` no digit follows, so
  // the number is still a float but marked as having an empty exponent.
  const auto exponent = [&] {
    ++pos;  // `e` or `E`
    if (at(text, pos, '+') || at(text, pos, '-')) ++pos;
    const std::size_t digits = pos;
    pos = skip_digits(text, pos, false);
    empty_exponent = !has_digit(text.substr(digits, pos - digits));
    scan.is_float = true;
  };
  if (any && at(text, pos, '.')) {
    const std::size_t after = pos + 1;
    // In `1..2` the point belongs to a range and in `1.foo` to a member access, so both leave the
    // integer `1`. For the same reason `1.e3` is not a float here, while `1.` and `1.5` are.
    if (!at(text, after, '.') && word_end(text, after) == after) {
      scan.is_float = true;
      pos = after;
      if (pos < text.size() && is_decimal_digit(static_cast<unsigned char>(text[pos]))) {
        pos = skip_digits(text, pos, false);
        if (at(text, pos, 'e') || at(text, pos, 'E')) exponent();
      }
    }
  } else if (any && (at(text, pos, 'e') || at(text, pos, 'E'))) {
    exponent();
  }
  scan.suffix_begin = pos;
  scan.end = word_end(text, pos);
  // The order sets which fault is reported when several apply: `0b1e` has both an empty exponent
  // and a radix prefix, and reports the exponent.
  if (!any) {
    scan.error = LiteralError{Fault::NoDigits, begin, scan.end};
  } else if (scan.is_float) {
    if (empty_exponent) {
      scan.error = LiteralError{Fault::EmptyExponent, begin, scan.end};
    } else if (scan.radix != 10) {
      scan.error = LiteralError{Fault::FloatWithRadix, begin, scan.end};
    }
  } else if (scan.radix == 2 || scan.radix == 8) {
    for (std::size_t i = scan.digits_begin; i < scan.digits_end; ++i) {
      const int digit = hex_value(static_cast<unsigned char>(text[i]));
      // `_` has the hex value -1, which would become a huge unsigned number, so it is excluded
      // first.
      if (text[i] != '_' && static_cast<unsigned>(digit) >= scan.radix) {
        scan.error = LiteralError{Fault::DigitBeyondRadix, i, i + 1};
        break;
      }
    }
  }
  return scan;
}

// `open` must be the position of a quote. A backslash skips the character after it, so the inner
// quote in `"a\"b"` does not close the string. The skip can pass the end of the text, which also
// counts as unclosed.
std::size_t find_closing_quote(std::string_view text, std::size_t open) {
  const char quote = text[open];
  std::size_t pos = open + 1;
  while (pos < text.size() && text[pos] != quote) pos += text[pos] == '\\' ? 2U : 1U;
  return pos < text.size() ? pos : std::string_view::npos;
}

// A quote followed by fewer hashes belongs to the body. Surplus hashes after the closing run fall
// into the suffix, where is_token_suffix refuses them.
std::size_t find_raw_close(std::string_view text, std::size_t body, std::size_t hashes) {
  return text.find(std::string(1, '"') + std::string(hashes, '#'), body);
}

// A null `value` means check only. On a fault `value` may already hold the part read before it.
std::optional<LiteralError> read_body(std::string_view body, QuoteMode mode, bool raw,
                                      std::string* value) {
  if (is_single(mode)) return read_single(body, mode, value);
  std::size_t pos = 0;
  while (pos < body.size()) {
    const std::size_t at = pos;
    const char32_t c = decode_utf8(body, pos);
    if (c == U'\\' && !raw) {
      // Must come before read_escape, which knows no escape for a line break. The break and the
      // blanks after it, further line breaks included, add nothing to the value.
      if (is_line_continuation(body, at)) {
        pos = at + 1;
        while (pos < body.size() && is_continuation_blank(body[pos])) ++pos;
        continue;
      }
      char32_t scalar = 0;
      if (auto error = read_escape(body, at, mode, scalar, pos)) return error;
      if (mode == QuoteMode::CString && scalar == 0) return fault(Fault::NulInCString, at, pos);
      if (value != nullptr) append_escaped(body, at, scalar, *value);
      continue;
    }
    // Applies to raw strings too. In a `\r\n` pair the `\r` passes and both bytes are kept in the
    // value.
    if (c == U'\r' && !(pos < body.size() && body[pos] == '\n')) {
      return fault(Fault::BareCr, at, pos);
    }
    if (is_bytes(mode) && c >= 0x80) return fault(Fault::NonAscii, at, pos);
    if (mode == QuoteMode::CString && c == 0) return fault(Fault::NulInCString, at, pos);
    if (value != nullptr) value->append(body.substr(at, pos - at));
  }
  return std::nullopt;
}

LiteralParts scan_literal(std::string_view text) {
  if (text.empty()) return {};
  // The sign is taken off and only a number may follow, so `-"a"` yields default parts.
  if (text[0] == '-') return scan_number_literal(text.substr(1), true);
  if (is_decimal_digit(static_cast<unsigned char>(text[0])))
    return scan_number_literal(text, false);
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

}  // namespace qm
