// Walks the attribute's settings in written order into a validated configuration.
#pragma once

#include "../../host/host_services.h"
#include "../../host/syntax/setting.h"
#include "config.h"
#include "entry_fn.h"

namespace qm::entry {

// `host` lower-cases the names and judges the identifiers of a `crate` path.
Result<EntryConfig> collect_entry_options(const EntryFn& fn, SettingList settings, bool for_tests,
                                          bool multi_thread_enabled, const HostServices& host);
SyntaxError name_value_ident_error(const Setting& setting);
SyntaxError path_ident_error(const Path& path);

}  // namespace qm::entry
