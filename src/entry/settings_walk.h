// Walks the attribute's settings in written order into a validated configuration.
#pragma once

#include "../../host/syntax/setting.h"
#include "config.h"
#include "entry_fn.h"

namespace qm::entry {

Result<EntryConfig> collect_entry_options(const EntryFn& fn, SettingList settings, bool for_tests,
                                          bool multi_thread_enabled);
SyntaxError name_value_ident_error(const Setting& setting);
SyntaxError path_ident_error(const Path& path);

}  // namespace qm::entry
