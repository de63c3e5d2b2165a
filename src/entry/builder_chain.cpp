// The runtime builder expression of the generated code.
#include <string>

#include "../../host/template.h"
#include "generator_parts.h"

namespace qm::entry {

namespace {

// `. NAME ( ARGUMENT )`; the argument keeps the spans it carries.
void append_option_call(TokenList& chain, std::string_view name, Fill argument, SourceSpan span) {
  append_quote_at(chain, span, ".$name($argument)", Word{name}, argument);
}

}  // namespace

// Adds one call for each option that is set, in a fixed order, and nothing for the others.
// Multi-thread with 4 workers gives `new_multi_thread().worker_threads(4usize)` after the builder
// path.
TokenList builder_chain(const EntryConfig& config, const TokenList& crate_path,
                        SourceSpan start_span) {
  // Local starts from `new_current_thread` as well; it differs only in the call that build_call()
  // makes.
  const Word new_builder{config.flavor == Flavor::MultiThread ? "new_multi_thread"
                                                              : "new_current_thread"};
  TokenList chain =
      quote_at(start_span, "$crate_path::runtime::Builder::$new()", crate_path, new_builder);
  // Argument tokens made here carry the call site, while the calls around them carry `start_span`.
  const SourceSpan site = call_site_span();
  if (config.worker_threads) {
    append_option_call(chain, "worker_threads",
                       LiteralToken(std::to_string(*config.worker_threads) + "usize", site),
                       start_span);
  }
  // Tests whether the option is set, not its value: an explicit false still writes
  // `start_paused(false)`.
  if (config.start_paused) {
    append_option_call(chain, "start_paused",
                       quote_at(site, *config.start_paused ? "true" : "false"), start_span);
  }
  if (config.unhandled_panic) {
    append_option_call(chain, "unhandled_panic",
                       panic_behavior_tokens(*config.unhandled_panic, crate_path), start_span);
  }
  return chain;
}

TokenList build_call(Flavor flavor, SourceSpan start_span) {
  // `Default::default()` leaves the type of the argument to inference.
  return quote_at(start_span,
                  flavor == Flavor::Local ? "build_local(Default::default())" : "build()");
}

}  // namespace qm::entry
