// The language's reserved words, and reading identifiers that are not one.
#pragma once

#include <string_view>

#include "cursor.h"

namespace qm {

// Strict and reserved keywords of the 2018 and later editions; weak keywords
// (`union`, `safe`, `raw`, `macro_rules`) are ordinary identifiers.
bool is_keyword(std::string_view word);

// An identifier that names something: a raw identifier, or a word that is no
// keyword (`_` is not one either).
bool is_plain_identifier(const IdentToken& ident);

// Whether `ident` may stand as a path segment: a plain identifier, `self`,
// `super`, `crate`, `$crate`, and `Self` unless `allow_self_type` is false.
bool is_path_segment_identifier(const IdentToken& ident, bool allow_self_type);

// "expected identifier", naming a keyword found in its place.
SyntaxError expected_identifier(const Cursor& cursor);

// Consumes a plain identifier, or fails with `expected_identifier`.
Result<IdentToken> read_plain_identifier(Cursor& cursor);

}  // namespace qm
