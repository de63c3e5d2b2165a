/*
 * Shares the contents of groups among their copies through a plain reference count; the reference
 * that brings the count to zero destroys them. An input group starts with only a source and a
 * handle, and the first call to stream() stores its tokens in the shared contents, so that its
 * copies see them too. Editing in place goes through unshared_stream(), which refuses shared or
 * unopened contents, while set_stream() swaps in new ones. Nested lists are torn down with a work
 * list instead of recursion, which is why release_nested() has to run before a list's items are
 * destroyed or replaced.
 */
#include "tokens.h"

#include <array>
#include <optional>

#include "panic.h"

namespace qm {

// The contents of a group: made by the core, lexed, or still behind the
// handle of an input group that nobody has entered yet.
struct GroupContents {
  // Starts at 1 for the ContentsRef that takes over from the Owned, so that constructor adds
  // nothing to the count.
  std::uint32_t references = 1;
  const GroupSource* source = nullptr;
  std::uint32_t handle = 0;
  bool opened = true;
  TokenList list;
};

ContentsRef::ContentsRef(Owned<GroupContents> contents) noexcept : contents_(contents.release()) {}

ContentsRef::ContentsRef(const ContentsRef& other) noexcept : contents_(other.contents_) {
  if (contents_ != nullptr) ++contents_->references;
}

ContentsRef& ContentsRef::operator=(const ContentsRef& other) noexcept {
  GroupContents* const shared = other.contents_;
  // Counting up before drop() keeps self-assignment alive: a count of 1 goes to 2 and back to 1,
  // while dropping first would reach 0 and destroy the contents about to be shared.
  if (shared != nullptr) ++shared->references;
  drop();
  contents_ = shared;
  return *this;
}

ContentsRef& ContentsRef::operator=(ContentsRef&& other) noexcept {
  if (this != &other) {
    drop();
    contents_ = other.contents_;
    other.contents_ = nullptr;
  }
  return *this;
}

ContentsRef::~ContentsRef() { drop(); }

bool ContentsRef::is_unique() const { return contents_ != nullptr && contents_->references == 1; }

void ContentsRef::drop() noexcept {
  if (contents_ != nullptr && --contents_->references == 0) {
    // The last reference owns the contents again and destroys them.
    Owned<GroupContents> owned(contents_);
  }
  contents_ = nullptr;
}

namespace {

ContentsRef known_contents(TokenList stream) {
  auto contents = Owned<GroupContents>::make();
  contents->list = std::move(stream);
  return ContentsRef(std::move(contents));
}

const TokenList& no_tokens() {
  static const TokenList empty;
  return empty;
}

}  // namespace

GroupToken::GroupToken() = default;

GroupToken::GroupToken(GroupDelimiter delimiter, TokenList stream, SourceSpan span)
    : delimiter_(delimiter),
      span_(span),
      open_(span),
      close_(span),
      contents_(known_contents(std::move(stream))) {}

GroupToken::GroupToken(GroupDelimiter delimiter, SourceSpan span, SourceSpan open, SourceSpan close,
                       const GroupSource* source, std::uint32_t host_ref)
    : delimiter_(delimiter), span_(span), open_(open), close_(close), host_ref_(host_ref) {
  auto contents = Owned<GroupContents>::make();
  contents->source = source;
  contents->handle = host_ref;
  contents->opened = false;
  contents_ = ContentsRef(std::move(contents));
}

GroupToken::GroupToken(GroupDelimiter delimiter, TokenList stream, SourceSpan span, SourceSpan open,
                       SourceSpan close, std::uint32_t host_ref)
    : delimiter_(delimiter),
      span_(span),
      open_(open),
      close_(close),
      host_ref_(host_ref),
      contents_(known_contents(std::move(stream))) {}

const TokenList& GroupToken::stream() const {
  if (contents_.get() == nullptr) return no_tokens();
  GroupContents& contents = *contents_.get();
  if (!contents.opened) {
    if (contents.source == nullptr) raise_panic("internal error: an input group has no source");
    contents.list = contents.source->open_group(contents.handle);
    // Set only after the tokens are stored, so a call that fails above leaves the group unopened.
    // From here on the source is not needed again.
    contents.opened = true;
    contents.source = nullptr;
  }
  return contents.list;
}

bool GroupToken::is_opened() const { return contents_.get() == nullptr || contents_.get()->opened; }

TokenList* GroupToken::unshared_stream() {
  // Contents that are null also fail is_unique(), so get() is dereferenced only when there is
  // something behind it; a group made empty therefore yields null here.
  if (!contents_.is_unique() || !contents_.get()->opened) return nullptr;
  return &contents_.get()->list;
}

void GroupToken::set_stream(TokenList stream) {
  // Only this group's reference is replaced; copies keep the old contents and their own handles.
  contents_ = known_contents(std::move(stream));
  host_ref_ = 0;
}

// Opens the contents first, because a group without its handle can be described only by its
// tokens. A group whose handle was dropped here thus has known contents.
void GroupToken::set_span(SourceSpan span) {
  (void)stream();
  span_ = open_ = close_ = span;
  host_ref_ = 0;
}

SourceSpan token_span(const TokenItem& token) {
  switch (token.kind()) {
    case TokenItem::Kind::Group: return token.group()->span();
    case TokenItem::Kind::Ident: return token.ident()->span();
    case TokenItem::Kind::Punct: return token.punct()->span();
    case TokenItem::Kind::Literal: break;
  }
  return token.literal()->span();
}

TokenList& TokenList::operator=(TokenList&& other) noexcept {
  if (this != &other) {
    // Has to come before the move, since the vector would destroy the old items itself, one nested
    // list inside another.
    release_nested();
    items_ = std::move(other.items_);
  }
  return *this;
}

void TokenList::clear() {
  release_nested();
  items_.clear();
}

namespace {

// The contents waiting to be released: a few in place, any more on the heap.
// Most lists hold no group of their own, or only a few.
class PendingContents {
 public:
  void push(ContentsRef contents) {
    if (in_place_count_ < in_place_.size()) {
      in_place_[in_place_count_++] = std::move(contents);
    } else {
      spilled_.push_back(std::move(contents));
    }
  }
  bool pop(ContentsRef& out) {
    // Spilled entries go first, so places in the array free up only once the heap part is empty.
    // With ten pushed, eight sit in place and two spill; pops give the tenth, the ninth, then the
    // eighth.
    if (!spilled_.empty()) {
      out = std::move(spilled_.back());
      spilled_.pop_back();
      return true;
    }
    if (in_place_count_ == 0) return false;
    out = std::move(in_place_[--in_place_count_]);
    return true;
  }

 private:
  std::array<ContentsRef, 8> in_place_;
  std::size_t in_place_count_ = 0;
  std::vector<ContentsRef> spilled_;
};

}  // namespace

// Contents that this list alone holds are taken out level by level, so that no
// destructor below ever has a nested list of its own left to destroy. Contents
// without tokens (most often an input group never opened) end where they are.
void TokenList::release_nested() {
  // Built on first need, so a list without nested contents to release never sets up the array.
  std::optional<PendingContents> pending;
  auto collect = [&pending](std::vector<TokenItem>& items) {
    for (auto& item : items) {
      GroupToken* group = item.group();
      if (group == nullptr || !group->contents_.is_unique()) continue;
      if (group->contents_.get()->list.items_.empty()) {
        group->contents_ = ContentsRef{};
        continue;
      }
      if (!pending) pending.emplace();
      // The move leaves the group with null contents, so destroying the item later finds nothing
      // nested.
      pending->push(std::move(group->contents_));
    }
  };
  collect(items_);
  if (!pending) return;
  ContentsRef contents;
  while (pending->pop(contents)) {
    // Children are collected before their parent goes. For a(b(x)), the contents of a are popped,
    // those of b are pushed, and a's are destroyed with b already emptied; then b's follow in the
    // next round, at the same stack depth.
    collect(contents.get()->list.items_);
    contents = ContentsRef{};
  }
}

// The run must not point into this same list, as the insertion may move the items it reads.
void TokenList::append(TokenRun trees) { items_.insert(items_.end(), trees.begin(), trees.end()); }

void TokenList::append(TokenList&& other) {
  // An empty list holds nothing to release, so it can take over the other's storage whole instead
  // of moving item by item.
  if (items_.empty()) {
    items_ = std::move(other.items_);
    return;
  }
  for (auto& item : other.items_) items_.push_back(std::move(item));
  other.items_.clear();
}

}  // namespace qm
