// The flavor and panic-behaviour names, and the recovery configuration.
#include "config.h"

#include "../../host/template.h"

namespace qm::entry {

// The empty braces follow the field order of EntryConfig, so this line depends on that order.
EntryConfig recovery_config() { return EntryConfig{Flavor::CurrentThread, {}, {}, {}, {}}; }

// Matching is exact and case-sensitive, so `Local` gets the last message. On failure the value is
// still CurrentThread, the zero enumerator, so callers must check ok() before using it.
NamedValue<Flavor> parse_flavor(std::string_view text) {
  if (text == "current_thread") return {Flavor::CurrentThread, {}};
  if (text == "multi_thread") return {Flavor::MultiThread, {}};
  if (text == "local") return {Flavor::Local, {}};
  // These older names fail like any unknown one, but with a message that points to the current
  // name.
  if (text == "single_thread") {
    return {{}, "The single threaded runtime flavor is called `current_thread`."};
  }
  if (text == "basic_scheduler") {
    return {{}, "The `basic_scheduler` runtime flavor has been renamed to `current_thread`."};
  }
  if (text == "threaded_scheduler") {
    return {{}, "The `threaded_scheduler` runtime flavor has been renamed to `multi_thread`."};
  }
  return {{},
          "No such runtime flavor `" + std::string(text) +
              "`. The runtime flavors are `current_thread`, `local`, and `multi_thread`."};
}

// As with flavors, a failed parse still holds a value, here Ignore; only the message tells it from
// a real `ignore`.
NamedValue<PanicBehavior> parse_panic_behavior(std::string_view text) {
  if (text == "ignore") return {PanicBehavior::Ignore, {}};
  if (text == "shutdown_runtime") return {PanicBehavior::ShutdownRuntime, {}};
  return {{},
          "No such unhandled panic behavior `" + std::string(text) +
              "`. The unhandled panic behaviors are `ignore` and `shutdown_runtime`."};
}

TokenList panic_behavior_tokens(PanicBehavior behavior, const TokenList& crate_path) {
  // Anything other than Ignore becomes `ShutdownRuntime`, so a new enumerator needs its own case
  // here.
  const Word name{behavior == PanicBehavior::Ignore ? "Ignore" : "ShutdownRuntime"};
  return quote_at(call_site_span(), "$crate_path::runtime::UnhandledPanic::$behavior", crate_path,
                  name);
}

}  // namespace qm::entry
