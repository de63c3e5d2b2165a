#include "tokens.h"

#include "panic.h"

namespace qm {

GroupToken::GroupToken() : stream_(std::make_shared<TokenList>()) {}

GroupToken::GroupToken(GroupDelimiter delimiter, TokenList stream, SourceSpan span)
    : delimiter_(delimiter),
      span_(span),
      open_(span),
      close_(span),
      stream_(std::make_shared<TokenList>(std::move(stream))) {}

GroupToken::GroupToken(GroupDelimiter delimiter, SourceSpan span, SourceSpan open,
                       SourceSpan close, const GroupSource* source, std::uint32_t host_ref)
    : delimiter_(delimiter),
      span_(span),
      open_(open),
      close_(close),
      host_ref_(host_ref),
      source_(source) {}

GroupToken::GroupToken(GroupDelimiter delimiter, TokenList stream, SourceSpan span,
                       SourceSpan open, SourceSpan close, std::uint32_t host_ref)
    : delimiter_(delimiter),
      span_(span),
      open_(open),
      close_(close),
      host_ref_(host_ref),
      stream_(std::make_shared<TokenList>(std::move(stream))) {}

const TokenList& GroupToken::stream() const {
  if (!stream_) {
    if (source_ == nullptr) raise_panic("internal error: an input group has no source");
    stream_ = std::make_shared<TokenList>(source_->open_group(host_ref_));
  }
  return *stream_;
}

void GroupToken::set_stream(TokenList stream) {
  stream_ = std::make_shared<TokenList>(std::move(stream));
  source_ = nullptr;
  host_ref_ = 0;
}

void GroupToken::set_span(SourceSpan span) {
  (void)stream();
  span_ = open_ = close_ = span;
  source_ = nullptr;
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
  std::vector<std::shared_ptr<TokenList>> pending;
  auto collect = [&pending](std::vector<TokenItem>& items) {
    for (auto& item : items) {
      if (auto* group = std::get_if<GroupToken>(&item)) {
        if (group->stream_ && group->stream_.use_count() == 1) {
          pending.push_back(std::move(group->stream_));
        }
      }
    }
  };
  collect(items_);
  while (!pending.empty()) {
    std::shared_ptr<TokenList> list = std::move(pending.back());
    pending.pop_back();
    collect(list->items_);
    list.reset();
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
  items_.reserve(items_.size() + other.items_.size());
  for (auto& item : other.items_) items_.push_back(std::move(item));
  other.items_.clear();
}

}  // namespace qm
