/*
 * Checks how a set of entry settings is either refused with one error or resolved into a config.
 * The table rows build a Written value through chained setters, options_of turns it into
 * EntryOptions with a known span for each value, and validate_entry_options gives the result to
 * compare. One table fixes which problem is reported when a setting is refused, the other which
 * flavor is chosen when none is written. The last test stands apart from the tables and follows a
 * parsed runtime path through validation after the options that held it are gone.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "src/entry/validation.h"
#include "tests/host/test_host.h"

namespace qm::entry {
namespace {

// Spans that stand for the value literals of the three settings that keep one.
constexpr SourceSpan kWorkersSpan{11};
constexpr SourceSpan kPausedSpan{12};
constexpr SourceSpan kPanicSpan{13};

// The settings of one case, written as `main().rt().flavor(...)` and so on.
struct Written {
  // Both flags go straight to new_entry_options. The defaults describe the main family with
  // multi_thread available; test_family sets the first flag and rt() clears the second.
  bool for_tests = false;
  bool multi_thread_enabled = true;
  // From here on an empty optional means that the setting was not written, which is distinct from
  // a written false or zero.
  std::optional<Flavor> flavor;
  std::optional<std::uint64_t> workers;
  std::optional<bool> paused;
  std::optional<PanicBehavior> panic;

  Written rt() const {
    return with([](Written& w) { w.multi_thread_enabled = false; });
  }
  Written with_flavor(Flavor f) const {
    return with([f](Written& w) { w.flavor = f; });
  }
  Written with_workers(std::uint64_t n) const {
    return with([n](Written& w) { w.workers = n; });
  }
  Written with_paused(bool b) const {
    return with([b](Written& w) { w.paused = b; });
  }
  Written with_panic(PanicBehavior p) const {
    return with([p](Written& w) { w.panic = p; });
  }

 private:
  // Changes a copy and returns it, so the setters can be const, work on temporaries and be
  // chained. If two calls set the same field, the later one stands.
  template <class F>
  Written with(F change) const {
    Written copy = *this;
    change(copy);
    return copy;
  }
};

Written main_family() { return Written{}; }
Written test_family() {
  Written w;
  w.for_tests = true;
  return w;
}

// Only written settings are emplaced, each with its own span so that an error shows which value it
// blames. The conditions ask whether the optional holds something, not what it holds, so
// with_paused(false) still yields a start_paused option.
EntryOptions options_of(const Written& w) {
  EntryOptions options = new_entry_options(w.for_tests, w.multi_thread_enabled);
  options.flavor = w.flavor;
  if (w.workers) options.worker_threads.emplace(*w.workers, kWorkersSpan);
  if (w.paused) options.start_paused.emplace(*w.paused, kPausedSpan);
  if (w.panic) options.unhandled_panic.emplace(*w.panic, kPanicSpan);
  return options;
}

const std::string kW =
    "The `worker_threads` option requires the `multi_thread` runtime flavor. Use "
    "`#[quova::main(flavor = \"multi_thread\")]`";
const std::string kWTest =
    "The `worker_threads` option requires the `multi_thread` runtime flavor. Use "
    "`#[quova::test(flavor = \"multi_thread\")]`";
// A written multi_thread without the feature expects this message, while the same flavor reached
// by default expects kD.
const std::string kE = "The runtime flavor `multi_thread` requires the `rt-multi-thread` feature.";
const std::string kD =
    "The default runtime flavor is `multi_thread`, but the `rt-multi-thread` feature is disabled.";
const std::string kS =
    "The `start_paused` option requires the `current_thread` runtime flavor. Use "
    "`#[quova::main(flavor = \"current_thread\")]`";
const std::string kSTest =
    "The `start_paused` option requires the `current_thread` runtime flavor. Use "
    "`#[quova::test(flavor = \"current_thread\")]`";
const std::string kU =
    "The `unhandled_panic` option requires the `current_thread` runtime flavor. Use "
    "`#[quova::main(flavor = \"current_thread\")]`";

TEST(EntryValidation, RefusedCombinationsReportTheFirstProblem) {
  struct Case {
    const char* what;
    Written written;
    std::string message;
    SourceSpan span;
  };
  const SourceSpan call_site = call_site_span();
  // Where two rules are broken, the row fixes which one is reported. main_rt with start_paused
  // resolves to an unavailable multi_thread that also rules out start_paused, and kD wins at the
  // call site. multi_thread with both start_paused and unhandled_panic reports start_paused alone.
  // A written false is refused like true, as the with_paused(false) row shows.
  const std::vector<Case> cases = {
      {"main_rt, nothing written", main_family().rt(), kD, call_site},
      {"main_rt, multi_thread written", main_family().rt().with_flavor(Flavor::MultiThread), kE,
       call_site},
      {"main_rt, availability before start_paused", main_family().rt().with_paused(true), kD,
       call_site},
      {"main_rt, availability before workers", main_family().rt().with_workers(4), kD, call_site},
      {"test, workers without flavor", test_family().with_workers(2), kWTest, kWorkersSpan},
      {"test_rt, workers without flavor", test_family().rt().with_workers(2), kWTest, kWorkersSpan},
      {"local with workers", main_family().with_flavor(Flavor::Local).with_workers(2), kW,
       kWorkersSpan},
      {"current_thread, workers before start_paused",
       main_family().with_flavor(Flavor::CurrentThread).with_workers(2).with_paused(true), kW,
       kWorkersSpan},
      {"main, start_paused on implied multi_thread", main_family().with_paused(true), kS,
       kPausedSpan},
      {"test, start_paused on written multi_thread",
       test_family().with_flavor(Flavor::MultiThread).with_paused(false), kSTest, kPausedSpan},
      {"multi_thread, start_paused before unhandled_panic",
       main_family()
           .with_flavor(Flavor::MultiThread)
           .with_paused(true)
           .with_panic(PanicBehavior::Ignore),
       kS, kPausedSpan},
      {"multi_thread, unhandled_panic alone",
       main_family()
           .with_flavor(Flavor::MultiThread)
           .with_workers(3)
           .with_panic(PanicBehavior::Ignore),
       kU, kPanicSpan},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto result = validate_entry_options(options_of(c.written));
    ASSERT_FALSE(result.ok());
    // Must hold before front() is used, and a count of exactly one shows that later problems are
    // not added to the first.
    ASSERT_EQ(result.error().messages().size(), 1u);
    const ErrorMessage& error = result.error().messages().front();
    EXPECT_EQ(error.text, c.message);
    EXPECT_EQ(error.start, c.span);
    EXPECT_EQ(error.end, c.span);
  }
}

TEST(EntryValidation, AcceptedCombinationsResolveTheFlavor) {
  struct Case {
    const char* what;
    Written written;
    Flavor flavor;
    std::optional<std::uint64_t> workers;
    std::optional<bool> paused;
    std::optional<PanicBehavior> panic;
  };
  // With no flavor written, main resolves to multi_thread and test to current_thread, so test_rt
  // passes although the feature is off. Local accepts start_paused and unhandled_panic, and it
  // does not need the feature either.
  const std::vector<Case> cases = {
      {"main, nothing written", main_family(), Flavor::MultiThread, {}, {}, {}},
      {"test, nothing written", test_family(), Flavor::CurrentThread, {}, {}, {}},
      {"test_rt, nothing written", test_family().rt(), Flavor::CurrentThread, {}, {}, {}},
      {"main_rt, current_thread",
       main_family().rt().with_flavor(Flavor::CurrentThread),
       Flavor::CurrentThread,
       {},
       {},
       {}},
      {"main_rt, local", main_family().rt().with_flavor(Flavor::Local), Flavor::Local, {}, {}, {}},
      {"multi_thread with workers",
       main_family().with_flavor(Flavor::MultiThread).with_workers(4),
       Flavor::MultiThread,
       4,
       {},
       {}},
      {"main, implied multi_thread with workers",
       main_family().with_workers(1),
       Flavor::MultiThread,
       1,
       {},
       {}},
      {"local keeps start_paused and unhandled_panic",
       main_family()
           .rt()
           .with_flavor(Flavor::Local)
           .with_paused(true)
           .with_panic(PanicBehavior::ShutdownRuntime),
       Flavor::Local,
       {},
       true,
       PanicBehavior::ShutdownRuntime},
      {"test, current_thread options",
       test_family().with_paused(false).with_panic(PanicBehavior::Ignore),
       Flavor::CurrentThread,
       {},
       false,
       PanicBehavior::Ignore},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto result = validate_entry_options(options_of(c.written));
    ASSERT_TRUE(result.ok()) << result.error().message();
    const EntryConfig& config = result.value();
    EXPECT_EQ(config.flavor, c.flavor);
    EXPECT_EQ(config.worker_threads, c.workers);
    EXPECT_EQ(config.start_paused, c.paused);
    EXPECT_EQ(config.unhandled_panic, c.panic);
    EXPECT_FALSE(config.runtime_path.has_value());
  }
}

TEST(EntryValidation, RuntimePathIsAnIndependentCopy) {
  qm::testing::SourceMap sources;
  const TokenList tokens = sources.lex("::my_rt::inner");
  auto path = parse_whole_input(tokens, [](Cursor& c) { return read_path(c, PathStyle::Module); });
  ASSERT_TRUE(path.ok()) << path.error().message();

  // The optional is declared outside the block and filled inside it, so the result outlives the
  // options it was made from. If the config only pointed into those options, the reads below would
  // touch a destroyed object.
  std::optional<Result<EntryConfig>> result;
  {
    EntryOptions options = new_entry_options(false, true);
    options.runtime_path = std::move(path).value();
    result.emplace(validate_entry_options(options));
  }
  ASSERT_TRUE(result->ok());
  const auto& runtime_path = result->value().runtime_path;
  ASSERT_TRUE(runtime_path.has_value());
  const TokenList printed = path_into_tokens(*runtime_path);
  EXPECT_EQ(qm::testing::print_tokens(printed), ":: my_rt :: inner");
  // The last token still maps to its source text, so the copy kept the spans as well as the words.
  EXPECT_EQ(sources.span_text(token_span(printed.back())), "inner");
}

}  // namespace
}  // namespace qm::entry
