// Function signatures: qualifiers, `fn`, name, generics, parameters, return
// type and where clause.
#pragma once

#include <optional>

#include "generics.h"
#include "type.h"

namespace qm {

struct Signature {
  TokenList constness;                  // `const`, or empty
  std::optional<IdentToken> asyncness;  // `async`, or none
  TokenList qualifiers;                 // `unsafe`, `safe`, `extern "abi"`, as written
  IdentToken fn_token;
  IdentToken ident;
  Generics generics;
  GroupToken params;            // the parameter list as read
  std::size_t param_count = 0;  // receiver, parameters and variadic
  TokenList arrow;              // `->`, empty without a return type
  Type output;                  // empty without a return type
  WhereClause where_clause;
};

Result<Signature> read_signature(Cursor& cursor);
// Prints the signature in its current state (a cleared `async` does not show).
void print_signature(const Signature& signature, TokenList& out);
inline bool has_no_async_token(const Signature& s) { return !s.asyncness.has_value(); }
inline bool is_parameter_list_empty(const Signature& s) { return s.param_count == 0; }

}  // namespace qm
