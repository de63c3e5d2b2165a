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

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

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
  Fill(const TokenList& tokens) : kind_(Kind::Tokens), tokens_(&tokens) {}
  Fill(TokenList&& tokens) : kind_(Kind::MovedTokens), moved_(&tokens) {}
  Fill(const IdentToken& ident) : kind_(Kind::Ident), ident_(&ident) {}
  Fill(const LiteralToken& literal) : kind_(Kind::Literal), literal_(&literal) {}
  Fill(Word word) : kind_(Kind::Word), word_(word.text) {}

  // Appends what fills the hole; a word is made at `span`.
  void append_to(TokenList& out, SourceSpan span);

 private:
  // Used: a moved list that has filled its hole.
  enum class Kind : std::uint8_t { Used, Tokens, MovedTokens, Ident, Literal, Word };
  Kind kind_;
  union {
    const TokenList* tokens_;
    TokenList* moved_;
    const IdentToken* ident_;
    const LiteralToken* literal_;
    std::string_view word_;
  };
};

// Appends the tokens of `text` to `out`, every token that the text spells at
// `span`. The holes take the fills in the order in which their names first
// appear; a name written again takes the same fill again. There must be
// exactly as many fills as names.
void append_template(TokenList& out, SourceSpan span, std::string_view text, Fill* fills,
                     std::size_t fill_count);

template <class... Fills>
void append_quote_at(TokenList& out, SourceSpan span, std::string_view text, Fills&&... fills) {
  if constexpr (sizeof...(Fills) == 0) {
    append_template(out, span, text, nullptr, 0);
  } else {
    Fill all[] = {Fill(std::forward<Fills>(fills))...};
    append_template(out, span, text, all, sizeof...(Fills));
  }
}

template <class... Fills>
TokenList quote_at(SourceSpan span, std::string_view text, Fills&&... fills) {
  TokenList out;
  append_quote_at(out, span, text, std::forward<Fills>(fills)...);
  return out;
}

}  // namespace qm
