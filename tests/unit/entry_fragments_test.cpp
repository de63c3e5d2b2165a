// The entry attributes over functions and settings that a macro wrote from its
// fragments, which arrive in invisible groups (written «...» here).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entry_output_support.h"
#include "src/entry/handlers.h"
#include "tests/unit/syntax_node_support.h"

namespace qm::entry {
namespace {

using qm::testing::print_tokens;
using qm::testing::SourceMap;
using syntax_node_testing::lex_fragments;
using syntax_node_testing::show_fragments;

// Invisible groups around the body are looked through, however deeply nested, but a group among
// the statements is kept as a single tree.
TEST(EntryFragments, BodyAndStatementsFromFragments) {
  // The body as `$b:block`, statements as `$s:stmt`s (taken whole, never
  // entered), inner attributes inside fragments.
  struct Case {
    std::string item;
    std::size_t inner_attributes;
    std::vector<std::string> statements;
  };
  // In `«a; b»` the semicolon lies inside a group and splits nothing, so the result is one
  // statement. An empty group on its own yields none.
  const std::vector<Case> cases = {
      {"«pub» async fn f() «{ a; b }»", 0, {"a ;", "b"}},
      {"fn f() ««{ #![x] a }»»", 1, {"a"}},
      {"fn f() { «let x = 1»; «x» }", 0, {"«let x = 1» ;", "«x»"}},
      {"fn f() { «a; b» }", 0, {"«a ; b»"}},
      {"fn f() { «#![x]» «a»; }", 1, {"«a» ;"}},
      // Inner attributes that end inside a group: the rest of the group is a
      // statement of its own.
      {"fn f() { «#![x] a» b; }", 1, {"a", "b ;"}},
      {"fn f() { «» }", 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    SourceMap sources;
    const TokenList tokens = lex_fragments(sources, c.item);
    const auto fn = parse_whole_input(tokens, parse_entry_fn);
    ASSERT_TRUE(fn.ok()) << fn.error().message();
    EXPECT_EQ(fn->inner_attributes.size(), c.inner_attributes);
    std::vector<std::string> statements;
    for (const Statement& statement : fn->statements) {
      // The groups are printed too, so a fragment that was flattened on the way would show up as a
      // difference.
      statements.push_back(show_fragments(statement_tokens(statement)));
    }
    EXPECT_EQ(statements, c.statements);
  }
}

// A fragment has to pass through the split as one tree, without its contents being read. The final
// state of each group is checked here, which printed text could not show.
TEST(EntryFragments, StatementFragmentsStayUnopened) {
  SourceMap sources;
  syntax_node_testing::HandleSource handles;
  const TokenList lexed = lex_fragments(sources, "async fn f() { «a»; «b»; «c» }");
  const TokenList tokens = handles.hand_out(lexed);
  const auto fn = parse_whole_input(tokens, parse_entry_fn);
  ASSERT_TRUE(fn.ok()) << fn.error().message();
  ASSERT_EQ(fn->statements.size(), 3u);
  // The first is looked into for inner attributes; the split enters none.
  for (std::size_t i = 1; i < 3; ++i) {
    // The fragment is the first tree of its statement. In `«b»;` the semicolon follows it, and in
    // `«c»` nothing does.
    const auto* group = as_group(fn->statements[i].trees.front());
    ASSERT_NE(group, nullptr);
    EXPECT_FALSE(group->is_opened()) << i;
  }
}

// Expands `item` under `args`, both read with their «...» fragments.
TokenList expand(SourceMap& sources, std::string_view args, std::string_view item, bool for_tests) {
  // Arguments and item share one `SourceMap`, so a span in the output can be resolved whichever of
  // the two it came from.
  TokenList arg_tokens = lex_fragments(sources, args);
  TokenList item_tokens = lex_fragments(sources, item);
  const qm::testing::TestHostServices host;
  return for_tests ? expand_test(std::move(arg_tokens), std::move(item_tokens), true, host)
                   : expand_main(std::move(arg_tokens), std::move(item_tokens), true, host);
}

// Each case expands twice, with and without groups, and the printed outputs must be identical.
// Spans are left out of the comparison, since the two inputs are lexed separately.
TEST(EntryFragments, ExpandLikeTheirHandWrittenTwins) {
  struct Case {
    bool for_tests;
    std::string args;
    std::string item;
    std::string twin_args;
    std::string twin_item;
  };
  // Between them the cases wrap a whole setting, a setting's name, its value, a value two groups
  // deep, the visibility, the return type, lifetimes, the ABI string, an attribute's path and the
  // body.
  const std::vector<Case> cases = {
      {false, "«flavor = \"current_thread\"»", "«pub(crate)» async fn f() -> «u8» «{ 1 }»",
       "flavor = \"current_thread\"", "pub(crate) async fn f() -> u8 { 1 }"},
      {false, "«flavor» = «\"multi_thread\"», worker_threads = ««2»»",
       "async extern «\"Rust\"» fn f<«'a»>(x: &«'a» u8) where «'a»: «'a» { «x»; }",
       "flavor = \"multi_thread\", worker_threads = 2",
       "async extern \"Rust\" fn f<'a>(x: &'a u8) where 'a: 'a { x; }"},
      {true, "««start_paused = true»», crate = «\"quova\"»", "#[«inline»] async fn t() «{}»",
       "start_paused = true, crate = \"quova\"", "#[inline] async fn t() {}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    SourceMap sources;
    const std::string forwarded = print_tokens(expand(sources, c.args, c.item, c.for_tests));
    // Without this check, two expansions failing with the same error would count as equal.
    EXPECT_EQ(forwarded.find("compile_error"), std::string::npos) << forwarded;
    EXPECT_EQ(forwarded, print_tokens(expand(sources, c.twin_args, c.twin_item, c.for_tests)));
  }
}

// The error must point at the offending token within a group: for `«fn» f() {}` that is `fn`,
// without the group's marks.
TEST(EntryFragments, ErrorsPointInsideTheFragments) {
  struct Case {
    std::string args;
    std::string item;
    std::string message;
    std::string at;  // the source text of the error's span
  };
  // These messages contain no double quotes or backslashes, so wrapping them in quotes below is
  // enough to get the literal's source text.
  const std::vector<Case> cases = {
      {"flavor = «\"nope\"»", "async fn f() {}",
       "No such runtime flavor `nope`. The runtime flavors are `current_thread`, `local`, and "
       "`multi_thread`.",
       "\"nope\""},
      {"«worker_threads = \"x\"»", "async fn f() {}",
       "Failed to parse value of `worker_threads` as integer.", "\"x\""},
      {"«flavor = \"current_thread\"»", "«fn» f() {}",
       "the `async` keyword is missing from the function declaration", "fn"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    SourceMap sources;
    const TokenList out = expand(sources, c.args, c.item, false);
    // The error closes the output: `:: core :: compile_error ! { "..." }`.
    ASSERT_GE(out.size(), 8u);
    // The error's last tree is the brace group that holds the message literal.
    const auto* message = as_group(out.back());
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(print_tokens(message->stream()), "\"" + c.message + "\"");
    // Counted in trees, each `::` is two, so the error takes 2 + 1 + 2 + 1 + 1 + 1 = 8, and this
    // index is its first colon. That token carries the start of the error's span and the closing
    // group carries the end. Both give the same text here because each error covers a single
    // token.
    EXPECT_EQ(sources.span_text(token_span(out[out.size() - 8])), c.at);
    EXPECT_EQ(sources.span_text(message->span()), c.at);
  }
}

}  // namespace
}  // namespace qm::entry
