// `select_priv_clean_pattern`: a branch pattern without binding modes.
#pragma once

#include "../../host/host_stream.h"
#include "../../host/syntax/pattern.h"

namespace qm::select {

HostTokenList expand_clean_pattern(HostTokenList input);
// Drops the binding modes of `pattern` itself; true when those of its
// subpatterns are dropped too.
bool strip_binding_mode(Pattern& pattern);

}  // namespace qm::select
