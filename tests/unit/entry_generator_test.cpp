/*
 * Checks the complete output of the main and test entry attributes, as token text together with
 * the source text each token's span points at. Most tests assemble their expected rows from shared
 * pieces: signature, bound body, builder call and fallback. A row is a stretch of tokens with one
 * span, so a stretch is cut wherever the span changes. Further tests look at narrower points:
 * where the spans come from, how settings are rewritten and where a configured crate path shows
 * up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entry_output_support.h"
#include "src/entry/generator.h"

namespace qm::entry {
namespace {

using qm::testing::SourceMap;
using testing::expect_rows;
using testing::Row;

// Kept as strings so that they can stand in rows beside texts such as `brace` and `end`.
const std::string kCs(testing::kCallSite);
const std::string kOwn(testing::kOwn);

// Expected texts are in printed form, with a space between tokens, whatever the spacing in the
// source.
const std::string kAllow =
    "# [ allow ( clippy :: expect_used , clippy :: diverging_sub_expression , "
    "clippy :: needless_return , clippy :: unwrap_in_result ) ]";
// Stops at the opening parenthesis because the argument `body` has a span of its own. The matching
// `)` opens the row `) ; }` in the tail.
const std::string kExpect = ". expect ( \"Failed building the Runtime\" ) . block_on (";
const std::string kFallback = "{ panic ! ( \"fell through checks\" ) }";
// Stops before the output type, which comes from the function's return type and so may have other
// spans. A function without one gets `( ) >> = body ;` next.
const std::string kTypedBody =
    "let body : :: core :: pin :: Pin < & mut dyn :: core :: future :: Future < Output =";

// The function's block opened and its body, `{ call().await }` (`brace` as
// written), bound as `let body = async { ... };`. `await` is `. await` or,
// with the statement's semicolon, `. await ;`.
std::vector<Row> body_rows(const std::string& brace, const std::string& call,
                           const std::string& await) {
  // Both opening braces, the function's and the async block's, carry the span of the whole written
  // body. Only the async block is closed here; callers add the function's `}` last. The call's
  // parentheses need a row of their own because each of them points at the pair `()` and not at
  // itself.
  return {
      {"{", brace},  {"let body = async", kCs},
      {"{", brace},  {call, kOwn},
      {"( )", "()"}, {await, kOwn},
      {"}", brace},  {";", kCs},
  };
}

// The tail of the body once the builder expression is written: `start` and
// `end` are the texts of the body's start and end spans.
std::vector<Row> tail_rows(const std::string& builder, const std::string& build,
                           const std::string& start, const std::string& end) {
  // The builder expression points at the start of the last statement and nearly everything around
  // it at the end; only `body` stays at the call site. With nothing to guard, both conditions are
  // written over an empty `all ( )`, which holds, so the `return` block is kept and the fallback
  // is dropped.
  return {
      {"# [ cfg ( all ( ) ) ]", end},
      {kAllow, end},
      {"{ return", end},
      {builder, start},
      {". enable_all ( ) .", end},
      {build, start},
      {kExpect, end},
      {"body", kCs},
      {") ; }", end},
      {"# [ cfg ( not ( all ( ) ) ) ]", end},
      {kFallback, end},
  };
}

std::vector<Row> concat(std::vector<std::vector<Row>> parts) {
  // The parts are joined in the order given, which must be the order of the output.
  std::vector<Row> rows;
  for (auto& part : parts) rows.insert(rows.end(), part.begin(), part.end());
  return rows;
}

// Expands `item` with `args` through `entry` and checks the output row by row.
void expect_expansion(qm_entry_id entry, const std::string& args, const std::string& item,
                      const std::vector<Row>& rows) {
  SourceMap sources;
  const auto expansion = qm::testing::expand(entry, args, item, sources);
  // A failed assertion leaves only this helper, not the test that called it.
  ASSERT_FALSE(expansion.panicked) << expansion.panic_message;
  expect_rows(expansion.output, sources, rows);
}

// For `run().await` the last statement runs from `run` to `await`, so these two words are the
// expected start and end spans.
TEST(EntryGenerator, MainWithoutSettings) {
  const std::string brace = "{ run().await }";
  expect_expansion(QM_ENTRY_MAIN, "", "async fn main() " + brace,
                   concat({{{"fn main", kOwn}, {"( )", "()"}},
                           body_rows(brace, "run", ". await"),
                           tail_rows("quova :: runtime :: Builder :: new_multi_thread ( )",
                                     "build ( )", "run", "await"),
                           {{"}", brace}}}));
}

TEST(EntryGenerator, TestWithoutSettings) {
  // The semicolon belongs to the statement, so the end span is `;` here and no longer `await`.
  const std::string brace = "{ check().await; }";
  expect_expansion(
      QM_ENTRY_TEST, "", "async fn answers() " + brace,
      concat(
          {{{"# [ :: core :: prelude :: v1 :: test ]", kCs}, {"fn answers", kOwn}, {"( )", "()"}},
           body_rows(brace, "check", ". await ;"),
           {{"quova", "check"},
            {":: pin ! ( body ) ;", kCs},
            {kTypedBody + " ( ) >> = body ;", kCs}},
           tail_rows("quova :: runtime :: Builder :: new_current_thread ( )", "build ( )", "check",
                     ";"),
           {{"}", brace}}}));
}

// This flavor changes three things: an error is emitted for builds without the flag, the flag
// enters both conditions, and the runtime is built with `build_local`. The conditions are cut into
// three rows because the flag sits at the call site while the tokens around it point at the end of
// the statement. For that reason `tail_rows` cannot be used.
TEST(EntryGenerator, LocalFlavorGuardsOnTheUnstableFlag) {
  const std::string brace = "{ serve().await; }";
  const std::string end = ";";
  const std::string start = "serve";
  expect_expansion(
      QM_ENTRY_MAIN, "flavor = \"local\"", "async fn main() " + brace,
      concat({{{"fn main", kOwn}, {"( )", "()"}},
              body_rows(brace, "serve", ". await ;"),
              {{"# [ cfg ( not ( quova_unstable ) ) ] compile_error ! ( "
                "\"The local runtime flavor is only available when `quova_unstable` is set.\" ) ;",
                kCs},
               {"# [ cfg ( all (", end},
               {"quova_unstable", kCs},
               {") ) ]", end},
               {kAllow, end},
               {"{ return", end},
               {"quova :: runtime :: Builder :: new_current_thread ( )", start},
               {". enable_all ( ) .", end},
               {"build_local ( Default :: default ( ) )", start},
               {kExpect, end},
               {"body", kCs},
               {") ; }", end},
               {"# [ cfg ( not ( all (", end},
               {"quova_unstable", kCs},
               {") ) ) ]", end},
               {kFallback, end},
               {"}", brace}}}));
}

// Two settings interrupt the builder expression. The crate path carries the span of its string
// literal, quotes included, and the count is written anew as `4usize` at the call site. Without a
// `crate` setting, the default path would carry the start span like the rest of the builder.
TEST(EntryGenerator, MultiThreadWithWorkerCountAndCratePath) {
  const std::string brace = "{ serve().await }";
  expect_expansion(
      QM_ENTRY_MAIN, "flavor = \"multi_thread\", worker_threads = 4, crate = \"rt\"",
      "async fn main() " + brace,
      concat({{{"fn main", kOwn}, {"( )", "()"}},
              body_rows(brace, "serve", ". await"),
              {{"# [ cfg ( all ( ) ) ]", "await"},
               {kAllow, "await"},
               {"{ return", "await"},
               {"rt", "\"rt\""},
               {":: runtime :: Builder :: new_multi_thread ( ) . worker_threads (", "serve"},
               {"4usize", kCs},
               {")", "serve"},
               {". enable_all ( ) .", "await"},
               {"build ( )", "serve"},
               {kExpect, "await"},
               {"body", kCs},
               {") ; }", "await"},
               {"# [ cfg ( not ( all ( ) ) ) ]", "await"},
               {kFallback, "await"},
               {"}", brace}}}));
}

// The written return type appears twice with its own spans, once in the signature and once as the
// future's output type. Its `( )` is a separate row for the same reason as the parameter list:
// each parenthesis points at the pair.
TEST(EntryGenerator, CurrentThreadOptionsInATest) {
  const std::string brace = "{ pause().await }";
  const std::string start = "pause";
  const std::string end = "await";
  expect_expansion(
      QM_ENTRY_TEST, "start_paused = true, unhandled_panic = \"shutdown_runtime\"",
      "async fn waits() -> Result<(), String> " + brace,
      concat({{{"# [ :: core :: prelude :: v1 :: test ]", kCs},
               {"fn waits", kOwn},
               {"( )", "()"},
               {"-> Result <", kOwn},
               {"( )", "()"},
               {", String >", kOwn}},
              body_rows(brace, "pause", ". await"),
              {{"quova", start},
               {":: pin ! ( body ) ;", kCs},
               {kTypedBody, kCs},
               {"Result <", kOwn},
               {"( )", "()"},
               {", String >", kOwn},
               {">> = body ;", kCs},
               {"# [ cfg ( all ( ) ) ]", end},
               {kAllow, end},
               {"{ return", end},
               {"quova :: runtime :: Builder :: new_current_thread ( ) . start_paused (", start},
               {"true", kCs},
               {") . unhandled_panic (", start},
               {"quova", start},
               {":: runtime :: UnhandledPanic :: ShutdownRuntime", kCs},
               {")", start},
               {". enable_all ( ) .", end},
               {"build ( )", start},
               {kExpect, end},
               {"body", kCs},
               {") ; }", end},
               {"# [ cfg ( not ( all ( ) ) ) ]", end},
               {kFallback, end},
               {"}", brace}}}));
}

// Where the generated code points: the first and the last top-level tree of
// the last statement, or the call site for an empty body.
TEST(EntryGenerator, SpansComeFromTheLastStatementOnly) {
  struct Case {
    std::string body;
    std::string start;
    std::string end;
  };
  // An empty body has no statement, so both ends fall back to the call site. A last statement made
  // of a single tree, such as `{ inner }`, gives the same text twice. For `finish(a, b)` the
  // argument group is the last tree, so the end is `(a, b)` and not `)`.
  const std::vector<Case> cases = {
      {"{}", kCs, kCs},
      {"{ x }", "x", "x"},
      {"{ a(); { inner } }", "{ inner }", "{ inner }"},
      {"{ first().await; finish(a, b) }", "finish", "(a, b)"},
      {"{ let x = 1; x; }", "x", ";"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    SourceMap sources;
    const auto expansion =
        qm::testing::expand(QM_ENTRY_MAIN, "", "async fn main() " + c.body, sources);
    ASSERT_FALSE(expansion.panicked) << expansion.panic_message;
    const auto spans = qm::testing::token_spans(expansion.output, sources);
    std::vector<std::string> returning;  // the span of `return` and of `quova`
    // The bound leaves room for reading the entry after `return`, which is the first token of the
    // builder path. None of the bodies contains a `return`, so the first match is the generated
    // one. If there were no match, `returning` would stay empty and fail the comparison.
    for (std::size_t i = 0; i + 1 < spans.size(); ++i) {
      if (spans[i].first == "return") {
        returning = {spans[i].second, spans[i + 1].second};
        break;
      }
    }
    EXPECT_EQ(returning, (std::vector<std::string>{c.end, c.start}));
  }
}

TEST(EntryGenerator, EmptyBodyBindsAnEmptyBlockWithTheBodySpan) {
  SourceMap sources;
  const auto expansion = qm::testing::expand(QM_ENTRY_MAIN, "", "async fn main() {}", sources);
  const auto spans = qm::testing::token_spans(expansion.output, sources);
  // fn main ( ) { let body = async { } ; ...
  ASSERT_GT(spans.size(), 11u);
  // The positions count both delimiters of a group: `fn` is 0, the function's `{` is 4 and `async`
  // is 8. The async block is empty but still takes the span of the written `{}`.
  EXPECT_EQ(spans[8], (std::pair<std::string, std::string>{"async", kCs}));
  EXPECT_EQ(spans[9], (std::pair<std::string, std::string>{"{", "{}"}));
  EXPECT_EQ(spans[10], (std::pair<std::string, std::string>{"}", "{}"}));
  EXPECT_EQ(spans[11], (std::pair<std::string, std::string>{";", kCs}));
}

// Text pieces that a configuration or an input puts into the output.
TEST(EntryGenerator, OutputPiecesByInput) {
  struct Case {
    qm_entry_id entry;
    std::string args;
    std::string item;
    std::vector<std::string> pieces;  // in output order
  };
  // Worker counts are rewritten in decimal with a suffix: `0x10` becomes `16usize` and `1_0`
  // becomes `10usize`. An explicit `start_paused = false` is still passed on to the builder. Inner
  // attributes move in front of the function, before the added test attribute, and `async` is
  // dropped while `unsafe` and the visibility stay.
  const std::vector<Case> cases = {
      {QM_ENTRY_MAIN,
       "flavor = \"multi_thread\", worker_threads = 0x10",
       "async fn main() {}",
       {"new_multi_thread ( ) . worker_threads ( 16usize ) . enable_all ( )"}},
      {QM_ENTRY_MAIN,
       "flavor = \"multi_thread\", worker_threads = 1_0",
       "async fn main() {}",
       {". worker_threads ( 10usize ) ."}},
      {QM_ENTRY_TEST,
       "start_paused = false",
       "async fn t() {}",
       {"new_current_thread ( ) . start_paused ( false ) . enable_all ( ) . build ( )"}},
      {QM_ENTRY_TEST,
       "unhandled_panic = \"ignore\"",
       "async fn t() {}",
       {". unhandled_panic ( quova :: runtime :: UnhandledPanic :: Ignore ) ."}},
      {QM_ENTRY_TEST,
       "",
       "#[ignore] async fn t() { #![allow(unused)] }",
       {"# [ ignore ] # [ allow ( unused ) ] # [ :: core :: prelude :: v1 :: test ] fn t ( )"}},
      {QM_ENTRY_TEST,
       "flavor = \"local\"",
       "async fn t() {}",
       {"# [ :: core :: prelude :: v1 :: test ] fn t", ":: pin ! ( body ) ;",
        "Output = ( ) >> = body ; # [ cfg ( not ( quova_unstable ) ) ] compile_error !",
        "# [ cfg ( all ( quova_unstable ) ) ]", "build_local ( Default :: default ( ) )"}},
      {QM_ENTRY_MAIN,
       "",
       "pub(crate) async unsafe fn main<T>() -> u8 where T: Copy { 1 }",
       {"pub ( crate ) unsafe fn main < T > ( ) -> u8 where T : Copy {",
        "let body = async { 1 } ;"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args + " / " + c.item);
    SourceMap sources;
    const auto expansion = qm::testing::expand(c.entry, c.args, c.item, sources);
    ASSERT_FALSE(expansion.panicked) << expansion.panic_message;
    const std::string text = expansion.text();
    // The search resumes after each piece found, so the pieces must appear in order and without
    // overlap. A missing piece leaves the position alone, and the later ones are still looked for.
    std::size_t at = 0;
    for (const std::string& piece : c.pieces) {
      const std::size_t found = text.find(piece, at);
      EXPECT_NE(found, std::string::npos) << piece << "\nin: " << text;
      if (found != std::string::npos) at = found + piece.size();
    }
    // The leading `:: core ::` matters: the local flavor writes a plain `compile_error !` under a
    // condition even when expansion succeeds, and that one must not count as a failure.
    EXPECT_EQ(text.find(":: core :: compile_error"), std::string::npos) << text;
  }
}

// Every token of a configured crate path carries the `crate` literal's span,
// wherever the path is used; the default name appears nowhere.
TEST(EntryGenerator, ConfiguredCratePathReplacesTheDefaultEverywhere) {
  for (const std::string path : {"rt", "::rt", "a::b::c"}) {
    SCOPED_TRACE(path);
    SourceMap sources;
    // The span covers the literal as written, so the quotes are part of the text to compare with.
    const std::string literal = "\"" + path + "\"";
    // The panic setting is there to bring in a further use of the crate path, beside the pin call
    // and the builder.
    const auto expansion =
        qm::testing::expand(QM_ENTRY_TEST, "crate = " + literal + ", unhandled_panic = \"ignore\"",
                            "async fn t() { x }", sources);
    ASSERT_FALSE(expansion.panicked) << expansion.panic_message;
    EXPECT_EQ(expansion.text().find("quova"), std::string::npos) << expansion.text();
    std::size_t uses = 0;
    const auto spans = qm::testing::token_spans(expansion.output, sources);
    for (std::size_t i = 0; i < spans.size(); ++i) {
      if (spans[i].second != literal) continue;
      // A run of path tokens, then `::` and the runtime item at another span.
      if (i > 0 && spans[i - 1].second == literal) continue;
      // Reached once per run, at its first token. For `a::b::c` that is `a`; the six tokens after
      // it share the literal's span and are skipped.
      ++uses;
      std::size_t j = i;
      // The tokens are joined without spaces, so the colons and names of `::rt` give back exactly
      // the configured text. The length check comes first to keep the index in range if a run
      // reaches the end of the output.
      std::string run;
      while (j < spans.size() && spans[j].second == literal) run += spans[j++].first;
      EXPECT_EQ(run, path);
    }
    EXPECT_EQ(uses, 3u);  // the pin call, the builder, the panic behaviour
  }
}

}  // namespace
}  // namespace qm::entry
