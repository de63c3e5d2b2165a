// Printing patterns: every token with the span it was read with. A group whose
// contents print as they were read goes back as the very group read; a changed
// one is written anew with its delimiter and its whole span.
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "pattern.h"

namespace qm {

namespace {

bool same_token(const TokenItem& a, const TokenItem& b) {
  if (a.kind() != b.kind() || token_span(a) != token_span(b)) return false;
  if (const auto* x = as_group(a)) {
    const auto& y = *as_group(b);
    if (x->delimiter() != y.delimiter() || x->host_ref() != y.host_ref()) return false;
    // Input groups are told apart by their handles, groups made here by their
    // contents' identity.
    return x->host_ref() != 0 || &x->stream() == &y.stream();
  }
  if (const auto* x = as_ident(a)) {
    const auto& y = *as_ident(b);
    return x->host_ref() == y.host_ref() && x->text() == y.text() && x->is_raw() == y.is_raw();
  }
  if (const auto* x = as_punct(a)) {
    const auto& y = *as_punct(b);
    return x->host_ref() == y.host_ref() && x->ch() == y.ch() && x->spacing() == y.spacing();
  }
  const auto& x = *as_literal(a);
  const auto& y = *as_literal(b);
  return x.host_ref() == y.host_ref() && x.text() == y.text();
}

bool same_tokens(const TokenList& a, const TokenList& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!same_token(a[i], b[i])) return false;
  }
  return true;
}

// A printing either copies the pattern's tokens (`Node` is `const Pattern`)
// or moves them out and releases every node once it is printed (`Node` is
// `Pattern`), so that a pattern turned into tokens is walked once.
template <typename Source>
constexpr bool kConsumes = !std::is_const_v<Source>;

// `value`, moved when it may be taken apart, copied when it is const.
template <typename T>
decltype(auto) pass(T& value) {
  if constexpr (kConsumes<T>) {
    return std::move(value);
  } else {
    return static_cast<const T&>(value);
  }
}

template <typename Group>
void emit_group(Group& read, TokenList contents, TokenList& out) {
  if (same_tokens(contents, read.stream())) {
    out.push_back(pass(read));
  } else {
    out.push_back(GroupToken(read.delimiter(), std::move(contents), read.span()));
  }
}

// The group a pattern was read with, or (for a pattern made in code) a new one
// at the call site.
template <typename OptionalGroup>
void emit_optional_group(OptionalGroup& read, GroupDelimiter delimiter, TokenList contents,
                         TokenList& out) {
  if (read) {
    emit_group(*read, std::move(contents), out);
  } else {
    out.push_back(GroupToken(delimiter, std::move(contents), call_site_span()));
  }
}

template <typename Node>
void print_node(Node& pattern, PatternEdit edit, TokenList& out);

template <typename Patterns>
void print_all(Patterns& patterns, PatternEdit edit, TokenList& out) {
  for (auto& pattern : patterns) print_node(pattern, edit, out);
}

// Each element followed by its separator, where it has one.
template <typename Elems, typename Puncts>
void print_separated(Elems& elems, Puncts& puncts, PatternEdit edit, TokenList& out) {
  // Every element prints at least one token: room for that spares the
  // contents of a long group most of their growing. (Reserving on top of a
  // list already filled would defeat its doubling.)
  if (out.empty()) out.reserve(elems.size() + puncts.size());
  for (std::size_t i = 0; i < elems.size() || i < puncts.size(); ++i) {
    if (i < elems.size()) print_node(elems[i], edit, out);
    if (i < puncts.size()) out.push_back(pass(puncts[i]));
  }
}

template <typename Parts>
void print_struct_contents(Parts& parts, PatternEdit edit, TokenList& out) {
  for (std::size_t i = 0; i < parts.fields.size(); ++i) {
    auto& field = parts.fields[i];
    out.append(pass(field.attrs));
    out.append(pass(field.member));
    print_all(field.pattern, edit, out);
    if (i < parts.puncts.size()) out.push_back(pass(parts.puncts[i]));
  }
  out.append(pass(parts.rest));
}

template <typename Node, typename Parts>
void print_kind(Node& pattern, Parts& parts, PatternEdit edit, TokenList& out) {
  switch (pattern.kind) {
    case PatternKind::ConstBlock:
    case PatternKind::Literal:
    case PatternKind::Macro:
    case PatternKind::Path:
    case PatternKind::Range:
    case PatternKind::Rest:
    case PatternKind::Verbatim:
    case PatternKind::Wild: out.append(pass(pattern.tokens)); return;
    case PatternKind::Ident:
      if (pattern.by_ref) out.push_back(keyword_ident(*pattern.by_ref, "ref"));
      if (pattern.mutability) out.push_back(keyword_ident(*pattern.mutability, "mut"));
      out.push_back(pass(pattern.name));
      if (pattern.at) out.push_back(*pattern.at);
      print_all(pattern.elems, edit, out);
      return;
    case PatternKind::Or:
      if (pattern.lead) out.push_back(*pattern.lead);
      print_separated(pattern.elems, parts.puncts, edit, out);
      return;
    case PatternKind::Reference:
      if (pattern.lead) out.push_back(*pattern.lead);
      if (pattern.mutability) out.push_back(keyword_ident(*pattern.mutability, "mut"));
      print_all(pattern.elems, edit, out);
      return;
    case PatternKind::Paren:
    case PatternKind::Tuple:
    case PatternKind::TupleStruct: {
      out.append(pass(pattern.tokens));
      TokenList contents;
      print_separated(pattern.elems, parts.puncts, edit, contents);
      emit_optional_group(parts.group, GroupDelimiter::Parenthesis, std::move(contents), out);
      return;
    }
    case PatternKind::Slice: {
      TokenList contents;
      print_separated(pattern.elems, parts.puncts, edit, contents);
      emit_optional_group(parts.group, GroupDelimiter::Bracket, std::move(contents), out);
      return;
    }
    case PatternKind::Struct: {
      out.append(pass(pattern.tokens));
      TokenList contents;
      print_struct_contents(parts, edit, contents);
      emit_optional_group(parts.group, GroupDelimiter::Brace, std::move(contents), out);
      return;
    }
  }
}

template <typename Node, typename Parts>
void print_wrapped(Node& pattern, Parts& parts, PatternEdit edit, TokenList& out) {
  auto& invisible = parts.invisible;
  if (invisible.empty()) {
    print_kind(pattern, parts, edit, out);
    return;
  }
  TokenList wrapped;
  print_kind(pattern, parts, edit, wrapped);
  for (std::size_t i = 0; i + 1 < invisible.size(); ++i) {
    TokenList outer;
    emit_group(*invisible[i].group(), std::move(wrapped), outer);
    wrapped = std::move(outer);
  }
  emit_group(*invisible.back().group(), std::move(wrapped), out);
}

template <typename Node>
void print_node(Node& pattern, PatternEdit edit, TokenList& out) {
  if constexpr (kConsumes<Node>) {
    // Edited just before it is printed, so that the edit needs no walk of
    // its own.
    if (edit != nullptr && !edit(pattern)) edit = nullptr;
    if (pattern.has_parts()) {
      print_wrapped(pattern, pattern.parts(), edit, out);
    } else {
      print_wrapped(pattern, std::as_const(pattern).parts(), edit, out);
    }
    // Released while it is still at hand, rather than in a walk of its own.
    pattern = Pattern();
  } else {
    print_wrapped(pattern, pattern.parts(), edit, out);
  }
}

}  // namespace

void print_pattern(const Pattern& pattern, TokenList& out) { print_node(pattern, nullptr, out); }

TokenList pattern_into_tokens(Pattern pattern, PatternEdit edit) {
  TokenList out;
  print_node(pattern, edit, out);
  return out;
}

}  // namespace qm
