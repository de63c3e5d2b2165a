/*
 * Checks how a parsed list of attribute settings becomes an EntryConfig or one exact error. Each
 * case lexes its text through a SourceMap, builds the list with read_setting_list and hands it,
 * with a function signature and two family flags, to collect_entry_options. Error tables go
 * through expect_errors, which compares the message and the source text under its span; accepted
 * settings and a custom host go through walk. The SourceMap is kept beside the result because
 * spans are turned back into text through it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entry_settings_support.h"
#include "src/entry/settings_walk.h"

namespace qm::entry {
namespace {

using qm::testing::SourceMap;
using testing::covered_text;

// An EntryFn of which the walk reads only the signature.
EntryFn entry_fn(SourceMap& sources, std::string_view signature) {
  const TokenList tokens = sources.lex(signature);
  auto parsed = parse_whole_input(tokens, read_signature);
  // The message is streamed only when the check fails, so error() is not called on a successful
  // parse. EXPECT is used because an ASSERT cannot stand in a function that returns a value.
  EXPECT_TRUE(parsed.ok()) << signature << ": " << parsed.error().message();
  EntryFn fn;
  if (parsed.ok()) fn.signature = std::move(parsed).value();
  return fn;
}

// The two flags that tell the attribute macros apart. for_tests picks the default flavor and the
// macro name shown in messages; multi_thread_enabled says whether the multi_thread flavor can be
// had.
struct Family {
  bool for_tests;
  bool multi_thread_enabled;
};
// The initialisers are positional, for_tests first. With empty settings kMain gives multi_thread
// and kTestRt gives current_thread, but kMainRt gives an error, because its default flavor is the
// one switched off.
constexpr Family kMain{false, true};
constexpr Family kMainRt{false, false};
constexpr Family kTest{true, true};
constexpr Family kTestRt{true, false};

// Runs the whole path for one settings text. Signature and settings are lexed into the caller's
// SourceMap, so spans can be looked up afterwards. The default host is a temporary that lives
// until the end of the full expression containing the call.
Result<EntryConfig> walk(SourceMap& sources, std::string_view args, Family family,
                         std::string_view signature = "async fn f()",
                         const HostServices& host = qm::testing::TestHostServices{}) {
  const EntryFn fn = entry_fn(sources, signature);
  auto settings = read_setting_list(sources.lex(args));
  if (!settings.ok()) {
    // A text that does not parse as a setting list is recorded as a test failure, so its error
    // cannot pass for one from collect_entry_options.
    ADD_FAILURE() << args << ": " << settings.error().message();
    return std::move(settings).error();
  }
  return collect_entry_options(fn, std::move(settings).value(), family.for_tests,
                               family.multi_thread_enabled, host);
}

const std::string kExpected =
    " is specified; expected one of: `flavor`, `worker_threads`, `start_paused`, `crate`, "
    "`unhandled_panic`";
// This form ends without a full stop and the bare form below adds one; the tables depend on the
// difference.
std::string unknown_name_value(const std::string& name) {
  return "Unknown attribute " + name + kExpected;
}
std::string unknown_bare(const std::string& name) {
  return "Unknown attribute " + name + kExpected + ".";
}
std::string hint(const std::string& macro, const std::string& flavor) {
  return "Set the runtime flavor with #[" + macro + "(flavor = \"" + flavor + "\")].";
}
std::string needs_argument(const std::string& name) {
  return "The `" + name + "` attribute requires an argument.";
}

struct ErrorCase {
  std::string args;
  Family family;
  std::string message;
  std::string covered;  // the text of `args` the error spans, or "<call site>"
};

// A failed ASSERT returns from this helper, so a row that is wrongly accepted ends its table,
// while a wrong message or span lets later rows run.
void expect_errors(const std::vector<ErrorCase>& cases) {
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.args);
    SourceMap sources;
    // The ranges of spans from `c.args` index into it.
    auto settings = read_setting_list(sources.lex(c.args));
    ASSERT_TRUE(settings.ok()) << settings.error().message();
    const EntryFn fn = entry_fn(sources, "async fn f()");
    const auto result =
        collect_entry_options(fn, std::move(settings).value(), c.family.for_tests,
                              c.family.multi_thread_enabled, qm::testing::TestHostServices{});
    ASSERT_FALSE(result.ok());
    ASSERT_EQ(result.error().messages().size(), 1u);
    EXPECT_EQ(result.error().message(), c.message);
    EXPECT_EQ(covered_text(sources, result.error(), c.args), c.covered);
  }
}

TEST(EntrySettingsWalk, MissingAsyncWinsOverEverySetting) {
  // By themselves the last three would each give another error (list form, flavor that is not a
  // string, bare flavor name), and the empty list would be accepted.
  for (const std::string args : {"", "foo(bar)", "flavor = 1", "multi_thread"}) {
    SCOPED_TRACE(args);
    SourceMap sources;
    const std::string signature = "const unsafe fn f()";
    const EntryFn fn = entry_fn(sources, signature);
    auto settings = read_setting_list(sources.lex(args));
    ASSERT_TRUE(settings.ok());
    const auto result = collect_entry_options(fn, std::move(settings).value(), false, true,
                                              qm::testing::TestHostServices{});
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().message(),
              "the `async` keyword is missing from the function declaration");
    // The span is looked up in the signature, not in the settings: with no `async` token to point
    // at, it falls on `fn`.
    EXPECT_EQ(covered_text(sources, result.error(), signature), "fn");
  }
}

TEST(EntrySettingsWalk, NameValueFormErrors) {
  // The rows fix the order of checks: the path must be a single identifier, then the value a
  // literal, and only then is the name looked at. So `a::b = c` fails on its path and `foo = bar`
  // on its value. Messages show the lower-cased name while the span covers the setting as typed.
  // `r#flavor` keeps its prefix and so differs from `flavor`, and `ΟΔΟΣ` must end in a final
  // sigma, which mapping letter by letter would miss.
  expect_errors({
      {"Foo = 1", kMain, unknown_name_value("foo"), "Foo = 1"},
      {"foo = \"x\"", kTest, unknown_name_value("foo"), "foo = \"x\""},
      {"r#flavor = \"current_thread\"", kMain, unknown_name_value("r#flavor"),
       "r#flavor = \"current_thread\""},
      {"ÉTAT = 1", kMain, unknown_name_value("état"), "ÉTAT = 1"},
      {"ΟΔΟΣ = 1", kMain, unknown_name_value("οδος"), "ΟΔΟΣ = 1"},
      {"foo = bar", kMain, "Must be a literal", "bar"},
      {"core_threads = bar", kMain, "Must be a literal", "bar"},
      {"flavor = a::b", kMain, "Must be a literal", "a::b"},
      {"worker_threads = (4)", kMain, "Must be a literal", "(4)"},
      {"core_threads = 4", kMain, "Attribute `core_threads` is renamed to `worker_threads`",
       "core_threads = 4"},
      {"Core_Threads = \"x\"", kMain, "Attribute `core_threads` is renamed to `worker_threads`",
       "Core_Threads = \"x\""},
      {"a::b = 1", kMain, "Must have specified ident", "a::b = 1"},
      {"::flavor = \"local\"", kMain, "Must have specified ident", "::flavor = \"local\""},
      {"a::b = c", kMain, "Must have specified ident", "a::b = c"},
  });
}

TEST(EntrySettingsWalk, BareNameAndListErrors) {
  // Flavor names and their aliases get a hint, and settings that take a value ask for one;
  // `core_threads` has its renaming message only with a value. The macro in a hint follows
  // for_tests alone, so kMain and kMainRt read the same. The list form is refused whatever its
  // path: `a::b(c)` does not give the identifier message.
  expect_errors({
      {"FOO", kMain, unknown_bare("foo"), "FOO"},
      {"core_threads", kMain, unknown_bare("core_threads"), "core_threads"},
      {"local", kMain, unknown_bare("local"), "local"},
      {"single_thread", kMain, unknown_bare("single_thread"), "single_thread"},
      {"threaded_scheduler", kMain, hint("quova::main", "multi_thread"), "threaded_scheduler"},
      {"Multi_Thread", kMain, hint("quova::main", "multi_thread"), "Multi_Thread"},
      {"Multi_Thread", kMainRt, hint("quova::main", "multi_thread"), "Multi_Thread"},
      {"Multi_Thread", kTest, hint("quova::test", "multi_thread"), "Multi_Thread"},
      {"Multi_Thread", kTestRt, hint("quova::test", "multi_thread"), "Multi_Thread"},
      {"basic_scheduler", kTest, hint("quova::test", "current_thread"), "basic_scheduler"},
      {"current_thread", kMain, hint("quova::main", "current_thread"), "current_thread"},
      {"single_threaded", kMain, hint("quova::main", "current_thread"), "single_threaded"},
      {"flavor", kMain, needs_argument("flavor"), "flavor"},
      {"Crate", kMain, needs_argument("crate"), "Crate"},
      {"worker_threads", kTest, needs_argument("worker_threads"), "worker_threads"},
      {"start_paused", kMain, needs_argument("start_paused"), "start_paused"},
      {"unhandled_panic", kMain, needs_argument("unhandled_panic"), "unhandled_panic"},
      {"a::b", kMain, "Must have specified ident", "a::b"},
      {"::flavor", kMain, "Must have specified ident", "::flavor"},
      {"flavor(\"current_thread\")", kMain, "Unknown attribute inside the macro",
       "flavor(\"current_thread\")"},
      {"a::b(c)", kMain, "Unknown attribute inside the macro", "a::b(c)"},
      {"foo[1, 2]", kMain, "Unknown attribute inside the macro", "foo[1, 2]"},
  });
}

TEST(EntrySettingsWalk, FirstFailingSettingEndsTheWalk) {
  // The repeated flavor is found while it is being set, so the span is the second value. In the
  // last row the zero is refused before the walk reaches `flavor(x)`.
  expect_errors({
      {"foo = 1, bar = 2", kMain, unknown_name_value("foo"), "foo = 1"},
      {"flavor = \"current_thread\", flavor = \"multi_thread\"", kMain,
       "`flavor` set multiple times.", "\"multi_thread\""},
      // Validation would refuse the flavor under main_rt, but never runs.
      {"flavor = \"multi_thread\", foo", kMainRt, unknown_bare("foo"), "foo"},
      {"worker_threads = 0, flavor(x)", kMain, "`worker_threads` may not be 0.", "0"},
  });
}

TEST(EntrySettingsWalk, SetterAndValidationErrorsPassThrough) {
  // Flavor values are compared with case kept, unlike setting names. `worker_threads = 2` and
  // `start_paused = true` name no flavor, so the family default decides: current_thread for tests
  // clashes with the first, multi_thread for main with the second. With no settings there is no
  // value to point at, hence the call site.
  expect_errors({
      {"flavor = \"Multi_Thread\"", kMain,
       "No such runtime flavor `Multi_Thread`. The runtime flavors are `current_thread`, "
       "`local`, and `multi_thread`.",
       "\"Multi_Thread\""},
      {"start_paused = 1", kTest, "Failed to parse value of `start_paused` as bool.", "1"},
      {"crate = \"not a path\"", kMain, "Failed to parse value of `crate` as path: \"not a path\"",
       "\"not a path\""},
      {"worker_threads = 2", kTest,
       "The `worker_threads` option requires the `multi_thread` runtime flavor. Use "
       "`#[quova::test(flavor = \"multi_thread\")]`",
       "2"},
      {"start_paused = true", kMain,
       "The `start_paused` option requires the `current_thread` runtime flavor. Use "
       "`#[quova::main(flavor = \"current_thread\")]`",
       "true"},
      {"", kMainRt,
       "The default runtime flavor is `multi_thread`, but the `rt-multi-thread` feature is "
       "disabled.",
       "<call site>"},
  });
}

// Lower-cases by a rule no table has, so that its answers show where they are
// used, and notes what it is asked.
class MarkingHost final : public HostServices {
 public:
  std::string lower_case(std::string_view text) const override {
    asked.emplace_back(text);
    // One name beyond ASCII maps to a real setting, to show that the answer is compared with the
    // known names; other texts come back in marks that no real lower-casing adds.
    return text == "Flavör" ? "flavor" : "«" + std::string(text) + "»";
  }
  bool is_identifier(std::string_view, bool) const override { return true; }
  mutable std::vector<std::string> asked;
};

TEST(EntrySettingsWalk, NamesBeyondAsciiAreLowerCasedByTheHostAlone) {
  struct Case {
    std::string args;
    std::string message;
    std::vector<std::string> asked;
  };
  // `Flavör = 1` fails the string check of `flavor`, so the host's answer was matched, and
  // `WORKER_THREADS` before it was accepted without a question to the host.
  const std::vector<Case> cases = {
      // ASCII names never reach the host; its answer is the name compared.
      {"WORKER_THREADS = 2, Flavör = 1",
       "Failed to parse value of `flavor` as string.",
       {"Flavör"}},
      // Its answer is the name shown, in both forms.
      {"ÉTAT = 1", unknown_name_value("«ÉTAT»"), {"ÉTAT"}},
      {"Ünï", unknown_bare("«Ünï»"), {"Ünï"}},
      {"FOO", unknown_bare("foo"), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    SourceMap sources;
    // A new host for each row keeps the record to that row's questions.
    const MarkingHost host;
    const auto result = walk(sources, c.args, kMain, "async fn f()", host);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().message(), c.message);
    EXPECT_EQ(host.asked, c.asked);
  }
}

TEST(EntrySettingsWalk, AcceptedSettingsReachTheConfig) {
  SourceMap sources;
  {
    const auto config = walk(sources, "", kMain);
    ASSERT_TRUE(config.ok()) << config.error().message();
    EXPECT_EQ(config.value().flavor, Flavor::MultiThread);
    EXPECT_FALSE(config.value().worker_threads || config.value().start_paused ||
                 config.value().runtime_path || config.value().unhandled_panic);
  }
  {
    const auto config = walk(sources, "", kTestRt);
    ASSERT_TRUE(config.ok()) << config.error().message();
    EXPECT_EQ(config.value().flavor, Flavor::CurrentThread);
  }
  {
    // Names are matched after lower-casing.
    const auto config = walk(sources, "Flavor = \"multi_thread\", WORKER_THREADS = 2", kTest);
    ASSERT_TRUE(config.ok()) << config.error().message();
    EXPECT_EQ(config.value().flavor, Flavor::MultiThread);
    EXPECT_EQ(config.value().worker_threads, 2u);
  }
  {
    // Naming `local` keeps this family's refused default out of play, and that flavor accepts a
    // paused clock. The trailing comma is allowed.
    const auto config = walk(sources,
                             "flavor = \"local\", start_paused = true, crate = \"my::rt\", "
                             "unhandled_panic = \"shutdown_runtime\",",
                             kMainRt);
    ASSERT_TRUE(config.ok()) << config.error().message();
    EXPECT_EQ(config.value().flavor, Flavor::Local);
    EXPECT_EQ(config.value().start_paused, true);
    EXPECT_EQ(config.value().unhandled_panic, PanicBehavior::ShutdownRuntime);
    ASSERT_TRUE(config.value().runtime_path.has_value());
    const TokenList path = path_into_tokens(*config.value().runtime_path);
    EXPECT_EQ(qm::testing::print_tokens(path), "my :: rt");
    EXPECT_EQ(sources.span_text(token_span(path.front())), "\"my::rt\"");
  }
}

}  // namespace
}  // namespace qm::entry
