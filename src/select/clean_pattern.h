// `select_priv_clean_pattern`: a branch pattern without binding modes.
#pragma once

#include "../../host/host_stream.h"
#include "../../host/syntax/pattern.h"

namespace qm::select {

HostTokenList expand_clean_pattern(HostTokenList input);
void strip_binding_modes(Pattern& pattern);

}  // namespace qm::select
