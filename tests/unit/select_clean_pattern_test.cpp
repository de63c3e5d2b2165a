// `select_priv_clean_pattern`: binding modes removed where the walk reaches,
// every output token at the span of the input token it came from, and input
// that is not exactly one pattern handed back unchanged.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "host/host_stream.h"
#include "host/syntax/pattern.h"
#include "src/select/clean_pattern.h"
#include "tests/host/test_host.h"
#include "tests/unit/syntax_node_support.h"

namespace qm::select {
namespace {

using qm::testing::expand;
using qm::testing::print_tokens;
using qm::testing::SourceMap;
using qm::testing::token_spans;

// Runs the whole entry on the test host, which gives the tests the panic state and the count of
// opened groups. Tests that compare stream addresses or host handles call `expand_clean_pattern`
// directly instead.
testing::Expansion clean(std::string_view input, SourceMap& sources) {
  return expand(QM_ENTRY_SELECT_CLEAN_PATTERN, "", input, sources);
}

// `text` lexed on its own and printed, to compare layouts with.
std::string printed(std::string_view text) {
  // Expected texts go through the same printer as the output, so spacing in the tables does not
  // matter: "&x" and "& x" print alike.
  SourceMap sources;
  return print_tokens(sources.lex(text));
}

// Every token keeps a span of the input: a plain token the span of the very
// text it prints as, a group the span of a group of the input, and none sits at
// the call site.
void expect_input_spans(const TokenList& output, const SourceMap& sources, std::string_view input) {
  for (const auto& [token, source] : token_spans(output, sources)) {
    // Leaves only this helper on failure; the calling test goes on with its next case.
    ASSERT_NE(source, "<call site>") << input << ": " << token;
    // Only a lone bracket counts as a delimiter. A character literal such as '(' is three
    // characters long and is compared as a plain token.
    const bool delimiter =
        token.size() == 1 && std::string_view("()[]{}").find(token[0]) != std::string_view::npos;
    if (delimiter) {
      // A group's span covers its whole source text, brackets included, so it cannot equal the
      // one-character token. The check asks for some opening bracket, not for the matching one.
      EXPECT_NE(source.find_first_of("([{"), std::string::npos) << input << ": " << token;
    } else {
      // Catches a span that is too wide: the `x` left from `ref x` must point at "x", not at "ref
      // x".
      EXPECT_EQ(token, source) << input;
    }
  }
}

// The cases also fix where the walk stops. "(ref x,)" is a tuple and is cleaned, but "(ref x)" is
// only parenthesized and keeps its `ref`. In "&mut (ref x)" the reference loses its `mut` while
// the parentheses stay as they are. Macro arguments, `const` blocks and `box` patterns are left
// alone as well.
TEST(SelectCleanPatternTest, RemovesBindingModesWhereTheWalkReaches) {
  const struct {
    std::string_view input;
    std::string_view output;
  } cases[] = {
      {"ref x", "x"},
      {"mut x", "x"},
      {"ref mut x", "x"},
      {"x", "x"},
      {"Some(ref v)", "Some(v)"},
      {"Ok((ref a, mut b))", "Ok((a, b))"},
      {"&mut x", "&x"},
      {"&mut (a, ref b)", "&(a, b)"},
      {"&&mut ref x", "&&x"},
      {"[ref first, .., mut last]", "[first, .., last]"},
      {"Point { ref x, y: ref mut y2, .. }", "Point { x, y: y2, .. }"},
      {"S { #[cfg(all())] mut x, 0: ref y }", "S { #[cfg(all())] x, 0: y }"},
      {"ref whole @ Some(ref inner)", "whole @ Some(inner)"},
      {"(Some(ref a) | None, ref b)", "(Some(a) | None, b)"},
      {"[| ref a | mut b]", "[| a | b]"},
      {"(ref x,)", "(x,)"},
      {"(ref x)", "(ref x)"},
      {"&mut (ref x)", "&(ref x)"},
      {"(Some(ref a) | None)", "(Some(ref a) | None)"},
      {"Some((ref a))", "Some((ref a))"},
      {"box ref x", "box ref x"},
      {"m!(ref x)", "m!(ref x)"},
      {"const { ref_x() }", "const { ref_x() }"},
      {"1..=9", "1..=9"},
      {"a::B", "a::B"},
      {"_", "_"},
      {"(..)", "(..)"},
  };
  for (const auto& c : cases) {
    SourceMap sources;
    const testing::Expansion result = clean(c.input, sources);
    ASSERT_FALSE(result.panicked) << c.input << ": " << result.panic_message;
    EXPECT_EQ(result.text(), printed(c.output)) << c.input;
    expect_input_spans(result.output, sources, c.input);
  }
}

TEST(SelectCleanPatternTest, ShorthandFieldPrintsAsTheBareName) {
  SourceMap sources;
  const testing::Expansion result = clean("S { ref mut x }", sources);
  // Asserted, not expected, because the next line indexes the second token.
  ASSERT_EQ(result.output.size(), 2u);
  const auto* fields = as_group(result.output[1]);
  ASSERT_NE(fields, nullptr);
  ASSERT_EQ(fields->stream().size(), 1u);
  EXPECT_TRUE(is_word(fields->stream()[0], "x"));
  // The group was rebuilt with fewer tokens, yet its span still covers the original braces and the
  // removed words.
  EXPECT_EQ(sources.span_text(fields->span()), "{ ref mut x }");
}

// A bar is accepted inside brackets, as in "[| ref a | mut b]", but not at the top level. In the
// last two inputs the fault sits inside a group, and the whole input still comes back, with
// nothing cleaned halfway.
TEST(SelectCleanPatternTest, InputThatIsNotOnePatternComesBackUnchanged) {
  const std::string_view cases[] = {
      "Some(ref a) | None", "| ref a",         "ref x: u8", "ref a, ref b", "1 + 2", "",
      "(ref a b)",          "S { ref x: u8 }",
  };
  for (const std::string_view input : cases) {
    SourceMap sources;
    const TokenList tokens = sources.lex(input);
    const testing::Expansion result = clean(input, sources);
    ASSERT_FALSE(result.panicked) << input << ": " << result.panic_message;
    EXPECT_EQ(result.text(), print_tokens(tokens)) << input;
    // Compares each token with the source text of its span, so a token that prints correctly but
    // was given another place's span would fail.
    EXPECT_EQ(token_spans(result.output, sources), token_spans(tokens, sources)) << input;
  }
}

TEST(SelectCleanPatternTest, TooDeepInputComesBackUnchanged) {
  // The parentheses are written without blanks, so the single output group can be checked by
  // comparing its span's text with the input, without walking down the levels.
  const std::string input = std::string(100000, '(') + "ref x" + std::string(100000, ')');
  SourceMap sources;
  const testing::Expansion result = clean(input, sources);
  ASSERT_FALSE(result.panicked) << result.panic_message;
  ASSERT_EQ(result.output.size(), 1u);
  EXPECT_EQ(sources.span_text(token_span(result.output[0])), input);
}

TEST(SelectCleanPatternTest, UnchangedPatternReturnsItsGroupsAsRead) {
  SourceMap sources;
  const TokenList tokens = sources.lex("Some((a, ref b))");
  const HostTokenList output = expand_clean_pattern(HostTokenList(tokens));
  ASSERT_EQ(output.tokens().size(), 2u);
  // The outer group changed and is new; nothing in the inner one did.
  const auto* outer = as_group(output.tokens()[1]);
  ASSERT_NE(outer, nullptr);
  // Compares the addresses of the streams, not their contents: a rewritten group has a stream
  // object of its own.
  EXPECT_NE(&outer->stream(), &as_group(tokens[1])->stream());
  const TokenList unchanged = sources.lex("Some((a, b))");
  const HostTokenList same = expand_clean_pattern(HostTokenList(unchanged));
  // An equal address shows that the output group shares the input's stream, where an equal copy
  // would have a different one.
  EXPECT_EQ(&as_group(same.tokens()[1])->stream(), &as_group(unchanged[1])->stream());
}

// In "Ok((ref a, mut b))" the outer parentheses and the inner tuple make 2. Macro arguments are
// never opened, so "m!(ref x, (y))" stays at 0. "Some(m!(x)) | None" is handed back for its
// top-level bar, yet reading it has already opened the group of `Some` once.
TEST(SelectCleanPatternTest, OpensEachPatternGroupOnceAndNoOtherGroup) {
  const struct {
    std::string_view input;
    std::size_t opened;
  } cases[] = {
      {"Ok((ref a, mut b))", 2},
      {"S { x: [ref a, b], y }", 2},
      {"m!(ref x, (y))", 0},
      {"Some(m!(x)) | None", 1},
  };
  for (const auto& c : cases) {
    SourceMap sources;
    EXPECT_EQ(clean(c.input, sources).groups_opened, c.opened) << c.input;
  }
}

TEST(SelectCleanPatternTest, CleansThePatternInsideAnInvisibleGroup) {
  // As a macro hands over its `$p:pat`.
  SourceMap sources;
  const TokenList contents = sources.lex("Some(ref a) | None");
  TokenList input;
  // The group is built by hand and borrows the first token's span, as an invisible delimiter has
  // no source text of its own. Its contents hold a top-level bar, which would make the bare input
  // come back unchanged but is allowed inside the group.
  input.push_back(GroupToken(GroupDelimiter::None, contents, token_span(contents.front())));
  const HostTokenList output = expand_clean_pattern(HostTokenList(input));
  ASSERT_EQ(output.tokens().size(), 1u);
  const auto* group = as_group(output.tokens()[0]);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->delimiter(), GroupDelimiter::None);
  EXPECT_EQ(print_tokens(group->stream()), printed("Some(a) | None"));
}

// The marks « and » stand for invisible groups, and doubled marks for one such group within
// another. The marks must survive in the output, since a fragment's contents are cleaned without
// dissolving its group.
TEST(SelectCleanPatternTest, CleansPatternsThatFragmentsArePartsOf) {
  // As a macro hands over `$t:path` before `(` or `{`, range bounds as
  // `$lo:literal` or `$hi:expr`, and whole `$p:pat`s.
  const struct {
    std::string_view input;
    std::string_view output;
  } cases[] = {
      {"«Some»(ref mut x)", "«Some»(x)"},
      {"««Some»»(ref x, mut y)", "««Some»»(x, y)"},
      {"«Point» { x: ref y, ref z }", "«Point» { x: y, z }"},
      {"(ref c, «1»..=«9»)", "(c, «1»..=«9»)"},
      {"(ref c, ««'a'»»..)", "(c, ««'a'»»..)"},
      {"«ref mut x»", "«x»"},
      {"Some(«(ref a, mut b)»)", "Some(«(a, b)»)"},
      {"«Some(ref a) | None»", "«Some(a) | None»"},
      {"&mut «ref x»", "&«x»"},
      {"«(ref x)»", "«(ref x)»"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    SourceMap sources;
    syntax_node_testing::HandleSource handles;
    const TokenList lexed = syntax_node_testing::lex_fragments(sources, c.input);
    // Gives the groups host handles, as the final check on `host_ref` relies on.
    const TokenList input = handles.hand_out(lexed);
    const HostTokenList output = expand_clean_pattern(HostTokenList(input));
    // The expected text gets a source map of its own. Only structure and text are compared with
    // it; spans are checked separately against `sources`.
    SourceMap expected;
    const TokenList want = syntax_node_testing::lex_fragments(expected, c.output);
    EXPECT_EQ(syntax_node_testing::show_fragments(output.tokens()),
              syntax_node_testing::show_fragments(want));
    expect_input_spans(output.tokens(), sources, c.input);
  }
  // The path's group, unchanged, goes back as it came.
  SourceMap sources;
  syntax_node_testing::HandleSource handles;
  const TokenList lexed = syntax_node_testing::lex_fragments(sources, "«a::B»(ref x)");
  const TokenList input = handles.hand_out(lexed);
  const HostTokenList output = expand_clean_pattern(HostTokenList(input));
  ASSERT_EQ(output.tokens().size(), 2u);
  const auto* path = as_group(output.tokens()[0]);
  ASSERT_NE(path, nullptr);
  // Without this check, two groups that both lack a handle would compare equal as 0 and the next
  // line would prove nothing.
  EXPECT_NE(path->host_ref(), 0u);
  EXPECT_EQ(path->host_ref(), as_group(input[0])->host_ref());
}

}  // namespace
}  // namespace qm::select
