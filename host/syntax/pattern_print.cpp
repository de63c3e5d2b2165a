// Printing patterns: every token with the span it was read with. A group whose
// contents print as they were read goes back as the very group read; a changed
// one is written anew with its delimiter and its whole span.
#include "pattern.h"

namespace qm {

namespace {

// The shared index is checked first, so each `std::get` on `b` below names the alternative it
// holds. The span counts as part of the identity: two `x` tokens read at different places differ,
// which keeps a reused group from bringing back old spans.
bool same_token(const TokenItem& a, const TokenItem& b) {
  if (a.index() != b.index() || token_span(a) != token_span(b)) return false;
  if (const auto* x = as_group(a)) {
    const auto& y = std::get<GroupToken>(b);
    if (x->delimiter() != y.delimiter() || x->host_ref() != y.host_ref()) return false;
    // Input groups are told apart by their handles, groups made here by their
    // contents' identity.
    return x->host_ref() != 0 || &x->stream() == &y.stream();
  }
  if (const auto* x = as_ident(a)) {
    const auto& y = std::get<IdentToken>(b);
    return x->host_ref() == y.host_ref() && x->text() == y.text() && x->is_raw() == y.is_raw();
  }
  if (const auto* x = as_punct(a)) {
    const auto& y = std::get<PunctToken>(b);
    return x->host_ref() == y.host_ref() && x->ch() == y.ch() && x->spacing() == y.spacing();
  }
  // Groups, identifiers and punctuation have returned by now, so both tokens are literals.
  const auto& x = std::get<LiteralToken>(a);
  const auto& y = std::get<LiteralToken>(b);
  return x.host_ref() == y.host_ref() && x.text() == y.text();
}

bool same_tokens(const TokenList& a, const TokenList& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!same_token(a[i], b[i])) return false;
  }
  return true;
}

// Reuse keeps the group's handle and opened contents, which is what lets `same_token` match it
// inside an enclosing group. A change therefore spreads outwards: in `(a, (b, c))` with `b`
// renamed, the inner group is made anew, no longer matches, and the outer one is made anew too,
// while an untouched sibling group stays as read.
void emit_group(const GroupToken& read, TokenList contents, TokenList& out) {
  if (same_tokens(contents, read.stream())) {
    out.push_back(read);
  } else {
    out.push_back(GroupToken(read.delimiter(), std::move(contents), read.span()));
  }
}

// The group a pattern was read with, or (for a pattern made in code) a new one
// at the call site.
void emit_group(const std::optional<GroupToken>& read, GroupDelimiter delimiter,
                TokenList contents, TokenList& out) {
  // A recorded group settles the delimiter; the `delimiter` argument counts only when there is
  // none.
  if (read) {
    emit_group(*read, std::move(contents), out);
  } else {
    out.push_back(GroupToken(delimiter, std::move(contents), call_site_span()));
  }
}

// Each element followed by its separator, where it has one.
void print_separated(const std::vector<Pattern>& elems, const std::vector<PunctToken>& puncts,
                     TokenList& out) {
  // Runs to the longer of the two lists, so a trailing separator is kept: `p, q,` has two elements
  // and two separators, `p | q` two and one. No separator is made up, so an element added in code
  // needs its own entry in `puncts`, or it prints directly against its neighbour.
  for (std::size_t i = 0; i < elems.size() || i < puncts.size(); ++i) {
    if (i < elems.size()) print_pattern(elems[i], out);
    if (i < puncts.size()) out.push_back(puncts[i]);
  }
}

void print_struct_contents(const PatternParts& parts, TokenList& out) {
  for (std::size_t i = 0; i < parts.fields.size(); ++i) {
    const FieldPattern& field = parts.fields[i];
    out.append(field.attrs);
    out.append(field.member);
    for (const Pattern& inner : field.pattern) print_pattern(inner, out);
    if (i < parts.puncts.size()) out.push_back(parts.puncts[i]);
  }
  // The comma before `..` belongs to the last field: `S { a, .. }` has one field and one
  // separator, and `rest` holds just the `..` and its attributes.
  out.append(parts.rest);
}

// Writes the pattern without its invisible groups, which `print_pattern` adds. The const `parts()`
// gives empty parts to a pattern that has none, so plain patterns pass through here without having
// any made.
void print_kind(const Pattern& pattern, TokenList& out) {
  const PatternParts& parts = pattern.parts();
  switch (pattern.kind) {
    case PatternKind::ConstBlock:
    case PatternKind::Literal:
    case PatternKind::Macro:
    case PatternKind::Path:
    case PatternKind::Range:
    case PatternKind::Rest:
    case PatternKind::Verbatim:
    case PatternKind::Wild:
      out.append(pattern.tokens);
      return;
    case PatternKind::Ident:
      // The stored keyword has only a span and a handle, so the word is supplied here.
      if (pattern.by_ref) out.push_back(keyword_ident(*pattern.by_ref, "ref"));
      if (pattern.mutability) out.push_back(keyword_ident(*pattern.mutability, "mut"));
      out.push_back(pattern.name);
      if (pattern.at) out.push_back(*pattern.at);
      for (const Pattern& sub : pattern.elems) print_pattern(sub, out);
      return;
    case PatternKind::Or:
      if (pattern.lead) out.push_back(*pattern.lead);
      print_separated(pattern.elems, parts.puncts, out);
      return;
    case PatternKind::Reference:
      if (pattern.lead) out.push_back(*pattern.lead);
      if (pattern.mutability) out.push_back(keyword_ident(*pattern.mutability, "mut"));
      for (const Pattern& inner : pattern.elems) print_pattern(inner, out);
      return;
    case PatternKind::Typed:
      // The subpattern goes first, since `tokens` holds what follows it: for `x: u8`, the elements
      // give `x` and the tokens give `: u8`.
      for (const Pattern& inner : pattern.elems) print_pattern(inner, out);
      out.append(pattern.tokens);
      return;
    case PatternKind::Paren:
    case PatternKind::Tuple:
    case PatternKind::TupleStruct: {
      // The path of a tuple-struct pattern; the reader leaves it empty for the other two kinds.
      out.append(pattern.tokens);
      // Collected apart from `out`, because `emit_group` has to compare the complete contents with
      // the group read before it can choose between reusing and rebuilding.
      TokenList contents;
      print_separated(pattern.elems, parts.puncts, contents);
      emit_group(parts.group, GroupDelimiter::Parenthesis, std::move(contents), out);
      return;
    }
    case PatternKind::Slice: {
      TokenList contents;
      print_separated(pattern.elems, parts.puncts, contents);
      emit_group(parts.group, GroupDelimiter::Bracket, std::move(contents), out);
      return;
    }
    case PatternKind::Struct: {
      out.append(pattern.tokens);
      TokenList contents;
      print_struct_contents(parts, contents);
      emit_group(parts.group, GroupDelimiter::Brace, std::move(contents), out);
      return;
    }
  }
}

}  // namespace

void print_pattern(const Pattern& pattern, TokenList& out) {
  const std::vector<GroupToken>& invisible = pattern.parts().invisible;
  if (invisible.empty()) {
    print_kind(pattern, out);
    return;
  }
  TokenList wrapped;
  // Calling `print_pattern` here would find the same invisible groups again and never end.
  print_kind(pattern, wrapped);
  // Wraps from the innermost group outwards and leaves the last for `out`. With two groups, the
  // loop wraps the pattern in the first, and the call after it wraps that result in the second.
  for (std::size_t i = 0; i + 1 < invisible.size(); ++i) {
    TokenList outer;
    emit_group(invisible[i], std::move(wrapped), outer);
    wrapped = std::move(outer);
  }
  emit_group(invisible.back(), std::move(wrapped), out);
}

TokenList pattern_into_tokens(Pattern pattern) {
  TokenList out;
  print_pattern(pattern, out);
  return out;
}

}  // namespace qm
