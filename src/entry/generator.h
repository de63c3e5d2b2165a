// Writes the synchronous function that builds the runtime and blocks on the body.
#pragma once

#include "config.h"
#include "entry_fn.h"

namespace qm::entry {

TokenList generate_entry(EntryFn input, bool for_tests, EntryConfig config);

}  // namespace qm::entry
