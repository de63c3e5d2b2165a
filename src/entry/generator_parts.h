// The pieces that generate_entry joins into the rewritten function.
#pragma once

#include <string_view>
#include <vector>

#include "config.h"
#include "entry_fn.h"

namespace qm::entry {

// A configuration predicate that the generated code requires, and the compile
// error it reports when the predicate does not hold.
struct CfgCheck {
  TokenList check;
  std::string_view message;
};

// `crate_path :: runtime :: Builder :: NEW ( )` and one `. NAME ( ARGUMENT )`
// per option the configuration holds; what it makes carries `start_span`.
TokenList builder_chain(const EntryConfig& config, const TokenList& crate_path,
                        SourceSpan start_span);
// `build ( )`, or `build_local ( Default :: default ( ) )` for the local flavor.
TokenList build_call(Flavor flavor, SourceSpan start_span);

// The predicates a flavor needs: `quova_unstable` for the local flavor.
std::vector<CfgCheck> cfg_checks(Flavor flavor);
// `# [ cfg ( not ( CHECK ) ) ] compile_error ! ( MESSAGE ) ;` at the call site.
TokenList emit_check_guard(const TokenList& check, std::string_view message);

// What the tail of the generated body is made of.
struct TailParts {
  const std::vector<CfgCheck>& checks;
  const TokenList& builder_chain;
  const TokenList& build_call;
  const TokenList& body_ident;
  SourceSpan end_span;
};
// The guards, then the returning block and the fallback block, each gated on
// the checks.
TokenList runtime_tail(const TailParts& parts);

// `# [ :: core :: prelude :: v1 :: test ]` at the call site.
TokenList test_header();
// `let body = async BODY ;` and, for tests, the pinned and typed re-binding.
TokenList body_binding(const EntryFn& input, bool for_tests, const TokenList& crate_path);

}  // namespace qm::entry
