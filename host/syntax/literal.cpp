/*
 * Turns literal tokens into nodes with a kind, and nodes back into text, numbers, strings or
 * paths. A node keeps only its token and kind, so the readers that need the parts rescan the text
 * with scan_literal. Integer literals and plain decimal text meet in integer_value, which gives
 * both the same failure messages. A path string is unescaped, then split into tokens, then parsed.
 */
#include "literal.h"

#include <limits>
#include <utility>

#include "literal_path.h"
#include "literal_scan.h"

namespace qm {

namespace {

constexpr std::string_view kTooLarge = "number too large to fit in target type";
constexpr std::string_view kInvalidDigit = "invalid digit found in string";
constexpr std::string_view kEmpty = "cannot parse integer from empty string";

SyntaxError integer_error(SourceSpan span, std::string_view message) {
  return error_at_span(span, std::string(message));
}

// Needs a decimal digit or a hex letter: the scanner, or the loop in parse_decimal_u64, has
// already refused other characters.
unsigned digit_value(char ch) {
  if (ch >= '0' && ch <= '9') return static_cast<unsigned>(ch - '0');
  if (ch >= 'a' && ch <= 'f') return static_cast<unsigned>(ch - 'a' + 10);
  return static_cast<unsigned>(ch - 'A' + 10);
}

// The value of an integer literal's parts. Converting the digits to base 10
// and then parsing that text fails exactly when this does, with the same
// message: a minus sign is an invalid digit before anything else is looked at.
Result<std::uint64_t> integer_value(const LiteralParts& parts, SourceSpan span) {
  if (parts.negative) return integer_error(span, kInvalidDigit);
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
  std::uint64_t value = 0;
  bool any = false;
  for (const char ch : parts.digits) {
    if (ch == '_') continue;
    const std::uint64_t digit = digit_value(ch);
    // Tested before multiplying, so `value` cannot wrap. In base 10 with 1844674407370955161 so
    // far, a 5 gives the maximum 18446744073709551615 and passes; for a 6 the limit drops to
    // 1844674407370955160 and the number is refused.
    if (value > (kMax - digit) / parts.radix) return integer_error(span, kTooLarge);
    value = value * parts.radix + digit;
    any = true;
  }
  if (!any) return integer_error(span, kEmpty);
  return value;
}

}  // namespace

LiteralNode classify_literal(const LiteralToken& token) {
  return LiteralNode{scan_literal(token.text()).kind, token};
}

LiteralNode bool_literal(const IdentToken& ident) {
  const bool is_bool = ident.equals("true") || ident.equals("false");
  return LiteralNode{is_bool ? LiteralKind::Bool : LiteralKind::Verbatim, ident};
}

SourceSpan literal_span(const LiteralNode& literal) { return token_span(literal.token); }

// Also false for a literal of another kind, so a caller that must recognize `false` has to look at
// the kind as well.
bool bool_literal_value(const LiteralNode& literal) {
  return literal.kind == LiteralKind::Bool && is_word(literal.token, "true");
}

std::string literal_text(const LiteralNode& literal) {
  if (const auto* token = as_literal(literal.token)) return std::string(token->text());
  if (const auto* ident = as_ident(literal.token)) return ident->printed();
  return {};
}

std::string string_literal_value(const LiteralNode& literal) {
  const auto* token = as_literal(literal.token);
  if (token == nullptr) return literal_text(literal);
  const LiteralParts parts = scan_literal(token->text());
  // Byte strings, C strings, numbers and the rest come back as written, prefix and quotes
  // included.
  if (parts.kind != LiteralKind::String) return std::string(token->text());
  // A String's body read without fault when it was classified.
  std::string value;
  (void)read_body(parts.body, QuoteMode::String, parts.raw, &value);
  return value;
}

Result<std::uint64_t> parse_decimal_u64(std::string_view text, SourceSpan span) {
  if (text.empty()) return integer_error(span, kEmpty);
  std::string_view digits = text;
  // `+5` is read as 5, but a lone `+` stays and fails as an invalid digit rather than as empty
  // text.
  if (digits[0] == '+' && digits.size() > 1) digits.remove_prefix(1);
  LiteralParts parts;
  parts.digits = digits;
  for (const char ch : digits) {
    // `_` is no digit here; the literal path drops it before converting.
    if (ch < '0' || ch > '9') return integer_error(span, kInvalidDigit);
  }
  return integer_value(parts, span);
}

Result<std::uint64_t> read_usize_literal(const LiteralNode& literal) {
  const SourceSpan span = literal_span(literal);
  if (const auto* token = as_literal(literal.token)) {
    const LiteralParts parts = scan_literal(token->text());
    if (parts.kind == LiteralKind::Integer) return integer_value(parts, span);
  }
  // `3usize` has given 3 above. `1.5` and `3f32` are floats, so their text is parsed here and
  // fails at the `.` or the `f` as an invalid digit.
  return parse_decimal_u64(literal_text(literal), span);
}

Result<Path> read_path_from_string(const LiteralNode& literal, const HostServices& host) {
  const SourceSpan span = literal_span(literal);
  const auto* token = as_literal(literal.token);
  const LiteralParts parts = token != nullptr ? scan_literal(token->text()) : LiteralParts{};
  if (parts.kind != LiteralKind::String) return error_at_span(span, "expected a string literal");
  // string_literal_value drops the suffix, so without this test `"a::b"x` would be read as `a::b`.
  if (!parts.suffix.empty()) return error_at_span(span, "unexpected suffix on a path string");
  QM_TRY(TokenList tokens, read_path_tokens(string_literal_value(literal), span, host));
  return parse_whole_input(tokens,
                           [](Cursor& cursor) { return read_path(cursor, PathStyle::Type); });
}

}  // namespace qm
