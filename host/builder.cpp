#include "builder.h"

#include <string>
#include <utility>

#include "panic.h"
#include "token_chars.h"
#include "utf8.h"

namespace qm {

namespace {

// The text without its `r#` and whether it had one; panics when it is no
// identifier. The core only ever makes identifiers of ASCII words.
std::pair<std::string_view, bool> checked_identifier(std::string_view text) {
  bool raw = false;
  std::string_view name = text;
  if (name.size() > 2 && name.substr(0, 2) == "r#") {
    raw = true;
    name.remove_prefix(2);
  }
  if (!is_ascii_identifier(name) || (raw && !can_be_raw_identifier(name))) {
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
  // The first colon is joint so that the pair reads as one `::`; the second is alone so that
  // punctuation appended next, such as `<`, does not fuse with it.
  append_punct_at(out, ':', Spacing::Joint, span);
  append_punct_at(out, ':', Spacing::Alone, span);
}

void append_bang_at(TokenList& out, SourceSpan span) {
  append_punct_at(out, '!', Spacing::Alone, span);
}

namespace {

constexpr char kHex[] = "0123456789abcdef";

// Characters beyond ASCII that a literal holds escaped, as the compiler's own
// `Literal::string` writes them: the C1 controls, the line and paragraph
// separators, and the direction controls (written as they are, these last
// make the compiler report the literal with an error of its own).
bool escaped_beyond_ascii(char32_t c) {
  return (c >= 0x80 && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F || c == 0x2028 ||
         c == 0x2029 || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

void append_unicode_escape(char32_t c, std::string& out) {
  out += "\\u{";
  int shift = 20;
  while (shift > 0 && ((c >> shift) & 0xF) == 0) shift -= 4;
  for (; shift >= 0; shift -= 4) out.push_back(kHex[(c >> shift) & 0xF]);
  out.push_back('}');
}

std::string quote_string_literal(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted.push_back('"');
  std::size_t pos = 0;
  while (pos < text.size()) {
    const char c = text[pos];
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80) {
      const std::size_t begin = pos;
      const char32_t scalar = decode_utf8(text, pos);
      if (escaped_beyond_ascii(scalar)) {
        append_unicode_escape(scalar, quoted);
      } else {
        quoted.append(text.substr(begin, pos - begin));
      }
      continue;
    }
    ++pos;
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
          quoted.push_back(kHex[byte >> 4]);
          quoted.push_back(kHex[byte & 0xf]);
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
