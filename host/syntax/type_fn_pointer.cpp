// Function pointer types: `unsafe extern "C" fn(x: u8, ...) -> i32`.
#include "attribute.h"
#include "identifier.h"
#include "type_grammar.h"

namespace qm {

namespace {

// `name:` or `_:` before a parameter's type.
bool peek_parameter_name(const Cursor& cursor) {
  const IdentToken* ident = cursor.peek_ident();
  if (ident == nullptr || (!is_plain_identifier(*ident) && !ident->equals("_"))) return false;
  // The single colon tells a name from a path: `x: u8` has a name, but in `a::B` the `a` belongs
  // to the type and must not be skipped.
  return peek_single_colon(cursor, 1);
}

// One parameter; true when it was the variadic `...`.
Result<bool> skim_parameter(Cursor& cursor) {
  QM_CHECK(read_outer_attributes(cursor));
  if (peek_parameter_name(cursor)) {
    cursor.next();
    cursor.next();
  }
  // Tested after the name, so both `...` and `args: ...` are accepted.
  if (peek_variadic(cursor)) {
    take_variadic(cursor);
    return true;
  }
  QM_CHECK(skim_nested_type(cursor, true));
  return false;
}

Status skim_parameters(Cursor& cursor) {
  while (!cursor.is_at_end()) {
    QM_TRY(bool variadic, skim_parameter(cursor));
    if (cursor.is_at_end()) break;
    if (!cursor.peek_punct_char(',')) return cursor.error_here("expected `,` or `)`");
    cursor.next();
    // Judged only after the comma, so `...,` may end the list, while in `..., u8` the error is
    // reported at `u8`.
    if (variadic && !cursor.is_at_end()) return cursor.error_here(std::string(kVariadicNotLast));
  }
  return success();
}

}  // namespace

// The order is fixed as `unsafe`, `extern` with an optional ABI string, then `fn`; the first two
// may be absent.
Status skim_fn_pointer(Cursor& cursor) {
  if (cursor.peek_word("unsafe")) cursor.next();
  if (cursor.peek_word("extern")) {
    cursor.next();
    if (peek_string_literal(cursor)) cursor.next();
  }
  if (!cursor.peek_word("fn")) return cursor.error_here("expected `fn`");
  cursor.next();
  if (!cursor.peek_delimiter(GroupDelimiter::Parenthesis)) return cursor.error_here("expected `(`");
  Cursor inner = cursor.enter(*cursor.peek_group());
  cursor.next();
  QM_CHECK(skim_parameters(inner));
  if (cursor.peek_op("->")) {
    // The arrow is two punctuation tokens, `-` and `>`, hence two steps. The return type refuses
    // `+`, so `fn() -> A + B` leaves `+ B` unread.
    cursor.next();
    cursor.next();
    QM_CHECK(skim_nested_type(cursor, false));
  }
  return success();
}

}  // namespace qm
