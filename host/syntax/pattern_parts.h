// The pieces of the pattern reader shared by its files. While reading, nodes
// live on the heap and frames hold only their handles, so that the stack
// spent per level of nesting stays small.
#pragma once

#include <memory>

#include "pattern.h"

namespace qm::pattern_parts {

using Node = std::unique_ptr<Pattern>;

Node new_node(PatternKind kind);

// PatternNoTopAlt; with `allow_range` false, PatternWithoutRange.
Result<Node> read_node(Cursor& cursor, bool allow_range);
// Pattern: optional leading `|`, then alternatives.
Result<Node> read_alternatives(Cursor& cursor);

// `ref`? `mut`? name, and with `allow_at` an `@` and a subpattern.
Result<Node> read_ident_binding(Cursor& cursor, bool allow_at);

// Each reads the delimited group that `cursor` is at and consumes it.
// `( ... )`: a parenthesized pattern or a tuple.
Result<Node> read_paren_or_tuple(Cursor& cursor);
// `[ ... ]`: a slice.
Result<Node> read_slice(Cursor& cursor);
// The parenthesized elements of a tuple-struct pattern; `path` is its path.
Result<Node> read_tuple_struct(Cursor& cursor, TokenList path);
// The braced fields of a struct pattern; `path` is its path.
Result<Node> read_struct(Cursor& cursor, TokenList path);

}  // namespace qm::pattern_parts
