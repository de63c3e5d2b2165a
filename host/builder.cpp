#include "builder.h"

#include <string>
#include <utility>

#include "panic.h"
#include "unicode.h"

namespace qm {

namespace {

// The text without its `r#` and whether it had one; panics when it is no
// identifier.
std::pair<std::string_view, bool> checked_identifier(std::string_view text) {
  bool raw = false;
  std::string_view name = text;
  if (name.size() > 2 && name.substr(0, 2) == "r#") {
    raw = true;
    name.remove_prefix(2);
  }
  if (!is_identifier_text(name) || (raw && !can_be_raw_identifier(name))) {
    raise_panic("`" + std::string(text) + "` is not a valid identifier");
  }
  return {name, raw};
}

}  // namespace

IdentToken make_ident(std::string_view text, SourceSpan span) {
  const auto [name, raw] = checked_identifier(text);
  return IdentToken(name, raw, span);
}

void append_word(TokenList& out, std::string_view text) {
  append_word_at(out, text, call_site_span());
}

void append_word_at(TokenList& out, std::string_view text, SourceSpan span) {
  const auto [name, raw] = checked_identifier(text);
  out.emplace<IdentToken>(name, raw, span);
}

void append_group(TokenList& out, GroupDelimiter delimiter, TokenList inner) {
  append_group_at(out, delimiter, std::move(inner), call_site_span());
}

void append_group_at(TokenList& out, GroupDelimiter delimiter, TokenList inner, SourceSpan span) {
  out.emplace<GroupToken>(delimiter, std::move(inner), span);
}

void append_punct_at(TokenList& out, char ch, Spacing spacing, SourceSpan span) {
  out.emplace<PunctToken>(ch, spacing, span);
}

void append_path_sep(TokenList& out) { append_path_sep_at(out, call_site_span()); }

void append_path_sep_at(TokenList& out, SourceSpan span) {
  append_punct_at(out, ':', Spacing::Joint, span);
  append_punct_at(out, ':', Spacing::Alone, span);
}

void append_bang_at(TokenList& out, SourceSpan span) {
  append_punct_at(out, '!', Spacing::Alone, span);
}

std::string quote_string_literal(std::string_view text) {
  static constexpr char hex[] = "0123456789abcdef";
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted.push_back('"');
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"': quoted += "\\\""; break;
      case '\\': quoted += "\\\\"; break;
      case '\n': quoted += "\\n"; break;
      case '\r': quoted += "\\r"; break;
      case '\t': quoted += "\\t"; break;
      case '\0': quoted += "\\0"; break;
      default:
        if (byte < 0x20 || byte == 0x7f) {
          quoted += "\\x";
          quoted.push_back(hex[byte >> 4]);
          quoted.push_back(hex[byte & 0xf]);
        } else {
          quoted.push_back(c);
        }
    }
  }
  quoted.push_back('"');
  return quoted;
}

void append_string_literal_at(TokenList& out, std::string_view text, SourceSpan span) {
  out.emplace<LiteralToken>(quote_string_literal(text), span);
}

}  // namespace qm
