// User text that reaches a generated string literal (the value of `crate`,
// `flavor` or `unhandled_panic`, a setting's name, all inside a compile error's
// message) is escaped so that the literal lexes back to exactly the message:
// quotes, backslashes, line breaks, control and non-ASCII characters, and no
// raw control character is left in the literal's text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/syntax/literal.h"
#include "tests/host/lexer.h"
#include "tests/host/test_host.h"

namespace qm {
namespace {

using testing::SourceMap;

// The value of a string literal's source text, read back by the lexer and the
// syntax layer; "<...>" when it is not exactly one plain string literal.
std::string literal_value(const std::string& source) {
  auto lexed = lex(source, [](std::size_t, std::size_t) { return SourceSpan{}; });
  if (!lexed.ok()) return "<does not lex: " + lexed.error().message() + ">";
  if (lexed.value().size() != 1) return "<not one token>";
  const auto* literal = as_literal(lexed.value().front());
  if (literal == nullptr) return "<not a literal>";
  const LiteralNode node = classify_literal(*literal);
  if (node.kind != LiteralKind::String) return "<not a string literal>";
  return string_literal_value(node);
}

// The source text of the literal in the output's trailing compile error.
std::string error_literal(const TokenList& out) {
  if (out.empty()) return "<no output>";
  const auto* group = as_group(out.back());
  if (group == nullptr || group->stream().size() != 1) return "<no compile error>";
  const auto* literal = as_literal(group->stream().front());
  return literal != nullptr ? std::string(literal->text()) : "<no literal>";
}

bool has_raw_ascii_control(const std::string& text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return true;
  }
  return false;
}

struct Case {
  const char* name;
  std::string value_source;  // the string literal as the user writes it
  std::string value;         // its value
};

const std::vector<Case>& tricky_values() {
  static const std::vector<Case> cases = {
      {"double quotes", R"("a \"quoted\" word")", "a \"quoted\" word"},
      {"backslashes", R"("back\\slash\\")", "back\\slash\\"},
      {"escaped line breaks", R"("one\ntwo\r\nthree")", "one\ntwo\r\nthree"},
      {"a written line break", "\"one\ntwo\"", "one\ntwo"},
      {"tab, nul and other controls", R"("\t\0\x01\x1b\x7f")", std::string("\t\0\x01\x1b\x7f", 5)},
      {"a string continuation", "\"con\\\n    tinued here\"", "continued here"},
      {"non-ASCII letters", R"("été ü ß 日本 😀")", "été ü ß 日本 😀"},
      {"Unicode escapes", R"("\u{e9}\u{1F600}\u{10FFFF}")", "é😀\U0010FFFF"},
      {"invisible and separator characters", R"("\u{200b}\u{2028}\u{2029}\u{85}\u{feff}\u{ad}")",
       "\u200b\u2028\u2029\u0085\ufeff\u00ad"},
      {"direction controls", R"("\u{202e}abc\u{2066}\u{202a}")",
       "\u202e"
       "abc\u2066\u202a"},
      {"a combining mark first", R"("\u{301}e")",
       "\u0301"
       "e"},
      {"a raw string", R"(r#"raw "and" \n"#)", "raw \"and\" \\n"},
      {"a single quote", R"("it's")", "it's"},
  };
  return cases;
}

void expect_message(qm_entry_id entry, const std::string& args, const std::string& message) {
  SourceMap sources;
  const testing::Expansion e = testing::expand(entry, args, "async fn f() {}", sources);
  ASSERT_FALSE(e.panicked) << e.panic_message;
  const std::string literal = error_literal(e.output);
  EXPECT_EQ(literal_value(literal), message) << "literal: " << literal;
  EXPECT_FALSE(has_raw_ascii_control(literal)) << "literal: " << literal;
}

TEST(ReliabilityEscaping, CrateValuesReachTheMessageExactly) {
  for (const Case& c : tricky_values()) {
    SCOPED_TRACE(c.name);
    for (const qm_entry_id entry :
         {QM_ENTRY_MAIN, QM_ENTRY_MAIN_RT, QM_ENTRY_TEST, QM_ENTRY_TEST_RT}) {
      SCOPED_TRACE(entry);
      expect_message(entry, "crate = " + c.value_source,
                     "Failed to parse value of `crate` as path: \"" + c.value + "\"");
    }
  }
}

TEST(ReliabilityEscaping, FlavorAndPanicBehaviourNamesReachTheMessageExactly) {
  for (const Case& c : tricky_values()) {
    SCOPED_TRACE(c.name);
    expect_message(QM_ENTRY_MAIN, "flavor = " + c.value_source,
                   "No such runtime flavor `" + c.value +
                       "`. The runtime flavors are `current_thread`, `local`, and `multi_thread`.");
    expect_message(QM_ENTRY_TEST,
                   "flavor = \"current_thread\", unhandled_panic = " + c.value_source,
                   "No such unhandled panic behavior `" + c.value +
                       "`. The unhandled panic behaviors are `ignore` and `shutdown_runtime`.");
  }
}

TEST(ReliabilityEscaping, NonAsciiSettingNamesReachTheMessageLowerCased) {
  expect_message(QM_ENTRY_MAIN, "ÉTAT = 1",
                 "Unknown attribute état is specified; expected one of: `flavor`, "
                 "`worker_threads`, `start_paused`, `crate`, `unhandled_panic`");
}

}  // namespace
}  // namespace qm
