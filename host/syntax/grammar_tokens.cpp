// The small token shapes the grammar tests for: lifetimes, a lone `:` or `=`,
// the variadic `...`, an ABI string; and the `<...>` list that generic
// parameters, generic arguments and `use<...>` share.
#include "type_grammar.h"

namespace qm {

// Matches two tokens, a joint `'` and the name after it. A quoted character such as `'a'` is a
// single literal token and does not match.
bool peek_lifetime(const Cursor& cursor, std::size_t ahead) {
  const PunctToken* quote = cursor.peek_punct(ahead);
  return quote != nullptr && quote->ch() == '\'' && quote->is_joint() &&
         cursor.peek_ident(ahead + 1) != nullptr;
}

void take_lifetime(Cursor& cursor) {
  cursor.next();
  cursor.next();
}

// Keeps `T: Bound` apart from `T::Item`, whose first colon alone would match.
bool peek_single_colon(const Cursor& cursor, std::size_t ahead) {
  return cursor.peek_punct_char(':', ahead) && !cursor.peek_op("::", ahead);
}

bool peek_single_eq(const Cursor& cursor) {
  return cursor.peek_punct_char('=') && !cursor.peek_op("==") && !cursor.peek_op("=>");
}

bool peek_string_literal(const Cursor& cursor) {
  const LiteralToken* literal = cursor.peek_literal();
  if (literal == nullptr) return false;
  const std::string_view text = literal->text();
  // Accepts `"C"`, `r"C"` and `r#"C"#`; byte and C strings start with `b` or `c` and are refused.
  return !text.empty() && (text[0] == '"' || (text.size() > 1 && text[0] == 'r' &&
                                              (text[1] == '"' || text[1] == '#')));
}

bool peek_variadic(const Cursor& cursor) { return cursor.peek_op("..."); }

void take_variadic(Cursor& cursor) {
  for (int i = 0; i < 3; ++i) cursor.next();
}

Status skim_angle_list(Cursor& cursor, Status (*skim_item)(Cursor&)) {
  if (!cursor.peek_punct_char('<')) return cursor.error_here("expected `<`");
  cursor.next();
  // `<>` and a trailing comma pass. One `>` closes one list, so in `A<B<C>>` the inner list leaves
  // the second `>` to the outer. Each round takes a comma, reaches `>` or fails, so the loop ends.
  while (!cursor.peek_punct_char('>')) {
    QM_CHECK(skim_item(cursor));
    if (cursor.peek_punct_char(',')) {
      cursor.next();
    } else if (!cursor.peek_punct_char('>')) {
      return cursor.error_here("expected `,` or `>`");
    }
  }
  cursor.next();  // `>`
  return success();
}

}  // namespace qm
