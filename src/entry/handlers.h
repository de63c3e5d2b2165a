// The two expansion handlers of the entry-point attributes.
#pragma once

#include "../../host/tokens.h"

namespace qm::entry {

// `main` and `main_rt`.
TokenList expand_main(TokenList args, TokenList item, bool multi_thread_enabled);
// `test` and `test_rt`.
TokenList expand_test(TokenList args, TokenList item, bool multi_thread_enabled);
// `main_fail` and `test_fail`: the one fixed compile error at the call site.
TokenList expand_feature_required(bool for_tests);

}  // namespace qm::entry
