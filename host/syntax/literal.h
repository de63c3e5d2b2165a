// Literal nodes: a literal token (or `true`/`false`) and its kind.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "../host_services.h"
#include "path.h"

namespace qm {

enum class LiteralKind { String, ByteString, CString, Byte, Char, Integer, Float, Bool, Verbatim };

struct LiteralNode {
  LiteralKind kind = LiteralKind::Verbatim;
  // A LiteralToken, or for Bool the identifier `true` or `false`.
  TokenItem token;
};

// Classifies a literal token by its text.
LiteralNode classify_literal(const LiteralToken& token);
// `true` / `false` as a boolean literal node.
LiteralNode bool_literal(const IdentToken& ident);

SourceSpan literal_span(const LiteralNode& literal);
inline LiteralNode clone_literal_node(const LiteralNode& literal) { return literal; }
bool bool_literal_value(const LiteralNode& literal);
// The unescaped value of a string literal: escapes resolved, raw forms as
// written, any suffix left out.
std::string string_literal_value(const LiteralNode& literal);
// The token's printed text.
std::string literal_text(const LiteralNode& literal);
// An integer literal's value in base 10 (radix prefix and `_` resolved, suffix
// ignored); fails with "number too large to fit in target type", "invalid digit
// found in string" or "cannot parse integer from empty string".
Result<std::uint64_t> read_usize_literal(const LiteralNode& literal);
// The standard base-10 conversion to an unsigned 64-bit number: an optional
// leading `+`, then the digits 0 to 9; fails at `span` with the messages above.
Result<std::uint64_t> parse_decimal_u64(std::string_view text, SourceSpan span);
// The path that a string literal's value spells, every token at the literal's
// span; fails on anything but exactly one path, and on a suffix. `host` judges
// the words that are not ASCII.
Result<Path> read_path_from_string(const LiteralNode& literal, const HostServices& host);

}  // namespace qm
