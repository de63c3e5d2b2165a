#include "settings_walk.h"

#include <array>
#include <string>
#include <utility>

#include "options.h"
#include "validation.h"

namespace qm::entry {

namespace {

constexpr std::string_view kMustHaveIdent = "Must have specified ident";
constexpr std::string_view kExpectedOneOf =
    " is specified; expected one of: `flavor`, `worker_threads`, `start_paused`, `crate`, "
    "`unhandled_panic`";

using Setter = Status (*)(EntryOptions&, LiteralNode, SourceSpan, const HostServices&);

struct NamedSetter {
  std::string_view name;
  Setter apply;
};

// In the order of comparison; `core_threads` has no setter, only its message.
constexpr std::array<NamedSetter, 6> kSetters = {{
    {"worker_threads", &apply_worker_threads},
    {"flavor", &apply_flavor},
    {"start_paused", &apply_start_paused},
    {"core_threads", nullptr},
    {"crate", &apply_crate},
    {"unhandled_panic", &apply_unhandled_panic},
}};

// The name as compared and shown: its printed text (a raw name keeps `r#`),
// lower-cased by full Unicode rules.
std::string name_text(const IdentToken& ident, const HostServices& host) {
  return lower_case_text(ident.printed(), host);
}

std::string unknown_attribute(std::string_view name, bool with_period) {
  std::string message = "Unknown attribute ";
  message.append(name);
  message.append(kExpectedOneOf);
  if (with_period) message.push_back('.');
  return message;
}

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
  if (!setting.value.literal.has_value()) {
    return error_at_tokens(setting.value.tokens, "Must be a literal");
  }
  const LiteralNode& literal = *setting.value.literal;
  for (const NamedSetter& setter : kSetters) {
    if (name != setter.name) continue;
    if (setter.apply == nullptr) {
      return error_at_tokens(setting.tokens,
                             "Attribute `core_threads` is renamed to `worker_threads`");
    }
    return setter.apply(options, clone_literal_node(literal), literal_span(literal), host);
  }
  return error_at_tokens(setting.tokens, unknown_attribute(name, false));
}

// A bare name is never a setting; the message says how to write it instead.
SyntaxError bare_name_error(std::string_view macro, const Path& path, const HostServices& host) {
  const IdentToken* ident = path_single_ident(path);
  if (ident == nullptr) return path_ident_error(path);
  const std::string name = name_text(*ident, host);
  std::string message;
  if (name == "threaded_scheduler" || name == "multi_thread") {
    message = flavor_hint(macro, "multi_thread");
  } else if (name == "basic_scheduler" || name == "current_thread" || name == "single_threaded") {
    message = flavor_hint(macro, "current_thread");
  } else if (name == "flavor" || name == "worker_threads" || name == "start_paused" ||
             name == "crate" || name == "unhandled_panic") {
    message = "The `" + name + "` attribute requires an argument.";
  } else {
    message = unknown_attribute(name, true);
  }
  return error_at_tokens(path_into_tokens(path), std::move(message));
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
      case SettingForm::NameValue:
        QM_CHECK(apply_name_value(options, setting, host));
        break;
      case SettingForm::List:
        return error_at_tokens(setting.tokens, "Unknown attribute inside the macro");
      case SettingForm::BarePath:
        return bare_name_error(macro, setting.path, host);
    }
  }
  return validate_entry_options(options);
}

}  // namespace qm::entry
