/*
 * Pins the word set of is_keyword from both sides, with a list that must be accepted and a list of
 * near misses that must be refused.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string_view>

#include "host/syntax/identifier.h"

namespace qm {
namespace {

TEST(Keywords, EveryKeywordAndNothingElse) {
  // Words that Rust merely reserves, such as `become` and `yield`, count like those in use.
  for (const std::string_view word :
       {"Self",  "abstract", "as",     "async",  "await",  "become",  "box",      "break",
        "const", "continue", "crate",  "do",     "dyn",    "else",    "enum",     "extern",
        "false", "final",    "fn",     "for",    "if",     "impl",    "in",       "let",
        "loop",  "macro",    "match",  "mod",    "move",   "mut",     "override", "priv",
        "pub",   "ref",      "return", "self",   "static", "struct",  "super",    "trait",
        "true",  "try",      "type",   "typeof", "unsafe", "unsized", "use",      "virtual",
        "where", "while",    "yield"}) {
    EXPECT_TRUE(is_keyword(word)) << word;
  }
  // Prefixes, extensions, other cases, the lengths around the longest keyword,
  // and words that differ from a keyword only by trailing zero bytes.
  using namespace std::string_view_literals;
  // The `sv` suffix keeps the zero bytes: `"as\0"sv` has length 3, while a view made from the bare
  // pointer would stop at 2 and be the keyword `as`.
  for (const std::string_view word : std::initializer_list<std::string_view>{
           "",          "a",         "_",         "s",           "a_1",   "mu",
           "mutt",      "refs",      "Mut",       "SELF",        "self_", "continues",
           "overrides", "abstracts", "union",     "macro_rules", "raw",   "static_",
           "$crate",    "as\0"sv,    "mut\0\0"sv, "override\0"sv}) {
    EXPECT_FALSE(is_keyword(word)) << word;
  }
}

}  // namespace
}  // namespace qm
