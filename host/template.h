// Quasi-quoting: generated code written as Rust text with holes, read into
// tokens that all carry one span.
//
// A template is fixed ASCII text: identifiers and keywords, punctuation,
// `( )`, `[ ]` and `{ }` groups, string literals without escapes, and holes
// `$name`. Punctuation is joined to the character after it when that one is
// punctuation too, as the compiler reads source text: `::` and `>>` come out as
// a joint character then an alone one, and `< &` (with its blank) as two alone
// ones. A malformed template is a fault of the code that wrote it, never of
// the macro's input: it panics.
#pragma once

#include <array>
#include <span>
#include <string_view>
#include <utility>
#include <variant>

#include "tokens.h"

namespace qm {

// An identifier made from `text` at the template's span; `text` must be an
// ASCII identifier.
struct Word {
  std::string_view text;
};

// What fills one hole: tokens with the spans they carry, or a word. It refers
// to its tokens, which must outlive the call that reads it. A list given as a
// temporary (or moved) is moved into the one hole it may fill; any other is
// copied into every hole it fills.
class Fill {
 public:
  Fill(const TokenList& tokens) : value_(&tokens) {}
  Fill(TokenList&& tokens) : value_(&tokens) {}
  Fill(const IdentToken& ident) : value_(&ident) {}
  Fill(const LiteralToken& literal) : value_(&literal) {}
  Fill(Word word) : value_(word) {}

  // Appends what fills the hole; a word is made at `span`.
  void append_to(TokenList& out, SourceSpan span);

 private:
  // std::monostate: a moved list that has filled its hole.
  std::variant<std::monostate, const TokenList*, TokenList*, const IdentToken*,
               const LiteralToken*, Word>
      value_;
};

// Appends the tokens of `text` to `out`, every token that the text spells at
// `span`. The holes take the fills in the order in which their names first
// appear; a name written again takes the same fill again. There must be
// exactly as many fills as names.
void append_template(TokenList& out, SourceSpan span, std::string_view text,
                     std::span<Fill> fills);

template <class... Fills>
void append_quote_at(TokenList& out, SourceSpan span, std::string_view text, Fills&&... fills) {
  std::array<Fill, sizeof...(Fills)> all{Fill(std::forward<Fills>(fills))...};
  append_template(out, span, text, all);
}

template <class... Fills>
TokenList quote_at(SourceSpan span, std::string_view text, Fills&&... fills) {
  TokenList out;
  append_quote_at(out, span, text, std::forward<Fills>(fills)...);
  return out;
}

}  // namespace qm
