// The parameter list of a function signature.
#pragma once

#include <cstddef>

#include "cursor.h"

namespace qm {

// Reads the whole inside of a parameter list: a receiver first, then
// `pattern: Type` parameters, a variadic last; gives how many there are.
Result<std::size_t> read_parameter_list(Cursor& cursor);

}  // namespace qm
