// Lifetimes and bounds: `'a`, `'a + 'b`, `?Sized`, `for<'a> Fn(&'a u8)`,
// `(Trait)`, `use<'a, T>`.
#include "identifier.h"
#include "type_grammar.h"

namespace qm {

namespace {

// `?Trait`, `for<'a> Trait` or `Trait`.
Status skim_trait_bound(Cursor& cursor) {
  // `?` and `for<...>` are alternatives here: after either one, a path must follow directly.
  if (cursor.peek_punct_char('?')) {
    cursor.next();
  } else if (cursor.peek_word("for")) {
    cursor.next();
    QM_CHECK(skim_generic_params(cursor));
  }
  if (!can_start_path(cursor, PathStyle::Type)) return cursor.error_here("expected path");
  QM_CHECK(read_path_into(cursor, PathStyle::Type, nullptr));
  return success();
}

// One capture of a `use<...>` bound: a lifetime, a type parameter or `Self`.
Status skim_use_capture(Cursor& cursor) {
  if (peek_lifetime(cursor)) {
    take_lifetime(cursor);
    return success();
  }
  const IdentToken* ident = cursor.peek_ident();
  if (ident == nullptr || !(is_plain_identifier(*ident) || ident->equals("Self"))) {
    return cursor.error_here("expected lifetime or type parameter");
  }
  cursor.next();
  return success();
}

// `use<'a, T, Self>`: what an opaque type captures.
Status skim_use_bound(Cursor& cursor) {
  cursor.next();  // `use`
  return skim_angle_list(cursor, skim_use_capture);
}

Status skim_bound(Cursor& cursor) {
  if (peek_lifetime(cursor)) {
    take_lifetime(cursor);
    return success();
  }
  if (cursor.peek_word("use")) return skim_use_bound(cursor);
  if (!cursor.peek_delimiter(GroupDelimiter::Parenthesis)) return skim_trait_bound(cursor);
  Cursor inner = cursor.enter(*cursor.peek_group());
  // Calls skim_trait_bound rather than skim_bound, so `(?Sized)` is accepted but a lifetime, a
  // `use<...>` or a second pair of parentheses inside is not.
  QM_CHECK(skim_trait_bound(inner));
  if (!inner.is_at_end()) return inner.error_here("expected `)`");
  cursor.next();
  return success();
}

}  // namespace

// In `'a + 'b` the loop runs twice and returns at the missing `+`. In `'a + T` the `+` is consumed
// and the cursor stops before `T`.
void skim_lifetime_bounds(Cursor& cursor) {
  while (peek_lifetime(cursor)) {
    take_lifetime(cursor);
    if (!cursor.peek_punct_char('+')) return;
    cursor.next();
  }
}

bool can_start_bound(const Cursor& cursor) {
  if (peek_lifetime(cursor) || cursor.peek_punct_char('?')) return true;
  if (cursor.peek_word("for") || cursor.peek_word("use")) return true;
  if (cursor.peek_delimiter(GroupDelimiter::Parenthesis)) return true;
  return can_start_path(cursor, PathStyle::Type);
}

Status skim_bounds(Cursor& cursor, const PlusRule& plus) {
  if (!can_start_bound(cursor)) return cursor.error_here("expected bound");
  QM_CHECK(skim_bound(cursor));
  // The rule is asked again before each `+`, since the cursor may have left the invisible group
  // that allowed it.
  while (plus.allows(cursor) && cursor.peek_punct_char('+')) {
    cursor.next();
    // The `+` is already consumed here, which is how a trailing one is accepted.
    if (!can_start_bound(cursor)) break;
    QM_CHECK(skim_bound(cursor));
  }
  return success();
}

Status skim_optional_bounds(Cursor& cursor) {
  if (!can_start_bound(cursor)) return success();
  // `true` converts to a PlusRule that allows `+` at any position.
  return skim_bounds(cursor, true);
}

}  // namespace qm
