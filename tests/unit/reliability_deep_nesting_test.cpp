// Input nested a million levels deep, through every entry on the test host:
// groups, types, patterns, alternatives and setting values. Each comes back as
// a clear error or a correct output; nothing overflows the stack, and the
// groups that the core opens stay few (the depth limit, not the input's depth,
// bounds them).
//
// Inputs are written the way print_tokens prints them (one blank between
// tokens), so that what comes back unchanged compares with the input text.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "host/builder.h"
#include "host/host_stream.h"
#include "host/syntax/cursor.h"
#include "tests/host/test_host.h"

namespace qm {
namespace {

using testing::Expansion;
using testing::print_tokens;
using testing::SourceMap;

constexpr std::size_t kDepth = 1'000'000;
const std::string kTooDeep(kTooDeepMessage);

std::string nested(const std::string& open, const std::string& inner, const std::string& close,
                   std::size_t depth = kDepth) {
  std::string text;
  text.reserve((open.size() + close.size()) * depth + inner.size());
  for (std::size_t i = 0; i < depth; ++i) text += open;
  text += inner;
  for (std::size_t i = 0; i < depth; ++i) text += close;
  return text;
}

std::string repeated(const std::string& prefix, const std::string& last,
                     std::size_t depth = kDepth) {
  std::string text;
  text.reserve(prefix.size() * depth + last.size());
  for (std::size_t i = 0; i < depth; ++i) text += prefix;
  return text + last;
}

enum class Expect {
  Rewritten,      // the rewritten function, no error
  RewrittenThen,  // the recovery rewrite, then `message`
  ItemThen,       // the item unchanged, then `message`
  Unchanged,      // the input itself (the pattern cleaner)
  Exactly,        // the output text is `message`
};

using Text = std::function<std::string()>;

struct Case {
  const char* name;  // the test's name
  qm_entry_id entry;
  Text args;
  Text input;
  Expect expect;
  std::string message = {};
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

Text text(std::string fixed) {
  return [fixed = std::move(fixed)] { return fixed; };
}

// The message of a trailing `::core::compile_error!{"..."}`, as its literal's
// source text, or "" when the output does not end with one.
std::string trailing_error(const TokenList& out) {
  if (out.size() < 8 || !is_word(out[out.size() - 3], "compile_error")) return "";
  const auto* group = as_group(out.back());
  if (group == nullptr || group->stream().size() != 1) return "";
  const auto* literal = as_literal(group->stream().front());
  return literal != nullptr ? std::string(literal->text()) : "";
}

// A synchronous function: `fn` (after the test attribute, for tests) with no
// `async` before it.
bool is_rewritten(const TokenList& out) {
  for (const TokenItem& token : out) {
    if (is_word(token, "async")) return false;
    if (is_word(token, "fn")) return true;
  }
  return false;
}

TokenList without_error(const TokenList& out) {
  TokenList head;
  for (std::size_t i = 0; i + 8 < out.size(); ++i) head.push_back(out[i]);
  return head;
}

class ReliabilityDeepNesting : public ::testing::TestWithParam<Case> {};

TEST_P(ReliabilityDeepNesting, GivesAClearErrorOrACorrectOutput) {
  const Case& c = GetParam();
  const std::string args = c.args();
  const std::string input = c.input();
  SourceMap sources;
  const Expansion e = testing::expand(c.entry, args, input, sources);
  ASSERT_FALSE(e.panicked) << e.panic_message;
  EXPECT_LE(e.groups_opened, static_cast<std::size_t>(kMaxParseDepth) + 8);
  const std::string error = trailing_error(e.output);
  const std::string quoted = "\"" + c.message + "\"";
  switch (c.expect) {
    case Expect::Rewritten:
      EXPECT_EQ(error, "");
      EXPECT_TRUE(is_rewritten(e.output)) << e.text().substr(0, 200);
      break;
    case Expect::RewrittenThen:
      EXPECT_EQ(error, quoted);
      EXPECT_TRUE(is_rewritten(e.output)) << e.text().substr(0, 200);
      break;
    case Expect::ItemThen:
      EXPECT_EQ(error, quoted);
      EXPECT_TRUE(print_tokens(without_error(e.output)) == input)
          << "the item did not come back unchanged";
      break;
    case Expect::Unchanged:
      EXPECT_TRUE(e.text() == input) << "the input did not come back unchanged";
      break;
    case Expect::Exactly: EXPECT_EQ(e.text(), c.message); break;
  }
}

std::vector<Case> cases() {
  const Text none = text("");
  const Text deep_parens = [] { return nested("( ", "", " )"); };
  return {
      // Bodies and attributes that the core never enters pass through.
      {"main_body_parentheses", QM_ENTRY_MAIN, none,
       [] { return "async fn main ( ) { " + nested("( ", "x", " )") + " }"; }, Expect::Rewritten},
      {"test_body_mixed_groups", QM_ENTRY_TEST, none,
       [] { return "async fn t ( ) { " + nested("{ [ ( ", "", " ) ] }", kDepth / 3) + " }"; },
       Expect::Rewritten},
      {"main_rt_body_brackets", QM_ENTRY_MAIN_RT, text("flavor = \"current_thread\""),
       [] { return "async fn main ( ) { " + nested("[ ", "", " ]") + " }"; }, Expect::Rewritten},
      {"test_rt_attribute", QM_ENTRY_TEST_RT, none,
       [] { return "# [ a " + nested("( ", "1", " )") + " ] async fn t ( ) { }"; },
       Expect::Rewritten},

      // Types and patterns of the signature are too deep to read.
      {"main_reference_type", QM_ENTRY_MAIN, none,
       [] { return "async fn f ( x : " + repeated("& ", "u8") + " ) { }"; }, Expect::ItemThen,
       kTooDeep},
      {"test_generic_arguments", QM_ENTRY_TEST, none,
       [] { return "async fn f ( x : " + nested("Vec < ", "u8", " >") + " ) { }"; },
       Expect::ItemThen, kTooDeep},
      {"test_rt_slice_type", QM_ENTRY_TEST_RT, none,
       [] { return "async fn f ( x : " + nested("[ ", "u8", " ]") + " ) { }"; }, Expect::ItemThen,
       kTooDeep},
      {"main_rt_function_pointer_type", QM_ENTRY_MAIN_RT, none,
       [] { return "async fn f ( x : " + nested("fn ( ", "u8", " )") + " ) { }"; },
       Expect::ItemThen, kTooDeep},
      {"main_binding_pattern", QM_ENTRY_MAIN, none,
       [] { return "async fn f ( " + repeated("a @ ", "b") + " : u8 ) { }"; }, Expect::ItemThen,
       kTooDeep},
      {"test_tuple_struct_pattern", QM_ENTRY_TEST, none,
       [] { return "async fn f ( " + nested("Some ( ", "b", " )") + " : u8 ) { }"; },
       Expect::ItemThen, kTooDeep},
      {"main_alternatives_pattern", QM_ENTRY_MAIN, none,
       [] { return "async fn f ( " + nested("( a | ", "b", " )") + " : u8 ) { }"; },
       Expect::ItemThen, kTooDeep},
      {"main_groups_for_an_item", QM_ENTRY_MAIN, none, [] { return nested("{ ", "x", " }"); },
       Expect::ItemThen, "expected `fn`"},

      // Setting values: the recovery rewrite, then the error.
      {"main_parenthesized_value", QM_ENTRY_MAIN,
       [] { return "flavor = " + nested("( ", "1", " )"); }, text("async fn main ( ) { }"),
       Expect::RewrittenThen, kTooDeep},
      {"test_closure_value", QM_ENTRY_TEST, [] { return "flavor = " + repeated("|| ", "1"); },
       text("async fn t ( ) { }"), Expect::RewrittenThen, kTooDeep},
      {"main_rt_unary_value", QM_ENTRY_MAIN_RT, [] { return "flavor = " + repeated("- ", "1"); },
       text("async fn main ( ) { }"), Expect::RewrittenThen, "Must be a literal"},
      {"test_rt_deep_list", QM_ENTRY_TEST_RT, [] { return "flavor " + nested("[ ", "", " ]"); },
       text("async fn t ( ) { }"), Expect::RewrittenThen, "Unknown attribute inside the macro"},

      // Fixed outputs.
      {"main_fail", QM_ENTRY_MAIN_FAIL, deep_parens, [] { return nested("[ ", "", " ]"); },
       Expect::Exactly,
       ":: core :: compile_error ! { \"The #[quova::main] macro requires rt or "
       "rt-multi-thread.\" }"},
      {"test_fail", QM_ENTRY_TEST_FAIL, deep_parens, deep_parens, Expect::Exactly,
       ":: core :: compile_error ! { \"The #[quova::test] macro requires rt or "
       "rt-multi-thread.\" }"},
      {"output_enum_of_one_branch", QM_ENTRY_SELECT_DECLARE_OUTPUT_ENUM, none, deep_parens,
       Expect::Exactly,
       "pub ( super ) enum Out < _0 > { _0 ( _0 ) , Disabled , } pub ( super ) type Mask = u8 ;"},

      // The cleaner gives back patterns too deep to read.
      {"clean_bindings", QM_ENTRY_SELECT_CLEAN_PATTERN, none,
       [] { return repeated("a @ ", "ref b"); }, Expect::Unchanged},
      {"clean_references", QM_ENTRY_SELECT_CLEAN_PATTERN, none,
       [] { return repeated("& ", "ref b"); }, Expect::Unchanged},
      {"clean_tuple_structs", QM_ENTRY_SELECT_CLEAN_PATTERN, none,
       [] { return nested("Some ( ", "ref b", " )"); }, Expect::Unchanged},
      {"clean_alternatives_in_tuples", QM_ENTRY_SELECT_CLEAN_PATTERN, none,
       [] { return nested("( a | ", "ref b", " , )"); }, Expect::Unchanged},
      {"clean_slices", QM_ENTRY_SELECT_CLEAN_PATTERN, none,
       [] { return nested("[ ", "ref b", " ]"); }, Expect::Unchanged},
  };
}

// One test per case, so that they run in parallel.
INSTANTIATE_TEST_SUITE_P(Reliability, ReliabilityDeepNesting, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.name);
                         });

TEST(ReliabilityNesting, PatternsWithinTheLimitAreStillCleaned) {
  constexpr std::size_t kReasonable = 50;
  SourceMap sources;
  const Expansion e =
      testing::expand(QM_ENTRY_SELECT_CLEAN_PATTERN, "",
                      nested("Some(&mut [", "ref mut x", "])", kReasonable), sources);
  ASSERT_FALSE(e.panicked) << e.panic_message;
  EXPECT_EQ(e.text(), nested("Some ( & [ ", "x", " ] )", kReasonable));
}

// Groups the core makes itself are written out, printed, copied and dropped
// level by level too.
TEST(ReliabilityNesting, DeepGroupsMadeByTheCoreEncodePrintAndDropWithoutRecursion) {
  TokenList list;
  append_word(list, "x");
  for (std::size_t i = 0; i < kDepth; ++i) {
    TokenList outer;
    append_group(outer, i % 2 == 0 ? GroupDelimiter::Bracket : GroupDelimiter::None,
                 std::move(list));
    list = std::move(outer);
  }
  const TokenList copy = list;
  const EncodedStream encoded = encode_stream(list);
  ASSERT_EQ(encoded.records.size(), kDepth + 1);
  bool chained = true;
  for (std::size_t i = 0; i < kDepth; ++i) {
    chained =
        chained && encoded.records[i].child_first == i + 1 && encoded.records[i].child_count == 1;
  }
  EXPECT_TRUE(chained) << "each group's one child is the record after it";
  EXPECT_EQ(encoded.records.back().kind, QM_TOKEN_IDENT);
  EXPECT_EQ(print_tokens(copy), nested("[ ", "x", " ]", kDepth / 2));
}

}  // namespace
}  // namespace qm
