// Pieces of the lexer below token trees: reading characters, and scanning one
// literal token at a time over the syntax layer's literal grammar, with the
// compiler's messages. Every function works on byte offsets into the whole
// source and never looks back.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "host/syntax/literal_scan.h"

namespace qm::lexing {

// Why some bytes do not lex, and which bytes.
struct LexFailure {
  std::string message;
  std::size_t begin = 0;
  std::size_t end = 0;
};

// The end of a scanned token, or why it does not lex.
struct Scanned {
  std::size_t end = 0;
  std::optional<LexFailure> failure;
};

// Returned by `char_at` past the end of the source.
inline constexpr char32_t kEnd = static_cast<char32_t>(-1);

// The character at `pos` (kEnd past the end); `next` receives the offset after it.
char32_t char_at(std::string_view src, std::size_t pos, std::size_t* next = nullptr);

bool is_id_start(char32_t c);     // XID_Start or `_`
bool is_id_continue(char32_t c);  // XID_Continue

// The offset after the identifier characters that continue at `pos`.
std::size_t skip_id_continue(std::string_view src, std::size_t pos);
// A literal's suffix, or any identifier: the end of the one that starts at
// `pos`, or `pos`.
std::size_t skip_suffix(std::string_view src, std::size_t pos);

// A character as the compiler shows it in a message: printable ASCII as is,
// everything else escaped (`\n`, `\u{20ac}`).
std::string shown_char(char32_t c);

// A number literal whose first digit is at `begin`, suffix included.
Scanned scan_number(std::string_view src, std::size_t begin);
// A character or byte literal starting at `begin`, whose opening quote is at
// `quote`, suffix included.
Scanned scan_char(std::string_view src, std::size_t begin, std::size_t quote, QuoteMode mode);
// A string, byte string or C string literal starting at `begin` (the opening
// quote at `quote`), suffix included.
Scanned scan_string(std::string_view src, std::size_t begin, std::size_t quote, QuoteMode mode);
// A raw string literal of any kind starting at `begin`, whose `#`s or opening
// quote start at `hashes`, suffix included.
Scanned scan_raw_string(std::string_view src, std::size_t begin, std::size_t hashes,
                        QuoteMode mode);

}  // namespace qm::lexing
