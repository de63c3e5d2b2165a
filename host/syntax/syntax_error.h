// The syntax-error value: one or more messages, each with a start and an end span.
#pragma once

#include <string>
#include <vector>

#include "../tokens.h"

namespace qm {

struct ErrorMessage {
  std::string text;
  SourceSpan start;
  SourceSpan end;
};

class SyntaxError {
 public:
  SyntaxError(std::string message, SourceSpan start, SourceSpan end);
  const std::vector<ErrorMessage>& messages() const { return messages_; }
  // The first message's text (what the error "prints as").
  const std::string& message() const { return messages_.front().text; }

 private:
  std::vector<ErrorMessage> messages_;
};

// One message whose start and end are the given span.
SyntaxError error_at_span(SourceSpan span, std::string message);
// One message from the span of the first token that `tokens` holds to the span
// of its last (a group by its whole span); the call site when `tokens` is empty.
SyntaxError error_at_tokens(const TokenList& tokens, std::string message);
// Per message: `::core::compile_error` and `!` at the start span, then a brace
// group holding the message as a string literal, both at the end span.
TokenList compile_error_tokens(SyntaxError error);
// `tokens` followed by the error's compile-error tokens.
TokenList append_compile_error(TokenList tokens, SyntaxError error);

}  // namespace qm
