// The pieces of the pattern reader shared by its files. Each reader fills the
// empty pattern it is given, so that a subpattern is read straight into its
// place in its parent and never moved, and a frame holds only a reference,
// so that the stack spent per level of nesting stays small.
#pragma once

#include "pattern.h"

namespace qm::pattern_parts {

// PatternNoTopAlt; with `allow_range` false, PatternWithoutRange.
Status read_node(Cursor& cursor, bool allow_range, Pattern& into);
// Pattern: optional leading `|`, then alternatives.
Status read_alternatives(Cursor& cursor, Pattern& into);

// `ref`? `mut`? name, and with `allow_at` an `@` and a subpattern.
Status read_ident_binding(Cursor& cursor, bool allow_at, Pattern& into);

// Each reads the delimited group that `cursor` is at and consumes it.
// `( ... )`: a parenthesized pattern or a tuple.
Status read_paren_or_tuple(Cursor& cursor, Pattern& into);
// `[ ... ]`: a slice.
Status read_slice(Cursor& cursor, Pattern& into);
// The parenthesized elements of a tuple-struct pattern; `path` is its path.
Status read_tuple_struct(Cursor& cursor, TokenList path, Pattern& into);
// The braced fields of a struct pattern; `path` is its path.
Status read_struct(Cursor& cursor, TokenList path, Pattern& into);

}  // namespace qm::pattern_parts
