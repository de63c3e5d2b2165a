// The settings as written in one attribute, each converted but not yet
// validated against the others.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "../../host/host_services.h"
#include "../../host/syntax/literal.h"
#include "config.h"

namespace qm::entry {

struct EntryOptions {
  bool multi_thread_enabled = true;
  Flavor implied_flavor = Flavor::MultiThread;
  std::optional<Flavor> flavor;
  std::optional<std::pair<std::uint64_t, SourceSpan>> worker_threads;
  std::optional<std::pair<bool, SourceSpan>> start_paused;
  bool for_tests = false;
  std::optional<Path> runtime_path;
  std::optional<std::pair<PanicBehavior, SourceSpan>> unhandled_panic;
};

EntryOptions new_entry_options(bool for_tests, bool multi_thread_enabled);
// "quova::test" for the test family, "quova::main" otherwise.
std::string_view macro_display_name(const EntryOptions& options);

// A name parser's failure text as an error at the value literal's span.
SyntaxError flavor_error_at(SourceSpan span, std::string text);
SyntaxError panic_behavior_error_at(SourceSpan span, std::string text);

// The setters share one form, so that the settings walk calls each alike;
// only `crate` asks the host anything (which words of its path are
// identifiers).
Status apply_flavor(EntryOptions& options, LiteralNode literal, SourceSpan span,
                    const HostServices& host);
Status apply_worker_threads(EntryOptions& options, LiteralNode literal, SourceSpan span,
                            const HostServices& host);
Status apply_start_paused(EntryOptions& options, LiteralNode literal, SourceSpan span,
                          const HostServices& host);
Status apply_crate(EntryOptions& options, LiteralNode literal, SourceSpan span,
                   const HostServices& host);
Status apply_unhandled_panic(EntryOptions& options, LiteralNode literal, SourceSpan span,
                             const HostServices& host);

}  // namespace qm::entry
