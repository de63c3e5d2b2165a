// The cursor reads through invisible groups (what a macro's fragments arrive
// in) and gives back what it read in its original structure.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "host/syntax/cursor.h"
#include "tests/unit/syntax_node_support.h"

namespace qm {
namespace {

using syntax_node_testing::first_difference;
using syntax_node_testing::HandleSource;
using syntax_node_testing::lex_fragments;
using syntax_node_testing::show_fragments;
using testing::SourceMap;

std::string text_of(const TokenItem* token) {
  if (token == nullptr) return "<end>";
  TokenList one;
  one.push_back(*token);
  return show_fragments(one);
}

TEST(SyntaxCursor, PeeksAndNextSeeTheTokensInsideInvisibleGroups) {
  const struct {
    std::string source;
    std::vector<std::string> tokens;
  } cases[] = {
      {"a «b c» d", {"a", "b", "c", "d"}},
      {"«««a»»» b", {"a", "b"}},
      {"«a «b» c» «d»", {"a", "b", "c", "d"}},
      {"«» a «« »» b «»", {"a", "b"}},
      {"(x «y») «[z]»", {"( x «y» )", "[ z ]"}},
      {"«»", {}},
      {"«« »«»»", {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    SourceMap sources;
    const TokenList tokens = lex_fragments(sources, c.source);
    int depth = 0;
    Cursor cursor(tokens, call_site_span(), &depth);
    for (std::size_t i = 0; i <= c.tokens.size(); ++i) {
      // Every lookahead from here sees the same sequence.
      for (std::size_t ahead = 0; ahead < 4; ++ahead) {
        const std::string want = i + ahead < c.tokens.size() ? c.tokens[i + ahead] : "<end>";
        EXPECT_EQ(text_of(cursor.peek(ahead)), want) << "at " << i << " ahead " << ahead;
      }
      EXPECT_EQ(cursor.is_at_end(), i == c.tokens.size()) << "at " << i;
      if (cursor.is_at_end()) break;
      EXPECT_EQ(cursor.span_here(), token_span(*cursor.peek()));
      EXPECT_EQ(text_of(&cursor.next()), c.tokens[i]);
    }
    EXPECT_EQ(cursor.span_here(), call_site_span());
  }
}

TEST(SyntaxCursor, PunctuationJoinsOnlyInsideOneGroup) {
  // As the compiler hands over `$t` = `Vec<u8>` before a `>`: the last `>` of
  // the fragment is joint, and yet no `>>` is there.
  SourceMap sources;
  const TokenList lexed = sources.lex("Vec<u8>> ::a");
  TokenList fragment;
  for (std::size_t i = 0; i < 4; ++i) fragment.push_back(lexed[i]);
  ASSERT_TRUE(as_punct(fragment.back())->is_joint());
  TokenList tokens;
  tokens.push_back(GroupToken(GroupDelimiter::None, std::move(fragment), call_site_span()));
  for (std::size_t i = 4; i < lexed.size(); ++i) tokens.push_back(lexed[i]);
  int depth = 0;
  Cursor cursor(tokens, call_site_span(), &depth);
  EXPECT_FALSE(cursor.peek_op(">>", 3));
  EXPECT_TRUE(cursor.peek_op("::", 5));
  for (int i = 0; i < 3; ++i) cursor.next();
  EXPECT_TRUE(cursor.peek_punct_char('>'));
  EXPECT_FALSE(cursor.peek_op(">>"));
  cursor.next();
  EXPECT_TRUE(cursor.peek_punct_char('>'));

  const TokenList inside = lex_fragments(sources, "«a >>= b»");
  Cursor whole(inside, call_site_span(), &depth);
  whole.next();
  EXPECT_TRUE(whole.peek_op(">>="));
}

TEST(SyntaxCursor, MarksGiveBackWhatWasReadAsItStandsInTheInput) {
  // Tokens in reading order: a b c d e f; «b «c d» e» is one group, «c d»
  // another inside it.
  const struct {
    std::size_t before;  // tokens read before the mark
    std::size_t read;    // tokens read after it
    std::string taken;
  } cases[] = {
      {0, 6, "a «b «c d» e» f"},
      {0, 1, "a"},
      {0, 2, "a b"},
      {1, 5, "«b «c d» e» f"},
      {1, 4, "«b «c d» e»"},
      {1, 3, "b «c d»"},
      {2, 2, "«c d»"},
      {2, 1, "c"},
      {2, 3, "«c d» e"},
      {3, 1, "d"},
      {3, 3, "d e f"},
      {4, 2, "e f"},
      {5, 1, "f"},
      {3, 0, ""},
  };
  SourceMap sources;
  HandleSource handles;
  const TokenList lexed = lex_fragments(sources, "a «b «c d» e» f");
  const TokenList tokens = handles.hand_out(lexed);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.before) + " then " + std::to_string(c.read));
    int depth = 0;
    Cursor cursor(tokens, call_site_span(), &depth);
    for (std::size_t i = 0; i < c.before; ++i) cursor.next();
    const Cursor::Mark mark = cursor.position();
    for (std::size_t i = 0; i < c.read; ++i) cursor.next();
    EXPECT_EQ(show_fragments(cursor.taken_since(mark)), c.taken);
  }
  // A group read whole comes back as that very group, with its handle.
  int depth = 0;
  Cursor cursor(tokens, call_site_span(), &depth);
  const Cursor::Mark start = cursor.position();
  while (!cursor.is_at_end()) cursor.next();
  EXPECT_EQ(first_difference(tokens, cursor.taken_since(start)), "");
}

TEST(SyntaxCursor, TakesAnInvisibleGroupWholeWhenAskedTo) {
  SourceMap sources;
  HandleSource handles;
  const TokenList lexed = lex_fragments(sources, "a «b «c» d» e");
  const TokenList tokens = handles.hand_out(lexed);
  int depth = 0;
  Cursor cursor(tokens, call_site_span(), &depth);
  EXPECT_EQ(cursor.peek_invisible(), nullptr);
  cursor.next();
  const GroupToken* group = cursor.peek_invisible();
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->host_ref(), as_group(tokens[1])->host_ref());
  EXPECT_TRUE(cursor.peek_word("b"));  // the peeks still look inside
  cursor.next();
  // Inside the group, the next tree of the group is the one taken.
  ASSERT_NE(cursor.peek_invisible(), nullptr);
  const TokenItem inner = cursor.take_token_tree();
  EXPECT_EQ(text_of(&inner), "«c»");
  EXPECT_TRUE(cursor.peek_word("d"));
  EXPECT_EQ(cursor.peek_invisible(), nullptr);
  EXPECT_TRUE(is_word(cursor.take_token_tree(), "d"));
  EXPECT_TRUE(is_word(cursor.take_token_tree(), "e"));
  EXPECT_TRUE(cursor.is_at_end());
}

TEST(SyntaxCursor, InvisibleGroupsTooDeepToReadThroughShowAsGroups) {
  SourceMap sources;
  const auto chain = [&](std::size_t depth) {
    TokenList tokens;
    tokens.push_back(syntax_node_testing::nested_invisible(sources, "x", depth));
    tokens.append(sources.lex("y"));
    return tokens;
  };
  int depth = 0;
  const TokenList within = chain(200);
  Cursor reads_through(within, call_site_span(), &depth);
  EXPECT_TRUE(reads_through.peek_word("x"));
  EXPECT_TRUE(reads_through.peek_word("y", 1));

  const TokenList beyond = chain(100000);
  Cursor stops(beyond, call_site_span(), &depth);
  EXPECT_EQ(stops.peek_ident(), nullptr);
  ASSERT_NE(stops.peek_invisible(), nullptr);
  stops.take_token_tree();
  EXPECT_TRUE(stops.peek_word("y"));
}

}  // namespace
}  // namespace qm
