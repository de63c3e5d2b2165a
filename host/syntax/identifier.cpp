/*
 * Decides which words can serve as names and reads one that can. is_plain_identifier() is the base
 * test, backed by a lookup in the keyword table; the path segment test adds a few keywords to it,
 * and read_plain_identifier() consumes only a token that passes.
 */
#include "identifier.h"

#include <algorithm>
#include <array>
#include <string>

namespace qm {

namespace {

// Sorted, for binary search.
constexpr std::array<std::string_view, 51> kKeywords = {
    "Self",    "abstract", "as",     "async",  "await",    "become", "box",   "break",
    "const",   "continue", "crate",  "do",     "dyn",      "else",   "enum",  "extern",
    "false",   "final",    "fn",     "for",    "if",       "impl",   "in",    "let",
    "loop",    "macro",    "match",  "mod",    "move",     "mut",    "override", "priv",
    "pub",     "ref",      "return", "self",   "static",   "struct", "super", "trait",
    "true",    "try",      "type",   "typeof", "unsafe",   "unsized", "use",  "virtual",
    "where",   "while",    "yield",
};

// Byte order puts capitals first, hence `Self` at the top. A word added out of place stops the
// build here, where the search could otherwise miss it.
static_assert(std::is_sorted(kKeywords.begin(), kKeywords.end()));

}  // namespace

bool is_keyword(std::string_view word) {
  return std::binary_search(kKeywords.begin(), kKeywords.end(), word);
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
  // Only a keyword is named in the message. `_`, punctuation and the end of input get the short
  // form.
  if (ident != nullptr && !ident->is_raw() && is_keyword(ident->text())) {
    return cursor.error_here("expected identifier, found keyword `" + std::string(ident->text()) + "`");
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
