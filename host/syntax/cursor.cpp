/*
 * Walks one level of a token list by index, handing out pointers into the list instead of copies.
 * The typed peeks build on the plain one, so a place past the end gives null or false. The list is
 * held by pointer and must outlive the cursor, and cursors opened on groups share one depth
 * counter.
 */
#include "cursor.h"

namespace qm {

Cursor::Cursor(const TokenList& tokens, SourceSpan end_span, int* depth)
    : tokens_(&tokens), end_span_(end_span), depth_(depth) {}

const TokenItem* Cursor::peek(std::size_t ahead) const {
  const std::size_t at = pos_ + ahead;
  return at < tokens_->size() ? &(*tokens_)[at] : nullptr;
}

const GroupToken* Cursor::peek_group(std::size_t ahead) const {
  const auto* t = peek(ahead);
  return t ? as_group(*t) : nullptr;
}

const IdentToken* Cursor::peek_ident(std::size_t ahead) const {
  const auto* t = peek(ahead);
  return t ? as_ident(*t) : nullptr;
}

const PunctToken* Cursor::peek_punct(std::size_t ahead) const {
  const auto* t = peek(ahead);
  return t ? as_punct(*t) : nullptr;
}

const LiteralToken* Cursor::peek_literal(std::size_t ahead) const {
  const auto* t = peek(ahead);
  return t ? as_literal(*t) : nullptr;
}

bool Cursor::peek_word(std::string_view word, std::size_t ahead) const {
  const auto* ident = peek_ident(ahead);
  return ident != nullptr && ident->equals(word);
}

bool Cursor::peek_punct_char(char ch, std::size_t ahead) const {
  const auto* punct = peek_punct(ahead);
  return punct != nullptr && punct->ch() == ch;
}

bool Cursor::peek_delimiter(GroupDelimiter delimiter, std::size_t ahead) const {
  const auto* group = peek_group(ahead);
  return group != nullptr && group->delimiter() == delimiter;
}

bool Cursor::peek_op(std::string_view op) const {
  for (std::size_t i = 0; i < op.size(); ++i) {
    const auto* punct = peek_punct(i);
    if (punct == nullptr || punct->ch() != op[i]) return false;
    // The last character's spacing is not tested, so `=` also matches the start of `==`; callers
    // must try longer operators first.
    if (i + 1 < op.size() && !punct->is_joint()) return false;
  }
  return !op.empty();
}

// The index is unchecked, and the reference points into the list itself.
const TokenItem& Cursor::next() { return (*tokens_)[pos_++]; }

void Cursor::take_op(std::string_view op, TokenList& out) {
  // Each punctuation token holds one character, so the length of `op` is the number of trees to
  // consume.
  for (std::size_t i = 0; i < op.size(); ++i) out.push_back(next());
}

bool Cursor::read_optional_semicolon() {
  if (!peek_punct_char(';')) return false;
  ++pos_;
  return true;
}

SourceSpan Cursor::span_here() const {
  const auto* t = peek();
  return t ? token_span(*t) : end_span_;
}

Cursor Cursor::enter(const GroupToken& group) const {
  // This cursor does not move; the caller must still consume the group.
  return Cursor(group.stream(), group.span_close(), depth_);
}

TokenList Cursor::taken_since(std::size_t from) const {
  TokenList out;
  // `from` must not lie beyond the current position, since the subtraction is unsigned.
  out.reserve(pos_ - from);
  for (std::size_t i = from; i < pos_; ++i) out.push_back((*tokens_)[i]);
  return out;
}

SyntaxError Cursor::error_here(std::string message) const {
  return error_at_span(span_here(), std::move(message));
}

SyntaxError unexpected_token(const Cursor& cursor) { return cursor.error_here("unexpected token"); }

}  // namespace qm
