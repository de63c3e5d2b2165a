// Paths: an optional leading `::`, then segments with optional generic arguments.
#pragma once

#include <optional>
#include <vector>

#include "cursor.h"

namespace qm {

// How a path is read: in expressions and patterns generic arguments need the
// turbofish (`a::<T>`); in types they don't (`Vec<T>`, `Fn(A) -> B`); a module
// path (visibility `in` paths, the `crate` setting) takes none.
enum class PathStyle { Expression, Type, Module };

struct PathSegment {
  IdentToken ident;
  // The generic arguments as read, with any `::` before `<` and the closing `>`
  // (or the parenthesized `(A, B) -> C` form); empty when absent.
  TokenList args;
};

struct Path {
  // The leading `::` (two tokens), empty when there is none.
  TokenList leading_sep;
  std::vector<PathSegment> segments;
  // The `::` before each segment after the first (two tokens each).
  std::vector<TokenList> separators;
};

Result<Path> read_path(Cursor& cursor, PathStyle style);
void print_path(const Path& path, TokenList& out);
TokenList path_into_tokens(const Path& path);
TokenList optional_path_into_tokens(const std::optional<Path>& path);

inline bool has_no_leading_sep(const Path& path) { return path.leading_sep.empty(); }
inline std::size_t count_path_segments(const Path& path) { return path.segments.size(); }
inline const PathSegment& path_segment_at(const Path& path, std::size_t i) {
  return path.segments[i];
}
inline bool has_no_generic_args(const PathSegment& segment) { return segment.args.empty(); }
// The identifier of a path that is exactly one segment, without a leading `::`
// and without generic arguments.
const IdentToken* path_single_ident(const Path& path);

}  // namespace qm
