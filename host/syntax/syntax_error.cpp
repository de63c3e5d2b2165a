/*
 * Builds errors from a message and a pair of spans, and turns them into tokens that make the
 * compiler report them, one `::core::compile_error!` invocation per message.
 */
#include "syntax_error.h"

#include "../builder.h"

namespace qm {

// Out of line, so that the growth of the message list is compiled once.
SyntaxError::SyntaxError(std::string message, SourceSpan start, SourceSpan end) {
  messages_.push_back({std::move(message), start, end});
}

SyntaxError error_at_span(SourceSpan span, std::string message) {
  return SyntaxError(std::move(message), span, span);
}

SyntaxError error_at_tokens(const TokenList& tokens, std::string message) {
  // An empty list has no front or back token to take a span from.
  if (tokens.empty()) return error_at_span(call_site_span(), std::move(message));
  return SyntaxError(std::move(message), token_span(tokens.front()), token_span(tokens.back()));
}

TokenList compile_error_tokens(SyntaxError error) {
  TokenList out;
  // The path and `!` carry the start span, the literal and braces the end span, so that the
  // reported range can reach from the first offending token to the last.
  for (const auto& message : error.messages()) {
    append_path_sep_at(out, message.start);
    append_word_at(out, "core", message.start);
    append_path_sep_at(out, message.start);
    append_word_at(out, "compile_error", message.start);
    append_bang_at(out, message.start);
    TokenList inner;
    append_string_literal_at(inner, message.text, message.end);
    append_group_at(out, GroupDelimiter::Brace, std::move(inner), message.end);
  }
  return out;
}

TokenList append_compile_error(TokenList tokens, SyntaxError error) {
  tokens.append(compile_error_tokens(std::move(error)));
  return tokens;
}

}  // namespace qm
