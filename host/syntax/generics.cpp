/*
 * Reads generic parameter lists and `where` clauses by moving a cursor over them and keeping the
 * tokens passed, without building a tree. The public readers mark the position, let the skim
 * functions check the grammar, then cut out everything taken since the mark. Each skim function
 * takes just its own construct; separators are left to skim_angle_list or to the predicate loop.
 * An absent list or clause gives an empty result, not an error.
 */
#include "generics.h"

#include "attribute.h"
#include "identifier.h"
#include "type_grammar.h"

namespace qm {

namespace {

// `= 3`, `= -1`, `= { N + 1 }`, `= N` after a const parameter.
Status skim_const_default(Cursor& cursor) {
  const IdentToken* ident = cursor.peek_ident();
  // `N` passes by the identifier test, the other forms by peek_const_arg. Of `N + 1` without
  // braces only `N` would be taken, and the `+` would fail in skim_angle_list.
  if (!peek_const_arg(cursor) && (ident == nullptr || !is_plain_identifier(*ident))) {
    return cursor.error_here("expected a block, an identifier or a literal");
  }
  take_const_arg(cursor);
  return success();
}

// `const N: usize = 3`
Status skim_const_param(Cursor& cursor) {
  cursor.next();  // `const`
  QM_CHECK(read_plain_identifier(cursor));
  if (!peek_single_colon(cursor)) return cursor.error_here("expected `:`");
  cursor.next();
  QM_CHECK(skim_type(cursor, true));
  if (!peek_single_eq(cursor)) return success();
  cursor.next();
  return skim_const_default(cursor);
}

// `T: Bound + Bound = Default`
Status skim_type_param(Cursor& cursor) {
  cursor.next();  // the name
  if (peek_single_colon(cursor)) {
    cursor.next();
    QM_CHECK(skim_optional_bounds(cursor));
  }
  if (!peek_single_eq(cursor)) return success();
  cursor.next();
  QM_CHECK(skim_type(cursor, true));
  return success();
}

Status skim_generic_param(Cursor& cursor) {
  QM_CHECK(read_outer_attributes(cursor));
  if (peek_lifetime(cursor)) {
    take_lifetime(cursor);
    if (peek_single_colon(cursor)) {
      cursor.next();
      // No status comes back here; a token that is no bound is left for skim_angle_list to refuse.
      skim_lifetime_bounds(cursor);
    }
    return success();
  }
  if (cursor.peek_word("const")) return skim_const_param(cursor);
  const IdentToken* ident = cursor.peek_ident();
  if (ident != nullptr && is_plain_identifier(*ident)) return skim_type_param(cursor);
  return cursor.error_here("expected identifier, lifetime or `const`");
}

// One predicate: `'a: 'b + 'c`, or `for<'a> T: Bound + 'a`.
Status skim_where_predicate(Cursor& cursor) {
  if (peek_lifetime(cursor)) {
    take_lifetime(cursor);
    if (!peek_single_colon(cursor)) return cursor.error_here("expected `:`");
    cursor.next();
    skim_lifetime_bounds(cursor);
    return success();
  }
  if (cursor.peek_word("for")) {
    cursor.next();
    QM_CHECK(skim_generic_params(cursor));
  }
  QM_CHECK(skim_type(cursor, true));
  if (!peek_single_colon(cursor)) return cursor.error_here("expected `:`");
  cursor.next();
  return skim_optional_bounds(cursor);
}

}  // namespace

Status skim_generic_params(Cursor& cursor) {
  // Held until the return, so that the depth counts for everything nested in the list, including
  // the lists of `for<...>` binders.
  auto guard = cursor.descend();
  if (!guard.ok()) return cursor.error_here(std::string(kTooDeepMessage));
  return skim_angle_list(cursor, skim_generic_param);
}

Result<Generics> read_generics(Cursor& cursor) {
  if (!cursor.peek_punct_char('<')) return Generics{};
  // Marked before the `<`, so the brackets are among the tokens kept.
  const Cursor::Mark start = cursor.position();
  QM_CHECK(skim_generic_params(cursor));
  return Generics{cursor.taken_since(start)};
}

Result<WhereClause> read_where_clause(Cursor& cursor) {
  if (!cursor.peek_word("where")) return WhereClause{};
  const Cursor::Mark start = cursor.position();
  cursor.next();
  // A `where` without predicates is accepted. The comma is taken before this test runs again, so a
  // trailing one is accepted too and stays in the kept tokens.
  while (peek_lifetime(cursor) || can_start_type(cursor)) {
    QM_CHECK(skim_where_predicate(cursor));
    if (!cursor.peek_punct_char(',')) break;
    cursor.next();
  }
  return WhereClause{cursor.taken_since(start)};
}

}  // namespace qm
