// Reading patterns: the single-pattern reading, alternatives, and every kind
// that does not open a group of its own.
#include "pattern.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "identifier.h"
#include "path.h"
#include "pattern_parts.h"
#include "type.h"

namespace qm {

// The word itself is not stored, so keyword_ident has to be given it again to rebuild the
// identifier.
KeywordToken keyword_token(const IdentToken& ident) {
  return KeywordToken{ident.span(), ident.host_ref()};
}

IdentToken keyword_ident(const KeywordToken& keyword, std::string_view word) {
  return IdentToken(word, false, keyword.span, keyword.host_ref);
}

PatternParts& Pattern::parts() {
  if (!parts_) parts_ = Owned<PatternParts>::make();
  return *parts_;
}

// Patterns without parts share one empty object, so callers needn't test for null.
const PatternParts& Pattern::parts() const {
  static const PatternParts none;
  return parts_ ? *parts_ : none;
}

Pattern::Pattern(const Pattern& other)
    : kind(other.kind),
      tokens(other.tokens),
      by_ref(other.by_ref),
      mutability(other.mutability),
      name(other.name),
      at(other.at),
      lead(other.lead),
      elems(other.elems),
      parts_(other.parts_ ? Owned<PatternParts>::make(*other.parts_) : Owned<PatternParts>()) {}

Pattern& Pattern::operator=(const Pattern& other) {
  // Copies first and then moves the copy in, so a throwing copy leaves this pattern as it was, and
  // `other` may even be one of its own `elems`. The temporary must bind to a move assignment; with
  // none declared, this line would call itself without end.
  if (this != &other) *this = Pattern(other);
  return *this;
}

// Defined here, where PatternParts is a complete type, as the unique_ptr needs in order to delete
// it.
Pattern::~Pattern() = default;

namespace {

using pattern_parts::read_alternatives;
using pattern_parts::read_ident_binding;
using pattern_parts::read_node;

// Words that begin a path rather than name a binding: `crate`, `self`,
// `super`, `Self`, `$crate`.
bool is_path_start_word(const IdentToken& ident) {
  return !is_plain_identifier(ident) && is_path_segment_identifier(ident, true);
}

void skip(Cursor& cursor, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) cursor.next();
}

Status leaf(PatternKind kind, TokenList tokens, Pattern& into) {
  into.kind = kind;
  into.tokens = std::move(tokens);
  return success();
}

// A `|` that separates alternatives (the first half of `||` does not).
bool at_alternative_bar(const Cursor& cursor) {
  return cursor.peek_punct_char('|') && !cursor.peek_op("||");
}

// Whether a range bound (a literal, a negative literal or a path) starts
// `ahead` trees from the cursor.
bool can_start_bound(const Cursor& cursor, std::size_t ahead) {
  const TokenItem* token = cursor.peek(ahead);
  if (token == nullptr) return false;
  if (as_literal(*token) != nullptr) return true;
  if (const auto* ident = as_ident(*token)) {
    if (ident->equals("true") || ident->equals("false") || is_path_start_word(*ident)) return true;
    return is_plain_identifier(*ident);
  }
  if (is_punct(*token, '-')) return cursor.peek_literal(ahead + 1) != nullptr;
  return is_punct(*token, '<') || cursor.peek_op("::", ahead);
}

// `<` Type (`as` TypePath)? `>` followed by `::` and the rest of the path.
Status read_qualified_path(Cursor& cursor) {
  // The type and paths are read only to check them and to move the cursor; callers collect the
  // tokens from the position they noted before the call.
  cursor.next();  // `<`
  QM_TRY(Type self_type, read_type(cursor));
  (void)self_type;
  if (cursor.peek_word("as")) {
    cursor.next();
    QM_TRY(Path trait_path, read_path(cursor, PathStyle::Type));
    (void)trait_path;
  }
  if (!cursor.peek_punct_char('>')) return cursor.error_here("expected `>`");
  cursor.next();
  // The `::` is only peeked at, since read_path takes it as a leading separator: for `<T as
  // Trait>::Item` the rest is `::Item`.
  if (!cursor.peek_op("::")) return cursor.error_here("expected `::`");
  QM_TRY(Path rest, read_path(cursor, PathStyle::Expression));
  (void)rest;
  return success();
}

// A range bound: `-`? literal, or a path.
Status read_bound(Cursor& cursor) {
  // Gives one error for whatever can't begin a bound, before the branches below start consuming
  // tokens.
  if (!can_start_bound(cursor, 0)) return cursor.error_here("expected a literal or a path");
  if (cursor.peek_punct_char('-')) {
    skip(cursor, 2);
    return success();
  }
  if (cursor.peek_literal() != nullptr || cursor.peek_word("true") || cursor.peek_word("false")) {
    cursor.next();
    return success();
  }
  if (cursor.peek_punct_char('<')) return read_qualified_path(cursor);
  QM_TRY(Path path, read_path(cursor, PathStyle::Expression));
  (void)path;
  return success();
}

constexpr std::string_view kRangeNeedsParens =
    "a range pattern here needs parentheses, as in `&(a..=b)`";
constexpr std::string_view kObsoleteRange = "`...` range patterns are not allowed; use `..=`";

// After a bound read from `start`: a range if a range operator follows,
// otherwise a pattern of `kind` made of the tokens read.
Status finish_bound(Cursor& cursor, const Cursor::Mark& start, PatternKind kind, bool allow_range,
                    Pattern& into) {
  if (!cursor.peek_op("..")) return leaf(kind, cursor.taken_since(start), into);
  if (!allow_range) return cursor.error_here(std::string(kRangeNeedsParens));
  if (cursor.peek_op("...")) return cursor.error_here(std::string(kObsoleteRange));
  if (cursor.peek_op("..=")) {
    skip(cursor, 3);
    QM_CHECK(read_bound(cursor));
  } else {
    skip(cursor, 2);
    if (can_start_bound(cursor, 0)) QM_CHECK(read_bound(cursor));
  }
  return leaf(PatternKind::Range, cursor.taken_since(start), into);
}

// `..` alone, or a range with no lower bound.
Status read_rest_or_range_to(Cursor& cursor, bool allow_range, Pattern& into) {
  const Cursor::Mark start = cursor.position();
  if (cursor.peek_op("...")) return cursor.error_here(std::string(kObsoleteRange));
  const bool inclusive = cursor.peek_op("..=");
  if (!inclusive && !can_start_bound(cursor, 2)) {
    skip(cursor, 2);
    return leaf(PatternKind::Rest, cursor.taken_since(start), into);
  }
  if (!allow_range) return cursor.error_here(std::string(kRangeNeedsParens));
  skip(cursor, inclusive ? 3 : 2);
  QM_CHECK(read_bound(cursor));
  return leaf(PatternKind::Range, cursor.taken_since(start), into);
}

// A path, then what it heads: a macro invocation, a tuple-struct or struct
// pattern, a range, or the path pattern itself.
Status read_path_based(Cursor& cursor, bool allow_range, Pattern& into) {
  const Cursor::Mark start = cursor.position();
  if (cursor.peek_punct_char('<')) {
    QM_CHECK(read_qualified_path(cursor));
    return finish_bound(cursor, start, PatternKind::Path, allow_range, into);
  }
  QM_TRY(Path path, read_path(cursor, PathStyle::Expression));
  (void)path;
  if (cursor.peek_punct_char('!') && !cursor.peek_op("!=")) {
    cursor.next();
    if (cursor.peek_group() == nullptr) return cursor.error_here("expected `(`, `[` or `{`");
    cursor.next();
    return leaf(PatternKind::Macro, cursor.taken_since(start), into);
  }
  if (cursor.peek_delimiter(GroupDelimiter::Parenthesis)) {
    return pattern_parts::read_tuple_struct(cursor, cursor.taken_since(start), into);
  }
  if (cursor.peek_delimiter(GroupDelimiter::Brace)) {
    return pattern_parts::read_struct(cursor, cursor.taken_since(start), into);
  }
  return finish_bound(cursor, start, PatternKind::Path, allow_range, into);
}

// `&` or `&mut`, then a pattern that is no range.
Status read_reference(Cursor& cursor, Pattern& into) {
  into.kind = PatternKind::Reference;
  into.lead = *cursor.peek_punct();
  cursor.next();
  if (cursor.peek_word("mut")) {
    into.mutability = keyword_token(*cursor.peek_ident());
    cursor.next();
  }
  return read_node(cursor, false, into.elems.emplace_back());
}

// `box` and its pattern, kept as the tokens read.
Status read_box(Cursor& cursor, Pattern& into) {
  const Cursor::Mark start = cursor.position();
  cursor.next();
  // Read only to find where it ends; on the heap, off the reader's frames.
  const auto inner = Owned<Pattern>::make();
  QM_CHECK(read_node(cursor, false, *inner));
  return leaf(PatternKind::Verbatim, cursor.taken_since(start), into);
}

Status read_const_block(Cursor& cursor, Pattern& into) {
  const Cursor::Mark start = cursor.position();
  cursor.next();
  if (!cursor.peek_delimiter(GroupDelimiter::Brace)) return cursor.error_here("expected `{`");
  cursor.next();
  return leaf(PatternKind::ConstBlock, cursor.taken_since(start), into);
}

// Whether the tree after the invisible group the cursor is at continues a
// pattern that begins inside it: a tuple-struct or struct pattern after a
// path (`$t(..)`, `$t { .. }`), a range after a bound (`$lo..=$hi`).
bool continues_after_group(const Cursor& cursor) {
  Cursor after = cursor;
  after.take_token_tree();
  return after.peek_delimiter(GroupDelimiter::Parenthesis) ||
         after.peek_delimiter(GroupDelimiter::Brace) || after.peek_op("..");
}

// An invisible group that is one pattern on its own, as a macro hands over a
// `$p:pat`: its contents, which may have alternatives, make the pattern, and
// printing puts the group back around it.
Status read_invisible(Cursor& cursor, const GroupToken& group, Pattern& into) {
  cursor.take_token_tree();
  Cursor inner = cursor.enter(group);
  QM_CHECK(read_alternatives(inner, into));
  if (!inner.is_at_end()) return unexpected_token(inner);
  into.parts().invisible.push_back(group);
  return success();
}

Status read_starting_with_ident(Cursor& cursor, const IdentToken& ident, bool allow_range,
                                Pattern& into) {
  if (!ident.is_raw()) {
    if (ident.equals("_")) {
      const Cursor::Mark start = cursor.position();
      cursor.next();
      return leaf(PatternKind::Wild, cursor.taken_since(start), into);
    }
    if (ident.equals("true") || ident.equals("false")) {
      const Cursor::Mark start = cursor.position();
      cursor.next();
      return finish_bound(cursor, start, PatternKind::Literal, allow_range, into);
    }
    if (ident.equals("ref") || ident.equals("mut")) return read_ident_binding(cursor, true, into);
    if (ident.equals("box")) return read_box(cursor, into);
    if (ident.equals("const")) return read_const_block(cursor, into);
    if (is_path_start_word(ident)) return read_path_based(cursor, allow_range, into);
    if (!is_plain_identifier(ident)) return cursor.error_here("expected pattern");
  }
  const bool heads_path = cursor.peek_op("::", 1) || cursor.peek_punct_char('!', 1) ||
                          cursor.peek_delimiter(GroupDelimiter::Parenthesis, 1) ||
                          cursor.peek_delimiter(GroupDelimiter::Brace, 1) ||
                          cursor.peek_op("..", 1);
  if (heads_path) return read_path_based(cursor, allow_range, into);
  return read_ident_binding(cursor, true, into);
}

// Makes `into`, read as the first alternative, the first of an `|` pattern.
void begin_alternatives(std::optional<PunctToken> lead, Pattern& into) {
  std::vector<Pattern> alternatives;
  alternatives.push_back(std::move(into));
  into = Pattern();
  into.kind = PatternKind::Or;
  into.lead = lead;
  into.elems = std::move(alternatives);
}

}  // namespace

namespace pattern_parts {

Status read_node(Cursor& cursor, bool allow_range, Pattern& into) {
  const DepthGuard guard = cursor.descend();
  if (!guard.ok()) return cursor.error_here(std::string(kTooDeepMessage));
  // A subpattern that begins with an invisible group is the group's pattern,
  // unless what follows continues it: then it is read through the group,
  // whose tokens stay whole in its path or range.
  const GroupToken* invisible = cursor.peek_invisible();
  if (invisible != nullptr && !continues_after_group(cursor)) {
    return read_invisible(cursor, *invisible, into);
  }
  const TokenItem* token = cursor.peek();
  if (token == nullptr) return cursor.error_here("expected pattern");

  if (const auto* group = as_group(*token)) {
    switch (group->delimiter()) {
      case GroupDelimiter::Parenthesis: return read_paren_or_tuple(cursor, into);
      case GroupDelimiter::Bracket: return read_slice(cursor, into);
      case GroupDelimiter::Brace: break;
      case GroupDelimiter::None:
        // The cursor reads through every invisible group but those nested too
        // deep.
        return cursor.error_here(std::string(kTooDeepMessage));
    }
    return cursor.error_here("expected pattern");
  }
  if (const auto* ident = as_ident(*token)) {
    return read_starting_with_ident(cursor, *ident, allow_range, into);
  }
  const Cursor::Mark start = cursor.position();
  if (as_literal(*token) != nullptr) {
    cursor.next();
    return finish_bound(cursor, start, PatternKind::Literal, allow_range, into);
  }
  const PunctToken& punct = *as_punct(*token);
  switch (punct.ch()) {
    case '&': return read_reference(cursor, into);
    case '.':
      if (cursor.peek_op("..")) return read_rest_or_range_to(cursor, allow_range, into);
      break;
    case '-':
      if (cursor.peek_literal(1) == nullptr) {
        cursor.next();
        return cursor.error_here("expected literal");
      }
      skip(cursor, 2);
      return finish_bound(cursor, start, PatternKind::Literal, allow_range, into);
    case '<': return read_path_based(cursor, allow_range, into);
    case ':':
      if (cursor.peek_op("::")) return read_path_based(cursor, allow_range, into);
      break;
    default: break;
  }
  return cursor.error_here("expected pattern");
}

Status read_alternatives(Cursor& cursor, Pattern& into) {
  std::optional<PunctToken> lead;
  if (at_alternative_bar(cursor)) {
    lead = *cursor.peek_punct();
    cursor.next();
  }
  QM_CHECK(read_node(cursor, true, into));
  if (!lead && !at_alternative_bar(cursor)) return success();
  begin_alternatives(lead, into);
  while (at_alternative_bar(cursor)) {
    into.parts().puncts.push_back(*cursor.peek_punct());
    cursor.next();
    QM_CHECK(read_node(cursor, true, into.elems.emplace_back()));
  }
  return success();
}

Status read_ident_binding(Cursor& cursor, bool allow_at, Pattern& into) {
  into.kind = PatternKind::Ident;
  if (cursor.peek_word("ref")) {
    into.by_ref = keyword_token(*cursor.peek_ident());
    cursor.next();
  }
  if (cursor.peek_word("mut")) {
    into.mutability = keyword_token(*cursor.peek_ident());
    cursor.next();
  }
  QM_TRY(into.name, read_plain_identifier(cursor));
  if (allow_at && cursor.peek_punct_char('@')) {
    into.at = *cursor.peek_punct();
    cursor.next();
    return read_node(cursor, true, into.elems.emplace_back());
  }
  return success();
}

}  // namespace pattern_parts

namespace {

template <typename Read>
Result<Pattern> read_whole(Read read) {
  Pattern pattern;
  QM_CHECK(read(pattern));
  return pattern;
}

}  // namespace

Result<Pattern> read_single_pattern(Cursor& cursor) {
  return read_whole([&cursor](Pattern& into) { return read_node(cursor, true, into); });
}

Result<Pattern> read_pattern_with_alternatives(Cursor& cursor) {
  return read_whole([&cursor](Pattern& into) { return read_alternatives(cursor, into); });
}

Result<Pattern> parse_one_pattern(const TokenList& tokens) {
  return parse_whole_input(tokens, [](Cursor& cursor) { return read_single_pattern(cursor); });
}

}  // namespace qm
