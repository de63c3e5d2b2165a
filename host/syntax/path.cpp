/*
 * Reads a path from a cursor and turns one back into tokens. One loop does the reading and fills a
 * Path only when given one, so a caller can get the summary alone. Printing then reuses the
 * separator and argument tokens kept by that loop.
 */
#include "path.h"

#include "../builder.h"
#include "identifier.h"
#include "type_grammar.h"

namespace qm {

Result<PathSummary> read_path_into(Cursor& cursor, PathStyle style, Path* out) {
  PathSummary summary;
  if (cursor.peek_op("::")) {
    const Cursor::Mark start = cursor.position();
    cursor.next();
    cursor.next();
    summary.leading_sep = true;
    if (out != nullptr) out->leading_sep = cursor.taken_since(start);
  }
  while (true) {
    const IdentToken* ident = cursor.peek_ident();
    // A `::` already taken demands a segment, so `a::` is an error.
    if (ident == nullptr || !is_path_segment_identifier(*ident, style != PathStyle::Module)) {
      return expected_identifier(cursor);
    }
    if (out != nullptr) out->segments.push_back(PathSegment{*ident, TokenList{}});
    cursor.next();
    ++summary.segments;
    // Tested before the separator: in `a::<T>` the `::` belongs to the arguments, and taken as a
    // separator it would leave `<` where an identifier must stand.
    if (peek_generic_args(cursor, style)) {
      const Cursor::Mark start = cursor.position();
      QM_CHECK(skim_generic_args(cursor, style));
      summary.generic_args = true;
      if (out != nullptr) out->segments.back().args = cursor.taken_since(start);
    }
    if (!cursor.peek_op("::")) return summary;
    const Cursor::Mark start = cursor.position();
    cursor.next();
    cursor.next();
    // `a::b::c` gives three segments and two separators; separators[i] precedes segments[i + 1].
    if (out != nullptr) out->separators.push_back(cursor.taken_since(start));
  }
}

bool can_start_path(const Cursor& cursor, PathStyle style) {
  // Looks no further than the `::`, so reading may still fail.
  if (cursor.peek_op("::")) return true;
  const IdentToken* ident = cursor.peek_ident();
  return ident != nullptr && is_path_segment_identifier(*ident, style != PathStyle::Module);
}

Result<Path> read_path(Cursor& cursor, PathStyle style) {
  Path path;
  QM_CHECK(read_path_into(cursor, style, &path));
  return path;
}

void print_path(const Path& path, TokenList& out) {
  out.append(path.leading_sep);
  for (std::size_t i = 0; i < path.segments.size(); ++i) {
    const PathSegment& segment = path.segments[i];
    if (i > 0) {
      // A path with missing or empty separators still prints: `::` is made at the following
      // segment's span.
      if (i - 1 < path.separators.size() && !path.separators[i - 1].empty()) {
        out.append(path.separators[i - 1]);
      } else {
        append_path_sep_at(out, segment.ident.span());
      }
    }
    out.push_back(segment.ident);
    out.append(segment.args);
  }
}

TokenList path_into_tokens(const Path& path) {
  TokenList out;
  print_path(path, out);
  return out;
}

TokenList optional_path_into_tokens(const std::optional<Path>& path) {
  return path.has_value() ? path_into_tokens(*path) : TokenList{};
}

const IdentToken* path_single_ident(const Path& path) {
  if (!path.leading_sep.empty() || path.segments.size() != 1) return nullptr;
  const PathSegment& segment = path.segments.front();
  // The pointer is into `path` and must not outlive it.
  return segment.args.empty() ? &segment.ident : nullptr;
}

}  // namespace qm
