/*
 * Converts the literal of one setting at a time and stores it in the EntryOptions that one
 * expansion shares among its settings. Each setter keeps the same order: refuse a field that is
 * already filled, convert the literal, then store. A failure returns before the store, so a filled
 * field means that its setting was written and converted. How settings fit together is not judged
 * here.
 */
#include "options.h"

#include <string>
#include <string_view>
#include <utility>

#include "value_converters.h"

namespace qm::entry {

namespace {

// The span is that of the repeated value, not the first one. Setters test for a repeat before
// converting, so a second `flavor` gets this message even when its value is malformed.
SyntaxError set_multiple_times(std::string_view name, SourceSpan span) {
  std::string message = "`";
  message.append(name);
  message.append("` set multiple times.");
  return error_at_span(span, std::move(message));
}

// A string setting that names one of the values `parse` knows; what `parse`
// says of any other text is reported by `error_at`, at the value.
template <class Value>
Result<Value> parse_named_value(LiteralNode literal, SourceSpan span, std::string_view name,
                                NamedValue<Value> (*parse)(std::string_view),
                                SyntaxError (*error_at)(SourceSpan, std::string)) {
  // A literal of the wrong kind fails here, with the setting's name in the message; a string with
  // an unknown value gets past this and fails below with the text from `parse`.
  QM_TRY(const std::string text, parse_string_value(std::move(literal), span, name));
  NamedValue<Value> parsed = parse(text);
  if (!parsed.ok()) return error_at(span, std::move(parsed.message));
  return parsed.value;
}

}  // namespace

EntryOptions new_entry_options(bool for_tests, bool multi_thread_enabled) {
  EntryOptions options;
  options.multi_thread_enabled = multi_thread_enabled;
  // The default goes into a field of its own and `flavor` stays empty, so a written flavor can be
  // told from an implied one.
  options.implied_flavor = for_tests ? Flavor::CurrentThread : Flavor::MultiThread;
  options.for_tests = for_tests;
  return options;
}

std::string_view macro_display_name(const EntryOptions& options) {
  return options.for_tests ? "quova::test" : "quova::main";
}

SyntaxError flavor_error_at(SourceSpan span, std::string text) {
  return error_at_span(span, std::move(text));
}

SyntaxError panic_behavior_error_at(SourceSpan span, std::string text) {
  return error_at_span(span, std::move(text));
}

Status apply_flavor(EntryOptions& options, LiteralNode literal, SourceSpan span,
                    const HostServices&) {
  constexpr std::string_view kName = "flavor";
  if (options.flavor.has_value()) return set_multiple_times(kName, span);
  QM_TRY(const Flavor flavor,
         parse_named_value(std::move(literal), span, kName, parse_flavor, flavor_error_at));
  // Stored without its span, unlike the worker count, the pause flag and the panic behavior.
  options.flavor = flavor;
  return success();
}

Status apply_worker_threads(EntryOptions& options, LiteralNode literal, SourceSpan span,
                            const HostServices&) {
  constexpr std::string_view kName = "worker_threads";
  if (options.worker_threads.has_value()) return set_multiple_times(kName, span);
  QM_TRY(const std::uint64_t count, parse_int_value(std::move(literal), span, kName));
  // Zero converts without error, so it needs its own test: `worker_threads = 0` stops here with
  // the field still empty, while `worker_threads = 4` stores 4 with the span of the literal.
  if (count == 0) return error_at_span(span, "`worker_threads` may not be 0.");
  options.worker_threads.emplace(count, span);
  return success();
}

Status apply_start_paused(EntryOptions& options, LiteralNode literal, SourceSpan span,
                          const HostServices&) {
  constexpr std::string_view kName = "start_paused";
  // Asks whether a value is present, not whether it is true: a second `start_paused` is refused
  // even after `start_paused = false`.
  if (options.start_paused.has_value()) return set_multiple_times(kName, span);
  QM_TRY(const bool value, parse_bool_value(std::move(literal), span, kName));
  options.start_paused.emplace(value, span);
  return success();
}

Status apply_crate(EntryOptions& options, LiteralNode literal, SourceSpan span,
                   const HostServices& host) {
  constexpr std::string_view kName = "crate";
  if (options.runtime_path.has_value()) return set_multiple_times(kName, span);
  QM_TRY(Path path, parse_path_value(std::move(literal), span, kName, host));
  // Once filled, this path replaces the default `quova` path in generate_entry.
  options.runtime_path = std::move(path);
  return success();
}

Status apply_unhandled_panic(EntryOptions& options, LiteralNode literal, SourceSpan span,
                             const HostServices&) {
  constexpr std::string_view kName = "unhandled_panic";
  if (options.unhandled_panic.has_value()) return set_multiple_times(kName, span);
  QM_TRY(const PanicBehavior behavior,
         parse_named_value(std::move(literal), span, kName, parse_panic_behavior,
                           panic_behavior_error_at));
  options.unhandled_panic.emplace(behavior, span);
  return success();
}

}  // namespace qm::entry
