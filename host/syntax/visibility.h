// Visibility: `pub`, `pub(crate)`, `pub(self)`, `pub(super)`, `pub(in path)`,
// or inherited (nothing written).
#pragma once

#include "cursor.h"

namespace qm {

struct Visibility {
  TokenList tokens;  // empty for the inherited visibility
  bool is_inherited() const { return tokens.empty(); }
};

Result<Visibility> read_visibility(Cursor& cursor);
void print_visibility(const Visibility& visibility, TokenList& out);

}  // namespace qm
