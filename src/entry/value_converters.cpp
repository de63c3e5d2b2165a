/*
 * Checks that a setting's literal has the kind the setting needs, then reads its value. Every
 * error is placed at the span the caller passes and names the setting through `field`. The
 * functions keep no state and do not know which settings exist.
 */
#include "value_converters.h"

#include <utility>

namespace qm::entry {

namespace {

// Adds no closing punctuation, so callers put it in `as`: `bool.` ends the sentence, while
// `integer: ` leaves room for the reason.
std::string failed_to_parse(std::string_view field, std::string_view as) {
  std::string message = "Failed to parse value of `";
  message.append(field);
  message.append("` as ");
  message.append(as);
  return message;
}

}  // namespace

Result<bool> parse_bool_value(LiteralNode literal, SourceSpan span, std::string_view field) {
  if (literal.kind == LiteralKind::Bool) return bool_literal_value(literal);
  return error_at_span(span, failed_to_parse(field, "bool."));
}

Result<std::uint64_t> parse_int_value(LiteralNode literal, SourceSpan span,
                                      std::string_view field) {
  if (literal.kind != LiteralKind::Integer) {
    return error_at_span(span, failed_to_parse(field, "integer."));
  }
  Result<std::uint64_t> value = read_usize_literal(literal);
  if (value.ok()) return value;
  // The kind was right but the number could not be read, so the reader's own reason follows the
  // colon.
  std::string message = failed_to_parse(field, "integer: ");
  message.append(value.error().message());
  return error_at_span(span, std::move(message));
}

Result<std::string> parse_string_value(LiteralNode literal, SourceSpan span,
                                       std::string_view field) {
  switch (literal.kind) {
    case LiteralKind::String: return string_literal_value(literal);
    // A Verbatim literal passes as its text here, whereas parse_path_value accepts the String kind
    // alone.
    case LiteralKind::Verbatim: return literal_text(literal);
    default: return error_at_span(span, failed_to_parse(field, "string."));
  }
}

Result<Path> parse_path_value(LiteralNode literal, SourceSpan span, std::string_view field,
                              const HostServices& host) {
  if (literal.kind != LiteralKind::String) {
    return error_at_span(span, failed_to_parse(field, "path."));
  }
  // If the text `a b` is refused for `crate`, the message reads: Failed to parse value of `crate`
  // as path: "a b"
  std::string message = failed_to_parse(field, "path: \"");
  message.append(string_literal_value(literal));
  message.push_back('"');
  // Prepared before the parse: whatever makes the parse fail, the user sees
  // the value as written, never the path parser's own words.
  SyntaxError prepared = error_at_span(span, std::move(message));
  Result<Path> path = read_path_from_string(literal, host);
  if (path.ok()) return path;
  return prepared;
}

}  // namespace qm::entry
