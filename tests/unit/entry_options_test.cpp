#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "entry_settings_support.h"
#include "src/entry/options.h"

namespace qm::entry {
namespace {

using qm::testing::SourceMap;
using qm::testing::TestHostServices;
using testing::lex_literal;

// Returns void because the ASSERT macros leave by a plain return; they end this helper only, and
// the calling test goes on. They also guard what follows: error() is read after the status is
// known to have failed, and front() after the list is known to hold one message.
void expect_error_at(const Status& status, SourceSpan span, const std::string& message) {
  ASSERT_FALSE(status.ok());
  ASSERT_EQ(status.error().messages().size(), 1u);
  const ErrorMessage& error = status.error().messages().front();
  EXPECT_EQ(error.text, message);
  EXPECT_EQ(error.start, span);
  EXPECT_EQ(error.end, span);
}

// Every optional field unset.
bool nothing_set(const EntryOptions& options) {
  // Tests presence, not value: a stored `start_paused` of false still counts as set. The facts
  // fixed at creation, such as for_tests and implied_flavor, are left out.
  return !options.flavor && !options.worker_threads && !options.start_paused &&
         !options.runtime_path && !options.unhandled_panic;
}

TEST(EntryOptions, NewOptionsFixTheFamilyFacts) {
  struct Case {
    bool for_tests;
    bool multi_thread_enabled;
    Flavor implied;
    std::string_view display;
  };
  // The four cases are all the combinations of the two flags. The implied flavor and display name
  // follow for_tests alone: with multi-threading disabled, the main family still implies
  // MultiThread, and refusing that is left to a later step.
  for (const Case& c : {Case{false, true, Flavor::MultiThread, "quova::main"},
                        Case{false, false, Flavor::MultiThread, "quova::main"},
                        Case{true, true, Flavor::CurrentThread, "quova::test"},
                        Case{true, false, Flavor::CurrentThread, "quova::test"}}) {
    const EntryOptions options = new_entry_options(c.for_tests, c.multi_thread_enabled);
    EXPECT_EQ(options.for_tests, c.for_tests);
    EXPECT_EQ(options.multi_thread_enabled, c.multi_thread_enabled);
    EXPECT_EQ(options.implied_flavor, c.implied);
    EXPECT_EQ(macro_display_name(options), c.display);
    EXPECT_TRUE(nothing_set(options));
  }
}

TEST(EntryOptions, SettersStoreTheirValues) {
  SourceMap sources;
  const TestHostServices host;
  EntryOptions options = new_entry_options(false, true);

  const LiteralNode flavor = lex_literal(sources, R"("local")");
  ASSERT_TRUE(apply_flavor(options, flavor, literal_span(flavor), host).ok());
  EXPECT_EQ(options.flavor, Flavor::Local);

  const LiteralNode one = lex_literal(sources, "1");
  ASSERT_TRUE(apply_worker_threads(options, one, literal_span(one), host).ok());
  ASSERT_TRUE(options.worker_threads.has_value());
  EXPECT_EQ(options.worker_threads->first, 1u);
  EXPECT_EQ(sources.span_text(options.worker_threads->second), "1");

  const LiteralNode paused = lex_literal(sources, "true");
  ASSERT_TRUE(apply_start_paused(options, paused, literal_span(paused), host).ok());
  ASSERT_TRUE(options.start_paused.has_value());
  EXPECT_TRUE(options.start_paused->first);
  EXPECT_EQ(sources.span_text(options.start_paused->second), "true");

  const LiteralNode crate = lex_literal(sources, R"("::my::rt")");
  ASSERT_TRUE(apply_crate(options, crate, literal_span(crate), host).ok());
  ASSERT_TRUE(options.runtime_path.has_value());
  EXPECT_EQ(qm::testing::print_tokens(path_into_tokens(*options.runtime_path)), ":: my :: rt");

  const LiteralNode panic = lex_literal(sources, R"("shutdown_runtime")");
  ASSERT_TRUE(apply_unhandled_panic(options, panic, literal_span(panic), host).ok());
  ASSERT_TRUE(options.unhandled_panic.has_value());
  EXPECT_EQ(options.unhandled_panic->first, PanicBehavior::ShutdownRuntime);
  EXPECT_EQ(sources.span_text(options.unhandled_panic->second), R"("shutdown_runtime")");
}

using Setter = std::function<Status(EntryOptions&, LiteralNode, SourceSpan, const HostServices&)>;

struct SetterCase {
  // Goes into the expected repeat message, so it must be spelled exactly as the setter reports it.
  std::string name;
  Setter apply;
  std::string valid;  // a value the setter accepts
};

std::vector<SetterCase> setter_cases() {
  // Each valid value must be accepted by fresh options, or the test stops at its first ASSERT. The
  // `false` for start_paused is a useful case: a repeat is still refused after it, so the check
  // cannot rest on the stored flag being true.
  return {
      {"flavor", apply_flavor, R"("current_thread")"},
      {"worker_threads", apply_worker_threads, "2"},
      {"start_paused", apply_start_paused, "false"},
      {"crate", apply_crate, R"("quova")"},
      {"unhandled_panic", apply_unhandled_panic, R"("ignore")"},
  };
}

TEST(EntryOptions, SecondValueIsRefusedBeforeItIsRead) {
  SourceMap sources;
  const TestHostServices host;
  // Values of every kind, valid or not for the setting: the repeat check comes
  // first, so each gives the same message at its own span.
  const std::vector<std::string> seconds = {
      "0", R"("no such thing")", "true", "'x'", R"("current_thread")", "2", R"("not a path")"};
  for (const SetterCase& setter : setter_cases()) {
    for (const std::string& second : seconds) {
      SCOPED_TRACE(setter.name + " then " + second);
      EntryOptions options = new_entry_options(true, true);
      const LiteralNode first = lex_literal(sources, setter.valid);
      ASSERT_TRUE(setter.apply(options, first, literal_span(first), host).ok());
      const EntryOptions before = options;
      const LiteralNode again = lex_literal(sources, second);
      expect_error_at(setter.apply(options, again, literal_span(again), host), literal_span(again),
                      "`" + setter.name + "` set multiple times.");
      EXPECT_EQ(options.flavor, before.flavor);
      EXPECT_EQ(options.worker_threads, before.worker_threads);
      EXPECT_EQ(options.start_paused, before.start_paused);
      EXPECT_EQ(options.unhandled_panic, before.unhandled_panic);
      EXPECT_EQ(options.runtime_path.has_value(), before.runtime_path.has_value());
    }
  }
}

TEST(EntryOptions, RefusedValuesLeaveTheFieldUnset) {
  SourceMap sources;
  const TestHostServices host;
  const std::string no_flavor_tail =
      "`. The runtime flavors are `current_thread`, `local`, and `multi_thread`.";
  const std::string no_behavior_tail =
      "`. The unhandled panic behaviors are `ignore` and `shutdown_runtime`.";
  struct Case {
    Setter apply;
    std::string value;
    std::string message;
  };
  const std::vector<Case> cases = {
      {apply_worker_threads, "0", "`worker_threads` may not be 0."},
      {apply_worker_threads, "0x0", "`worker_threads` may not be 0."},
      {apply_worker_threads, R"("4")", "Failed to parse value of `worker_threads` as integer."},
      {apply_start_paused, R"("true")", "Failed to parse value of `start_paused` as bool."},
      {apply_crate, R"("a b")", R"(Failed to parse value of `crate` as path: "a b")"},
      // The setter hands the text on as written: no case folding.
      {apply_flavor, R"("Multi_Thread")", "No such runtime flavor `Multi_Thread" + no_flavor_tail},
      {apply_flavor, R"("single_thread")",
       "The single threaded runtime flavor is called `current_thread`."},
      {apply_flavor, "1", "Failed to parse value of `flavor` as string."},
      {apply_unhandled_panic, R"("Ignore")",
       "No such unhandled panic behavior `Ignore" + no_behavior_tail},
      {apply_unhandled_panic, R"("shutdown-runtime")",
       "No such unhandled panic behavior `shutdown-runtime" + no_behavior_tail},
      {apply_unhandled_panic, "true", "Failed to parse value of `unhandled_panic` as string."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EntryOptions options = new_entry_options(false, true);
    const LiteralNode literal = lex_literal(sources, c.value);
    expect_error_at(c.apply(options, literal, literal_span(literal), host), literal_span(literal),
                    c.message);
    EXPECT_TRUE(nothing_set(options));
  }
}

TEST(EntryOptions, RepeatIsReportedBeforeZeroCount) {
  SourceMap sources;
  const TestHostServices host;
  EntryOptions options = new_entry_options(false, true);
  const LiteralNode two = lex_literal(sources, "2");
  ASSERT_TRUE(apply_worker_threads(options, two, literal_span(two), host).ok());
  const LiteralNode zero = lex_literal(sources, "0");
  expect_error_at(apply_worker_threads(options, zero, literal_span(zero), host), literal_span(zero),
                  "`worker_threads` set multiple times.");
  EXPECT_EQ(options.worker_threads->first, 2u);
}

}  // namespace
}  // namespace qm::entry
