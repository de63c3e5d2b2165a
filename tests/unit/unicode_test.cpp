// Identifier classes, lower-casing (multi-character mappings and the final
// sigma) and UTF-8, against values the language's standard library gives.
#include "tests/host/unicode.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

TEST(UnicodeTest, IdentifierClasses) {
  EXPECT_TRUE(qm::is_xid_start(U'a'));
  EXPECT_TRUE(qm::is_xid_start(U'É'));
  EXPECT_TRUE(qm::is_xid_start(U'東'));
  EXPECT_TRUE(qm::is_xid_start(U'\U00020000'));  // CJK extension B
  EXPECT_FALSE(qm::is_xid_start(U'_'));
  EXPECT_FALSE(qm::is_xid_start(U'1'));
  EXPECT_FALSE(qm::is_xid_start(U'\u0301'));
  EXPECT_TRUE(qm::is_xid_continue(U'\u0301'));
  EXPECT_TRUE(qm::is_xid_continue(U'_'));
  EXPECT_TRUE(qm::is_xid_continue(U'٣'));  // Arabic-Indic digit
  EXPECT_FALSE(qm::is_xid_continue(U'-'));
  EXPECT_FALSE(qm::is_xid_continue(U'😀'));
  EXPECT_FALSE(qm::is_xid_continue(U'\u00A0'));

  for (std::string_view word : {"a", "_", "_1", "match", "Self", "café", "e\u0301", "東京"}) {
    EXPECT_TRUE(qm::is_identifier_text(word)) << word;
  }
  for (std::string_view word : {"", "1a", "a-b", "r#a", "a b", "😀", "\u0301e", "a\xff"}) {
    EXPECT_FALSE(qm::is_identifier_text(word)) << word;
  }
  for (std::string_view word : {"_", "crate", "self", "super", "Self"}) {
    EXPECT_FALSE(qm::can_be_raw_identifier(word)) << word;
  }
  EXPECT_TRUE(qm::can_be_raw_identifier("match"));
}

TEST(UnicodeTest, LowerCaseIsTheFullMapping) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"Worker_Threads", "worker_threads"},
      {"ÉTAT", "état"},
      {"İ", "i\u0307"},  // one character to two
      {"ǅ", "ǆ"},        // title case
      {"ẞ", "ß"},
      {"Σ", "σ"},        // no cased letter before: not final
      {"ΌΣΟΣ", "όσος"},  // final at the end of the word
      {"ΣΑΣ ΣΑΣ", "σας σας"},
      {"AΣb", "aσb"},
      {"A'Σ", "a'ς"},  // case-ignorable characters are skipped
      {"AΣ'b", "aσ'b"},
      {"AΣ.", "aς."},
      {"_ΣΣ_", "_σς_"},  // `_` is neither cased nor case-ignorable
      {"ⅯⅯ", "ⅿⅿ"},
      {"a\xff"
       "B",
       "a\xff"
       "b"},  // a malformed byte stays as it is
  };
  for (const auto& [text, lower] : cases) EXPECT_EQ(qm::table_lower_case(text), lower) << text;
}

TEST(UnicodeTest, NormalizationFormC) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"plain", "plain"},
      {"e\u0301", "é"},              // composed
      {"\u212B", "Å"},               // a singleton decomposition
      {"\u1100\u1161\u11A8", "각"},  // Hangul, by arithmetic
      {"a\u0323\u0302", "ậ"},        // marks of two classes, either order
      {"a\u0302\u0323", "ậ"},
      {"\u0301e", "\u0301e"},                  // a leading mark composes with nothing
      {"e\u0301\u0301", "é\u0301"},            // a second mark of the same class is blocked
      {"\u0958", "\u0915\u093C"},              // composition exclusion
      {"\U0001D15E", "\U0001D157\U0001D165"},  // excluded, decomposed twice
  };
  for (const auto& [text, nfc] : cases) EXPECT_EQ(qm::nfc_normalize(text), nfc) << text;
}

TEST(UnicodeTest, Utf8DecodingAndEncoding) {
  const std::u32string scalars = {U'a', U'é', U'€', U'😀', U'\U0010FFFF'};
  std::string encoded;
  for (char32_t c : scalars) qm::encode_utf8(c, encoded);
  EXPECT_EQ(encoded, "aé€😀\xF4\x8F\xBF\xBF");
  std::size_t pos = 0;
  for (char32_t c : scalars) EXPECT_EQ(qm::decode_utf8(encoded, pos), c);
  EXPECT_EQ(pos, encoded.size());

  // Overlong forms, surrogates, stray continuation bytes, values past U+10FFFF
  // and truncated sequences each give U+FFFD and move on one byte.
  for (std::string_view bad :
       {"\xC0\x80", "\xED\xA0\x80", "\x80", "\xF4\x90\x80\x80", "\xE2\x82"}) {
    std::size_t at = 0;
    EXPECT_EQ(qm::decode_utf8(bad, at), U'\uFFFD') << bad.size();
    EXPECT_EQ(at, 1u);
  }
}

TEST(UnicodeTest, DebugEscapes) {
  const std::pair<char32_t, std::string_view> cases[] = {
      {U'a', "a"},
      {U'é', "é"},
      {U'😀', "😀"},
      {U'\0', "\\0"},
      {U'\t', "\\t"},
      {U'\r', "\\r"},
      {U'\n', "\\n"},
      {U'\\', "\\\\"},
      {U'"', "\\\""},
      {U'\'', "\\'"},
      {U' ', " "},
      {U'\x7f', "\\u{7f}"},
      {U'\u0301', "\\u{301}"},
      {U'\u00A0', "\\u{a0}"},
      {U'\u200B', "\\u{200b}"},
      {U'\uE000', "\\u{e000}"},
      {U'\U000E0001', "\\u{e0001}"},
      {U'\U0010FFFF', "\\u{10ffff}"},
  };
  for (const auto& [c, escaped] : cases) {
    std::string out;
    qm::append_escaped_debug(c, out);
    EXPECT_EQ(out, escaped) << static_cast<unsigned>(c);
  }
}

}  // namespace
