// Reading the patterns that open a group: parenthesized, tuple, slice,
// tuple-struct and struct patterns.
#include <string>
#include <utility>

#include "attribute.h"
#include "identifier.h"
#include "pattern_parts.h"
#include "type_grammar.h"

namespace qm::pattern_parts {

namespace {

std::string expected_separator(char close) {
  return std::string("expected `,` or `") + close + "`";
}

// Consumes the group the cursor is at and records it in `pattern`. The group
// is opened first, so that the copy kept shares its contents instead of
// opening them again.
const GroupToken& take_group(Cursor& cursor, Pattern& pattern) {
  const GroupToken& group = *cursor.peek_group();
  cursor.next();
  (void)group.stream();
  pattern.parts().group = group;
  return group;
}

// Room for one element per `,` at this level and one more, so that a long
// list is not moved as it grows.
void reserve_elements(const GroupToken& group, Pattern& pattern) {
  std::size_t commas = 0;
  for (const TokenItem& token : group.stream()) {
    if (is_punct(token, ',')) ++commas;
  }
  pattern.elems.reserve(commas + 1);
  pattern.parts().puncts.reserve(commas);
}

// `p, q, ...` with an optional trailing comma, each element a pattern that
// may have alternatives.
Status read_elements(Cursor& inner, char close, Pattern& pattern) {
  while (!inner.is_at_end()) {
    QM_CHECK(read_alternatives(inner, pattern.elems.emplace_back()));
    if (inner.is_at_end()) break;
    if (!inner.peek_punct_char(',')) return inner.error_here(expected_separator(close));
    pattern.parts().puncts.push_back(*inner.peek_punct());
    inner.next();
  }
  return success();
}

Status read_element_group(Cursor& cursor, PatternKind kind, char close, TokenList path,
                          Pattern& into) {
  into.kind = kind;
  into.tokens = std::move(path);
  const GroupToken& group = take_group(cursor, into);
  reserve_elements(group, into);
  Cursor inner = cursor.enter(group);
  return read_elements(inner, close, into);
}

bool is_tuple_index(const LiteralToken& literal) {
  const std::string_view text = literal.text();
  if (text.empty()) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

bool at_rest(const Cursor& cursor) {
  return cursor.peek_op("..") && !cursor.peek_op("..=") && !cursor.peek_op("...");
}

// One field after its attributes: `name: p`, `0: p`, or `ref? mut? name`.
Result<FieldPattern> read_field(Cursor& inner, TokenList attrs) {
  FieldPattern field;
  field.attrs = std::move(attrs);
  const Cursor::Mark start = inner.position();
  const auto* literal = inner.peek_literal();
  const auto* ident = inner.peek_ident();
  const bool named = (literal != nullptr && is_tuple_index(*literal)) ||
                     (ident != nullptr && is_plain_identifier(*ident));
  if (named && peek_single_colon(inner, 1)) {
    inner.next();
    inner.next();
    field.member = inner.taken_since(start);
    QM_CHECK(read_alternatives(inner, field.pattern.emplace_back()));
    return field;
  }
  QM_CHECK(read_ident_binding(inner, false, field.pattern.emplace_back()));
  return field;
}

// The fields, each with its attributes, then an optional `..` with its own.
Status read_fields(Cursor& inner, Pattern& pattern) {
  while (!inner.is_at_end()) {
    const Cursor::Mark start = inner.position();
    QM_TRY(std::vector<Attribute> attributes, read_outer_attributes(inner));
    (void)attributes;
    if (at_rest(inner)) {
      inner.next();
      inner.next();
      pattern.parts().rest = inner.taken_since(start);
      if (!inner.is_at_end()) return inner.error_here("expected `}`");
      break;
    }
    QM_TRY(FieldPattern field, read_field(inner, inner.taken_since(start)));
    pattern.parts().fields.push_back(std::move(field));
    if (inner.is_at_end()) break;
    if (!inner.peek_punct_char(',')) return inner.error_here(expected_separator('}'));
    pattern.parts().puncts.push_back(*inner.peek_punct());
    inner.next();
  }
  return success();
}

}  // namespace

Status read_paren_or_tuple(Cursor& cursor, Pattern& into) {
  QM_CHECK(read_element_group(cursor, PatternKind::Tuple, ')', TokenList{}, into));
  // One pattern and no comma is a parenthesized pattern, unless it is `..`.
  if (into.elems.size() == 1 && into.parts().puncts.empty() &&
      into.elems.front().kind != PatternKind::Rest) {
    into.kind = PatternKind::Paren;
  }
  return success();
}

Status read_slice(Cursor& cursor, Pattern& into) {
  return read_element_group(cursor, PatternKind::Slice, ']', TokenList{}, into);
}

Status read_tuple_struct(Cursor& cursor, TokenList path, Pattern& into) {
  return read_element_group(cursor, PatternKind::TupleStruct, ')', std::move(path), into);
}

Status read_struct(Cursor& cursor, TokenList path, Pattern& into) {
  into.kind = PatternKind::Struct;
  into.tokens = std::move(path);
  Cursor inner = cursor.enter(take_group(cursor, into));
  return read_fields(inner, into);
}

}  // namespace qm::pattern_parts
