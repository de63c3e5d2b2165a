/*
 * Reads a function signature from left to right into its parts, and writes those parts back in the
 * same order. The steps share one cursor, so each must leave it just past what it read. Parameters
 * are checked and counted, but stay in the group they came in, which is what printing puts back.
 */
#include "signature.h"

#include "identifier.h"
#include "signature_params.h"
#include "type_grammar.h"

namespace qm {

namespace {

const IdentToken& take_ident(Cursor& cursor) { return *as_ident(cursor.next()); }

// `safe` is a keyword only in front of `fn` or `extern`.
bool peek_safety(const Cursor& cursor) {
  if (cursor.peek_word("unsafe")) return true;
  return cursor.peek_word("safe") && (cursor.peek_word("fn", 1) || cursor.peek_word("extern", 1));
}

// `const`, `async`, `unsafe` / `safe`, `extern "abi"`, in that order.
void read_qualifiers(Cursor& cursor, Signature& signature) {
  // Each qualifier is tried once, in this order. With `async const fn`, `async` is taken, `const`
  // matches nothing further, and the caller fails with "expected `fn`".
  if (cursor.peek_word("const")) signature.constness.push_back(take_ident(cursor));
  if (cursor.peek_word("async")) signature.asyncness = take_ident(cursor);
  // Marked after `const` and `async`, which have fields of their own; an earlier mark would have
  // them printed twice.
  const Cursor::Mark start = cursor.position();
  if (peek_safety(cursor)) cursor.next();
  if (cursor.peek_word("extern")) {
    cursor.next();
    if (peek_string_literal(cursor)) cursor.next();
  }
  signature.qualifiers = cursor.taken_since(start);
}

Status read_parameters(Cursor& cursor, Signature& signature) {
  const GroupToken* group = cursor.peek_group();
  if (group == nullptr || group->delimiter() != GroupDelimiter::Parenthesis) {
    return cursor.error_here("expected `(`");
  }
  // Entered before it is copied, so that the copy shares the opened contents.
  Cursor inner = cursor.enter(*group);
  signature.params = *group;
  cursor.next();
  // `inner` walks the contents separately, so the outer cursor is already past the group here. For
  // `(&self, x: u8)` the count is 2.
  QM_TRY(signature.param_count, read_parameter_list(inner));
  return success();
}

Status read_return_type(Cursor& cursor, Signature& signature) {
  if (!cursor.peek_op("->")) return success();
  cursor.take_op("->", signature.arrow);
  QM_TRY(signature.output, read_type(cursor, true));
  return success();
}

}  // namespace

Result<Signature> read_signature(Cursor& cursor) {
  Signature signature;
  read_qualifiers(cursor, signature);
  if (!cursor.peek_word("fn")) return cursor.error_here("expected `fn`");
  signature.fn_token = take_ident(cursor);
  QM_TRY(signature.ident, read_plain_identifier(cursor));
  QM_TRY(signature.generics, read_generics(cursor));
  QM_CHECK(read_parameters(cursor, signature));
  QM_CHECK(read_return_type(cursor, signature));
  QM_TRY(signature.where_clause, read_where_clause(cursor));
  return signature;
}

void print_signature(const Signature& signature, TokenList& out) {
  out.append(signature.constness);
  if (signature.asyncness.has_value()) out.push_back(*signature.asyncness);
  out.append(signature.qualifiers);
  out.push_back(signature.fn_token);
  out.push_back(signature.ident);
  out.append(signature.generics.tokens);
  // The group alone decides what is printed; changing `param_count` has no effect here.
  out.push_back(signature.params);
  out.append(signature.arrow);
  print_type(signature.output, out);
  out.append(signature.where_clause.tokens);
}

}  // namespace qm
