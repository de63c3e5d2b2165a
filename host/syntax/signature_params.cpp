#include "signature_params.h"

#include "attribute.h"
#include "pattern.h"
#include "type_grammar.h"

namespace qm {

namespace {

constexpr std::string_view kSelfNotFirst = "unexpected `self` parameter in function";

// How many trees a receiver takes before any `: Type`, or 0 when the next
// parameter is no receiver: `self`, `mut self`, `&self`, `&mut self`,
// `&'a self`, `&'a mut self`.
std::size_t receiver_length(const Cursor& cursor) {
  if (cursor.peek_word("self")) return 1;
  if (cursor.peek_word("mut") && cursor.peek_word("self", 1)) return 2;
  if (!cursor.peek_punct_char('&')) return 0;
  std::size_t at = 1;
  if (peek_lifetime(cursor, at)) at += 2;
  if (cursor.peek_word("mut", at)) ++at;
  return cursor.peek_word("self", at) ? at + 1 : 0;
}

Status read_receiver(Cursor& cursor, std::size_t length) {
  const bool by_reference = cursor.peek_punct_char('&');
  for (std::size_t i = 0; i < length; ++i) cursor.next();
  if (by_reference || !peek_single_colon(cursor)) return success();
  cursor.next();
  QM_CHECK(skim_type(cursor, true));
  return success();
}

// One parameter after its attributes; true when it was the variadic.
Result<bool> read_parameter(Cursor& cursor, std::size_t index) {
  if (const std::size_t length = receiver_length(cursor); length > 0) {
    if (index > 0) return cursor.error_here(std::string(kSelfNotFirst));
    QM_CHECK(read_receiver(cursor, length));
    return false;
  }
  if (peek_variadic(cursor)) {
    take_variadic(cursor);
    return true;
  }
  QM_CHECK(read_single_pattern(cursor));
  if (!peek_single_colon(cursor)) return cursor.error_here("expected `:`");
  cursor.next();
  if (peek_variadic(cursor)) {
    take_variadic(cursor);
    return true;
  }
  QM_CHECK(skim_type(cursor, true));
  return false;
}

}  // namespace

Result<std::size_t> read_parameter_list(Cursor& cursor) {
  std::size_t count = 0;
  while (!cursor.is_at_end()) {
    QM_CHECK(read_outer_attributes(cursor));
    QM_TRY(bool variadic, read_parameter(cursor, count));
    ++count;
    if (cursor.is_at_end()) break;
    if (!cursor.peek_punct_char(',')) return cursor.error_here("expected `,` or `)`");
    cursor.next();
    if (variadic && !cursor.is_at_end()) return cursor.error_here(std::string(kVariadicNotLast));
  }
  return count;
}

}  // namespace qm
