/*
 * Reads an optional visibility and keeps the tokens it covers, which printing appends unchanged.
 * Nothing written is a success with no tokens and an unmoved cursor. A `pub` in plain sight and
 * one inside an invisible group share read_pub but fail differently: the first gives an error, the
 * second leaves the group for the next reader.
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
  // The restriction must fill the parentheses, so `pub(crate x)` fails at `x`.
  if (!cursor.is_at_end()) return cursor.error_here("expected `)`");
  return success();
}

Status read_pub(Cursor& cursor) {
  cursor.next();  // `pub`
  const GroupToken* group = cursor.peek_group();
  // Without parentheses `pub` is complete, and whatever follows is left for the caller.
  if (group == nullptr || group->delimiter() != GroupDelimiter::Parenthesis) return success();
  Cursor inner = cursor.enter(*group);
  QM_CHECK(read_restriction(inner));
  cursor.next();
  return success();
}

// A visibility handed in by a macro inside an invisible group (`$vis`), which
// may be empty for the inherited one.
bool read_invisible(Cursor& cursor, const GroupToken& group) {
  Cursor inner = cursor.enter(group);
  if (!inner.is_at_end()) {
    // An error from read_pub only means that the group is not a visibility, so it is dropped. Only
    // the inner cursor has moved by then.
    if (!inner.peek_word("pub") || !read_pub(inner).ok() || !inner.is_at_end()) return false;
  }
  cursor.next();
  return true;
}

}  // namespace

Result<Visibility> read_visibility(Cursor& cursor) {
  const std::size_t start = cursor.position();
  if (cursor.peek_word("pub")) {
    QM_CHECK(read_pub(cursor));
  } else if (const GroupToken* group = cursor.peek_group();
             group != nullptr && group->delimiter() == GroupDelimiter::None) {
    // The group holds something else, perhaps the type that comes next, so it stays unread and the
    // visibility is inherited.
    if (!read_invisible(cursor, *group)) return Visibility{};
  }
  return Visibility{cursor.taken_since(start)};
}

void print_visibility(const Visibility& visibility, TokenList& out) { out.append(visibility.tokens); }

}  // namespace qm
