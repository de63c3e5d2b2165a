// Checks the written settings against each other and resolves the flavor.
#pragma once

#include "options.h"

namespace qm::entry {

Result<EntryConfig> validate_entry_options(const EntryOptions& options);

}  // namespace qm::entry
