// `select_priv_declare_output_enum`: the output enum and mask type for the
// number of trees in the first group, every token at the call site.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/host_stream.h"
#include "src/select/output_enum.h"
#include "tests/host/test_host.h"

namespace qm::select {
namespace {

using qm::testing::expand;
using qm::testing::SourceMap;

// Runs the macro entry on the text of `input`. The caller owns `sources`, so the same map is still
// there to trace output tokens back to text, as the call-site test does.
testing::Expansion declare(std::string_view input, SourceMap& sources) {
  return expand(QM_ENTRY_SELECT_DECLARE_OUTPUT_ENUM, "", input, sources);
}

// The declarations for `n` branches as the test host prints them.
std::string expected_output(std::size_t n, std::string_view mask) {
  // For n = 2 the loop leaves `params` as " _0 , _1" and `variants` as "_0 ( _0 ) , _1 ( _1 ) , ",
  // since each ident serves as both a type parameter and the variant holding that type.
  std::string params;
  std::string variants;
  for (std::size_t k = 0; k < n; ++k) {
    const std::string ident = "_" + std::to_string(k);
    // The first ident brings its own leading space, so n = 0 adds nothing and the text closes as
    // "Out < >" with a single space.
    params += (k > 0 ? " , " : " ") + ident;
    variants += ident + " ( " + ident + " ) , ";
  }
  return "pub ( super ) enum Out <" + params + " > { " + variants +
         "Disabled , } pub ( super ) type Mask = " + std::string(mask) + " ;";
}

// Builds a group of `n` one-token trees: 2 gives "( _ _ )" and 0 gives "( )".
std::string trees(std::size_t n) {
  std::string text = "(";
  for (std::size_t k = 0; k < n; ++k) text += " _";
  return text + " )";
}

TEST(SelectOutputEnumTest, WritesTheExactDeclarations) {
  // The helper is itself held against literal text first, because the later comparisons rely on
  // it.
  EXPECT_EQ(expected_output(0, "u8"),
            "pub ( super ) enum Out < > { Disabled , } pub ( super ) type Mask = u8 ;");
  EXPECT_EQ(expected_output(2, "u8"),
            "pub ( super ) enum Out < _0 , _1 > { _0 ( _0 ) , _1 ( _1 ) , Disabled , } "
            "pub ( super ) type Mask = u8 ;");
  // What counts is token trees, not comma-separated items: "(a, b)" is 3 because the comma is a
  // tree, "(x::y)" is 4 because `::` is two puncts, and "((a, b) [c])" is 2 because a nested group
  // counts once. Whatever follows the first group adds nothing.
  const struct {
    std::string_view input;
    std::size_t branches;
  } cases[] = {
      {"()", 0},     {"{}", 0},           {"[]", 0},
      {"(_)", 1},    {"(_ _ _)", 3},      {"(a, b)", 3},
      {"(x::y)", 4}, {"((a, b) [c])", 2}, {"(_ _) trailing, tokens (_ _ _)", 2},
  };
  for (const auto& c : cases) {
    SourceMap sources;
    const testing::Expansion result = declare(c.input, sources);
    ASSERT_FALSE(result.panicked) << c.input << ": " << result.panic_message;
    EXPECT_EQ(result.text(), expected_output(c.branches, "u8")) << c.input;
  }
}

TEST(SelectOutputEnumTest, ChoosesTheMaskByBranchCount) {
  // Each width is tried on both sides of its limit: 8 still fits `u8` and 9 moves to `u16`, and
  // likewise at 16/17 and 32/33. 64 is the last count accepted; 65 is among the panicking inputs
  // below.
  const struct {
    std::size_t branches;
    std::string_view mask;
  } cases[] = {{8, "u8"},   {9, "u16"},  {16, "u16"}, {17, "u32"},
               {32, "u32"}, {33, "u64"}, {64, "u64"}};
  for (const auto& c : cases) {
    SourceMap sources;
    const testing::Expansion result = declare(trees(c.branches), sources);
    ASSERT_FALSE(result.panicked) << c.branches << ": " << result.panic_message;
    EXPECT_EQ(result.text(), expected_output(c.branches, c.mask)) << c.branches;
  }
}

TEST(SelectOutputEnumTest, EveryTokenIsAPlainAloneTokenAtTheCallSite) {
  SourceMap sources;
  // The raw ident in the input must leave no trace: the group contributes just its count of 3
  // trees, so neither its spans nor its rawness may show up in the output.
  const testing::Expansion result = declare("(r#a, b)", sources);
  ASSERT_FALSE(result.panicked);
  for (const auto& [token, source] : testing::token_spans(result.output, sources)) {
    EXPECT_EQ(source, "<call site>") << token;
  }
  // A worklist replaces recursion to reach tokens inside nested groups. The pointers refer into
  // `result.output`, which must stay alive and unchanged during the walk; the order of visits does
  // not matter.
  std::vector<const TokenList*> pending{&result.output};
  while (!pending.empty()) {
    const TokenList* list = pending.back();
    pending.pop_back();
    for (const TokenItem& item : *list) {
      if (const auto* group = as_group(item)) pending.push_back(&group->stream());
      if (const auto* punct = as_punct(item)) {
        EXPECT_FALSE(punct->is_joint()) << punct->ch();
      }
      if (const auto* ident = as_ident(item)) {
        EXPECT_FALSE(ident->is_raw()) << ident->text();
      }
    }
  }
}

TEST(SelectOutputEnumTest, AcceptsAnInvisibleFirstGroup) {
  SourceMap sources;
  TokenList input;
  // Plain source text has no delimiter for an invisible group, so this input is built by hand and
  // given straight to the expansion function instead of going through `declare`.
  input.push_back(GroupToken(GroupDelimiter::None, sources.lex("_ _"), call_site_span()));
  const HostTokenList output = expand_declare_output_enum(HostTokenList(std::move(input)));
  EXPECT_EQ(testing::print_tokens(output.tokens()), expected_output(2, "u8"));
}

TEST(SelectOutputEnumTest, PanicsOnMalformedInput) {
  const struct {
    // An owning string, since `trees` returns a temporary that a view would outlive.
    std::string input;
    std::string_view message;
  } cases[] = {
      {"", "unexpected macro input"},
      {"_ (_ _)", "unexpected macro input"},
      {"\"text\"", "unexpected macro input"},
      {", (_)", "unexpected macro input"},
      {trees(65), "up to 64 branches supported"},
      {trees(1000), "up to 64 branches supported"},
  };
  for (const auto& c : cases) {
    SourceMap sources;
    const testing::Expansion result = declare(c.input, sources);
    // A panic must leave the output empty as well as carry the exact message, so no partial
    // declarations get out. The first tree has to be a group: "_ (_ _)" fails although a group
    // comes second.
    EXPECT_TRUE(result.panicked) << c.input;
    EXPECT_EQ(result.panic_message, c.message) << c.input;
    EXPECT_TRUE(result.output.empty()) << c.input;
  }
}

TEST(SelectOutputEnumTest, BranchIdentsAreDecimalAtTheCallSite) {
  // 9 and 10 cover the step to two digits, and 63 is the last index when there are 64 branches.
  const struct {
    std::uint64_t index;
    std::string_view text;
  } cases[] = {{0, "_0"}, {9, "_9"}, {10, "_10"}, {63, "_63"}};
  for (const auto& c : cases) {
    const IdentToken ident = branch_ident(c.index);
    EXPECT_EQ(ident.text(), c.text);
    EXPECT_FALSE(ident.is_raw());
    EXPECT_EQ(ident.span(), call_site_span());
  }
}

}  // namespace
}  // namespace qm::select
