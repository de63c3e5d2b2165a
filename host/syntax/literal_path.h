// The tokens of a path written in a string (the value of `crate`), split the
// way the compiler would split them.
#pragma once

#include <string_view>

#include "../host_services.h"
#include "result.h"

namespace qm {

// Reads the few kinds of token that a path and its generic arguments are made
// of: identifiers (raw ones too), punctuation with the compiler's spacing,
// groups of `()`, `[]` and `{}`, lifetimes and integer literals, every token
// at `span`. Anything else (quotes, comments, a backslash, a character that is
// neither whitespace nor part of a word) fails, as does an unbalanced
// delimiter. A word of ASCII is judged here, any other by `host`.
Result<TokenList> read_path_tokens(std::string_view text, SourceSpan span,
                                   const HostServices& host);

}  // namespace qm
