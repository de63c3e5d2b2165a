// Generic arguments of a path segment: `<'a, T, 3, Item = U, Item: Bound>` and
// the parenthesized `(A, B) -> C` form of the function traits.
#include "type_grammar.h"

namespace qm {

// An invisible group, a literal or a braced block is one token tree, while `-3` is two tokens. A
// bare name such as `N` is not reported, since it also reads as a type; a caller that accepts one
// must test for it itself.
bool peek_const_arg(const Cursor& cursor) {
  if (cursor.peek_invisible() != nullptr) return true;
  if (cursor.peek_literal() != nullptr || cursor.peek_delimiter(GroupDelimiter::Brace)) return true;
  if (cursor.peek_word("true") || cursor.peek_word("false")) return true;
  return cursor.peek_punct_char('-') && cursor.peek_literal(1) != nullptr;
}

void take_const_arg(Cursor& cursor) {
  // The argument was recognized by the caller, so nothing is checked here: for `-3` this drops the
  // sign and the next line takes `3`.
  if (cursor.peek_punct_char('-')) cursor.next();
  cursor.take_token_tree();
}

namespace {

// The value of an associated item binding: a type, or a const argument.
Status skim_binding_value(Cursor& cursor) {
  if (peek_const_arg(cursor)) {
    take_const_arg(cursor);
    return success();
  }
  QM_CHECK(skim_type(cursor, true));
  return success();
}

Status skim_generic_arg(Cursor& cursor) {
  if (peek_lifetime(cursor)) {
    take_lifetime(cursor);
    return success();
  }
  if (peek_const_arg(cursor)) {
    take_const_arg(cursor);
    return success();
  }
  // `Item = U` and `Item: Bound` start like a type, so the name is skimmed as one and the token
  // after it decides. After any other shape a `=` or `:` stays unread, and skim_angle_list fails
  // on it.
  QM_TRY(TypeShape shape, skim_type(cursor, true));
  if (shape != TypeShape::SingleSegmentPath) return success();
  if (peek_single_eq(cursor)) {
    cursor.next();
    return skim_binding_value(cursor);
  }
  if (peek_single_colon(cursor)) {
    cursor.next();
    return skim_bounds(cursor, true);
  }
  return success();
}

Status skim_parenthesized_args(Cursor& cursor) {
  // skim_generic_args has tested for the parenthesis, so the group exists. `inner` reads inside it
  // while `cursor` steps over it whole; `()` and a trailing comma both pass.
  Cursor inner = cursor.enter(*cursor.peek_group());
  cursor.next();
  while (!inner.is_at_end()) {
    QM_CHECK(skim_type(inner, true));
    if (inner.is_at_end()) break;
    if (!inner.peek_punct_char(',')) return inner.error_here("expected `,` or `)`");
    inner.next();
  }
  if (cursor.peek_op("->")) {
    cursor.next();
    cursor.next();
    QM_CHECK(skim_type(cursor, false));
  }
  return success();
}

}  // namespace

bool peek_generic_args(const Cursor& cursor, PathStyle style) {
  switch (style) {
    case PathStyle::Module: return false;
    // A bare `<` in an expression is a comparison, so `::` is required; it is two tokens, hence
    // the look two ahead.
    case PathStyle::Expression: return cursor.peek_op("::") && cursor.peek_punct_char('<', 2);
    case PathStyle::Type:
      if (cursor.peek_punct_char('<') || cursor.peek_delimiter(GroupDelimiter::Parenthesis))
        return true;
      return cursor.peek_op("::") && (cursor.peek_punct_char('<', 2) ||
                                      cursor.peek_delimiter(GroupDelimiter::Parenthesis, 2));
  }
  return false;
}

Status skim_generic_args(Cursor& cursor, PathStyle style) {
  auto guard = cursor.descend();
  if (!guard.ok()) return cursor.error_here(std::string(kTooDeepMessage));
  if (cursor.peek_op("::")) {
    cursor.next();
    cursor.next();
  }
  if (style == PathStyle::Type && cursor.peek_delimiter(GroupDelimiter::Parenthesis)) {
    return skim_parenthesized_args(cursor);
  }
  return skim_angle_list(cursor, skim_generic_arg);
}

}  // namespace qm
