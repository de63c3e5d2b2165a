// The in-process test host: spans of lexed sources, printing, and a round
// trip through the bridge exactly as the compiler adapter makes it.
#include "tests/host/test_host.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using qm::GroupDelimiter;
using qm::GroupToken;
using qm::IdentToken;
using qm::PunctToken;
using qm::SourceSpan;
using qm::Spacing;
using qm::TokenList;
using qm::testing::expand;
using qm::testing::print_tokens;
using qm::testing::SourceMap;
using qm::testing::token_spans;

// Both sources live in one map, yet each range is counted from the start of its own source, so
// spans of the second lex are not shifted by the length of the first.
TEST(TestHostSourceMap, SpansMapBackToTheirText) {
  SourceMap sources;
  const TokenList first = sources.lex("alpha beta");
  const TokenList second = sources.lex("  gamma");
  EXPECT_EQ(sources.span_text(qm::token_span(first[1])), "beta");
  // The range is half-open and in offsets: "alpha " takes 0 to 5, so "beta" starts at 6 and ends
  // before 10.
  EXPECT_EQ(sources.span_range(qm::token_span(first[1])),
            std::make_pair(std::size_t{6}, std::size_t{10}));
  EXPECT_EQ(sources.span_text(qm::token_span(second[0])), "gamma");
  // Leading blanks count towards the offset although they make no token, hence 2 rather than 0.
  EXPECT_EQ(sources.span_range(qm::token_span(second[0])),
            std::make_pair(std::size_t{2}, std::size_t{7}));
  EXPECT_TRUE(sources.is_call_site(SourceSpan::call_site()));
  EXPECT_EQ(sources.span_text(SourceSpan::call_site()), "<call site>");
  EXPECT_FALSE(sources.is_call_site(qm::token_span(first[0])));
}

TEST(TestHostSourceMap, SourceThatDoesNotLexFailsTheTest) {
  SourceMap sources;
  EXPECT_THROW(sources.lex("f(x"), std::invalid_argument);
  // The index 1000 was never handed out by this map, which holds only the failed lex above.
  EXPECT_THROW((void)sources.span_text(SourceSpan{1000}), std::out_of_range);
}

TEST(TestHostPrinting, TokensGroupsAndSpacing) {
  SourceMap sources;
  // The first `:` of `::` is joint and the second is not, so a blank follows only the pair. The
  // quote of `'c` and the `+` of `+=` stay attached to what follows for the same reason.
  EXPECT_EQ(print_tokens(sources.lex("a::b(x, 'c) {} [ ] r#fn += 1.5")),
            "a :: b ( x , 'c ) { } [ ] r#fn += 1.5");
  EXPECT_EQ(print_tokens(TokenList{}), "");

  // An invisible group prints its contents alone, and reports no delimiters.
  TokenList inner;
  inner.push_back(IdentToken("x", false, SourceSpan{}));
  // The joint `!` ends the group on purpose: with no delimiter printed, its spacing carries past
  // the group's end and gives `!y` rather than `! y`.
  inner.push_back(PunctToken('!', Spacing::Joint, SourceSpan{}));
  TokenList tokens;
  tokens.push_back(GroupToken(GroupDelimiter::None, std::move(inner), SourceSpan{}));
  tokens.push_back(IdentToken("y", false, SourceSpan{}));
  EXPECT_EQ(print_tokens(tokens), "x !y");
  // Tokens built with a default SourceSpan are reported as the call site, and the invisible group
  // adds no entry of its own.
  const std::vector<std::pair<std::string, std::string>> spans = {
      {"x", "<call site>"}, {"!", "<call site>"}, {"y", "<call site>"}};
  EXPECT_EQ(token_spans(tokens, sources), spans);
}

TEST(TestHostExpand, UnchangedInputComesBackAsTheInputTokens) {
  SourceMap sources;
  // Not one pattern: the pattern cleaner hands its input back untouched, by handle.
  const auto expansion = expand(QM_ENTRY_SELECT_CLEAN_PATTERN, "", "(ref a, b) c", sources);
  ASSERT_FALSE(expansion.panicked) << expansion.panic_message;
  EXPECT_EQ(expansion.text(), "( ref a , b ) c");
  // A group's opening and closing delimiters both report the text of the whole group, not just the
  // bracket character.
  const std::vector<std::pair<std::string, std::string>> spans = {
      {"(", "(ref a, b)"}, {"ref", "ref"},      {"a", "a"}, {",", ","},
      {"b", "b"},          {")", "(ref a, b)"}, {"c", "c"}};
  EXPECT_EQ(token_spans(expansion.output, sources), spans);
}

TEST(TestHostExpand, NewTokensAndOpenedGroupsAreCounted) {
  SourceMap sources;
  const auto cleaned = expand(QM_ENTRY_SELECT_CLEAN_PATTERN, "", "Some((ref a, [mut b]))", sources);
  ASSERT_FALSE(cleaned.panicked) << cleaned.panic_message;
  EXPECT_EQ(cleaned.text(), "Some ( ( a , [ b ] ) )");
  // One opening for each nested level: the outer parentheses, the inner ones and the brackets.
  EXPECT_EQ(cleaned.groups_opened, 3u);
  const auto spans = token_spans(cleaned.output, sources);
  // The ten entries are Some ( ( a , [ b ] ) ), so index 1 is the outer parenthesis, 3 is `a` and
  // 6 is `b`. Surviving tokens keep their source spans even though their neighbours were dropped.
  ASSERT_EQ(spans.size(), 10u);
  EXPECT_EQ(spans[3].second, "a");
  EXPECT_EQ(spans[6].second, "b");
  EXPECT_EQ(spans[1].second, "((ref a, [mut b]))");

  // A fixed error made of new tokens at the call site; neither input is read.
  const auto failed =
      expand(QM_ENTRY_MAIN_FAIL, "flavor = \"x\"", "fn main() { body(); }", sources);
  ASSERT_FALSE(failed.panicked) << failed.panic_message;
  EXPECT_EQ(failed.groups_opened, 0u);
  // Without this check an empty output would let the loop below pass without comparing anything.
  ASSERT_FALSE(failed.output.empty());
  for (const auto& [text, span] : token_spans(failed.output, sources)) {
    EXPECT_EQ(span, "<call site>") << text;
  }
}

TEST(TestHostExpand, APanicIsReportedWithItsMessage) {
  SourceMap sources;
  // The panic comes back as data in the expansion rather than as an exception, so the test reads
  // fields instead of expecting a throw.
  const auto expansion = expand(QM_ENTRY_SELECT_DECLARE_OUTPUT_ENUM, "", "x", sources);
  EXPECT_TRUE(expansion.panicked);
  EXPECT_EQ(expansion.panic_message, "unexpected macro input");
  EXPECT_TRUE(expansion.output.empty());
}

}  // namespace
