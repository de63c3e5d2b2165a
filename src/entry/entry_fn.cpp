// Reading the annotated function: head as syntax nodes, body as raw statements.
#include "entry_fn.h"

#include <utility>

namespace qm::entry {

namespace {

// The body after its inner attributes, split after every top-level `;`. Groups
// are taken whole and never entered.
std::vector<TokenList> split_statements(Cursor& body) {
  std::vector<TokenList> statements;
  TokenList current = new_token_list();
  while (!body.is_at_end()) {
    const SourceSpan here = body.span_here();
    if (body.read_optional_semicolon()) {
      current.push_back(PunctToken(';', Spacing::Alone, here));
      statements.push_back(std::move(current));
      current = new_token_list();
      continue;
    }
    current.push_back(body.take_token_tree());
  }
  if (!is_empty_token_list(current)) statements.push_back(std::move(current));
  return statements;
}

}  // namespace

Result<EntryFn> parse_entry_fn(Cursor& cursor) {
  EntryFn fn;
  QM_TRY(fn.outer_attributes, read_outer_attributes(cursor));
  QM_TRY(fn.visibility, read_visibility(cursor));
  QM_TRY(fn.signature, read_signature(cursor));

  const GroupToken* group = cursor.peek_group();
  if (group == nullptr || group->delimiter() != GroupDelimiter::Brace) {
    return cursor.error_here("expected `{`");
  }
  fn.brace = Brace{group->span()};
  Cursor body = cursor.enter(*group);
  cursor.next();

  QM_TRY(fn.inner_attributes, read_inner_attributes(body));
  fn.statements = split_statements(body);
  return fn;
}

const Attribute* EntryFnAttrs::next() {
  const std::size_t outer = fn_->outer_attributes.size();
  if (index_ < outer) return &fn_->outer_attributes[index_++];
  if (index_ - outer < fn_->inner_attributes.size()) {
    return &fn_->inner_attributes[index_++ - outer];
  }
  return nullptr;
}

}  // namespace qm::entry
