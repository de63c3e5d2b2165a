// Turns the literal of one `name = literal` setting into the value it needs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "../../host/host_services.h"
#include "../../host/syntax/literal.h"

namespace qm::entry {

Result<bool> parse_bool_value(LiteralNode literal, SourceSpan span, std::string_view field);
Result<std::uint64_t> parse_int_value(LiteralNode literal, SourceSpan span, std::string_view field);
Result<std::string> parse_string_value(LiteralNode literal, SourceSpan span,
                                       std::string_view field);
// `host` judges the words of the path that are not ASCII.
Result<Path> parse_path_value(LiteralNode literal, SourceSpan span, std::string_view field,
                              const HostServices& host);

}  // namespace qm::entry
