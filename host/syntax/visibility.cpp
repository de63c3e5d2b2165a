/*
 * Reads an optional `pub` and its restriction, keeping just the tokens passed over. Without `pub`
 * the cursor does not move, so the list stays empty and means inherited.
 */
#include "visibility.h"

#include "type_grammar.h"

namespace qm {

namespace {

constexpr std::string_view kExpectedRestriction = "expected `crate`, `self`, `super` or `in`";

// The inside of `pub(...)`: `crate`, `self`, `super` or `in path`.
Status read_restriction(Cursor& cursor) {
  if (cursor.peek_word("crate") || cursor.peek_word("self") || cursor.peek_word("super")) {
    cursor.next();
  } else if (cursor.peek_word("in")) {
    cursor.next();
    QM_CHECK(read_path_into(cursor, PathStyle::Module, nullptr));
  } else {
    return cursor.error_here(std::string(kExpectedRestriction));
  }
  // In `pub(crate x)`, `crate` is read and the error points at `x`.
  if (!cursor.is_at_end()) return cursor.error_here("expected `)`");
  return success();
}

Status read_pub(Cursor& cursor) {
  cursor.next();  // `pub`
  const GroupToken* group = cursor.peek_group();
  if (group == nullptr || group->delimiter() != GroupDelimiter::Parenthesis) return success();
  Cursor inner = cursor.enter(*group);
  QM_CHECK(read_restriction(inner));
  // The inner cursor does not move this one; without this step the group would be missing from the
  // tokens that read_visibility takes.
  cursor.next();
  return success();
}

}  // namespace

Result<Visibility> read_visibility(Cursor& cursor) {
  const Cursor::Mark start = cursor.position();
  if (cursor.peek_word("pub")) QM_CHECK(read_pub(cursor));
  return Visibility{cursor.taken_since(start)};
}

void print_visibility(const Visibility& visibility, TokenList& out) {
  out.append(visibility.tokens);
}

}  // namespace qm
