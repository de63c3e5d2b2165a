// Patterns: every kind the language has, read as one tree whose tokens keep
// the spans they were read with.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "../owned.h"
#include "cursor.h"

namespace qm {

enum class PatternKind {
  ConstBlock,   // const { ... }
  Ident,        // [ref] [mut] name [@ subpattern]
  Literal,      // 1, "text", -1, b'x', true
  Macro,        // m!(...)
  Or,           // p | q, optionally after a leading `|`
  Paren,        // ( p )
  Path,         // a::B, <T as Trait>::C
  Range,        // 0..=9, 'a'.., ..=5
  Reference,    // &p, &mut p
  Rest,         // ..
  Slice,        // [p, q, ..]
  Struct,       // S { f: p, g, .. }
  Tuple,        // (p, q), (p,), (), (..)
  TupleStruct,  // S(p, q)
  Verbatim,     // tokens kept raw, such as a `box` pattern
  Wild,         // _
};

struct Pattern;

struct FieldPattern {
  TokenList attrs;               // outer attributes of the field, as read
  TokenList member;              // `name :` or `0 :`; empty for a shorthand field
  std::vector<Pattern> pattern;  // exactly one
};

// A keyword read where only one word can stand (`ref`, `mut`): the token's
// span and handle, its text following from its place.
struct KeywordToken {
  SourceSpan span;
  std::uint32_t host_ref = 0;
};
KeywordToken keyword_token(const IdentToken& ident);
IdentToken keyword_ident(const KeywordToken& keyword, std::string_view word);

// What only some patterns have: those that open a group, alternatives, and
// patterns read from invisible groups. Kept apart, so that the many plain
// bindings of a large pattern stay small.
struct PatternParts {
  // Paren, Slice, Tuple, TupleStruct, Struct: the delimited group as read
  // (delimiter and spans; its contents are printed from the subpatterns).
  std::optional<GroupToken> group;
  // The separators between (and after) elements or fields: `,` or `|`.
  TokenList puncts;
  // Struct.
  std::vector<FieldPattern> fields;
  TokenList rest;  // Struct: `..` with its attributes, empty when absent
  // Invisible groups that the pattern was read from (as a macro's `$p:pat`
  // arrives), innermost first; printing writes them back around the pattern.
  TokenList invisible;
};

struct Pattern {
  PatternKind kind = PatternKind::Wild;
  // Leaf kinds (ConstBlock, Literal, Macro, Path, Range, Rest, Verbatim, Wild):
  // every token. Struct and TupleStruct: the path.
  TokenList tokens;
  // Ident.
  std::optional<KeywordToken> by_ref;
  std::optional<KeywordToken> mutability;  // Ident: `mut`; Reference: `mut` after `&`
  IdentToken name;
  std::optional<PunctToken> at;
  // Reference: the `&`. Or: the leading `|`, if any.
  std::optional<PunctToken> lead;
  // Subpatterns in written order: the Ident's after `@`, the Reference's, the
  // Paren's, every alternative or element.
  std::vector<Pattern> elems;

  // The parts, made on first use.
  PatternParts& parts();
  // The parts, or empty ones when the pattern has none.
  const PatternParts& parts() const;
  bool has_parts() const { return parts_.get() != nullptr; }

  Pattern() = default;
  Pattern(Pattern&&) noexcept = default;
  Pattern& operator=(Pattern&&) noexcept = default;
  Pattern(const Pattern& other);
  Pattern& operator=(const Pattern& other);
  ~Pattern();

 private:
  Owned<PatternParts> parts_;
};

// The single-pattern reading: one pattern without top-level alternatives.
Result<Pattern> read_single_pattern(Cursor& cursor);
// A pattern that may have alternatives (`a | b`), as inside groups.
Result<Pattern> read_pattern_with_alternatives(Cursor& cursor);
// A whole input that holds exactly one pattern.
Result<Pattern> parse_one_pattern(const TokenList& tokens);
void print_pattern(const Pattern& pattern, TokenList& out);
// A change made to each pattern just before it is printed; false when its
// subpatterns are to be printed unchanged.
using PatternEdit = bool (*)(Pattern& pattern);
// The same tokens, taking the pattern apart as it goes: each node is released
// as soon as it is printed. With `edit`, each node is first changed by it.
TokenList pattern_into_tokens(Pattern pattern, PatternEdit edit = nullptr);

}  // namespace qm
