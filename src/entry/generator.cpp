// Writes the synchronous function that builds the runtime and blocks on the body.
#include "generator.h"

#include <utility>

#include "../../host/template.h"
#include "generator_parts.h"

namespace qm::entry {

namespace {

// Spans of the generated code that point into the body: its last statement's
// first and last top-level trees.
struct BodySpans {
  SourceSpan start;
  SourceSpan end;
};

BodySpans body_spans(const std::vector<Statement>& statements) {
  if (statements.empty()) return BodySpans{call_site_span(), call_site_span()};
  const Statement& last = statements.back();
  // With a single tree, its span is both.
  return BodySpans{last.first_span(), last.last_span()};
}

TokenList default_crate_path(SourceSpan start_span) { return quote_at(start_span, "quova"); }

}  // namespace

TokenList generate_entry(EntryFn input, bool for_tests, EntryConfig config) {
  input.signature.asyncness.reset();
  const BodySpans spans = body_spans(input.statements);

  const TokenList crate_path = config.runtime_path ? optional_path_into_tokens(config.runtime_path)
                                                   : default_crate_path(spans.start);
  const TokenList chain = builder_chain(config, crate_path, spans.start);
  const TokenList build = build_call(config.flavor, spans.start);
  const std::vector<CfgCheck> checks = cfg_checks(config.flavor);

  const TokenList body_ident = quote_at(call_site_span(), "body");
  TokenList tail = runtime_tail(TailParts{checks, chain, build, body_ident, spans.end});

  TokenList binding = body_binding(input, for_tests, crate_path);
  TokenList header = for_tests ? test_header() : new_token_list();
  return emit_entry_fn(std::move(input), std::move(header), std::move(binding), std::move(tail));
}

}  // namespace qm::entry
