#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entry_output_support.h"
#include "src/entry/generator.h"

namespace qm::entry {
namespace {

using qm::testing::SourceMap;
using testing::compile_error_text;
using testing::parse_fn;

const std::string kCs(testing::kCallSite);
const std::string kArgsError = "the main function cannot accept arguments";
const std::string kSecondTest =
    "second test attribute is supplied, consider removing or changing the order of your test "
    "attributes";

// The two entries for a missing runtime feature give false as well; they never reach a rewrite.
bool is_test_entry(qm_entry_id entry) {
  return entry == QM_ENTRY_TEST || entry == QM_ENTRY_TEST_RT;
}

// What the generator writes for `item` with the recovery configuration.
std::string recovery_text(std::string_view item, bool for_tests) {
  // This map is separate from the one used by the expansion, which is fine because just printed
  // text is compared.
  SourceMap sources;
  return qm::testing::print_tokens(
      generate_entry(parse_fn(sources, item), for_tests, recovery_config()));
}

std::size_t count(const std::string& text, const std::string& piece) {
  std::size_t n = 0;
  // Moving on by one character rather than by the piece's length means that overlapping matches
  // count too.
  for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

// The spans of the trailing compile error: (`::core::compile_error !`, message).
std::pair<std::string, std::string> error_spans(const qm::testing::Expansion& expansion,
                                                const SourceMap& sources) {
  // The error is the last eight top-level tokens: two colons, `core`, two colons, `compile_error`,
  // `!` and the group. Index `size - 8` is therefore its first colon. Output of another shape
  // gives a pair of empty strings, which matches no expected span.
  const TokenList& out = expansion.output;
  // `: : core : : compile_error ! { "..." }`
  if (out.size() < 8) return {};
  const auto* group = as_group(out.back());
  if (group == nullptr) return {};
  return {sources.span_text(token_span(out[out.size() - 8])),
          sources.span_text(token_span(out.back()))};
}

TEST(EntryHandlers, RecoveryRewriteThenTheFirstError) {
  struct Case {
    qm_entry_id entry;
    std::string args;
    std::string item;
    std::string message;
    std::pair<std::string, std::string> spans;  // start and end of the error
  };
  const std::vector<Case> cases = {
      {QM_ENTRY_MAIN, "", "async fn main(x: u32) {}", kArgsError, {"main", "main"}},
      {QM_ENTRY_MAIN,
       "flavor = \"single_thread\"",
       "async fn main(x: u32) {}",
       kArgsError,
       {"main", "main"}},
      {QM_ENTRY_MAIN_RT, "foo(bar)", "fn main(x: u32) { x; }", kArgsError, {"main", "main"}},
      {QM_ENTRY_TEST, "", "#[test] async fn t() {}", kSecondTest, {"#", "[test]"}},
      {QM_ENTRY_TEST_RT,
       "flavor = \"single_thread\"",
       "#[test] fn t() {}",
       kSecondTest,
       {"#", "[test]"}},
      {QM_ENTRY_TEST,
       "",
       "#[ignore] #[::std::prelude::v1::test] #[test] async fn t() {}",
       kSecondTest,
       {"#", "[::std::prelude::v1::test]"}},
      {QM_ENTRY_TEST,
       "",
       "async fn t() { #![test] #![core::prelude::v1::test] }",
       kSecondTest,
       {"#", "[test]"}},
      {QM_ENTRY_TEST,
       "",
       "#[core::prelude::v1::test] async fn t() { #![test] }",
       kSecondTest,
       {"#", "[core::prelude::v1::test]"}},
      {QM_ENTRY_MAIN,
       "worker_threads = 0",
       "async fn main() {}",
       "`worker_threads` may not be 0.",
       {"0", "0"}},
      {QM_ENTRY_MAIN_RT,
       "",
       "async fn main() {}",
       "The default runtime flavor is `multi_thread`, but the `rt-multi-thread` feature is "
       "disabled.",
       {kCs, kCs}},
      {QM_ENTRY_MAIN,
       "",
       "fn main() {}",
       "the `async` keyword is missing from the function declaration",
       {"fn", "fn"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args + " / " + c.item);
    SourceMap sources;
    const auto expansion = qm::testing::expand(c.entry, c.args, c.item, sources);
    ASSERT_FALSE(expansion.panicked) << expansion.panic_message;
    EXPECT_EQ(expansion.text(),
              recovery_text(c.item, is_test_entry(c.entry)) + " " + compile_error_text(c.message));
    EXPECT_EQ(error_spans(expansion, sources), c.spans);
  }
}

TEST(EntryHandlers, SettingsThatDoNotParseAreReportedAfterTheRecoveryRewrite) {
  for (const std::string args : {"flavor =", "a b", "= 1", "flavor = \"local\" ,, x"}) {
    SCOPED_TRACE(args);
    SourceMap sources;
    const std::string item = "async fn main() { go() }";
    const auto expansion = qm::testing::expand(QM_ENTRY_MAIN, args, item, sources);
    ASSERT_FALSE(expansion.panicked) << expansion.panic_message;
    const std::string text = expansion.text();
    const std::string recovery = recovery_text(item, false);
    // The wording of these syntax errors is left open. What is fixed is the layout: the recovery
    // text is the prefix, and the error starts right behind it.
    EXPECT_EQ(text.substr(0, recovery.size()), recovery);
    EXPECT_EQ(text.substr(recovery.size()).find(" :: core :: compile_error ! {"), 0u) << text;
    EXPECT_EQ(count(text, "compile_error"), 1u) << text;
  }
}

TEST(EntryHandlers, AnItemThatIsNoFunctionComesBackUnchanged) {
  struct Case {
    std::string item;
    std::string message;  // empty: the syntax layer's wording
    std::string at;
  };
  const std::vector<Case> cases = {
      {"struct S;", "", "struct"},
      {"async fn main() {} x", "unexpected token", "x"},
      {"async fn main();", "expected `{`", ";"},
  };
  for (const qm_entry_id entry : {QM_ENTRY_MAIN, QM_ENTRY_TEST}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.item);
      SourceMap sources;
      // Bad settings are never looked at.
      const auto expansion = qm::testing::expand(entry, "foo(bar)", c.item, sources);
      ASSERT_FALSE(expansion.panicked) << expansion.panic_message;
      // The item is printed from its tokens because the expansion's text has normalized blanks as
      // well, so the raw source would not compare equal.
      const std::string item_text = qm::testing::print_tokens(sources.lex(c.item));
      const std::string text = expansion.text();
      EXPECT_EQ(text.substr(0, item_text.size()), item_text);
      EXPECT_EQ(count(text, "compile_error"), 1u) << text;
      if (!c.message.empty()) {
        EXPECT_EQ(text, item_text + " " + compile_error_text(c.message));
      }
      // Start and end are the same token, the one at which parsing stopped.
      EXPECT_EQ(error_spans(expansion, sources), std::make_pair(c.at, c.at));
    }
  }
}

TEST(EntryHandlers, SuccessHasNoCompileError) {
  struct Case {
    qm_entry_id entry;
    std::string args;
    std::string item;
  };
  // Near misses of the error cases. Arguments are refused just for a main entry whose function is
  // named `main`, and `r#main` does not count as that name. Naming the current-thread flavor
  // avoids the missing multi-thread feature, and a trailing comma is allowed. Neither `#[test(x)]`
  // nor `#[quova::test]` is taken for a second test attribute.
  const std::vector<Case> cases = {
      {QM_ENTRY_MAIN, "", "async fn main() {}"},
      {QM_ENTRY_MAIN, "", "async fn start(x: u32) {}"},
      {QM_ENTRY_MAIN, "", "async fn r#main(x: u32) {}"},
      {QM_ENTRY_TEST, "", "async fn main(x: u32) {}"},
      {QM_ENTRY_TEST_RT, "", "async fn t() {}"},
      {QM_ENTRY_MAIN_RT, "flavor = \"current_thread\",", "async fn main() {}"},
      {QM_ENTRY_TEST, "", "#[test(x)] #[quova::test] async fn t() {}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args + " / " + c.item);
    SourceMap sources;
    const auto expansion = qm::testing::expand(c.entry, c.args, c.item, sources);
    ASSERT_FALSE(expansion.panicked) << expansion.panic_message;
    EXPECT_EQ(count(expansion.text(), ":: core :: compile_error"), 0u) << expansion.text();
  }
  // The parameters stay in the rewritten function.
  SourceMap sources;
  const auto kept = qm::testing::expand(QM_ENTRY_MAIN, "", "async fn start(x: u32) {}", sources);
  // `rfind` with position 0 can match just at the start, so this is a prefix test.
  EXPECT_EQ(kept.text().rfind("fn start ( x : u32 ) {", 0), 0u) << kept.text();
}

// Through the bridge, as the compiler's side serves them: the host lower-cases
// a name beyond ASCII and judges a `crate` path's words beyond ASCII.
TEST(EntryHandlers, WhatOnlyTheCompilerKnowsIsAskedOfTheHost) {
  struct Case {
    std::string args;
    std::string expected;  // a piece of the output
  };
  const std::vector<Case> cases = {
      {"ÆRØ = 1", "\"Unknown attribute ærø is specified;"},
      {"crate = \"ünï::r#東京\"", "return ünï :: r#東京 :: runtime :: Builder"},
      {"crate = \"a—b\"", "\"Failed to parse value of `crate` as path: \\\"a—b\\\"\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    SourceMap sources;
    const auto expansion = qm::testing::expand(QM_ENTRY_TEST, c.args, "async fn t() {}", sources);
    ASSERT_FALSE(expansion.panicked) << expansion.panic_message;
    EXPECT_NE(expansion.text().find(c.expected), std::string::npos) << expansion.text();
  }
}

TEST(EntryHandlers, FeatureRequiredIsOneErrorAtTheCallSite) {
  struct Case {
    qm_entry_id entry;
    std::string message;
  };
  for (const Case& c : std::vector<Case>{
           {QM_ENTRY_MAIN_FAIL, "The #[quova::main] macro requires rt or rt-multi-thread."},
           {QM_ENTRY_TEST_FAIL, "The #[quova::test] macro requires rt or rt-multi-thread."}}) {
    // Broken settings, an item that is no function and an empty item all give the same result, so
    // neither input is interpreted. The item is dropped from the output too.
    for (const std::string item : {"async fn main() { big(); body(); }", "struct S;", ""}) {
      SCOPED_TRACE(c.message + " / " + item);
      SourceMap sources;
      const auto expansion = qm::testing::expand(c.entry, "flavor = 1, x(y)", item, sources);
      ASSERT_FALSE(expansion.panicked) << expansion.panic_message;
      EXPECT_EQ(expansion.text(), compile_error_text(c.message));
      for (const auto& [token, span] : qm::testing::token_spans(expansion.output, sources)) {
        EXPECT_EQ(span, kCs) << token;
      }
      // Rejecting the macro must not cost anything that grows with the item.
      EXPECT_EQ(expansion.groups_opened, 0u);
    }
  }
}

TEST(EntryHandlers, StatementGroupsOfABigBodyAreNeverOpened) {
  std::string item = "async fn main() {";
  // Each statement holds four nested groups, 8000 in total, so opening even the outermost ones
  // would go far beyond the limit of two.
  for (int i = 0; i < 2000; ++i) item += " f({ g([x; 2]) });";
  item += " done().await }";
  for (const qm_entry_id entry : {QM_ENTRY_MAIN, QM_ENTRY_TEST}) {
    SourceMap sources;
    const auto expansion = qm::testing::expand(entry, "", item, sources);
    ASSERT_FALSE(expansion.panicked) << expansion.panic_message;
    // The body, and at most the parameter list.
    EXPECT_LE(expansion.groups_opened, 2u);
  }
}

// A body that the rewrite leaves as it is goes back to the compiler as the
// very group that came in, however many groups it holds; one it must change
// (here a `;` joint to the next) is written anew, and its own groups go back
// one by one.
TEST(EntryHandlers, AnUnchangedBodyGoesBackAsTheGroupThatCameIn) {
  for (const qm_entry_id entry : {QM_ENTRY_MAIN, QM_ENTRY_TEST}) {
    // The check inside is an `EXPECT` because a fatal assertion cannot be used in a function that
    // returns a value.
    const auto handed_back = [entry](const std::string& body) {
      SourceMap sources;
      const auto expansion = qm::testing::expand(entry, "", "async fn main() " + body, sources);
      EXPECT_FALSE(expansion.panicked) << expansion.panic_message;
      return expansion.groups_handed_back;
    };
    // Taken as the baseline instead of a fixed number, since groups outside the body may be
    // counted as well. The one-token body must give the same count although it contains no groups.
    const std::size_t unchanged = handed_back("{ let a = (1, [2]); f(a); a }");
    EXPECT_EQ(handed_back("{ a }"), unchanged);
    // The body is no longer one of them, its `(1, [2])` and `(a)` are.
    EXPECT_EQ(handed_back("{ let a = (1, [2]);; f(a); a }"), unchanged - 1 + 2);
  }
}

}  // namespace
}  // namespace qm::entry
