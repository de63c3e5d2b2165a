// Reading the annotated function: head as syntax nodes, body as raw statements.
#include "entry_fn.h"

#include <utility>

namespace qm::entry {

namespace {

// Splits `trees` after every top-level `;`, appending the statements. Groups
// are taken whole and never entered, invisible ones included (a macro's
// `$s:stmt` is one tree). A statement-ending `;` is alone with the span it
// was read with: the input's own token when it is that already, so `as_read`
// stays true while the statements are exactly the trees read.
void split_statements(TokenRun trees, std::vector<Statement>& statements, bool& as_read) {
  std::size_t start = 0;
  for (std::size_t here = 0; here < trees.size(); ++here) {
    const PunctToken* semicolon = as_punct(trees[here]);
    if (semicolon == nullptr || semicolon->ch() != ';') continue;
    if (semicolon->host_ref() != 0 && !semicolon->is_joint()) {
      statements.push_back(Statement{trees.sub(start, here + 1 - start), std::nullopt});
    } else {
      as_read = false;
      statements.push_back(Statement{trees.sub(start, here - start),
                                     PunctToken(';', Spacing::Alone, semicolon->span())});
    }
    start = here + 1;
  }
  if (start < trees.size()) {
    statements.push_back(Statement{trees.sub(start, trees.size() - start), std::nullopt});
  }
}

// The body after its inner attributes. Should they end inside an invisible
// group, the rest of that group is split on its own, then what follows it.
std::vector<Statement> read_statements(Cursor& body, bool& as_read) {
  std::vector<Statement> statements;
  as_read = true;
  while (!body.is_at_end()) split_statements(body.take_rest_of_group(), statements, as_read);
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
  fn.body = *group;
  Cursor body = cursor.enter(fn.body);
  cursor.next();

  QM_TRY(fn.inner_attributes, read_inner_attributes(body));
  bool as_read = false;
  fn.statements = read_statements(body, as_read);
  if (as_read && fn.inner_attributes.empty() && group->host_ref() != 0) fn.unchanged_body = *group;
  return fn;
}

void append_statement(const Statement& statement, TokenList& out) {
  out.append(statement.trees);
  if (statement.end) out.push_back(*statement.end);
}

TokenList statement_tokens(const Statement& statement) {
  TokenList out = new_token_list();
  append_statement(statement, out);
  return out;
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
