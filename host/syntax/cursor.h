// A parse position over a TokenList: peek and advance by token tree, enter
// groups, fork for lookahead.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "../tokens.h"
#include "result.h"

namespace qm {

// How deep parse functions may nest (types in types, patterns in patterns,
// groups in groups) before the input is refused.
inline constexpr int kMaxParseDepth = 256;

class Cursor;

// Counts one level of nesting while it lives; `ok()` is false past the limit.
class DepthGuard {
 public:
  explicit DepthGuard(int* depth) : depth_(depth) { ++*depth_; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;
  ~DepthGuard() { --*depth_; }
  bool ok() const { return *depth_ <= kMaxParseDepth; }

 private:
  int* depth_;
};

class Cursor {
 public:
  // `end_span` is where errors at the end point: the closing delimiter of the
  // group, or the call site for a whole input. `depth` is shared by every cursor
  // of one parse.
  Cursor(const TokenList& tokens, SourceSpan end_span, int* depth);

  bool is_at_end() const { return pos_ >= tokens_->size(); }
  std::size_t position() const { return pos_; }
  std::size_t remaining() const { return tokens_->size() - pos_; }
  const TokenList& tokens() const { return *tokens_; }
  SourceSpan end_span() const { return end_span_; }

  // The tree `ahead` places from here, or nullptr past the end.
  const TokenItem* peek(std::size_t ahead = 0) const;
  const GroupToken* peek_group(std::size_t ahead = 0) const;
  const IdentToken* peek_ident(std::size_t ahead = 0) const;
  const PunctToken* peek_punct(std::size_t ahead = 0) const;
  const LiteralToken* peek_literal(std::size_t ahead = 0) const;
  bool peek_word(std::string_view word, std::size_t ahead = 0) const;
  bool peek_punct_char(char ch, std::size_t ahead = 0) const;
  bool peek_delimiter(GroupDelimiter delimiter, std::size_t ahead = 0) const;
  // True when the next characters are the joint punctuation `op` (such as
  // "::", "->", "..=", "=>"): every character but the last joint to the next.
  bool peek_op(std::string_view op) const;

  // Consumes one tree; precondition: not at the end.
  const TokenItem& next();
  // Consumes one tree and returns a copy of it.
  TokenItem take_token_tree() { return next(); }
  // Consumes `op` as peek_op found it, appending its tokens to `out`.
  void take_op(std::string_view op, TokenList& out);
  // Consumes a `;` if one is next.
  bool read_optional_semicolon();

  // The span of the next tree, or the end span.
  SourceSpan span_here() const;
  // A cursor inside `group`, whose errors at the end point at its closing
  // delimiter.
  Cursor enter(const GroupToken& group) const;
  // A copy of the trees from `from` (a position of this cursor) up to here.
  TokenList taken_since(std::size_t from) const;
  // "expected ...": at the next tree, or at the end span.
  SyntaxError error_here(std::string message) const;
  // One more level of nesting; check `ok()` before going deeper.
  DepthGuard descend() const { return DepthGuard(depth_); }
  int* depth_counter() const { return depth_; }

 private:
  const TokenList* tokens_;
  std::size_t pos_ = 0;
  SourceSpan end_span_;
  int* depth_;
};

// The message for input that nests deeper than kMaxParseDepth.
inline constexpr std::string_view kTooDeepMessage = "nesting is too deep";

// The unexpected-token error at the first tree not consumed.
SyntaxError unexpected_token(const Cursor& cursor);

// Runs `parse(Cursor&) -> Result<T>` over the whole of `tokens`; a tree left
// over fails with the unexpected-token error at the first such tree (empty
// invisible groups are not counted).
template <class F>
auto parse_whole_input(const TokenList& tokens, F&& parse) -> decltype(parse(std::declval<Cursor&>())) {
  int depth = 0;
  Cursor cursor(tokens, call_site_span(), &depth);
  auto result = parse(cursor);
  if (!result.ok()) return result;
  while (!cursor.is_at_end()) {
    const auto* group = cursor.peek_group();
    if (group != nullptr && group->delimiter() == GroupDelimiter::None && group->stream().empty()) {
      cursor.next();
      continue;
    }
    return unexpected_token(cursor);
  }
  return result;
}

}  // namespace qm
