/*
 * Checks how setting strings turn into runtime flavors and panic behaviors, which tokens a panic
 * behavior becomes, and what the recovery configuration holds. The parser tests are tables: each
 * result is folded into a variant of value or message, so one comparison covers success and
 * failure. The token test instead compares printed text together with source spans, since both are
 * part of the result.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "entry_output_support.h"
#include "src/entry/config.h"

namespace qm::entry {
namespace {

using qm::testing::SourceMap;
using testing::expect_rows;
using testing::kCallSite;
using testing::kOwn;

// The value a parser returns, or its message.
template <class T>
std::variant<T, std::string> value_or_message(NamedValue<T> parsed) {
  // Variants are equal only when they hold the same alternative, so a wrongly accepted name cannot
  // match an expected message, nor the reverse.
  if (parsed.ok()) return parsed.value;
  return std::move(parsed.message);
}

// The rejected value appears in the message exactly as given, including case, trailing spaces and
// embedded NULs.
std::string no_such_flavor(const std::string& value) {
  return "No such runtime flavor `" + value +
         "`. The runtime flavors are `current_thread`, `local`, and `multi_thread`.";
}

TEST(EntryConfigFlavor, NamesAndMessages) {
  struct Case {
    std::string text;
    std::variant<Flavor, std::string> expected;
  };
  // Names match exactly: a different case, a trailing space or a longer word is refused. Older
  // names get messages of their own that lead to the current one. The last entry is built with an
  // explicit length of 6 to keep its NUL, so a comparison that stopped at the NUL would wrongly
  // take it for `local`.
  const std::vector<Case> cases = {
      {"current_thread", Flavor::CurrentThread},
      {"multi_thread", Flavor::MultiThread},
      {"local", Flavor::Local},
      {"single_thread", "The single threaded runtime flavor is called `current_thread`."},
      {"basic_scheduler",
       "The `basic_scheduler` runtime flavor has been renamed to `current_thread`."},
      {"threaded_scheduler",
       "The `threaded_scheduler` runtime flavor has been renamed to `multi_thread`."},
      {"Multi_Thread", no_such_flavor("Multi_Thread")},
      {"current_thread ", no_such_flavor("current_thread ")},
      {"single_threaded", no_such_flavor("single_threaded")},
      {"", no_such_flavor("")},
      {std::string("local\0", 6), no_such_flavor(std::string("local\0", 6))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(value_or_message(parse_flavor(c.text)), c.expected);
  }
}

TEST(EntryConfigPanicBehavior, NamesAndMessages) {
  const auto no_such = [](const std::string& value) {
    return "No such unhandled panic behavior `" + value +
           "`. The unhandled panic behaviors are `ignore` and `shutdown_runtime`.";
  };
  struct Case {
    std::string text;
    std::variant<PanicBehavior, std::string> expected;
  };
  // A hyphen in place of the underscore is refused like any unknown name.
  const std::vector<Case> cases = {
      {"ignore", PanicBehavior::Ignore},
      {"shutdown_runtime", PanicBehavior::ShutdownRuntime},
      {"Ignore", no_such("Ignore")},
      {"shutdown-runtime", no_such("shutdown-runtime")},
      {"", no_such("")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(value_or_message(parse_panic_behavior(c.text)), c.expected);
  }
}

TEST(EntryConfigPanicBehavior, TokensFollowTheCratePathAtTheCallSite) {
  struct Case {
    std::string crate_path;
    PanicBehavior behavior;
    std::string last;
  };
  // The path `:: a :: b` is spelled with the spaces of printed tokens, so the same string serves
  // as lexer input and as expected output.
  for (const Case& c :
       std::vector<Case>{{"quova", PanicBehavior::ShutdownRuntime, "ShutdownRuntime"},
                         {":: a :: b", PanicBehavior::Ignore, "Ignore"}}) {
    SCOPED_TRACE(c.crate_path);
    SourceMap sources;
    const TokenList crate_path = sources.lex(c.crate_path);
    const TokenList out = panic_behavior_tokens(c.behavior, crate_path);
    // The path tokens keep the spans they were read with, while everything appended after them
    // points at the call site.
    expect_rows(out, sources,
                {{c.crate_path, std::string(kOwn)},
                 {":: runtime :: UnhandledPanic :: " + c.last, std::string(kCallSite)}});
  }
}

TEST(EntryConfigRecovery, IsCurrentThreadWithNothingElse) {
  const EntryConfig config = recovery_config();
  EXPECT_EQ(config.flavor, Flavor::CurrentThread);
  EXPECT_FALSE(config.worker_threads || config.start_paused || config.runtime_path ||
               config.unhandled_panic);
}

}  // namespace
}  // namespace qm::entry
