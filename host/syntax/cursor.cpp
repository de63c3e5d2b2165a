/*
 * Walks a token list as if invisible groups were not there, keeping a stack of frames, one for
 * each such group it stands in. Moves end in settle(), so the top frame points at the next token
 * to show. The stack is split at entered_: groups below it have been read from, those from it on
 * were opened only to look. Whole-tree reads, marks and taken_since rely on that split.
 */
#include "cursor.h"

namespace qm {

Cursor::Cursor(const TokenList& tokens, SourceSpan end_span, int* depth)
    : base_{&tokens, 0}, end_span_(end_span), depth_(depth) {
  settle();
}

void Cursor::settle_frames() {
  for (;;) {
    Frame& frame = top();
    if (frame.at_end()) {
      if (frames_.empty()) return;
      frames_.pop_back();
      // Leaving a group that was being read lowers the split too; entered_ must not pass the stack
      // size, as other methods index frames_ by it.
      if (entered_ > frames_.size()) entered_ = frames_.size();
      ++top().pos;  // past the group just left
      continue;
    }
    if (!is_invisible(frame.token())) return;
    const TokenList& contents = as_group(frame.token())->stream();
    if (contents.empty()) {
      ++frame.pos;
      continue;
    }
    // Deeper than this the group itself is what the cursor shows.
    if (frames_.size() >= static_cast<std::size_t>(kMaxParseDepth)) return;
    // The push may move the frames, so `frame` is dead after it and the loop fetches top() again.
    frames_.push_back(Frame{&contents, 0});
  }
}

Cursor Cursor::moved_on(std::size_t ahead) const {
  Cursor probe(*this);
  for (std::size_t i = 0; i < ahead && !probe.is_at_end(); ++i) probe.next();
  return probe;
}

const TokenItem* Cursor::peek_across(std::size_t ahead) const {
  // The token lives in the lists, not in the probe.
  return moved_on(ahead).peek();
}

bool Cursor::peek_op(std::string_view op, std::size_t ahead) const {
  if (op.empty() || !peek_punct_char(op[0], ahead)) return false;
  const std::size_t start = index_ahead(ahead);
  // The edge of an invisible group lies in the way. The probe stands on the token itself, and
  // index_ahead(0) cannot give kNoIndex, so this recurses only once.
  if (start == kNoIndex) {
    return moved_on(ahead).peek_op(op);
  }
  const TokenList& list = *top().list;
  for (std::size_t i = 0; i < op.size(); ++i) {
    const PunctToken* punct = start + i < list.size() ? as_punct(list[start + i]) : nullptr;
    if (punct == nullptr || punct->ch() != op[i]) return false;
    // The last character may be joint or not, so `..` also matches the front of `..=`; callers
    // must try the longer operator first.
    if (i + 1 < op.size() && !punct->is_joint()) return false;
  }
  return true;
}

void Cursor::take_op(std::string_view op, TokenList& out) {
  for (std::size_t i = 0; i < op.size(); ++i) out.push_back(next());
}

const GroupToken* Cursor::peek_invisible() const {
  // The first group opened only to look is still the unread tree in its parent, so of nested
  // groups this gives the outermost unread one.
  if (entered_ < frames_.size()) return as_group(parent_of(entered_).token());
  const Frame& frame = top();
  // A group nested too deep to be read through.
  if (!frame.at_end() && is_invisible(frame.token())) return as_group(frame.token());
  return nullptr;
}

bool Cursor::is_inside(const GroupToken& group) const {
  const TokenList* contents = &group.stream();
  for (const Frame& frame : frames_) {
    if (frame.list == contents) return true;
  }
  return false;
}

TokenItem Cursor::take_token_tree() {
  if (entered_ == frames_.size()) return next();
  // Closes the groups opened only to look, which puts the top frame back on the outermost unread
  // group.
  frames_.erase(frames_.begin() + static_cast<std::ptrdiff_t>(entered_), frames_.end());
  Frame& frame = top();
  TokenItem tree = frame.token();
  ++frame.pos;
  settle();
  return tree;
}

TokenRun Cursor::take_rest_of_group() {
  frames_.erase(frames_.begin() + static_cast<std::ptrdiff_t>(entered_), frames_.end());
  Frame& frame = top();
  const std::size_t start = frame.pos < frame.list->size() ? frame.pos : frame.list->size();
  const TokenRun rest(frame.list->items().data() + start, frame.list->size() - start);
  frame.pos = frame.list->size();
  settle();
  return rest;
}

SourceSpan Cursor::span_here() const {
  const auto* t = peek();
  return t ? token_span(*t) : end_span_;
}

Cursor Cursor::enter(const GroupToken& group) const {
  return Cursor(group.stream(), group.span_close(), depth_);
}

// Groups opened only to look are left out, so a mark set before an unread group points at the
// group and can later give it back whole.
Cursor::Mark Cursor::position() const {
  Mark mark;
  mark.base_ = base_.pos;
  if (entered_ > 0) {
    mark.inner_.reserve(entered_);
    for (std::size_t i = 0; i < entered_; ++i) mark.inner_.push_back(frames_[i].pos);
  }
  return mark;
}

namespace {

void append_range(TokenList& out, const TokenList& list, std::size_t begin, std::size_t end) {
  if (end > list.size()) end = list.size();
  if (begin < end) out.append(TokenRun(list.items().data() + begin, end - begin));
}

}  // namespace

// Both positions are paths through the invisible groups entered: a position in
// the cursor's own list, then one in each group. Up to the level where they
// part they are the same; below it the mark's groups were left (the rest of
// each was read) and the cursor's are still open (their start was read).
TokenList Cursor::taken_since(const Mark& from) const {
  TokenList out;
  if (from.inner_.empty() && entered_ == 0) {
    append_range(out, *base_.list, from.base_, base_.pos);
    return out;
  }
  const std::size_t here_levels = entered_ + 1;
  const std::size_t there_levels = from.inner_.size() + 1;
  const auto here = [&](std::size_t level) {
    return level == 0 ? base_.pos : frames_[level - 1].pos;
  };
  const auto there = [&](std::size_t level) {
    return level == 0 ? from.base_ : from.inner_[level - 1];
  };
  const auto here_list = [&](std::size_t level) {
    return level == 0 ? base_.list : frames_[level - 1].list;
  };
  // For `a $g e` with `$g` = `b c d`, a mark after `b` holds 1, then 1 inside the group. Once `e`
  // is read the cursor is at 3 with no group open, so split is 0: `c d` comes from the mark's
  // group, then `e` from index 2 of the shared list.
  std::size_t split = 0;
  const std::size_t levels = here_levels < there_levels ? here_levels : there_levels;
  while (split + 1 < levels && there(split) == here(split)) ++split;
  const TokenList& shared = *here_list(split);
  if (there(split) > here(split)) return out;

  // The mark's groups below the split, outermost first, each with where the
  // rest of it begins.
  std::vector<Frame> left;
  const TokenList* list = &shared;
  for (std::size_t level = split; level + 1 < there_levels; ++level) {
    if (there(level) >= list->size() || !is_invisible((*list)[there(level)])) return out;
    list = &as_group((*list)[there(level)])->stream();
    // Above the last level the mark points at the group it went into, whose rest the deeper entry
    // adds, so this one starts after it.
    const std::size_t begin = level + 2 == there_levels ? there(level + 1) : there(level + 1) + 1;
    left.push_back(Frame{list, begin});
  }
  // Innermost first, since the rest of an inner group comes before the rest of the one around it.
  for (std::size_t i = left.size(); i-- > 0;) {
    append_range(out, *left[i].list, left[i].pos, left[i].list->size());
  }
  const std::size_t begin = there_levels > split + 1 ? there(split) + 1 : there(split);
  append_range(out, shared, begin, here(split));
  for (std::size_t level = split + 1; level < here_levels; ++level) {
    append_range(out, *here_list(level), 0, here(level));
  }
  return out;
}

SyntaxError Cursor::error_here(std::string message) const {
  return error_at_span(span_here(), std::move(message));
}

SyntaxError unexpected_token(const Cursor& cursor) { return cursor.error_here("unexpected token"); }

}  // namespace qm
