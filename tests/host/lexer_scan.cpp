// Literal tokens in running source: where each ends, found with the syntax
// layer's literal grammar, and the compiler's message for each fault that
// grammar reports.
#include "tests/host/lexer_scan.h"

#include "host/builder.h"
#include "tests/host/unicode.h"

namespace qm::lexing {

// Finds where a literal ends and turns a fault the grammar reports into a message with the byte
// range it concerns. The character and string scans first locate the closing delimiter, then pass
// the body between the quotes to `checked`, which validates it and, on success, extends the end
// over a suffix. Numbers have no such body and go through `qm::scan_number` instead. Results
// travel as `Scanned`, where an empty `failure` means the token is well formed. No state is kept
// between calls: all input is `src` and the offsets passed in.
char32_t char_at(std::string_view src, std::size_t pos, std::size_t* next) {
  if (pos >= src.size()) {
    // Clamping to the size, even for a `pos` beyond it, keeps a loop that feeds the offset back in
    // from moving past the source.
    if (next != nullptr) *next = src.size();
    return kEnd;
  }
  // `pos` is this function's own copy, so a caller may pass the address of its own offset as
  // `next`, as `scan_char` does.
  std::size_t after = pos;
  const char32_t c = decode_utf8(src, after);
  if (next != nullptr) *next = after;
  return c;
}

// XID_Start lacks `_`, so it is added here; XID_Continue already contains it. Both tests reject
// kEnd, which ends identifier loops at the end of the source.
bool is_id_start(char32_t c) { return c == U'_' || (c != kEnd && is_xid_start(c)); }
bool is_id_continue(char32_t c) { return c != kEnd && is_xid_continue(c); }

std::size_t skip_id_continue(std::string_view src, std::size_t pos) {
  for (;;) {
    std::size_t next = pos;
    // Returns `pos`, not `next`: the character that stops the run is left unconsumed.
    if (!is_id_continue(char_at(src, pos, &next))) return pos;
    pos = next;
  }
}

// In `1u8`, offset 1 holds `u`, so the result is 3. At a digit the result is `pos` itself, since a
// digit may continue an identifier but not start one.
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
    case U'\t': return "\\t";
    case U'\r': return "\\r";
    case U'\n': return "\\n";
    default: append_unicode_escape(c, out); return out;
  }
}

namespace {

// Makes the token's end and the fault's end the same; `checked` builds its own result where the
// two differ.
Scanned fail(std::string message, std::size_t begin, std::size_t end) {
  return Scanned{end, LexFailure{std::move(message), begin, end}};
}

Scanned done(std::size_t end) { return Scanned{end, std::nullopt}; }

// C strings do not count as byte mode, so their unknown escapes are worded as "character" escapes.
bool is_byte_mode(QuoteMode mode) {
  return mode == QuoteMode::Byte || mode == QuoteMode::ByteString;
}

// The character a fault is about, as a message shows it.
std::string shown_at(std::string_view src, std::size_t pos) {
  return shown_char(char_at(src, pos));
}

// The compiler's message for a fault in a quoted body; `at` is where the
// fault's range begins in `src`.
std::string body_message(LiteralFault fault, QuoteMode mode, bool raw, std::string_view src,
                         std::size_t at) {
  const bool byte = is_byte_mode(mode);
  switch (fault) {
    case LiteralFault::TrailingBackslash: return "invalid trailing slash in literal";
    case LiteralFault::HexEscapeTooShort: return "numeric character escape is too short";
    case LiteralFault::HexEscapeDigit:
      return "invalid character in numeric character escape: `" + shown_at(src, at) + "`";
    case LiteralFault::HexEscapeOutOfRange: return "out of range hex escape";
    case LiteralFault::UnicodeEscapeWithoutBrace: return "incorrect unicode escape sequence";
    case LiteralFault::UnicodeEscapeUnterminated: return "unterminated unicode escape";
    case LiteralFault::UnicodeEscapeUnderscoreFirst: return "invalid start of unicode escape: `_`";
    case LiteralFault::UnicodeEscapeEmpty: return "empty unicode escape";
    case LiteralFault::UnicodeEscapeDigit:
      return "invalid character in unicode escape: `" + shown_at(src, at) + "`";
    case LiteralFault::UnicodeEscapeOverlong: return "overlong unicode escape";
    case LiteralFault::UnicodeEscapeInBytes: return "unicode escape in byte string";
    case LiteralFault::UnicodeEscapeInvalid: return "invalid unicode character escape";
    case LiteralFault::UnknownEscape:
      return std::string("unknown ") + (byte ? "byte" : "character") + " escape: `" +
             shown_at(src, at) + "`";
    case LiteralFault::BareCr:
      return raw ? "bare CR not allowed in raw string"
                 : "bare CR not allowed in string, use `\\r` instead";
    case LiteralFault::NonAscii:
      // The order matters: a byte literal is told apart first, then `raw` separates the two kinds
      // of byte string.
      return mode == QuoteMode::Byte ? "non-ASCII character in byte literal"
             : raw                   ? "non-ASCII character in raw byte string literal"
                                     : "non-ASCII character in byte string literal";
    case LiteralFault::NulInCString:
      return "null characters in C string literals are not supported";
    case LiteralFault::MustBeEscaped:
      return std::string(byte ? "byte" : "character") + " constant must be escaped: `" +
             shown_at(src, at) + "`";
    case LiteralFault::EmptyChar: return "empty character literal";
    case LiteralFault::MoreThanOneChar: return "character literal may only contain one codepoint";
    // Number faults such as NoDigits have no case here, as `scan_number` words them itself.
    default: return "malformed literal";
  }
}

// Checks the body [content, close) of a literal that starts at `begin`; the
// token ends at `end`.
Scanned checked(std::string_view src, std::size_t begin, std::size_t content, std::size_t close,
                std::size_t end, QuoteMode mode, bool raw) {
  const auto error = read_body(src.substr(content, close - content), mode, raw, nullptr);
  // Only a valid literal takes its suffix: `"a"x` at offset 0 has `end` 3 and gives 4. With a
  // faulty body the end stays right after the closing delimiter.
  if (!error) return done(skip_suffix(src, end));
  // Fault offsets count from the start of the body, so `content` is added to get source offsets: a
  // fault at [2, 4) in a body that starts at 5 is reported at [7, 9).
  const std::size_t from = content + error->begin;
  std::string message = body_message(error->fault, mode, raw, src, from);
  // These two are about the whole literal, quotes included.
  if (error->fault == LiteralFault::EmptyChar || error->fault == LiteralFault::MoreThanOneChar) {
    // For `''` at offset 0, `content` and `close` are both 1, which gives the range [0, 2).
    return fail(std::move(message), begin, close + 1);
  }
  return Scanned{end, LexFailure{std::move(message), from, content + error->end}};
}

}  // namespace

Scanned scan_number(std::string_view src, std::size_t begin) {
  // The `qm::` is needed, as the plain name would find this function itself. Passing `skip_suffix`
  // lets the scan take in the suffix, and the fault offsets are used below as source offsets, with
  // no base added.
  const NumberScan scan = qm::scan_number(src, begin, skip_suffix);
  if (!scan.error) return done(scan.end);
  std::string message;
  switch (scan.error->fault) {
    case LiteralFault::NoDigits: message = "no valid digits found for number"; break;
    case LiteralFault::EmptyExponent: message = "expected at least one digit in exponent"; break;
    case LiteralFault::FloatWithRadix:
      // Any radix other than 16 or 8 is worded as binary, so this relies on 2 being the only other
      // radix that gives this fault.
      message = std::string(scan.radix == 16  ? "hexadecimal"
                            : scan.radix == 8 ? "octal"
                                              : "binary") +
                " float literal is not supported";
      break;
    default: message = "invalid digit for a base " + std::to_string(scan.radix) + " literal"; break;
  }
  return fail(std::move(message), scan.error->begin, scan.error->end);
}

Scanned scan_char(std::string_view src, std::size_t begin, std::size_t quote, QuoteMode mode) {
  const std::size_t content = quote + 1;
  std::size_t pos = content;
  bool terminated = false;
  // One character followed by the closing quote needs no further look.
  std::size_t next = content;
  const char32_t first = char_at(src, content, &next);
  // This also accepts `'/'` and `'''`, which the loop below would cut short; the latter then
  // reaches `checked` with a quote as its body, not an empty one. A backslash is excluded because
  // the quote after it may be escaped.
  if (first != U'\\' && first != kEnd && char_at(src, next) == U'\'') {
    pos = next;
    terminated = true;
  } else {
    // Otherwise the literal ends at the next quote, unless a `/` or a line
    // break comes first: then the compiler calls it unterminated there.
    while (pos < src.size()) {
      const char c = src[pos];
      if (c == '\'') {
        terminated = true;
        break;
      }
      if (c == '/') break;
      // A line break directly before a quote does not stop the scan, so the literal still closes
      // there and its body is checked.
      if (c == '\n' && !(pos + 1 < src.size() && src[pos + 1] == '\'')) break;
      if (c == '\\') {
        // Steps onto the escaped character so that the decode below consumes it even if it is a
        // quote or `/`. In `'\''` at offset 0, the quote at 2 is passed over and the one at 3
        // closes.
        ++pos;
        if (pos >= src.size()) break;
      }
      char_at(src, pos, &pos);
    }
  }
  if (!terminated) {
    return fail(
        mode == QuoteMode::Byte ? "unterminated byte constant" : "unterminated character literal",
        begin, pos);
  }
  return checked(src, begin, content, pos, pos + 1, mode, false);
}

Scanned scan_string(std::string_view src, std::size_t begin, std::size_t quote, QuoteMode mode) {
  const std::size_t close = find_closing_quote(src, quote);
  if (close == std::string_view::npos) {
    const char* message = mode == QuoteMode::ByteString ? "unterminated double quote byte string"
                          : mode == QuoteMode::CString  ? "unterminated C string"
                                                        : "unterminated double quote string";
    // The fault runs to the end of the source, so no text after the opening quote is left to lex.
    return fail(message, begin, src.size());
  }
  return checked(src, begin, quote + 1, close, close + 1, mode, false);
}

Scanned scan_raw_string(std::string_view src, std::size_t begin, std::size_t hashes,
                        QuoteMode mode) {
  std::size_t pos = hashes;
  while (pos < src.size() && src[pos] == '#') ++pos;
  // May be zero, as in `r"a"`; the closing quote then needs no `#` after it.
  const std::size_t count = pos - hashes;
  if (pos >= src.size()) return fail("unterminated raw string", begin, pos);
  if (src[pos] != '"') {
    std::size_t next = pos;
    const char32_t c = char_at(src, pos, &next);
    return fail(
        "found invalid character; only `#` is allowed in raw string delimitation: " + shown_char(c),
        pos, next);
  }
  const std::size_t content = pos + 1;
  const std::size_t close = find_raw_close(src, content, count);
  if (close == std::string_view::npos) return fail("unterminated raw string", begin, src.size());
  // For `r#"a"#` at offset 0, `hashes` is 1, `content` 3 and `close` 4, so `end` is 4 + 1 + 1 = 6.
  const std::size_t end = close + 1 + count;
  // Tested only once the close is found, so a literal that is also unterminated is reported as
  // unterminated. The body is not checked in this case.
  if (count > kMaxRawHashes) {
    return fail(
        "too many `#` symbols: raw strings may be delimited by up to 255 `#` symbols, "
        "but found " +
            std::to_string(count),
        begin, end);
  }
  return checked(src, begin, content, close, end, mode, true);
}

}  // namespace qm::lexing
