#include "tokens.h"

#include "panic.h"

namespace qm {

// The contents of a group: made by the core, lexed, or still behind the
// handle of an input group that nobody has entered yet.
struct GroupContents {
  const GroupSource* source = nullptr;
  std::uint32_t handle = 0;
  bool opened = true;
  TokenList list;
};

namespace {

std::shared_ptr<GroupContents> known_contents(TokenList stream) {
  auto contents = std::make_shared<GroupContents>();
  contents->list = std::move(stream);
  return contents;
}

}  // namespace

GroupToken::GroupToken() : contents_(known_contents(TokenList{})) {}

GroupToken::GroupToken(GroupDelimiter delimiter, TokenList stream, SourceSpan span)
    : delimiter_(delimiter),
      span_(span),
      open_(span),
      close_(span),
      contents_(known_contents(std::move(stream))) {}

GroupToken::GroupToken(GroupDelimiter delimiter, SourceSpan span, SourceSpan open,
                       SourceSpan close, const GroupSource* source, std::uint32_t host_ref)
    : delimiter_(delimiter),
      span_(span),
      open_(open),
      close_(close),
      host_ref_(host_ref),
      contents_(std::make_shared<GroupContents>()) {
  contents_->source = source;
  contents_->handle = host_ref;
  contents_->opened = false;
}

GroupToken::GroupToken(GroupDelimiter delimiter, TokenList stream, SourceSpan span,
                       SourceSpan open, SourceSpan close, std::uint32_t host_ref)
    : delimiter_(delimiter),
      span_(span),
      open_(open),
      close_(close),
      host_ref_(host_ref),
      contents_(known_contents(std::move(stream))) {}

const TokenList& GroupToken::stream() const {
  GroupContents& contents = *contents_;
  if (!contents.opened) {
    if (contents.source == nullptr) raise_panic("internal error: an input group has no source");
    contents.list = contents.source->open_group(contents.handle);
    contents.opened = true;
    contents.source = nullptr;
  }
  return contents.list;
}

bool GroupToken::is_opened() const { return contents_->opened; }

void GroupToken::set_stream(TokenList stream) {
  contents_ = known_contents(std::move(stream));
  host_ref_ = 0;
}

void GroupToken::set_span(SourceSpan span) {
  (void)stream();
  span_ = open_ = close_ = span;
  host_ref_ = 0;
}

SourceSpan token_span(const TokenItem& token) {
  return std::visit([](const auto& t) { return t.span(); }, token);
}

TokenList& TokenList::operator=(TokenList&& other) noexcept {
  if (this != &other) {
    release_nested();
    items_ = std::move(other.items_);
  }
  return *this;
}

TokenList::~TokenList() { release_nested(); }

void TokenList::clear() {
  release_nested();
  items_.clear();
}

// Contents that this list alone holds are taken out level by level, so that no
// destructor below ever has a nested list of its own left to destroy.
void TokenList::release_nested() {
  std::vector<std::shared_ptr<GroupContents>> pending;
  auto collect = [&pending](std::vector<TokenItem>& items) {
    for (auto& item : items) {
      if (auto* group = std::get_if<GroupToken>(&item)) {
        if (group->contents_ && group->contents_.use_count() == 1) {
          pending.push_back(std::move(group->contents_));
        }
      }
    }
  };
  collect(items_);
  while (!pending.empty()) {
    std::shared_ptr<GroupContents> contents = std::move(pending.back());
    pending.pop_back();
    collect(contents->list.items_);
    contents.reset();
  }
}

void TokenList::append(const TokenList& other) {
  items_.insert(items_.end(), other.items_.begin(), other.items_.end());
}

void TokenList::append(TokenList&& other) {
  if (items_.empty()) {
    items_ = std::move(other.items_);
    return;
  }
  for (auto& item : other.items_) items_.push_back(std::move(item));
  other.items_.clear();
}

}  // namespace qm
