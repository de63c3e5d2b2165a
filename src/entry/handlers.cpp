// The expansion handlers: the order of the checks of one expansion, the one
// error it reports, and what comes back in each case.
#include "handlers.h"

#include <utility>

#include "../../host/syntax/setting.h"
#include "config.h"
#include "entry_fn.h"
#include "generator.h"
#include "settings_walk.h"
#include "test_attr.h"

namespace qm::entry {

namespace {

// The family check: an error that ends the expansion before the settings are
// read, or success.
using FamilyCheck = Status (*)(const EntryFn&);

// The rule depends on the name: `fn main(x: u8)` is refused at `main`, while `fn start(x: u8)`
// passes with its parameter.
Status check_main_family(const EntryFn& fn) {
  const Signature& signature = fn.signature;
  if (signature.ident.equals("main") && !is_parameter_list_empty(signature)) {
    return error_at_span(signature.ident.span(), "the main function cannot accept arguments");
  }
  return success();
}

Status check_test_family(const EntryFn& fn) {
  auto attrs = entry_fn_attrs(fn);
  // Outer attributes come first, then the inner ones of the body, so a test attribute written
  // inside the braces counts too. The first match ends the walk, and its error runs from the `#`
  // to the bracket group.
  while (const Attribute* attribute = attrs.next()) {
    if (!looks_like_test_attr(*attribute)) continue;
    return SyntaxError(
        "second test attribute is supplied, consider removing or changing the order of your "
        "test attributes",
        attribute->pound.span(), attribute->bracket.span());
  }
  return success();
}

Result<EntryConfig> read_config(const EntryFn& fn, const TokenList& args, bool for_tests,
                                bool multi_thread_enabled, const HostServices& host) {
  // A malformed settings list returns here, before collect_entry_options looks for `async`; when
  // both are wrong, the list's error is the one reported.
  QM_TRY(SettingList settings, read_setting_list(args));
  return collect_entry_options(fn, std::move(settings), for_tests, multi_thread_enabled, host);
}

TokenList expand(TokenList args, TokenList item, bool for_tests, bool multi_thread_enabled,
                 const HostServices& host, FamilyCheck family_check) {
  auto parsed = parse_whole_input(item, parse_entry_fn);
  // Without a parsed function there is nothing to generate from, so the item's own tokens go back
  // with the error.
  if (!parsed.ok()) return append_compile_error(std::move(item), std::move(parsed).error());
  EntryFn fn = std::move(parsed).value();

  if (Status checked = family_check(fn); !checked.ok()) {
    // The function is still generated, with recovery_config in place of the written settings, so
    // that code calling it does not also fail for want of the name.
    return append_compile_error(generate_entry(std::move(fn), for_tests, recovery_config()),
                                std::move(checked).error());
  }
  // `fn` is only read here and moved afterwards: both generate_entry calls below need it whole.
  auto config = read_config(fn, args, for_tests, multi_thread_enabled, host);
  if (!config.ok()) {
    return append_compile_error(generate_entry(std::move(fn), for_tests, recovery_config()),
                                std::move(config).error());
  }
  return generate_entry(std::move(fn), for_tests, std::move(config).value());
}

}  // namespace

TokenList expand_main(TokenList args, TokenList item, bool multi_thread_enabled,
                      const HostServices& host) {
  return expand(std::move(args), std::move(item), false, multi_thread_enabled, host,
                check_main_family);
}

TokenList expand_test(TokenList args, TokenList item, bool multi_thread_enabled,
                      const HostServices& host) {
  return expand(std::move(args), std::move(item), true, multi_thread_enabled, host,
                check_test_family);
}

// No item comes in, so the expansion is the error alone and the function is not given back.
TokenList expand_feature_required(bool for_tests) {
  return compile_error_tokens(error_at_span(
      call_site_span(), for_tests ? "The #[quova::test] macro requires rt or rt-multi-thread."
                                  : "The #[quova::main] macro requires rt or rt-multi-thread."));
}

}  // namespace qm::entry
