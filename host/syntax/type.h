// Types, read by the language's whole type grammar and kept as the tokens read.
#pragma once

#include "cursor.h"

namespace qm {

struct Type {
  TokenList tokens;
};

// `allow_plus`: whether a bare `dyn A + B` / `impl A + B` bound list may
// continue with `+` (false where a `+` would be ambiguous, as after `&`; inside
// a macro's `$t` that the type begins with, it may all the same).
Result<Type> read_type(Cursor& cursor, bool allow_plus = true);
void print_type(const Type& type, TokenList& out);

}  // namespace qm
