// The tail of the generated body: configuration guards, then the block that
// builds the runtime and blocks on the body, and its fallback.
#include <utility>

#include "../../host/builder.h"
#include "generator_parts.h"

namespace qm::entry {

namespace {

// CfgCheck holds its message as a string_view, so the text must outlive every check; a literal
// does.
constexpr std::string_view kLocalFlavorMessage =
    "The local runtime flavor is only available when `quova_unstable` is set.";

// `# [ INNER ]` with every token it makes at `span`.
void append_attribute_at(TokenList& out, TokenList inner, SourceSpan span) {
  append_pound_at(out, span);
  append_group_at(out, GroupDelimiter::Bracket, std::move(inner), span);
}

// `WORD ( INNER )` at `span`.
void append_call_at(TokenList& out, std::string_view word, TokenList inner, SourceSpan span) {
  append_word_at(out, word, span);
  append_group_at(out, GroupDelimiter::Parenthesis, std::move(inner), span);
}

// `all ( CHECK , CHECK ... )`, the commas at `span`.
TokenList all_checks(const std::vector<CfgCheck>& checks, SourceSpan span) {
  // An empty list of checks gives `all()`, which a cfg predicate takes as true. A flavor without
  // checks thus keeps the returning block and drops the fallback, with no special case here.
  TokenList list = new_token_list();
  for (std::size_t i = 0; i < checks.size(); ++i) {
    if (i > 0) append_comma_at(list, span);
    append_token_list(list, checks[i].check);
  }
  TokenList all = new_token_list();
  append_call_at(all, "all", std::move(list), span);
  return all;
}

// `# [ cfg ( PREDICATE ) ]`.
void append_cfg_at(TokenList& out, TokenList predicate, SourceSpan span) {
  // Built from the inside out: the predicate goes into `cfg(...)`, and that into the brackets.
  TokenList cfg = new_token_list();
  append_call_at(cfg, "cfg", std::move(predicate), span);
  append_attribute_at(out, std::move(cfg), span);
}

TokenList not_of(TokenList predicate, SourceSpan span) {
  TokenList out = new_token_list();
  append_call_at(out, "not", std::move(predicate), span);
  return out;
}

void append_allow_lints_at(TokenList& out, SourceSpan span) {
  // `expect_used` and `needless_return` concern the `.expect(...)` call and the `return` that
  // append_returning_block_at writes; without the allowance a user who enables these lints would
  // get warnings for code they did not write.
  constexpr std::string_view kLints[] = {"expect_used", "diverging_sub_expression",
                                         "needless_return", "unwrap_in_result"};
  TokenList lints = new_token_list();
  bool first = true;
  for (const std::string_view lint : kLints) {
    if (!first) append_comma_at(lints, span);
    first = false;
    append_word_at(lints, "clippy", span);
    append_path_sep_at(lints, span);
    append_word_at(lints, lint, span);
  }
  TokenList allow = new_token_list();
  append_call_at(allow, "allow", std::move(lints), span);
  append_attribute_at(out, std::move(allow), span);
}

// `{ return CHAIN . enable_all ( ) . BUILD . expect ( "…" ) . block_on ( body ) ; }`.
void append_returning_block_at(TokenList& out, const TailParts& parts, SourceSpan span) {
  TokenList block = new_token_list();
  append_word_at(block, "return", span);
  // Neither the chain nor the build call brings the dot that joins it to the next call, so each
  // joining dot is written here. Leaving one out makes the generated expression invalid.
  append_token_list(block, parts.builder_chain);
  append_dot_at(block, span);
  append_call_at(block, "enable_all", new_token_list(), span);
  append_dot_at(block, span);
  append_token_list(block, parts.build_call);
  append_dot_at(block, span);
  TokenList message = new_token_list();
  append_string_literal_at(message, "Failed building the Runtime", span);
  append_call_at(block, "expect", std::move(message), span);
  append_dot_at(block, span);
  // `span` goes to `block_on` and the parentheses only; the name inside comes from
  // parts.body_ident, as generate_entry made it. The list is cloned because append_call_at takes
  // its argument by value and `parts` is read-only.
  append_call_at(block, "block_on", clone_token_list(parts.body_ident), span);
  append_semi_at(block, span);
  append_group_at(out, GroupDelimiter::Brace, std::move(block), span);
}

// `{ panic ! ( "fell through checks" ) }`.
void append_fallback_block_at(TokenList& out, SourceSpan span) {
  // `panic!` never returns, so this block fits a function of any return type and adds no type
  // mismatch to the guard's own error.
  TokenList message = new_token_list();
  append_string_literal_at(message, "fell through checks", span);
  TokenList block = new_token_list();
  append_word_at(block, "panic", span);
  append_bang_at(block, span);
  append_group_at(block, GroupDelimiter::Parenthesis, std::move(message), span);
  append_group_at(out, GroupDelimiter::Brace, std::move(block), span);
}

}  // namespace

// Only the local flavor yields a check. For the others the empty vector means no guards and a
// predicate of `all()`.
std::vector<CfgCheck> cfg_checks(Flavor flavor) {
  std::vector<CfgCheck> checks;
  if (flavor == Flavor::Local) {
    TokenList check = new_token_list();
    append_word(check, "quova_unstable");
    checks.push_back(CfgCheck{std::move(check), kLocalFlavorMessage});
  }
  return checks;
}

TokenList emit_check_guard(const TokenList& check, std::string_view message) {
  const SourceSpan site = call_site_span();
  TokenList out = new_token_list();
  // The attribute removes the `compile_error!` when the predicate holds. Without it, every build
  // with that flavor would fail.
  append_cfg_at(out, not_of(clone_token_list(check), site), site);
  append_word(out, "compile_error");
  append_bang(out);
  TokenList literal = new_token_list();
  append_string_literal(literal, message);
  append_group(out, GroupDelimiter::Parenthesis, std::move(literal));
  append_semi(out);
  return out;
}

// The two cfg predicates are exact opposites, so one of the blocks survives and ends the function
// body. For the local flavor the tail reads `#[cfg(not(quova_unstable))] compile_error!(...);`,
// then `#[cfg(all(quova_unstable))]` with the returning block, then
// `#[cfg(not(all(quova_unstable)))]` with the fallback.
TokenList runtime_tail(const TailParts& parts) {
  const SourceSpan span = parts.end_span;
  TokenList tail = new_token_list();
  for (const CfgCheck& check : parts.checks) {
    tail.append(emit_check_guard(check.check, check.message));
  }
  append_cfg_at(tail, all_checks(parts.checks, span), span);
  // An attribute applies to what follows it, so this has to stand directly before the returning
  // block, next to its cfg.
  append_allow_lints_at(tail, span);
  append_returning_block_at(tail, parts, span);
  // The predicate is built a second time because append_cfg_at consumed the first one.
  append_cfg_at(tail, not_of(all_checks(parts.checks, span), span), span);
  append_fallback_block_at(tail, span);
  return tail;
}

}  // namespace qm::entry
