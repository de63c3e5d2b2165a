// The tail of the generated body: configuration guards, then the block that
// builds the runtime and blocks on the body, and its fallback.
#include <utility>

#include "../../host/builder.h"
#include "../../host/template.h"
#include "generator_parts.h"

namespace qm::entry {

namespace {

// CfgCheck holds its message as a string_view, so the text must outlive every check; a literal
// does.
constexpr std::string_view kLocalFlavorMessage =
    "The local runtime flavor is only available when `quova_unstable` is set.";

// Exactly one of the two blocks is compiled: the first when every check holds.
constexpr std::string_view kTail = R"rust(
  $guards
  #[cfg(all($checks))]
  #[allow(clippy::expect_used, clippy::diverging_sub_expression, clippy::needless_return,
          clippy::unwrap_in_result)]
  {
    return $chain.enable_all().$build.expect("Failed building the Runtime").block_on($body);
  }
  #[cfg(not(all($checks)))]
  {
    panic!("fell through checks")
  }
)rust";

}  // namespace

std::vector<CfgCheck> cfg_checks(Flavor flavor) {
  std::vector<CfgCheck> checks;
  if (flavor == Flavor::Local) {
    checks.push_back(CfgCheck{quote_at(call_site_span(), "quova_unstable"), kLocalFlavorMessage});
  }
  return checks;
}

TokenList emit_check_guard(const TokenList& check, std::string_view message) {
  const SourceSpan site = call_site_span();
  return quote_at(site, "#[cfg(not($check))] compile_error!($message);", check,
                  LiteralToken(quote_string_literal(message), site));
}

TokenList runtime_tail(const TailParts& parts) {
  TokenList guards = new_token_list();
  TokenList checks = new_token_list();
  for (const CfgCheck& check : parts.checks) {
    guards.append(emit_check_guard(check.check, check.message));
    append_quote_at(checks, parts.end_span, checks.empty() ? "$check" : ", $check", check.check);
  }
  return quote_at(parts.end_span, kTail, std::move(guards), checks, parts.builder_chain,
                  parts.build_call, parts.body_ident);
}

}  // namespace qm::entry
