// Writing the annotated function back out with a new body.
#include <utility>

#include "../../host/builder.h"
#include "entry_fn.h"

namespace qm::entry {

namespace {

void emit_in_braces(const Brace& brace, TokenList inner, TokenList& out) {
  append_group_at(out, GroupDelimiter::Brace, std::move(inner), brace.span);
}

TokenList emit_statements(const std::vector<Statement>& statements) {
  std::size_t size = 0;
  for (const Statement& statement : statements) size += statement.trees.size() + 1;
  TokenList inner = new_token_list();
  inner.reserve(size);
  for (const Statement& statement : statements) append_statement(statement, inner);
  return inner;
}

TokenList emit_body_and_tail(TokenList body_tokens, TokenList tail_tokens) {
  body_tokens.append(std::move(tail_tokens));
  return body_tokens;
}

}  // namespace

void emit_entry_fn_body(const EntryFnBody& body, TokenList& out) {
  if (body.unchanged != nullptr) {
    out.push_back(*body.unchanged);
    return;
  }
  emit_in_braces(body.brace, emit_statements(body.statements), out);
}

TokenList emit_entry_fn(EntryFn fn, TokenList header_tokens, TokenList body_tokens,
                        TokenList tail_tokens) {
  TokenList out = new_token_list();
  for (const Attribute& attribute : fn.outer_attributes) print_attribute(attribute, out);
  // Inner attributes of the body stand before the function as outer ones: the
  // `!` goes, and the `#` that was joined to it stands alone before `[`.
  for (Attribute& attribute : fn.inner_attributes) {
    attribute.style = AttrStyle::Outer;
    attribute.bang.reset();
    if (attribute.pound.is_joint()) attribute.pound.set_spacing(Spacing::Alone);
    print_attribute(attribute, out);
  }
  out.append(std::move(header_tokens));
  print_visibility(fn.visibility, out);
  print_signature(fn.signature, out);
  emit_in_braces(fn.brace, emit_body_and_tail(std::move(body_tokens), std::move(tail_tokens)), out);
  return out;
}

}  // namespace qm::entry
