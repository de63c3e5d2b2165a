// The tokens of a path written in a string: the kinds of token a path is made
// of, split and spaced as the compiler splits them (its stand-in here: the test
// host's lexer), everything else refused, and words beyond ASCII judged by the
// host alone.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "host/syntax/literal_path.h"
#include "tests/host/lexer.h"
#include "tests/host/test_host.h"
#include "tests/host/token_walk.h"

namespace qm {
namespace {

constexpr SourceSpan kSpan{7};

// Answers from the test host's tables, but refuses the words in `refused`,
// and notes every word it is asked about.
class RecordingHost final : public HostServices {
 public:
  std::string lower_case(std::string_view text) const override { return tables_.lower_case(text); }
  bool is_identifier(std::string_view text, bool raw) const override {
    asked.push_back((raw ? "r#" : "") + std::string(text));
    return refused.count(std::string(text)) == 0 && tables_.is_identifier(text, raw);
  }

  std::set<std::string> refused;
  mutable std::vector<std::string> asked;

 private:
  testing::TestHostServices tables_;
};

Result<TokenList> split(std::string_view text, const HostServices& host) {
  return read_path_tokens(text, kSpan, host);
}

TEST(SyntaxPathTokens, SplitsLikeTheCompilerWithEveryTokenAtTheStringsSpan) {
  const RecordingHost host;
  for (const std::string text : {
           "quova",
           "::quova::runtime",
           "a::b<(u8, [u16; 2])>",
           "r#async::x",
           "a<'a, 'static, '_, 'r#b>",
           "a::<3, -1, { 2usize }, 0x1F_u8>",
           "a<b<c>>=d",
           "&'a T",
           "x->y=>z..=w",
           "1.foo 1..2",
           "$crate::a",
           "  a\t::\nb  ",
           "a\u0085b\u200Ec\u200Fd\u2028e\u2029f",
           "état::ünï::r#東京",
       }) {
    SCOPED_TRACE(text);
    const Result<TokenList> tokens = split(text, host);
    ASSERT_TRUE(tokens.ok()) << tokens.error().message();
    const auto lexed = lex(text, [](std::size_t, std::size_t) { return SourceSpan{}; });
    ASSERT_TRUE(lexed.ok()) << lexed.error().message();
    EXPECT_EQ(testing::print_tokens(tokens.value()), testing::print_tokens(lexed.value()));
    testing::walk_tokens(
        tokens.value(), [](const TokenItem& token) { EXPECT_EQ(token_span(token), kSpan); },
        [](const GroupToken& group) {
          EXPECT_EQ(group.span(), kSpan);
          EXPECT_EQ(group.span_open(), kSpan);
          EXPECT_EQ(group.span_close(), kSpan);
        },
        [](const GroupToken&) {});
  }
}

TEST(SyntaxPathTokens, AsksTheHostAboutWordsBeyondAsciiOnly) {
  const RecordingHost host;
  ASSERT_TRUE(split("quova::r#match::_x<'a, T1>", host).ok());
  EXPECT_TRUE(host.asked.empty());
  ASSERT_TRUE(split("état::r#ünï<'ö, 2ß>", host).ok());
  EXPECT_EQ(host.asked, (std::vector<std::string>{"état", "r#ünï", "ö", "ß"}));

  // Its answer is final: a word it refuses ends the split.
  RecordingHost refusing;
  refusing.refused = {"ünï"};
  EXPECT_FALSE(split("a::ünï", refusing).ok());
  EXPECT_EQ(refusing.asked, std::vector<std::string>{"ünï"});
}

TEST(SyntaxPathTokens, RefusesWhatNoPathIsMadeOf) {
  const RecordingHost host;
  for (const std::string text : {
           // Quotes: strings, characters, and the prefixes the language reserves.
           "\"a\"",
           "a\"b\"",
           "'a'",
           "a'",
           "a#",
           "b'x'",
           "r#\"a\"#",
           // Comments, doc comments included.
           "a // c",
           "a /* c */ b",
           "/// doc",
           "a //",
           // Characters that start no token.
           "a\\b",
           "a`b",
           "a\x01",
           "a\x7f",
           // Words beyond ASCII that are no identifier: the host says so.
           "a — b",
           "🦀",
           "a\u202Eb",
           "2€",
           // Raw words that cannot be raw, lifetimes that are none.
           "r#crate",
           "r#_",
           "r#Self",
           "'1a",
           "'",
           "r#1",
           // Numbers other than integers.
           "1.5",
           "1.",
           "1e5",
           "2f32",
           "0x",
           "0b102",
           // Delimiters out of balance.
           "(a",
           "a)",
           "(a]",
       }) {
    EXPECT_FALSE(split(text, host).ok()) << text;
  }
}

}  // namespace
}  // namespace qm
