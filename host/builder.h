// The appending quasi-quote builder: single words, punctuation, groups and
// literals added at the end of a TokenList, at the call site or at a given
// span. Generated code of more than a few tokens is written as a template
// (template.h).
#pragma once

#include <string>
#include <string_view>

#include "tokens.h"

namespace qm {

// An identifier of `text` at `span`; panics when `text` is no ASCII identifier
// (a leading `r#` makes a raw identifier).
IdentToken make_ident(std::string_view text, SourceSpan span);

void append_word(TokenList& out, std::string_view text);
void append_word_at(TokenList& out, std::string_view text, SourceSpan span);
void append_group(TokenList& out, GroupDelimiter delimiter, TokenList inner);
void append_group_at(TokenList& out, GroupDelimiter delimiter, TokenList inner, SourceSpan span);
void append_punct_at(TokenList& out, char ch, Spacing spacing, SourceSpan span);

// `::`: a joint `:` then an alone `:`.
void append_path_sep(TokenList& out);
void append_path_sep_at(TokenList& out, SourceSpan span);
// `!`, alone, at `span`.
void append_bang_at(TokenList& out, SourceSpan span);

// A string literal holding exactly `text`, escaped as the language requires.
void append_string_literal_at(TokenList& out, std::string_view text, SourceSpan span);

// The source text of a string literal whose value is `text`: quotes,
// backslashes and controls escaped, and the few characters beyond ASCII that
// must not stand written in a literal; the rest as it is.
std::string quote_string_literal(std::string_view text);
// `c` as a Unicode escape: `\u{202e}`, lower-case hex digits without leading
// zeros.
void append_unicode_escape(char32_t c, std::string& out);

}  // namespace qm
