/*
 * Moves a cursor past one type and reports only its rough shape; read_type then keeps the tokens
 * between its start mark and the place where the cursor stopped. skim_type picks a reader from the
 * next token, and types nested in others come back through skim_nested_type, which adds a level of
 * depth. The shape travels back up so that a path, bare or in parentheses, can still turn into a
 * trait object when a `+` follows. Nothing here rewinds the cursor on an error.
 */
#include "type.h"

#include "identifier.h"
#include "type_grammar.h"

namespace qm {

namespace {

SyntaxError expected_type(const Cursor& cursor) { return cursor.error_here("expected type"); }

bool is_bound_shape(TypeShape shape) {
  return shape == TypeShape::SingleSegmentPath || shape == TypeShape::Path ||
         shape == TypeShape::ParenthesizedPath;
}

// After a type that can also be read as a trait bound: with `+` it is a trait
// object written without `dyn` (`Trait + Send`).
Result<TypeShape> continue_bare_trait_object(Cursor& cursor, const PlusRule& plus,
                                             TypeShape shape) {
  // In `[u8] + Send` the part before the `+` can't be a bound, so the shape goes back unchanged
  // and the `+` stays unread for the caller.
  if (!plus.allows(cursor) || !is_bound_shape(shape) || !cursor.peek_punct_char('+')) return shape;
  cursor.next();
  // The bounds may be missing, so a trailing `+` as in `Trait +` is accepted.
  QM_CHECK(skim_optional_bounds(cursor));
  return TypeShape::Other;
}

// `&'a mut T`
Result<TypeShape> skim_reference(Cursor& cursor) {
  cursor.next();  // `&`
  if (peek_lifetime(cursor)) take_lifetime(cursor);
  if (cursor.peek_word("mut")) cursor.next();
  // With `+` disallowed, `&A + B` stops after `&A`.
  QM_CHECK(skim_nested_type(cursor, false));
  return TypeShape::Other;
}

// `*const T`, `*mut T`
Result<TypeShape> skim_raw_pointer(Cursor& cursor) {
  cursor.next();  // `*`
  if (!cursor.peek_word("const") && !cursor.peek_word("mut")) {
    return cursor.error_here("expected `mut` or `const`");
  }
  cursor.next();
  QM_CHECK(skim_nested_type(cursor, false));
  return TypeShape::Other;
}

// `()`, `(T)`, `(T,)`, `(A, B)`, and `(Trait) + Send`.
Result<TypeShape> skim_parenthesized(Cursor& cursor, const PlusRule& plus) {
  Cursor inner = cursor.enter(*cursor.peek_group());
  // The outer cursor passes the whole group now, while `inner` reads its contents, so that a `+`
  // after the `)` is the next token when the shape is judged below.
  cursor.next();
  if (inner.is_at_end()) return TypeShape::Other;
  QM_TRY(TypeShape first, skim_nested_type(inner, true));
  // No comma means plain parentheses, not a tuple: `(Trait)` may go on with `+ Send`, `(&T)` may
  // not. `((Trait))` counts as a bound too, because the inner result is itself ParenthesizedPath.
  if (inner.is_at_end()) {
    const TypeShape shape = is_bound_shape(first) ? TypeShape::ParenthesizedPath : TypeShape::Other;
    return continue_bare_trait_object(cursor, plus, shape);
  }
  // A tuple from here on, so a comma must come first. `(A,)` ends right after its comma; `(A, B)`
  // ends after reading `B`.
  while (true) {
    if (!inner.peek_punct_char(',')) return inner.error_here("expected `,` or `)`");
    inner.next();
    if (inner.is_at_end()) return TypeShape::Other;
    QM_CHECK(skim_nested_type(inner, true));
    if (inner.is_at_end()) return TypeShape::Other;
  }
}

// `[T]`, `[T; N]`: the length is every token after the `;`.
Result<TypeShape> skim_bracketed(Cursor& cursor) {
  Cursor inner = cursor.enter(*cursor.peek_group());
  cursor.next();
  QM_CHECK(skim_nested_type(inner, true));
  if (inner.is_at_end()) return TypeShape::Other;
  if (!inner.peek_punct_char(';')) return inner.error_here("expected `;` or `]`");
  inner.next();
  // Only the presence of a length is checked. Its tokens are still kept, since the outer cursor
  // has already passed the whole group.
  if (inner.is_at_end()) return inner.error_here("expected expression");
  return TypeShape::Other;
}

// `<T>::Item`, `<T as Trait>::Item`
Result<TypeShape> skim_qualified_path(Cursor& cursor) {
  cursor.next();  // `<`
  QM_CHECK(skim_nested_type(cursor, true));
  const bool has_trait = cursor.peek_word("as");
  if (has_trait) {
    cursor.next();
    QM_CHECK(read_path_into(cursor, PathStyle::Type, nullptr));
  }
  if (!cursor.peek_punct_char('>')) {
    // Once `as` and its trait are read, only `>` can follow, so the message no longer offers `as`.
    return cursor.error_here(has_trait ? "expected `>`" : "expected `as` or `>`");
  }
  cursor.next();
  // `<T>` alone is not a type. The `::` is only peeked at, which leaves it for read_path_into as
  // the path's leading separator.
  if (!cursor.peek_op("::")) return cursor.error_here("expected `::`");
  QM_CHECK(read_path_into(cursor, PathStyle::Type, nullptr));
  return TypeShape::Other;
}

// `for<'a>` before a function pointer or a trait bound.
Result<TypeShape> skim_higher_ranked(Cursor& cursor, const PlusRule& plus) {
  cursor.next();  // `for`
  QM_CHECK(skim_generic_params(cursor));
  if (cursor.peek_word("fn") || cursor.peek_word("unsafe") || cursor.peek_word("extern")) {
    QM_CHECK(skim_fn_pointer(cursor));
    return TypeShape::Other;
  }
  if (!can_start_path(cursor, PathStyle::Type)) return cursor.error_here("expected `fn` or path");
  QM_CHECK(read_path_into(cursor, PathStyle::Type, nullptr));
  // The shape is Path even for one segment, so `for<'a> Fn(&'a u8)` can take `+ Send` but is not
  // mistaken for the name in an associated item binding.
  return continue_bare_trait_object(cursor, plus, TypeShape::Path);
}

// `impl Bound + ...`, `dyn Bound + ...`
Result<TypeShape> skim_bounded(Cursor& cursor, const PlusRule& plus) {
  cursor.next();
  QM_CHECK(skim_bounds(cursor, plus));
  return TypeShape::Other;
}

// A path type, a macro invocation `m!(...)`, or a trait object without `dyn`.
Result<TypeShape> skim_path_type(Cursor& cursor, const PlusRule& plus) {
  QM_TRY(PathSummary path, read_path_into(cursor, PathStyle::Type, nullptr));
  // Both the `!` and a group right after it are needed; otherwise the `!` stays unread. A path
  // with generic arguments is never taken as a macro name.
  if (!path.generic_args && cursor.peek_punct_char('!') && cursor.peek_group(1) != nullptr) {
    cursor.next();
    cursor.next();
    return TypeShape::Other;
  }
  // `Item` gives SingleSegmentPath; `::Item` and `a::Item` give Path.
  const TypeShape shape =
      path.segments == 1 && !path.leading_sep ? TypeShape::SingleSegmentPath : TypeShape::Path;
  return continue_bare_trait_object(cursor, plus, shape);
}

bool starts_fn_pointer(const IdentToken& ident) {
  return ident.equals("fn") || ident.equals("unsafe") || ident.equals("extern");
}

}  // namespace

// Judges by the next token alone, so true does not promise that skim_type will succeed. The two
// must accept the same starts: a form added to one belongs in the other.
bool can_start_type(const Cursor& cursor) {
  const TokenItem* token = cursor.peek();
  if (token == nullptr) return false;
  if (const GroupToken* group = as_group(*token))
    return group->delimiter() != GroupDelimiter::Brace;
  if (const PunctToken* punct = as_punct(*token)) {
    switch (punct->ch()) {
      case '&':
      case '*':
      case '!':
      case '<': return true;
      default: return cursor.peek_op("::");
    }
  }
  if (const IdentToken* ident = as_ident(*token)) {
    if (ident->equals("_") || starts_fn_pointer(*ident) || ident->equals("for") ||
        ident->equals("impl") || ident->equals("dyn")) {
      return true;
    }
    return is_path_segment_identifier(*ident, true);
  }
  return false;
}

Result<TypeShape> skim_type(Cursor& cursor, bool allow_plus) {
  // Built before anything is consumed, because the rule looks for an invisible group that begins
  // exactly where the type does.
  const PlusRule plus(allow_plus, cursor);
  const TokenItem* token = cursor.peek();
  if (token == nullptr) return expected_type(cursor);
  if (const GroupToken* group = as_group(*token)) {
    switch (group->delimiter()) {
      case GroupDelimiter::Parenthesis: return skim_parenthesized(cursor, plus);
      case GroupDelimiter::Bracket: return skim_bracketed(cursor);
      case GroupDelimiter::Brace: return expected_type(cursor);
      case GroupDelimiter::None:
        // The cursor reads through every invisible group but those nested too
        // deep.
        return cursor.error_here(std::string(kTooDeepMessage));
    }
  }
  if (const PunctToken* punct = as_punct(*token)) {
    switch (punct->ch()) {
      case '&': return skim_reference(cursor);
      case '*': return skim_raw_pointer(cursor);
      case '!': cursor.next(); return TypeShape::Other;
      case '<': return skim_qualified_path(cursor);
      default:
        if (cursor.peek_op("::")) return skim_path_type(cursor, plus);
        return expected_type(cursor);
    }
  }
  if (const IdentToken* ident = as_ident(*token)) {
    if (ident->equals("_")) {
      cursor.next();
      return TypeShape::Other;
    }
    if (starts_fn_pointer(*ident)) {
      QM_CHECK(skim_fn_pointer(cursor));
      return TypeShape::Other;
    }
    if (ident->equals("for")) return skim_higher_ranked(cursor, plus);
    if (ident->equals("impl") || ident->equals("dyn")) return skim_bounded(cursor, plus);
    if (is_path_segment_identifier(*ident, true)) return skim_path_type(cursor, plus);
  }
  return expected_type(cursor);
}

Result<TypeShape> skim_nested_type(Cursor& cursor, bool allow_plus) {
  // The guard lives in a local until skim_type returns, so the added level covers the whole nested
  // read.
  auto guard = cursor.descend();
  if (!guard.ok()) return cursor.error_here(std::string(kTooDeepMessage));
  return skim_type(cursor, allow_plus);
}

Result<Type> read_type(Cursor& cursor, bool allow_plus) {
  const Cursor::Mark start = cursor.position();
  // Going through skim_nested_type makes the outermost type count as one level as well.
  QM_CHECK(skim_nested_type(cursor, allow_plus));
  return Type{cursor.taken_since(start)};
}

void print_type(const Type& type, TokenList& out) { out.append(type.tokens); }

}  // namespace qm
