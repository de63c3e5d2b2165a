// Recognises a test attribute already on the function.
#pragma once

#include <array>
#include <string_view>

#include "../../host/syntax/attribute.h"

namespace qm::entry {

using PathPattern = std::array<std::string_view, 4>;

bool looks_like_test_attr(const Attribute& attribute);
bool path_matches_pattern(const Path& path, const PathPattern& pattern);
bool segment_matches_pattern(const PathSegment& segment, std::string_view word);

}  // namespace qm::entry
