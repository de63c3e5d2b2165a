/*
 * Checks the converted settings against each other and against the enabled feature, then fills
 * EntryConfig. The flavor is settled first because the later rules depend on it. The first
 * conflict is returned as the only error, at the value of the offending setting or, for the
 * missing feature, at the call site.
 */
#include "validation.h"

#include <string>

namespace qm::entry {

namespace {

// "The `{option}` option requires the `{flavor}` runtime flavor. Use
// `#[{macro}(flavor = \"{flavor}\")]`"
std::string option_requires_flavor(std::string_view option, std::string_view flavor,
                                   std::string_view macro) {
  std::string message = "The `";
  message.append(option);
  message.append("` option requires the `");
  message.append(flavor);
  message.append("` runtime flavor. Use `#[");
  message.append(macro);
  message.append("(flavor = \"");
  message.append(flavor);
  message.append("\")]`");
  return message;
}

}  // namespace

Result<EntryConfig> validate_entry_options(const EntryOptions& options) {
  const std::string_view macro = macro_display_name(options);
  EntryConfig config;
  // A written flavor wins over the implied one.
  config.flavor = options.flavor.value_or(options.implied_flavor);

  if (config.flavor != Flavor::MultiThread) {
    // Holds for an implied flavor too: `quova::test(worker_threads = 2)` fails, since tests
    // default to CurrentThread.
    if (options.worker_threads.has_value()) {
      return error_at_span(options.worker_threads->second,
                           option_requires_flavor("worker_threads", "multi_thread", macro));
    }
  } else {
    // The options keep no span for the flavor, so the error goes to the call site. The text tells
    // a written `multi_thread` from the default of a plain `quova::main`.
    if (!options.multi_thread_enabled) {
      return error_at_span(
          call_site_span(),
          options.flavor.has_value()
              ? "The runtime flavor `multi_thread` requires the `rt-multi-thread` feature."
              : "The default runtime flavor is `multi_thread`, but the `rt-multi-thread` "
                "feature is disabled.");
    }
    if (options.worker_threads.has_value()) config.worker_threads = options.worker_threads->first;
  }

  if (options.start_paused.has_value()) {
    // Being set is what counts, not the value: `start_paused = false` is refused under MultiThread
    // as well. The other flavors accept both values.
    if (config.flavor == Flavor::MultiThread) {
      return error_at_span(options.start_paused->second,
                           option_requires_flavor("start_paused", "current_thread", macro));
    }
    config.start_paused = options.start_paused->first;
  }

  if (options.unhandled_panic.has_value()) {
    if (config.flavor == Flavor::MultiThread) {
      return error_at_span(options.unhandled_panic->second,
                           option_requires_flavor("unhandled_panic", "current_thread", macro));
    }
    config.unhandled_panic = options.unhandled_panic->first;
  }

  // Copied last, once every check has passed.
  config.runtime_path = options.runtime_path;
  return config;
}

}  // namespace qm::entry
