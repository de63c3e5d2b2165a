// Value expressions as attribute settings hold them: read far enough to know
// where they end and whether they are one literal.
#pragma once

#include <optional>

#include "literal.h"

namespace qm {

struct Expr {
  TokenList tokens;
  std::optional<LiteralNode> literal;  // set for a literal expression
};

// Reads one expression, stopping before a top-level `,` or the end.
Result<Expr> read_expr(Cursor& cursor);

}  // namespace qm
