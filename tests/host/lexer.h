// The lexical grammar of the language: source text to the token trees that the
// compiler hands a macro (doc comments as `doc` attributes, lifetimes as a joint
// `'` and an identifier, punctuation spacing as the compiler sets it).
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include "host/syntax/result.h"
#include "host/tokens.h"

namespace qm {

// Gives the span of the source bytes [begin, end).
using SpanMaker = std::function<SourceSpan(std::size_t begin, std::size_t end)>;

// Lexes `source` whole. Unbalanced delimiters and malformed tokens fail with a
// message at the offending text. Depth of nesting is handled without recursion.
Result<TokenList> lex(std::string_view source, const SpanMaker& span_of);

}  // namespace qm
