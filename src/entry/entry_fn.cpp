// Reading the annotated function: head as syntax nodes, body as raw statements.
#include "entry_fn.h"

#include <utility>

namespace qm::entry {

namespace {

// The body after its inner attributes, split after every top-level `;`. Groups
// are taken whole and never entered. A statement-ending `;` is alone with the
// span it was read with: the input's own token when it is that already, so
// `as_read` stays true while the statements are exactly the trees read.
std::vector<TokenList> split_statements(Cursor& body, bool& as_read) {
  std::vector<TokenList> statements;
  TokenList current = new_token_list();
  as_read = true;
  while (!body.is_at_end()) {
    const SourceSpan here = body.span_here();
    const PunctToken* semicolon = body.peek_punct();
    if (body.read_optional_semicolon()) {
      if (semicolon->host_ref() != 0 && !semicolon->is_joint()) {
        current.push_back(*semicolon);
      } else {
        as_read = false;
        current.push_back(PunctToken(';', Spacing::Alone, here));
      }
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
  bool as_read = false;
  fn.statements = split_statements(body, as_read);
  if (as_read && fn.inner_attributes.empty() && group->host_ref() != 0) fn.unchanged_body = *group;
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
