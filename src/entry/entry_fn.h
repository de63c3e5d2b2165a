// The annotated function as the entry attributes read, inspect and rewrite it.
#pragma once

#include <optional>
#include <vector>

#include "../../host/syntax/attribute.h"
#include "../../host/syntax/signature.h"
#include "../../host/syntax/visibility.h"

namespace qm::entry {

// The body's brace delimiter: the span of the whole `{ ... }` group.
struct Brace {
  SourceSpan span;
};

// One statement of the body: trees of the body as they were read, and the `;`
// that ends it when that `;` had to be made anew (it was joint to what
// follows, or no compiler token). Views into the body's own contents, which
// the EntryFn keeps alive.
struct Statement {
  TokenRun trees;
  std::optional<PunctToken> end;

  SourceSpan first_span() const { return trees.empty() ? end->span() : token_span(trees.front()); }
  SourceSpan last_span() const { return end ? end->span() : token_span(trees.back()); }
};

// Appends the statement's trees and its `;`.
void append_statement(const Statement& statement, TokenList& out);
TokenList statement_tokens(const Statement& statement);

// Moved along one expansion, never copied: its statements are views into its
// own body.
struct EntryFn {
  EntryFn() = default;
  EntryFn(const EntryFn&) = delete;
  EntryFn& operator=(const EntryFn&) = delete;
  EntryFn(EntryFn&&) noexcept = default;
  EntryFn& operator=(EntryFn&&) noexcept = default;
  ~EntryFn() = default;

  std::vector<Attribute> outer_attributes;
  Visibility visibility;
  Signature signature;
  Brace brace;
  std::vector<Attribute> inner_attributes;
  // The body group; it owns the trees the statements look at.
  GroupToken body;
  // The body after its inner attributes as raw token runs, split after every
  // top-level `;`; none is empty.
  std::vector<Statement> statements;
  // The body group as it came, kept when it holds exactly the statements (no
  // inner attribute, every `;` alone and from the input), so that it can go
  // back to the compiler unchanged.
  std::optional<GroupToken> unchanged_body;
};

// A read-only view of an EntryFn's body; must not outlive it.
struct EntryFnBody {
  Brace brace;
  const std::vector<Statement>& statements;
  const GroupToken* unchanged = nullptr;
};

Result<EntryFn> parse_entry_fn(Cursor& cursor);

// Every outer attribute in written order, then every inner one.
class EntryFnAttrs {
 public:
  explicit EntryFnAttrs(const EntryFn& fn) : fn_(&fn) {}
  // The next attribute, or nullptr when none is left.
  const Attribute* next();

 private:
  const EntryFn* fn_;
  std::size_t index_ = 0;
};
inline EntryFnAttrs entry_fn_attrs(const EntryFn& fn) { return EntryFnAttrs(fn); }

inline EntryFnBody entry_fn_body(const EntryFn& fn) {
  return EntryFnBody{fn.brace, fn.statements, fn.unchanged_body ? &*fn.unchanged_body : nullptr};
}
// Appends one brace group, with the body's span, holding every statement.
void emit_entry_fn_body(const EntryFnBody& body, TokenList& out);
// Outer attributes, inner attributes as outer ones, `header_tokens`, the
// visibility, the signature, then `{ body_tokens tail_tokens }`.
TokenList emit_entry_fn(EntryFn fn, TokenList header_tokens, TokenList body_tokens,
                        TokenList tail_tokens);

}  // namespace qm::entry
