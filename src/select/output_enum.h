// `select_priv_declare_output_enum`: the select output enum and mask type.
#pragma once

#include <cstdint>

#include "../../host/host_stream.h"

namespace qm::select {

HostTokenList expand_declare_output_enum(HostTokenList input);
// `_` followed by `index` in decimal, at the call site.
IdentToken branch_ident(std::uint64_t index);

}  // namespace qm::select
