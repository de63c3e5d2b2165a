// The flavor and panic-behaviour names, and the recovery configuration.
#include "config.h"

#include "../../host/template.h"

namespace qm::entry {

EntryConfig recovery_config() { return EntryConfig{Flavor::CurrentThread, {}, {}, {}, {}}; }

Result<Flavor> parse_flavor(std::string_view text, SourceSpan span) {
  if (text == "current_thread") return Flavor::CurrentThread;
  if (text == "multi_thread") return Flavor::MultiThread;
  if (text == "local") return Flavor::Local;
  if (text == "single_thread") {
    return error_at_span(span, "The single threaded runtime flavor is called `current_thread`.");
  }
  if (text == "basic_scheduler") {
    return error_at_span(
        span, "The `basic_scheduler` runtime flavor has been renamed to `current_thread`.");
  }
  if (text == "threaded_scheduler") {
    return error_at_span(
        span, "The `threaded_scheduler` runtime flavor has been renamed to `multi_thread`.");
  }
  return error_at_span(span, "No such runtime flavor `" + std::string(text) +
                                 "`. The runtime flavors are `current_thread`, `local`, and "
                                 "`multi_thread`.");
}

Result<PanicBehavior> parse_panic_behavior(std::string_view text, SourceSpan span) {
  if (text == "ignore") return PanicBehavior::Ignore;
  if (text == "shutdown_runtime") return PanicBehavior::ShutdownRuntime;
  return error_at_span(span, "No such unhandled panic behavior `" + std::string(text) +
                                 "`. The unhandled panic behaviors are `ignore` and "
                                 "`shutdown_runtime`.");
}

TokenList panic_behavior_tokens(PanicBehavior behavior, const TokenList& crate_path) {
  const Word name{behavior == PanicBehavior::Ignore ? "Ignore" : "ShutdownRuntime"};
  return quote_at(call_site_span(), "$crate_path::runtime::UnhandledPanic::$behavior", crate_path,
                  name);
}

}  // namespace qm::entry
