#include "identifier.h"

#include <array>
#include <cstdint>
#include <string>

namespace qm {

namespace {

// Sorted, for binary search.
constexpr std::array<std::string_view, 51> kKeywords = {
    "Self",     "abstract", "as",      "async",    "await", "become", "box",    "break",  "const",
    "continue", "crate",    "do",      "dyn",      "else",  "enum",   "extern", "false",  "final",
    "fn",       "for",      "if",      "impl",     "in",    "let",    "loop",   "macro",  "match",
    "mod",      "move",     "mut",     "override", "priv",  "pub",    "ref",    "return", "self",
    "static",   "struct",   "super",   "trait",    "true",  "try",    "type",   "typeof", "unsafe",
    "unsized",  "use",      "virtual", "where",    "while", "yield",
};

// Every keyword fits in eight bytes, so a word is looked up as one number: its
// bytes in order, zero-padded. Words of up to eight bytes with the same number
// differ at most in trailing zero bytes, which the length then tells apart.
constexpr std::size_t kLongestKeyword = 8;

constexpr std::uint64_t packed(std::string_view word) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < kLongestKeyword; ++i) {
    const auto byte = i < word.size() ? static_cast<unsigned char>(word[i]) : 0U;
    value = (value << 8U) | byte;
  }
  return value;
}

// The numbers keep the order of the words: the first byte is the highest.
constexpr std::array<std::uint64_t, kKeywords.size()> kPackedKeywords = [] {
  std::array<std::uint64_t, kKeywords.size()> out{};
  for (std::size_t i = 0; i < kKeywords.size(); ++i) out[i] = packed(kKeywords[i]);
  return out;
}();

// Each keyword fits, and the numbers are strictly ascending (so are the words).
static_assert([] {
  for (std::size_t i = 0; i < kKeywords.size(); ++i) {
    if (kKeywords[i].size() > kLongestKeyword) return false;
    if (i > 0 && kPackedKeywords[i - 1] >= kPackedKeywords[i]) return false;
  }
  return true;
}());

}  // namespace

bool is_keyword(std::string_view word) {
  if (word.size() < 2 || word.size() > kLongestKeyword) return false;
  const std::uint64_t key = packed(word);
  // Binary search for `key` among kPackedKeywords[low, high).
  std::size_t low = 0;
  std::size_t high = kPackedKeywords.size();
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (kPackedKeywords[middle] == key) return kKeywords[middle].size() == word.size();
    if (kPackedKeywords[middle] < key) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return false;
}

bool is_plain_identifier(const IdentToken& ident) {
  if (ident.is_raw()) return true;
  const std::string_view text = ident.text();
  // `_` and `$crate` aren't in the keyword table, so they need their own tests.
  return text != "_" && text != "$crate" && !is_keyword(text);
}

bool is_path_segment_identifier(const IdentToken& ident, bool allow_self_type) {
  if (is_plain_identifier(ident)) return true;
  const std::string_view text = ident.text();
  if (text == "self" || text == "super" || text == "crate" || text == "$crate") return true;
  return allow_self_type && text == "Self";
}

SyntaxError expected_identifier(const Cursor& cursor) {
  const IdentToken* ident = cursor.peek_ident();
  if (ident != nullptr && !ident->is_raw() && is_keyword(ident->text())) {
    return cursor.error_here("expected identifier, found keyword `" + std::string(ident->text()) +
                             "`");
  }
  return cursor.error_here("expected identifier");
}

Result<IdentToken> read_plain_identifier(Cursor& cursor) {
  const IdentToken* ident = cursor.peek_ident();
  // On failure the cursor hasn't moved, so the caller can still try something else.
  if (ident == nullptr || !is_plain_identifier(*ident)) return expected_identifier(cursor);
  IdentToken out = *ident;
  cursor.next();
  return out;
}

}  // namespace qm
