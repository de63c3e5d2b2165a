// The statements that bind the user's body to `body`, and the test attribute.
#include <utility>

#include "../../host/template.h"
#include "generator_parts.h"

namespace qm::entry {

TokenList test_header() { return quote_at(call_site_span(), "#[::core::prelude::v1::test]"); }

TokenList body_binding(const EntryFn& input, bool for_tests, const TokenList& crate_path) {
  const SourceSpan site = call_site_span();
  TokenList body = new_token_list();
  emit_entry_fn_body(entry_fn_body(input), body);
  TokenList out = quote_at(site, "let body = async $body;", std::move(body));
  if (!for_tests) return out;

  TokenList output = new_token_list();
  if (!input.signature.output.tokens.empty()) {
    print_type(input.signature.output, output);
  } else {
    output = quote_at(site, "()");
  }
  // The blank in `< &` keeps the `<` alone.
  append_quote_at(out, site, R"rust(
    $crate_path::pin!(body);
    let body: ::core::pin::Pin< &mut dyn ::core::future::Future<Output = $output>> = body;
  )rust",
                  crate_path, std::move(output));
  return out;
}

}  // namespace qm::entry
