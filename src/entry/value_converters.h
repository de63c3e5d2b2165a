// Turns the literal of one `name = literal` setting into the value it needs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "../../host/syntax/literal.h"

namespace qm::entry {

Result<bool> parse_bool_value(LiteralNode literal, SourceSpan span, std::string_view field);
Result<std::uint64_t> parse_int_value(LiteralNode literal, SourceSpan span, std::string_view field);
Result<std::string> parse_string_value(LiteralNode literal, SourceSpan span, std::string_view field);
Result<Path> parse_path_value(LiteralNode literal, SourceSpan span, std::string_view field);

}  // namespace qm::entry
