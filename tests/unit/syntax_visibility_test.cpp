/*
 * Checks `read_visibility` and `print_visibility` on the forms of `pub`, on sources that start
 * with no visibility and on restrictions that must be refused. Absence is a success: the reader
 * returns an inherited visibility and leaves the cursor where it was, so a caller can try for a
 * visibility in front of an item. The tests of that use a `Cursor` directly and compare positions,
 * since `parse_whole_input` would refuse the tokens left behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/syntax/visibility.h"
#include "tests/unit/syntax_node_support.h"

namespace qm {
namespace {

using syntax_node_testing::expect_errors;
using syntax_node_testing::expect_round_trip;
using syntax_node_testing::invisible_group;
using testing::SourceMap;

Result<Visibility> read_any_visibility(Cursor& cursor) { return read_visibility(cursor); }
void print_any_visibility(const Visibility& visibility, TokenList& out) {
  print_visibility(visibility, out);
}

TEST(SyntaxVisibility, EveryFormPrintsBackAsRead) {
  SourceMap sources;
  for (const std::string source :
       {"pub", "pub(crate)", "pub(self)", "pub(super)", "pub(in crate::a)", "pub(in super::super)",
        "pub (crate)", "pub(in a)", "pub(in ::a::b)", "pub(in self)"}) {
    expect_round_trip(sources, source, read_any_visibility, print_any_visibility);
  }
}

TEST(SyntaxVisibility, NothingWrittenIsInheritedAndConsumesNothing) {
  SourceMap sources;
  // `crate` as a visibility is gone from the language: it is left unread.
  for (const std::string source : {"fn f() {}", "crate fn f() {}", "r#pub", ""}) {
    const TokenList tokens = sources.lex(source);
    int depth = 0;
    Cursor cursor(tokens, call_site_span(), &depth);
    // `taken_since(start)` gives the tokens passed since this mark, so an empty list proves that
    // nothing was consumed, even for `r#pub`, a raw identifier and not the keyword.
    const Cursor::Mark start = cursor.position();
    auto visibility = read_visibility(cursor);
    ASSERT_TRUE(visibility.ok()) << source;
    EXPECT_TRUE(visibility->is_inherited()) << source;
    EXPECT_TRUE(cursor.taken_since(start).empty()) << source;
  }
}

TEST(SyntaxVisibility, VisibilityHandedInByAMacro) {
  SourceMap sources;
  // A macro's visibility fragment may be empty, so the empty group is taken as well: `fn` must be
  // the one tree left in all three cases.
  for (const std::string inside : {"pub(crate)", "pub", ""}) {
    const TokenList tokens =
        syntax_node_testing::with_group(sources, "", invisible_group(sources, inside), "fn");
    int depth = 0;
    Cursor cursor(tokens, call_site_span(), &depth);
    const Cursor::Mark start = cursor.position();
    auto visibility = read_visibility(cursor);
    ASSERT_TRUE(visibility.ok()) << inside;
    EXPECT_EQ(syntax_node_testing::trees_left(cursor), 1u) << inside;
    EXPECT_EQ(syntax_node_testing::first_difference(cursor.taken_since(start), visibility->tokens),
              "");
  }
  // An invisible group that holds something else is no visibility.
  const TokenList tokens =
      syntax_node_testing::with_group(sources, "", invisible_group(sources, "u8"), "");
  int depth = 0;
  Cursor cursor(tokens, call_site_span(), &depth);
  const Cursor::Mark start = cursor.position();
  // The reader has to look into the group to find that it holds no visibility, and must then leave
  // the whole group unread.
  auto visibility = read_visibility(cursor);
  ASSERT_TRUE(visibility.ok());
  EXPECT_TRUE(visibility->is_inherited());
  EXPECT_TRUE(cursor.taken_since(start).empty());
}

TEST(SyntaxVisibility, MalformedRestrictionsFailAtTheOffendingToken) {
  // Square brackets don't start a restriction, so `pub[crate]` reads as plain `pub` with the group
  // left over.
  expect_errors(read_any_visibility,
                {
                    {"pub()", "expected `crate`, `self`, `super` or `in`", ")"},
                    {"pub(a)", "expected `crate`, `self`, `super` or `in`", "a"},
                    {"pub(crate::a)", "expected `)`", ":"},
                    {"pub(crate, a)", "expected `)`", ","},
                    {"pub(in)", "expected identifier", ")"},
                    {"pub(in a b)", "expected `)`", "b"},
                    {"pub(in a<T>)", "expected `)`", "<"},
                    {"pub(in Self)", "expected identifier, found keyword `Self`", "Self"},
                    {"pub[crate]", "unexpected token", "[crate]"},
                });
}

}  // namespace
}  // namespace qm
