/*
 * Judges by the written path alone whether an attribute is a test attribute: either the plain word
 * `test` or a four-segment prelude path from a table. Names are not resolved, so `quova::test`,
 * with its two segments, is not recognised.
 */
#include "test_attr.h"

namespace qm::entry {

namespace {

// The built-in test attribute through the `core` or `std` prelude; "*" stands
// for any one identifier (the edition module).
constexpr std::array<PathPattern, 2> kTestPathPatterns = {{
    {"core", "prelude", "*", "test"},
    {"std", "prelude", "*", "test"},
}};

constexpr std::string_view kWildcard = "*";

}  // namespace

bool segment_matches_pattern(const PathSegment& segment, std::string_view word) {
  // Comes before the wildcard, so even the free segment may not carry generic arguments.
  if (!has_no_generic_args(segment)) return false;
  if (word == kWildcard) return true;
  return segment.ident.printed() == word;
}

bool path_matches_pattern(const Path& path, const PathPattern& pattern) {
  // Equal lengths keep path_segment_at in range below. A leading `::` is not looked at, so
  // `::core::prelude::v1::test` matches as well.
  if (count_path_segments(path) != pattern.size()) return false;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (!segment_matches_pattern(path_segment_at(path, i), pattern[i])) return false;
  }
  return true;
}

bool looks_like_test_attr(const Attribute& attribute) {
  // An attribute with arguments or a value, such as `#[test(x)]`, never counts.
  if (attribute.form != AttrContentForm::BarePath) return false;
  const Path& path = attribute.path;
  const std::size_t count = count_path_segments(path);
  if (count == 1) {
    const PathSegment& segment = path_segment_at(path, 0);
    // Here a leading separator does matter: `::test` is not the plain word.
    return has_no_leading_sep(path) && has_no_generic_args(segment) &&
           segment.ident.printed() == "test";
  }
  if (count == kTestPathPatterns.front().size()) {
    for (const PathPattern& pattern : kTestPathPatterns) {
      if (path_matches_pattern(path, pattern)) return true;
    }
  }
  return false;
}

}  // namespace qm::entry
