// The two expansion handlers of the entry-point attributes.
#pragma once

#include "../../host/host_services.h"
#include "../../host/tokens.h"

namespace qm::entry {

// `main` and `main_rt`. `host` answers what only the compiler knows.
TokenList expand_main(TokenList args, TokenList item, bool multi_thread_enabled,
                      const HostServices& host);
// `test` and `test_rt`.
TokenList expand_test(TokenList args, TokenList item, bool multi_thread_enabled,
                      const HostServices& host);
// `main_fail` and `test_fail`: the one fixed compile error at the call site.
TokenList expand_feature_required(bool for_tests);

}  // namespace qm::entry
