// A parse position over a TokenList: peek and advance by token, enter groups.
//
// Tokens that a `macro_rules!` fragment forwards arrive inside invisible
// groups (`$t:ty`, `$e:expr`, `$p:pat`, ...). The cursor reads through them the
// way the compiler's parser does: its peeks, `next`, `is_at_end` and
// `span_here` see the tokens inside, as if the group were not there. The few
// readers to whom a group means something (an expression operand, the start
// of a type or a pattern) look at it with `peek_invisible` and take it whole
// with `take_token_tree`. Marks and `taken_since` give back what was read in
// its original structure, so a node that consumed a whole group keeps it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "../tokens.h"
#include "result.h"

namespace qm {

// How deep parse functions may nest (types in types, patterns in patterns,
// groups in groups) before the input is refused. Invisible groups nested
// deeper than this are not read through: the cursor shows the group itself.
inline constexpr int kMaxParseDepth = 256;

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
  // A position of the cursor, for `taken_since`.
  class Mark {
   private:
    friend class Cursor;
    std::size_t base_ = 0;
    // Positions inside the invisible groups that had been entered, outermost
    // first; empty in the common case.
    std::vector<std::size_t> inner_;
  };

  // `end_span` is where errors at the end point: the closing delimiter of the
  // group, or the call site for a whole input. `depth` is shared by every cursor
  // of one parse.
  Cursor(const TokenList& tokens, SourceSpan end_span, int* depth);

  bool is_at_end() const { return frames_.empty() && base_.at_end(); }
  SourceSpan end_span() const { return end_span_; }

  // The token `ahead` places from here, or nullptr past the end.
  const TokenItem* peek(std::size_t ahead = 0) const {
    const std::size_t at = index_ahead(ahead);
    if (at == kNoIndex) return peek_across(ahead);
    const TokenList& list = *top().list;
    return at < list.size() ? &list[at] : nullptr;
  }
  // A delimited group (parentheses, braces, brackets).
  const GroupToken* peek_group(std::size_t ahead = 0) const {
    const TokenItem* t = peek(ahead);
    const GroupToken* group = t != nullptr ? as_group(*t) : nullptr;
    return group != nullptr && group->delimiter() != GroupDelimiter::None ? group : nullptr;
  }
  const IdentToken* peek_ident(std::size_t ahead = 0) const {
    const TokenItem* t = peek(ahead);
    return t != nullptr ? as_ident(*t) : nullptr;
  }
  const PunctToken* peek_punct(std::size_t ahead = 0) const {
    const TokenItem* t = peek(ahead);
    return t != nullptr ? as_punct(*t) : nullptr;
  }
  const LiteralToken* peek_literal(std::size_t ahead = 0) const {
    const TokenItem* t = peek(ahead);
    return t != nullptr ? as_literal(*t) : nullptr;
  }
  bool peek_word(std::string_view word, std::size_t ahead = 0) const {
    const IdentToken* ident = peek_ident(ahead);
    return ident != nullptr && ident->equals(word);
  }
  bool peek_punct_char(char ch, std::size_t ahead = 0) const {
    const PunctToken* punct = peek_punct(ahead);
    return punct != nullptr && punct->ch() == ch;
  }
  bool peek_delimiter(GroupDelimiter delimiter, std::size_t ahead = 0) const {
    const GroupToken* group = peek_group(ahead);
    return group != nullptr && group->delimiter() == delimiter;
  }
  // True when the characters from `ahead` on are the joint punctuation `op`
  // (such as "::", "->", "..=", "=>"): every character but the last joint to
  // the next, all in one group (the compiler never joins across the edge of
  // an invisible group).
  bool peek_op(std::string_view op, std::size_t ahead = 0) const;

  // Consumes one token (a delimited group whole); precondition: not at the end.
  const TokenItem& next() {
    Frame& frame = top();
    const TokenItem& token = (*frame.list)[frame.pos++];
    entered_ = frames_.size();
    settle();
    return token;
  }
  // Consumes `op` as peek_op found it, appending its tokens to `out`.
  void take_op(std::string_view op, TokenList& out);

  // The invisible group that the next token tree is, when it is one; it holds
  // at least one token. Read through unless nested too deep.
  const GroupToken* peek_invisible() const;
  // Whether the next token stands inside `group`, an invisible group.
  bool is_inside(const GroupToken& group) const;
  // Consumes the next token tree whole, an invisible group included, and
  // returns a copy of it.
  TokenItem take_token_tree();
  // Consumes, as they are, the trees left in the innermost group that the
  // cursor has entered (the cursor's own list when it has entered none).
  TokenRun take_rest_of_group();

  // The span of the next token, or the end span.
  SourceSpan span_here() const;
  // A cursor inside `group`, whose errors at the end point at its closing
  // delimiter.
  Cursor enter(const GroupToken& group) const;
  Mark position() const;
  // The trees from `from` (a mark of this cursor) up to here, as they stand in
  // the input: an invisible group read whole is that group, one read in part
  // gives the part read.
  TokenList taken_since(const Mark& from) const;
  // "expected ...": at the next token, or at the end span.
  SyntaxError error_here(std::string message) const;
  // One more level of nesting; check `ok()` before going deeper.
  DepthGuard descend() const { return DepthGuard(depth_); }

 private:
  struct Frame {
    const TokenList* list;
    std::size_t pos;
    bool at_end() const { return pos >= list->size(); }
    const TokenItem& token() const { return (*list)[pos]; }
  };

  Frame& top() { return frames_.empty() ? base_ : frames_.back(); }
  const Frame& top() const { return frames_.empty() ? base_ : frames_.back(); }
  // The frame that holds the group of `frames_[index]`.
  Frame& parent_of(std::size_t index) { return index == 0 ? base_ : frames_[index - 1]; }
  const Frame& parent_of(std::size_t index) const {
    return index == 0 ? base_ : frames_[index - 1];
  }
  // Brings the cursor to rest before the next token: out of the invisible
  // groups used up, past empty ones, into the one the next token is in.
  void settle() {
    if (!frames_.empty() || (!base_.at_end() && is_invisible(base_.token()))) settle_frames();
  }
  void settle_frames();
  static bool is_invisible(const TokenItem& token) {
    const GroupToken* group = as_group(token);
    return group != nullptr && group->delimiter() == GroupDelimiter::None;
  }
  // Where the token `ahead` places on stands in the current frame when no
  // invisible group starts or ends before it (the frame's size past its end),
  // or kNoIndex.
  std::size_t index_ahead(std::size_t ahead) const {
    const Frame& frame = top();
    for (std::size_t i = 1; i <= ahead; ++i) {
      const std::size_t at = frame.pos + i;
      if (at >= frame.list->size()) return frames_.empty() ? frame.list->size() : kNoIndex;
      if (is_invisible((*frame.list)[at])) return kNoIndex;
    }
    return frame.pos + ahead;
  }
  static constexpr std::size_t kNoIndex = static_cast<std::size_t>(-1);
  // A copy moved on by `ahead` tokens, for a lookahead across the edge of an
  // invisible group; at the end when the end comes first.
  Cursor moved_on(std::size_t ahead) const;
  const TokenItem* peek_across(std::size_t ahead) const;

  Frame base_;
  // The invisible groups the cursor stands in, outermost first. Those from
  // `entered_` on were only entered to find the next token: nothing in them is
  // consumed yet.
  std::vector<Frame> frames_;
  std::size_t entered_ = 0;
  SourceSpan end_span_;
  int* depth_;
};

// The message for input that nests deeper than kMaxParseDepth.
inline constexpr std::string_view kTooDeepMessage = "nesting is too deep";

// The unexpected-token error at the first token not consumed.
SyntaxError unexpected_token(const Cursor& cursor);

// Runs `parse(Cursor&) -> Result<T>` over the whole of `tokens`; a token left
// over fails with the unexpected-token error at the first such token.
template <class F>
auto parse_whole_input(const TokenList& tokens, F&& parse)
    -> decltype(parse(std::declval<Cursor&>())) {
  int depth = 0;
  Cursor cursor(tokens, call_site_span(), &depth);
  auto result = parse(cursor);
  if (result.ok() && !cursor.is_at_end()) return unexpected_token(cursor);
  return result;
}

}  // namespace qm
