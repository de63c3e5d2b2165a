/*
 * Reads runs of attributes off a cursor and prints them back. Lookahead settles that the `#`, the
 * `!` of an inner one and the brackets are all there before a token is consumed, and the unchecked
 * dereferences of peeked tokens rely on that. The bracket group is kept whole beside its parsed
 * path, form and list or value; printing uses only the whole group, so changes to the parsed parts
 * do not reach the output.
 */
#include "attribute.h"

#include "type_grammar.h"

namespace qm {

namespace {

bool peek_outer_attribute(const Cursor& cursor) {
  return cursor.peek_punct_char('#') && cursor.peek_delimiter(GroupDelimiter::Bracket, 1);
}

bool peek_inner_attribute(const Cursor& cursor) {
  return cursor.peek_punct_char('#') && cursor.peek_punct_char('!', 1) &&
         cursor.peek_delimiter(GroupDelimiter::Bracket, 2);
}

// `unsafe(path ...)`: kept as a list whose path is the `unsafe` keyword.
void read_unsafe_wrapper(Cursor& cursor, Attribute& attribute) {
  // The caller must have peeked both tokens. `unsafe(no_mangle)` gives the path `unsafe` and the
  // list `(no_mangle)`.
  attribute.path.segments.push_back(PathSegment{*cursor.peek_ident(), TokenList{}});
  cursor.next();
  attribute.form = AttrContentForm::List;
  attribute.list = *cursor.peek_group();
  cursor.next();
}

// What the brackets hold: `path`, `path(...)` / `path[...]` / `path{...}`, or
// `path = value`.
Status read_content(Cursor& cursor, Attribute& attribute) {
  if (cursor.peek_word("unsafe") && cursor.peek_delimiter(GroupDelimiter::Parenthesis, 1)) {
    read_unsafe_wrapper(cursor, attribute);
  } else {
    QM_CHECK(read_path_into(cursor, PathStyle::Module, &attribute.path));
    if (cursor.is_at_end()) {
      attribute.form = AttrContentForm::BarePath;
      return success();
    }
    if (cursor.peek_group() != nullptr) {
      attribute.form = AttrContentForm::List;
      attribute.list = *cursor.peek_group();
      cursor.next();
    } else if (peek_single_eq(cursor)) {
      cursor.next();
      // `#[path =]` fails here, so a NameValue attribute that was read has at least one value
      // token.
      if (cursor.is_at_end()) return cursor.error_here("expected expression");
      // The value is taken unparsed up to the end of the brackets, which leaves nothing for the
      // trailing check below.
      const Cursor::Mark start = cursor.position();
      while (!cursor.is_at_end()) cursor.next();
      attribute.form = AttrContentForm::NameValue;
      attribute.value = cursor.taken_since(start);
      return success();
    } else {
      return cursor.error_here("expected `(`, `[`, `{`, `=` or `]`");
    }
  }
  // Both list forms end up here: `#[a(b) c]` is refused at `c`.
  if (!cursor.is_at_end()) return unexpected_token(cursor);
  return success();
}

Status read_bracket(Cursor& cursor, Attribute& attribute) {
  // Entered before it is copied, so that the copy shares the opened contents.
  Cursor inner = cursor.enter(*cursor.peek_group());
  attribute.bracket = *cursor.peek_group();
  // The outer cursor moves past the brackets before their contents are read through `inner`.
  cursor.next();
  return read_content(inner, attribute);
}

// The attributes of `style` in a row: `#`, for an inner one `!`, then the
// brackets.
Result<std::vector<Attribute>> read_attributes(Cursor& cursor, AttrStyle style) {
  const bool inner = style == AttrStyle::Inner;
  std::vector<Attribute> attributes;
  // `#![x]` ends an outer run unconsumed, since `!` stands where the bracket should. No match at
  // all gives an empty vector, not an error.
  while (inner ? peek_inner_attribute(cursor) : peek_outer_attribute(cursor)) {
    Attribute attribute;
    attribute.style = style;
    attribute.pound = *cursor.peek_punct();
    cursor.next();
    if (inner) {
      attribute.bang = *cursor.peek_punct();
      cursor.next();
    }
    QM_CHECK(read_bracket(cursor, attribute));
    attributes.push_back(std::move(attribute));
  }
  return attributes;
}

}  // namespace

Result<std::vector<Attribute>> read_outer_attributes(Cursor& cursor) {
  return read_attributes(cursor, AttrStyle::Outer);
}

Result<std::vector<Attribute>> read_inner_attributes(Cursor& cursor) {
  return read_attributes(cursor, AttrStyle::Inner);
}

void print_attribute(const Attribute& attribute, TokenList& out) {
  out.push_back(attribute.pound);
  if (attribute.style == AttrStyle::Inner) {
    // An inner attribute without a stored `!` gets one at the span of its `#`.
    out.push_back(attribute.bang.value_or(PunctToken('!', Spacing::Alone, attribute.pound.span())));
  }
  out.push_back(attribute.bracket);
}

}  // namespace qm
