// Generic parameter lists and where clauses, kept as the tokens read.
#pragma once

#include "cursor.h"

namespace qm {

struct Generics {
  TokenList tokens;  // `<` ... `>`, empty when absent
};

struct WhereClause {
  TokenList tokens;  // `where` and its predicates, empty when absent
};

Result<Generics> read_generics(Cursor& cursor);
Result<WhereClause> read_where_clause(Cursor& cursor);

}  // namespace qm
