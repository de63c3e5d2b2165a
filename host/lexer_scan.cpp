// Literal tokens: where each ends and whether its contents are well formed
// (escapes, characters a kind may not hold), with the compiler's messages.
#include "lexer_scan.h"

#include "unicode.h"

namespace qm::lexing {

// Past the end, `next` is clamped to the source size, so a loop that feeds it back as its position
// stops there. `pos` is taken by value, which lets a caller pass the address of its own position
// as `next`.
char32_t char_at(std::string_view src, std::size_t pos, std::size_t* next) {
  if (pos >= src.size()) {
    if (next != nullptr) *next = src.size();
    return kEnd;
  }
  std::size_t after = pos;
  const char32_t c = decode_utf8(src, after);
  if (next != nullptr) *next = after;
  return c;
}

// Takes two decoding steps because the character at `pos` may be several bytes long. At the end of
// the source the first step stays put and the second returns kEnd.
char32_t char_after(std::string_view src, std::size_t pos) {
  std::size_t next = pos;
  char_at(src, pos, &next);
  return char_at(src, next);
}

// kEnd is ruled out before the table lookup because it is not a code point. `_` is added by hand
// since XID_Start leaves it out, while XID_Continue already has it.
bool is_id_start(char32_t c) { return c == U'_' || (c != kEnd && is_xid_start(c)); }
bool is_id_continue(char32_t c) { return c != kEnd && is_xid_continue(c); }

// A closed set: other Unicode spaces, such as U+00A0, are not in it. kEnd falls to the default, so
// a loop that skips whitespace ends with the source.
bool is_whitespace(char32_t c) {
  switch (c) {
    case U'\t':
    case U'\n':
    case U'\v':
    case U'\f':
    case U'\r':
    case U' ':
    case U'\u0085':
    case U'\u200E':
    case U'\u200F':
    case U'\u2028':
    case U'\u2029':
      return true;
    default:
      return false;
  }
}

// Returns `pos` unchanged when nothing matches. kEnd is no identifier character, so the loop also
// ends at the end of the source.
std::size_t skip_id_continue(std::string_view src, std::size_t pos) {
  for (;;) {
    std::size_t next = pos;
    if (!is_id_continue(char_at(src, pos, &next))) return pos;
    pos = next;
  }
}

// The first character must pass the stricter start test: after a closing quote, `u8` is taken as a
// suffix but `1` is not. Whether the suffix means anything is not decided here.
std::size_t skip_suffix(std::string_view src, std::size_t pos) {
  std::size_t next = pos;
  if (!is_id_start(char_at(src, pos, &next))) return pos;
  return skip_id_continue(src, next);
}

std::string shown_char(char32_t c) {
  std::string out;
  if (c >= 0x20 && c <= 0x7E) {
    out.push_back(static_cast<char>(c));
    return out;
  }
  switch (c) {
    case U'\t':
      return "\\t";
    case U'\r':
      return "\\r";
    case U'\n':
      return "\\n";
    default:
      break;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  out = "\\u{";
  // Starts at the sixth hex digit and drops leading zeros, but keeps at least one digit. For
  // U+20AC the shift falls from 20 to 12, and the digits 2, 0, a, c follow.
  int shift = 20;
  while (shift > 0 && ((c >> shift) & 0xF) == 0) shift -= 4;
  for (; shift >= 0; shift -= 4) out.push_back(kHex[(c >> shift) & 0xF]);
  out.push_back('}');
  return out;
}

namespace {

// `end` serves twice, as the end of the scanned token and as the end of the bytes the message
// points at.
Scanned fail(std::string message, std::size_t begin, std::size_t end) {
  return Scanned{end, LexFailure{std::move(message), begin, end}};
}

Scanned done(std::size_t end) { return Scanned{end, std::nullopt}; }

int digit_value(char32_t c, int radix) {
  // 99 is above any radix in use, so a character that is no digit fails the final comparison just
  // as a digit too large for the radix does: `8` in base 8 gives -1.
  int value = 99;
  if (c >= U'0' && c <= U'9') value = static_cast<int>(c - U'0');
  if (c >= U'a' && c <= U'f') value = static_cast<int>(c - U'a') + 10;
  if (c >= U'A' && c <= U'F') value = static_cast<int>(c - U'A') + 10;
  return value < radix ? value : -1;
}

// Decimal digits and underscores from `pos`; `any` tells whether a digit was seen.
std::size_t skip_digits(std::string_view src, std::size_t pos, bool hex, bool& any) {
  // Underscores advance the position without setting `any`, so `0x__` is consumed whole and still
  // counts as having no digits.
  any = false;
  while (pos < src.size()) {
    const char c = src[pos];
    if (c == '_') {
      ++pos;
    } else if ((c >= '0' && c <= '9') ||
               (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))) {
      any = true;
      ++pos;
    } else {
      break;
    }
  }
  return pos;
}

bool is_byte_kind(QuoteKind kind) {
  return kind == QuoteKind::Byte || kind == QuoteKind::ByteStr || kind == QuoteKind::RawByteStr;
}

// C strings may hold `\xFF` and Unicode escapes alike, but no NUL in either written or escaped
// form.
bool is_c_kind(QuoteKind kind) { return kind == QuoteKind::CStr || kind == QuoteKind::RawCStr; }

// Checks the escape sequence whose backslash is at `pos` and returns its end.
// `value` receives the code it stands for.
Scanned check_escape(std::string_view src, std::size_t pos, std::size_t limit, QuoteKind kind,
                     char32_t& value) {
  // `limit` is the end of the literal's contents, where the closing quote stands, and no escape
  // may read past it. On failure `value` may be left unset, so callers look at the failure first.
  const std::size_t start = pos;
  std::size_t next = pos + 1;
  if (next >= limit) return fail("invalid trailing slash in literal", start, next);
  std::size_t after = next;
  const char32_t c = char_at(src, next, &after);
  switch (c) {
    case U'n':
      value = U'\n';
      return done(after);
    case U'r':
      value = U'\r';
      return done(after);
    case U't':
      value = U'\t';
      return done(after);
    case U'\\':
    case U'\'':
    case U'"':
      value = c;
      return done(after);
    case U'0':
      value = 0;
      return done(after);
    case U'x': {
      std::size_t p = after;
      int code = 0;
      for (int i = 0; i < 2; ++i) {
        // Tested for each digit, so that with `\x4` just before the closing quote the escape is
        // called too short, and the quote is not taken for a bad digit.
        if (p >= limit) return fail("numeric character escape is too short", start, p);
        std::size_t q = p;
        const char32_t d = char_at(src, p, &q);
        const int v = digit_value(d, 16);
        if (v < 0) {
          return fail("invalid character in numeric character escape: `" + shown_char(d) + "`", p,
                      q);
        }
        code = code * 16 + v;
        p = q;
      }
      // Two digits reach 0xFF. Byte and C kinds accept that whole range, while characters and
      // plain strings stop at `\x7F`.
      if (code > 0x7F && !is_byte_kind(kind) && !is_c_kind(kind)) {
        return fail("out of range hex escape", start, p);
      }
      value = static_cast<char32_t>(code);
      return done(p);
    }
    case U'u': {
      std::size_t p = after;
      if (p >= limit || src[p] != '{') return fail("incorrect unicode escape sequence", start, p);
      ++p;
      if (p >= limit) return fail("unterminated unicode escape", start, p);
      if (src[p] == '_') return fail("invalid start of unicode escape: `_`", p, p + 1);
      if (src[p] == '}') return fail("empty unicode escape", start, p + 1);
      std::uint32_t code = 0;
      int digits = 0;
      for (;;) {
        if (p >= limit) return fail("unterminated unicode escape", start, p);
        std::size_t q = p;
        const char32_t d = char_at(src, p, &q);
        if (d == U'}') {
          p = q;
          break;
        }
        if (d != U'_') {
          const int v = digit_value(d, 16);
          if (v < 0) {
            return fail("invalid character in unicode escape: `" + shown_char(d) + "`", p, q);
          }
          ++digits;
          // The value stops growing after six digits, which keeps it from overflowing, while the
          // count goes on so that the excess can be reported once the closing brace is found.
          if (digits <= 6) code = code * 16 + static_cast<std::uint32_t>(v);
        }
        p = q;
      }
      // Length comes before range, because with more than six digits `code` holds only the first
      // six and a range check would judge a truncated number.
      if (digits > 6) return fail("overlong unicode escape", start, p);
      if (is_byte_kind(kind)) return fail("unicode escape in byte string", start, p);
      // Six digits can reach 0xFFFFFF, so the upper bound is needed as well as the surrogate gap,
      // whose values are not characters.
      if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
        return fail("invalid unicode character escape", start, p);
      }
      value = code;
      return done(p);
    }
    default: {
      const char* unit = is_byte_kind(kind) ? "byte" : "character";
      // The reported bytes are the character after the backslash, without the backslash itself.
      return fail(std::string("unknown ") + unit + " escape: `" + shown_char(c) + "`", next, after);
    }
  }
}

// Callers ask is_byte_kind first, so the default stands for an ordinary byte string.
const char* non_ascii_message(QuoteKind kind) {
  switch (kind) {
    case QuoteKind::Byte:
      return "non-ASCII character in byte literal";
    case QuoteKind::RawByteStr:
      return "non-ASCII character in raw byte string literal";
    default:
      return "non-ASCII character in byte string literal";
  }
}

constexpr const char* kNulInCString = "null characters in C string literals are not supported";

// The contents [begin, end) of a string, byte string or C string.
std::optional<LexFailure> check_quoted(std::string_view src, std::size_t begin, std::size_t end,
                                       QuoteKind kind) {
  std::size_t pos = begin;
  while (pos < end) {
    std::size_t next = pos;
    const char32_t c = char_at(src, pos, &next);
    if (c == U'\\') {
      // A backslash before a line break continues the string past the
      // following whitespace.
      std::size_t after = next;
      if (after < end && (src[after] == '\n' ||
                          (src[after] == '\r' && after + 1 < end && src[after + 1] == '\n'))) {
        // Handled before check_escape, which would refuse the line break as an unknown escape.
        // Skipping starts at the break itself, so the break, further blank lines and indentation
        // all go in one run.
        pos = after;
        while (pos < end && (src[pos] == ' ' || src[pos] == '\t' || src[pos] == '\n' ||
                             src[pos] == '\r')) {
          ++pos;
        }
        continue;
      }
      char32_t value = 0;
      Scanned escape = check_escape(src, pos, end, kind, value);
      if (escape.failure) return escape.failure;
      if (is_c_kind(kind) && value == 0) return LexFailure{kNulInCString, pos, escape.end};
      pos = escape.end;
      continue;
    }
    // A carriage return may stand only directly before a line feed, and that line feed must lie
    // within the contents.
    if (c == U'\r' && !(next < end && src[next] == '\n')) {
      return LexFailure{"bare CR not allowed in string, use `\\r` instead", pos, next};
    }
    if (is_byte_kind(kind) && c >= 0x80) return LexFailure{non_ascii_message(kind), pos, next};
    if (is_c_kind(kind) && c == 0) return LexFailure{kNulInCString, pos, next};
    pos = next;
  }
  return std::nullopt;
}

// Raw contents have no escapes, so a backslash passes as an ordinary character. What remains are
// the rules for carriage returns, for ASCII in byte strings and for NUL in C strings.
std::optional<LexFailure> check_raw(std::string_view src, std::size_t begin, std::size_t end,
                                    QuoteKind kind) {
  std::size_t pos = begin;
  while (pos < end) {
    std::size_t next = pos;
    const char32_t c = char_at(src, pos, &next);
    if (c == U'\r' && !(next < end && src[next] == '\n')) {
      return LexFailure{"bare CR not allowed in raw string", pos, next};
    }
    if (is_byte_kind(kind) && c >= 0x80) return LexFailure{non_ascii_message(kind), pos, next};
    if (is_c_kind(kind) && c == 0) return LexFailure{kNulInCString, pos, next};
    pos = next;
  }
  return std::nullopt;
}

// The contents [begin, end) of a character or byte literal that starts at
// `literal`: one character or one escape.
std::optional<LexFailure> check_char(std::string_view src, std::size_t literal, std::size_t begin,
                                     std::size_t end, QuoteKind kind) {
  const bool byte = kind == QuoteKind::Byte;
  // `end` must be the offset of the closing quote, so `end + 1` makes the reported range cover the
  // literal with both quotes.
  if (begin == end) return LexFailure{"empty character literal", literal, end + 1};
  std::size_t next = begin;
  const char32_t c = char_at(src, begin, &next);
  if (c == U'\\') {
    char32_t value = 0;
    Scanned escape = check_escape(src, begin, end, kind, value);
    if (escape.failure) return escape.failure;
    next = escape.end;
  } else if (c == U'\n' || c == U'\t' || c == U'\'' || c == U'\r') {
    return LexFailure{std::string(byte ? "byte" : "character") + " constant must be escaped: `" +
                          shown_char(c) + "`",
                      begin, next};
  } else if (byte && c >= 0x80) {
    return LexFailure{non_ascii_message(kind), begin, next};
  }
  // `next` now lies after the one character or escape. For `'ab'` it is one byte past `begin`
  // while `end` is two past, so the literal is refused.
  if (next != end) {
    return LexFailure{"character literal may only contain one codepoint", literal, end + 1};
  }
  return std::nullopt;
}

}  // namespace

// Finds the extent of the whole literal, suffix included, before judging it, so that a malformed
// number is still consumed as one token. `src[begin]` must be a digit. `1.5e-3f32` passes through
// the fraction, the exponent and the suffix in turn.
Scanned scan_number(std::string_view src, std::size_t begin) {
  std::size_t pos = begin + 1;
  int radix = 10;
  bool empty = false;
  const char first = src[begin];
  const char second = pos < src.size() ? src[pos] : '\0';
  bool any = false;
  bool just_zero = false;
  if (first == '0' && (second == 'b' || second == 'o' || second == 'x')) {
    radix = second == 'b' ? 2 : second == 'o' ? 8 : 16;
    // Decimal digits are accepted even for bases 2 and 8, so `0b12` stays one token and the check
    // at the end can point at the `2`.
    pos = skip_digits(src, pos + 1, radix == 16, any);
    empty = !any;
  } else if (first == '0' && !((second >= '0' && second <= '9') || second == '_' ||
                               second == '.' || second == 'e' || second == 'E')) {
    // A lone zero takes neither fraction nor exponent; in `0u8` the suffix follows at once.
    just_zero = true;
  } else {
    pos = skip_digits(src, pos, false, any);
  }
  bool is_float = false;
  bool empty_exponent = false;
  if (!empty && !just_zero && pos < src.size()) {
    // Must be called with `pos` on the exponent letter. Underscores do not count as digits, so
    // `1e_` is reported as an empty exponent.
    const auto eat_exponent = [&]() {
      ++pos;  // `e` or `E`
      if (pos < src.size() && (src[pos] == '+' || src[pos] == '-')) ++pos;
      bool digits = false;
      pos = skip_digits(src, pos, false, digits);
      empty_exponent = !digits;
    };
    const char c = src[pos];
    if (c == '.') {
      const char32_t after = char_after(src, pos);
      // Keeps `1..2` as a number before a range and `1.max(2)` as a number before a method call.
      // `1.` at the end of the source is a float, since kEnd starts no identifier.
      if (after != U'.' && !is_id_start(after)) {
        is_float = true;
        ++pos;
        if (pos < src.size() && src[pos] >= '0' && src[pos] <= '9') {
          bool digits = false;
          pos = skip_digits(src, pos, false, digits);
          if (pos < src.size() && (src[pos] == 'e' || src[pos] == 'E')) eat_exponent();
        }
      }
    } else if (c == 'e' || c == 'E') {
      is_float = true;
      eat_exponent();
    }
  }
  // Marks where the digits end, so that the digit check below does not look at the suffix.
  const std::size_t suffix = pos;
  const std::size_t end = skip_suffix(src, pos);
  if (empty) return fail("no valid digits found for number", begin, end);
  if (is_float) {
    if (empty_exponent) return fail("expected at least one digit in exponent", begin, end);
    // Reached by a fraction such as `0x1.5`, not by an exponent: in hexadecimal `e` is itself a
    // digit, so `0x1e5` is an integer.
    if (radix == 16) return fail("hexadecimal float literal is not supported", begin, end);
    if (radix == 8) return fail("octal float literal is not supported", begin, end);
    if (radix == 2) return fail("binary float literal is not supported", begin, end);
  } else if (radix == 2 || radix == 8) {
    // Starts after the two-character prefix. In `0b102` the failure covers only the byte of the
    // `2`, at `begin + 4`.
    for (std::size_t i = begin + 2; i < suffix; ++i) {
      if (src[i] != '_' && digit_value(static_cast<char32_t>(src[i]), radix) < 0) {
        return fail("invalid digit for a base " + std::to_string(radix) + " literal", i, i + 1);
      }
    }
  }
  return done(end);
}

Scanned scan_char(std::string_view src, std::size_t begin, std::size_t quote, QuoteKind kind) {
  const std::size_t content = quote + 1;
  std::size_t pos = content;
  bool terminated = false;
  // One character followed by the closing quote needs no further look.
  std::size_t next = content;
  const char32_t first = char_at(src, content, &next);
  // This path also lets `'/'` through, which the search below would give up on. A backslash is
  // left out because a quote right after it is escaped.
  if (first != U'\\' && first != kEnd && char_at(src, next) == U'\'') {
    pos = next;
    terminated = true;
  } else {
    while (pos < src.size()) {
      const char c = src[pos];
      if (c == '\'') {
        terminated = true;
        break;
      }
      // A slash or a line break ends the search, so that an unclosed quote does not swallow the
      // code after it. A line break directly before a closing quote is let through, for check_char
      // to judge.
      if (c == '/') break;
      if (c == '\n' && !(pos + 1 < src.size() && src[pos + 1] == '\'')) break;
      // Steps over the backslash here and over the character it escapes below, so `\'` does not
      // end the literal.
      if (c == '\\') {
        ++pos;
        if (pos >= src.size()) break;
      }
      char_at(src, pos, &pos);
    }
  }
  if (!terminated) {
    return fail(kind == QuoteKind::Byte ? "unterminated byte constant"
                                        : "unterminated character literal",
                begin, pos);
  }
  // When only the contents are bad, the token still ends after its closing quote, while the
  // failure carries its own narrower range.
  if (auto failure = check_char(src, begin, content, pos, kind)) return Scanned{pos + 1, failure};
  return done(skip_suffix(src, pos + 1));
}

Scanned scan_string(std::string_view src, std::size_t begin, std::size_t quote, QuoteKind kind) {
  std::size_t pos = quote + 1;
  while (pos < src.size() && src[pos] != '"') {
    // Only these two pairs matter for finding the end: in `"a\\"` the second backslash must not be
    // taken as escaping the quote. Stepping by bytes works because UTF-8 never uses either byte
    // inside a longer character.
    if (src[pos] == '\\' && pos + 1 < src.size() && (src[pos + 1] == '\\' || src[pos + 1] == '"')) {
      ++pos;
    }
    ++pos;
  }
  if (pos >= src.size()) {
    const char* message = kind == QuoteKind::ByteStr ? "unterminated double quote byte string"
                          : kind == QuoteKind::CStr  ? "unterminated C string"
                                                     : "unterminated double quote string";
    return fail(message, begin, src.size());
  }
  // The contents are checked only once the closing quote is known, so a missing quote is reported
  // ahead of any bad escape.
  if (auto failure = check_quoted(src, quote + 1, pos, kind)) return Scanned{pos + 1, failure};
  return done(skip_suffix(src, pos + 1));
}

Scanned scan_raw_string(std::string_view src, std::size_t begin, std::size_t hashes,
                        QuoteKind kind) {
  std::size_t pos = hashes;
  while (pos < src.size() && src[pos] == '#') ++pos;
  // The closing quote must be followed by this many `#`; with zero, the first quote found closes
  // the string.
  const std::size_t count = pos - hashes;
  if (pos >= src.size()) return fail("unterminated raw string", begin, pos);
  if (src[pos] != '"') {
    std::size_t next = pos;
    const char32_t c = char_at(src, pos, &next);
    return fail("found invalid character; only `#` is allowed in raw string delimitation: " +
                    shown_char(c),
                pos, next);
  }
  const std::size_t content = pos + 1;
  pos = content;
  for (;;) {
    const std::size_t close = src.find('"', pos);
    if (close == std::string_view::npos) return fail("unterminated raw string", begin, src.size());
    // Counts no more than `count` marks, so in `r#"a"##` the last `#` is left for the next token.
    // In `r##"a"#b"##` the quote after `a` has only one, and the search goes on.
    std::size_t run = close + 1;
    while (run < src.size() && run - (close + 1) < count && src[run] == '#') ++run;
    if (run - (close + 1) == count) {
      // Tested only after a matching close is found, so an unterminated string is reported as such
      // however many marks it has.
      if (count > 255) {
        return fail("too many `#` symbols: raw strings may be delimited by up to 255 `#` "
                    "symbols, but found " + std::to_string(count),
                    begin, run);
      }
      if (auto failure = check_raw(src, content, close, kind)) return Scanned{run, failure};
      return done(skip_suffix(src, run));
    }
    pos = close + 1;
  }
}

}  // namespace qm::lexing
