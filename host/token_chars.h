// Which characters and words make tokens, as the compiler has them:
// punctuation, delimiters and identifiers of ASCII. Identifiers beyond ASCII
// are the compiler's to judge (HostServices).
#pragma once

#include <optional>
#include <string_view>

#include "tokens.h"

namespace qm {

// A character that a punctuation token may be.
constexpr bool is_punct_char(char c) {
  return std::string_view("=<>!~+-*/%^&|@.,;:#$?'").find(c) != std::string_view::npos;
}

// The compiler's whitespace (Pattern_White_Space).
constexpr bool is_whitespace(char32_t c) {
  return c == U' ' || (c >= U'\t' && c <= U'\r') || c == 0x85 || c == 0x200E || c == 0x200F ||
         c == 0x2028 || c == 0x2029;
}

// The group that a delimiter character opens or closes.
constexpr std::optional<GroupDelimiter> opening_delimiter(char c) {
  switch (c) {
    case '(': return GroupDelimiter::Parenthesis;
    case '[': return GroupDelimiter::Bracket;
    case '{': return GroupDelimiter::Brace;
    default: return std::nullopt;
  }
}
constexpr std::optional<GroupDelimiter> closing_delimiter(char c) {
  switch (c) {
    case ')': return GroupDelimiter::Parenthesis;
    case ']': return GroupDelimiter::Bracket;
    case '}': return GroupDelimiter::Brace;
    default: return std::nullopt;
  }
}

// Whether a punctuation character followed by `next` is joint to it: `next`
// is punctuation too. A `'` there starts a lifetime or a character literal,
// tokens of other kinds.
constexpr bool joins(char next) { return next != '\'' && is_punct_char(next); }

constexpr bool is_ascii_word_start(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
constexpr bool is_ascii_word_char(char c) {
  return is_ascii_word_start(c) || (c >= '0' && c <= '9');
}

// An identifier (or keyword) of ASCII only: a letter or `_`, then letters,
// digits and `_`.
constexpr bool is_ascii_identifier(std::string_view text) {
  if (text.empty() || !is_ascii_word_start(text.front())) return false;
  for (const char c : text) {
    if (!is_ascii_word_char(c)) return false;
  }
  return true;
}

// False for the words that can't be raw identifiers: `_`, `crate`, `self`,
// `super`, `Self`.
constexpr bool can_be_raw_identifier(std::string_view text) {
  return text != "_" && text != "crate" && text != "self" && text != "super" && text != "Self";
}

}  // namespace qm
