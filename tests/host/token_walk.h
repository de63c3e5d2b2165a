// Every token of a list in written order, walked with an explicit stack so
// that nesting depth never reaches the call stack.
#pragma once

#include <cstddef>
#include <vector>

#include "host/tokens.h"

namespace qm::testing {

// Calls `on_open(group)` before a group's contents and `on_close(group)` after
// them, and `on_token(token)` for every identifier, punctuation and literal.
template <class OnToken, class OnOpen, class OnClose>
void walk_tokens(const TokenList& tokens, OnToken&& on_token, OnOpen&& on_open,
                 OnClose&& on_close) {
  struct Level {
    const TokenList* list;
    std::size_t next;
    const GroupToken* group;
  };
  std::vector<Level> stack{{&tokens, 0, nullptr}};
  while (!stack.empty()) {
    Level& level = stack.back();
    if (level.next == level.list->size()) {
      const GroupToken* group = level.group;
      stack.pop_back();
      if (group != nullptr) on_close(*group);
      continue;
    }
    const TokenItem& token = (*level.list)[level.next++];
    if (const auto* group = as_group(token)) {
      on_open(*group);
      stack.push_back(Level{&group->stream(), 0, group});
      continue;
    }
    on_token(token);
  }
}

}  // namespace qm::testing
