/*
 * Turns the settings of one attribute into a configuration, or into the first error met. The
 * function must be `async` before any setting is looked at. The settings are then taken in written
 * order: a `name = literal` pair is looked up in a table and handed to its setter, which fills the
 * shared EntryOptions, while a bare name or a nested list ends the walk with a message. Validation
 * runs last, when every setting has been applied.
 */
#include "settings_walk.h"

#include <array>
#include <string>
#include <utility>

#include "options.h"
#include "validation.h"

namespace qm::entry {

namespace {

constexpr std::string_view kMustHaveIdent = "Must have specified ident";

using Setter = Status (*)(EntryOptions&, LiteralNode, SourceSpan, const HostServices&);

// One row serves both the lookup and the list in the unknown-name message, so a new setting needs
// one new row and a larger array size. A size above the number of rows would leave rows with an
// empty name and a null setter.
struct NamedSetter {
  std::string_view name;
  Setter apply;
};

// Every setting, in the order in which the messages list them.
constexpr std::array<NamedSetter, 5> kSettings = {{
    {"flavor", &apply_flavor},
    {"worker_threads", &apply_worker_threads},
    {"start_paused", &apply_start_paused},
    {"crate", &apply_crate},
    {"unhandled_panic", &apply_unhandled_panic},
}};

// Compares exactly, so the caller passes a name already lower-cased by name_text. The result
// points into the constant table and stays valid; nullptr means that the name is no setting.
const NamedSetter* find_setting(std::string_view name) {
  for (const NamedSetter& setting : kSettings) {
    if (setting.name == name) return &setting;
  }
  return nullptr;
}

// Bare names that say which flavor they meant.
struct FlavorHint {
  std::string_view name;
  std::string_view flavor;
};

constexpr std::array<FlavorHint, 5> kFlavorHints = {{
    {"threaded_scheduler", "multi_thread"},
    {"multi_thread", "multi_thread"},
    {"basic_scheduler", "current_thread"},
    {"current_thread", "current_thread"},
    {"single_threaded", "current_thread"},
}};

// The name as compared and shown: its printed text (a raw name keeps `r#`),
// lower-cased by full Unicode rules.
std::string name_text(const IdentToken& ident, const HostServices& host) {
  // `Flavor` becomes `flavor` and finds its setting; `r#flavor` keeps its prefix and does not.
  return lower_case_text(ident.printed(), host);
}

std::string unknown_attribute(std::string_view name, bool with_period) {
  std::string message = "Unknown attribute ";
  message.append(name);
  message.append(" is specified; expected one of: ");
  for (std::size_t i = 0; i < kSettings.size(); ++i) {
    if (i > 0) message.append(", ");
    message.append("`").append(kSettings[i].name).append("`");
  }
  if (with_period) message.push_back('.');
  return message;
}

// For `quova::main` and `multi_thread` the text is: Set the runtime flavor with
// #[quova::main(flavor = "multi_thread")].
std::string flavor_hint(std::string_view macro, std::string_view flavor) {
  std::string message = "Set the runtime flavor with #[";
  message.append(macro);
  message.append("(flavor = \"");
  message.append(flavor);
  message.append("\")].");
  return message;
}

Status apply_name_value(EntryOptions& options, const Setting& setting, const HostServices& host) {
  const IdentToken* ident = path_single_ident(setting.path);
  if (ident == nullptr) return name_value_ident_error(setting);
  const std::string name = name_text(*ident, host);
  // The value's form is tested before the name is looked up, so an unknown name with a value that
  // is no literal is told `Must be a literal`.
  if (!setting.value.literal.has_value()) {
    return error_at_tokens(setting.value.tokens, "Must be a literal");
  }
  const LiteralNode& literal = *setting.value.literal;
  if (const NamedSetter* setter = find_setting(name)) {
    // The setter takes its literal by value and the setting is only borrowed, hence the clone. The
    // span goes along so that errors point at the value rather than the whole setting.
    return setter->apply(options, clone_literal_node(literal), literal_span(literal), host);
  }
  // The old name is refused, not taken as an alias: `core_threads = 4` sets nothing.
  if (name == "core_threads") {
    return error_at_tokens(setting.tokens,
                           "Attribute `core_threads` is renamed to `worker_threads`");
  }
  return error_at_tokens(setting.tokens, unknown_attribute(name, false));
}

std::string bare_name_message(std::string_view macro, const std::string& name) {
  // Flavor names are tried first: bare `basic_scheduler` leads to the hint for `current_thread`.
  // Bare `flavor` is no hint but is in the settings table, so it is told that it needs an
  // argument; other names get the full list.
  for (const FlavorHint& hint : kFlavorHints) {
    if (hint.name == name) return flavor_hint(macro, hint.flavor);
  }
  if (find_setting(name) != nullptr) return "The `" + name + "` attribute requires an argument.";
  return unknown_attribute(name, true);
}

// A bare name is never a setting; the message says how to write it instead.
SyntaxError bare_name_error(std::string_view macro, const Path& path, const HostServices& host) {
  const IdentToken* ident = path_single_ident(path);
  if (ident == nullptr) return path_ident_error(path);
  const std::string name = name_text(*ident, host);
  return error_at_tokens(path_into_tokens(path), bare_name_message(macro, name));
}

}  // namespace

SyntaxError name_value_ident_error(const Setting& setting) {
  return error_at_tokens(setting.tokens, std::string(kMustHaveIdent));
}

SyntaxError path_ident_error(const Path& path) {
  return error_at_tokens(path_into_tokens(path), std::string(kMustHaveIdent));
}

Result<EntryConfig> collect_entry_options(const EntryFn& fn, SettingList settings, bool for_tests,
                                          bool multi_thread_enabled, const HostServices& host) {
  // Comes before the loop, so a missing `async` is reported ahead of a wrong setting. The error is
  // placed on the `fn` token.
  if (has_no_async_token(fn.signature)) {
    TokenList fn_token;
    fn_token.push_back(fn.signature.fn_token);
    return error_at_tokens(fn_token,
                           "the `async` keyword is missing from the function declaration");
  }
  EntryOptions options = new_entry_options(for_tests, multi_thread_enabled);
  const std::string_view macro = macro_display_name(options);

  for (const Setting& setting : settings.settings) {
    switch (setting.form) {
      // A failed setter ends the walk here, so later settings are not looked at; `break` leaves
      // only the switch.
      case SettingForm::NameValue: QM_CHECK(apply_name_value(options, setting, host)); break;
      case SettingForm::List:
        return error_at_tokens(setting.tokens, "Unknown attribute inside the macro");
      case SettingForm::BarePath: return bare_name_error(macro, setting.path, host);
    }
  }
  // Reached with an empty settings list too, in which case validation works on the defaults alone.
  return validate_entry_options(options);
}

}  // namespace qm::entry
