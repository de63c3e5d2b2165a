// Token values: text kept in place or on the heap, and group contents shared
// by copies and released once.
#include "host/tokens.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace qm {
namespace {

TEST(TokenText, KeepsEveryLengthThroughCopiesAndMoves) {
  // 15 bytes is the most kept in place; 16 is the first length on the heap.
  for (const std::size_t length : {0u, 1u, 14u, 15u, 16u, 17u, 300u}) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i) text += static_cast<char>('a' + i % 26);
    const TokenText original(text);
    EXPECT_EQ(original.view(), text);

    TokenText copy(original);
    EXPECT_EQ(copy.view(), text);
    TokenText moved(std::move(copy));
    EXPECT_EQ(moved.view(), text);
    EXPECT_TRUE(copy.empty());  // NOLINT(bugprone-use-after-move): a moved-from text is empty

    TokenText assigned(std::string_view("x"));
    assigned = original;
    EXPECT_EQ(assigned.view(), text);
    assigned = TokenText(std::string_view("a longer text than fits in place"));
    EXPECT_EQ(assigned.view(), "a longer text than fits in place");
    const TokenText& same = assigned;
    assigned = same;  // assigning a text to itself keeps it
    EXPECT_EQ(assigned.view(), "a longer text than fits in place");
    assigned = std::move(moved);
    EXPECT_EQ(assigned.view(), text);
  }
}

TEST(TokenText, HoldsAnyBytes) {
  const std::string text("a\0b\xff\"", 5);
  const TokenText kept(text);
  EXPECT_EQ(kept.view(), text);
  EXPECT_EQ(kept.size(), 5u);
}

TEST(GroupContents, CopiesShareContentsThatOutliveTheOriginal) {
  TokenList inner;
  inner.push_back(IdentToken("a", false, SourceSpan{1}));
  std::vector<GroupToken> copies;
  {
    GroupToken group(GroupDelimiter::Parenthesis, std::move(inner), SourceSpan{2});
    for (int i = 0; i < 3; ++i) copies.push_back(group);
    GroupToken assigned;
    assigned = group;
    const GroupToken& same = assigned;
    assigned = same;
    copies.push_back(std::move(assigned));
  }
  for (const GroupToken& copy : copies) {
    ASSERT_EQ(copy.stream().size(), 1u);
    EXPECT_EQ(&copy.stream(), &copies.front().stream());
  }
  copies.front().set_stream(TokenList{});
  EXPECT_TRUE(copies.front().stream().empty());
  EXPECT_EQ(copies.back().stream().size(), 1u);

  const GroupToken empty;
  EXPECT_TRUE(empty.stream().empty());
  EXPECT_TRUE(empty.is_opened());
}

}  // namespace
}  // namespace qm
