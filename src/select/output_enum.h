// `select_priv_declare_output_enum`: the select output enum and mask type.
#pragma once

#include "../../host/host_stream.h"

namespace qm::select {

HostTokenList expand_declare_output_enum(HostTokenList input);

}  // namespace qm::select
