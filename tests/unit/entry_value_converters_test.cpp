/*
 * Checks the functions that turn one literal into a bool, an integer, a string or a path. Most
 * literals come from source text through lex_literal, and each is passed on with a span and a
 * setting name. The name goes into error messages and the span marks where errors stand, whatever
 * span the literal itself has. Successful paths are the other way round: their tokens carry the
 * literal's own span.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "entry_settings_support.h"
#include "src/entry/value_converters.h"

namespace qm::entry {
namespace {

using qm::testing::SourceMap;
using testing::lex_literal;

// Every converter error is one message at the span the caller passes.
template <class T>
void expect_error_at(const Result<T>& result, SourceSpan span, const std::string& message) {
  // A failed ASSERT leaves only this helper; the calling test goes on with its next row.
  ASSERT_FALSE(result.ok());
  ASSERT_EQ(result.error().messages().size(), 1u);
  const ErrorMessage& error = result.error().messages().front();
  EXPECT_EQ(error.text, message);
  EXPECT_EQ(error.start, span);
  EXPECT_EQ(error.end, span);
}

// A span unlike any the lexer hands out, to show where errors are placed.
constexpr SourceSpan kCallerSpan{9999};
const qm::testing::TestHostServices kHost;

TEST(EntryValueConverters, BoolAcceptsOnlyBooleanLiterals) {
  SourceMap sources;
  for (const auto& [text, expected] :
       std::vector<std::pair<std::string, bool>>{{"true", true}, {"false", false}}) {
    const auto result = parse_bool_value(lex_literal(sources, text), kCallerSpan, "start_paused");
    ASSERT_TRUE(result.ok()) << text;
    EXPECT_EQ(result.value(), expected) << text;
  }
  // Quoted or raw text that spells a boolean is still a string, and 1 is not read as true.
  for (const std::string text : {"\"true\"", "1", "'x'", "1.0", "r\"false\""}) {
    SCOPED_TRACE(text);
    expect_error_at(parse_bool_value(lex_literal(sources, text), kCallerSpan, "start_paused"),
                    kCallerSpan, "Failed to parse value of `start_paused` as bool.");
  }
}

TEST(EntryValueConverters, IntReadsDigitsWhateverTheSuffixOrRadix) {
  SourceMap sources;
  // Underscores and suffix do not count towards the value, and the prefix sets the radix: `0o17`
  // is 1 * 8 + 7 = 15. The last row is 2^64 - 1, the largest value a std::uint64_t holds.
  const std::vector<std::pair<std::string, std::uint64_t>> cases = {
      {"4", 4},        {"0", 0},
      {"4usize", 4},   {"4u8", 4},
      {"4i32", 4},     {"0x10", 16},
      {"0o17", 15},    {"0b101", 5},
      {"1_000", 1000}, {"18446744073709551615", UINT64_MAX},
  };
  for (const auto& [text, expected] : cases) {
    const auto result = parse_int_value(lex_literal(sources, text), kCallerSpan, "worker_threads");
    ASSERT_TRUE(result.ok()) << text << ": " << result.error().message();
    EXPECT_EQ(result.value(), expected) << text;
  }
}

TEST(EntryValueConverters, IntErrors) {
  SourceMap sources;
  const std::string prefix = "Failed to parse value of `worker_threads` as integer";
  // The first row is 2^64, one too many; it has integer form, so the reason follows after a colon.
  // The other rows are not integer literals, `4.0` included, and their message ends in a plain
  // full stop.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"18446744073709551616", prefix + ": number too large to fit in target type"},
      {"4.0", prefix + "."},
      {"1e3", prefix + "."},
      {"\"4\"", prefix + "."},
      {"true", prefix + "."},
      {"b'4'", prefix + "."},
  };
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(text);
    expect_error_at(parse_int_value(lex_literal(sources, text), kCallerSpan, "worker_threads"),
                    kCallerSpan, message);
  }
}

TEST(EntryValueConverters, IntWithMinusSignIsAnInvalidDigit) {
  // A negative literal as the settings parser may hand it over: one token.
  const LiteralNode negative = classify_literal(LiteralToken("-5", SourceSpan{3}));
  ASSERT_EQ(negative.kind, LiteralKind::Integer);
  // Classified as an integer, the token gets as far as the reading of its digits, where the minus
  // sign is refused, so a reason is given. The error stands at kCallerSpan, not at the literal's
  // own span 3.
  expect_error_at(parse_int_value(negative, kCallerSpan, "worker_threads"), kCallerSpan,
                  "Failed to parse value of `worker_threads` as integer: invalid digit found in "
                  "string");
}

TEST(EntryValueConverters, StringTakesStringValuesAndVerbatimText) {
  SourceMap sources;
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"("multi_thread")", "multi_thread"},       {R"(r"multi_thread")", "multi_thread"},
      {R"(r#"multi"thread"#)", "multi\"thread"},   {R"("multi\x5fthr\u{65}ad")", "multi_thread"},
      {R"("multi_thread"suffix)", "multi_thread"}, {R"("")", ""},
  };
  for (const auto& [text, expected] : cases) {
    const auto result = parse_string_value(lex_literal(sources, text), kCallerSpan, "flavor");
    ASSERT_TRUE(result.ok()) << text << ": " << result.error().message();
    EXPECT_EQ(result.value(), expected) << text;
  }
}

TEST(EntryValueConverters, StringRefusesOtherKinds) {
  SourceMap sources;
  // Byte and C strings hold the same letters but are different kinds, and a single character is
  // not widened to a string.
  for (const std::string text :
       {"'m'", "b\"multi_thread\"", "c\"multi_thread\"", "b'm'", "1", "1.5", "true"}) {
    SCOPED_TRACE(text);
    expect_error_at(parse_string_value(lex_literal(sources, text), kCallerSpan, "unhandled_panic"),
                    kCallerSpan, "Failed to parse value of `unhandled_panic` as string.");
  }
}

TEST(EntryValueConverters, VerbatimLiteralIsStringOnly) {
  // A literal token of no known kind: its printed text serves as a string and
  // as nothing else.
  const LiteralNode verbatim{LiteralKind::Verbatim, LiteralToken("odd#text", SourceSpan{3})};
  const auto text = parse_string_value(verbatim, kCallerSpan, "flavor");
  ASSERT_TRUE(text.ok());
  EXPECT_EQ(text.value(), "odd#text");
  expect_error_at(parse_int_value(verbatim, kCallerSpan, "worker_threads"), kCallerSpan,
                  "Failed to parse value of `worker_threads` as integer.");
  expect_error_at(parse_bool_value(verbatim, kCallerSpan, "start_paused"), kCallerSpan,
                  "Failed to parse value of `start_paused` as bool.");
  expect_error_at(parse_path_value(verbatim, kCallerSpan, "crate", kHost), kCallerSpan,
                  "Failed to parse value of `crate` as path.");
}

TEST(EntryValueConverters, PathTokensCarryTheStringSpan) {
  SourceMap sources;
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"("quova")", "quova"}, {R"("a::b")", "a :: b"}, {R"("::a::b")", ":: a :: b"}};
  for (const auto& [text, printed] : cases) {
    SCOPED_TRACE(text);
    const LiteralNode literal = lex_literal(sources, text);
    // Taken from the literal, so it differs from kCallerSpan; the loop below holds every token of
    // the path against it, the `::` punctuation included.
    const SourceSpan string_span = literal_span(literal);
    const auto path = parse_path_value(literal, kCallerSpan, "crate", kHost);
    ASSERT_TRUE(path.ok()) << path.error().message();
    const TokenList tokens = path_into_tokens(path.value());
    EXPECT_EQ(qm::testing::print_tokens(tokens), printed);
    for (const TokenItem& token : tokens) EXPECT_EQ(token_span(token), string_span);
  }
}

TEST(EntryValueConverters, PathErrorsShowTheValueAsWritten) {
  SourceMap sources;
  // A string that is not a path is shown in the message decoded, without its suffix and between
  // plain quotes, so `"a\"b\\c"` appears as `"a"b\c"`. `"1"` is a string, but its content is a
  // number and not an identifier. Literals of other kinds give the short message without a value.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"("not a path")", R"(Failed to parse value of `crate` as path: "not a path")"},
      {R"("")", R"(Failed to parse value of `crate` as path: "")"},
      {R"("a::")", R"(Failed to parse value of `crate` as path: "a::")"},
      {R"("a\"b\\c")", R"(Failed to parse value of `crate` as path: "a"b\c")"},
      {R"("quova"suffix)", R"(Failed to parse value of `crate` as path: "quova")"},
      {R"("1")", R"(Failed to parse value of `crate` as path: "1")"},
      {"5", "Failed to parse value of `crate` as path."},
      {"true", "Failed to parse value of `crate` as path."},
      {R"(b"quova")", "Failed to parse value of `crate` as path."},
  };
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(text);
    expect_error_at(parse_path_value(lex_literal(sources, text), kCallerSpan, "crate", kHost),
                    kCallerSpan, message);
  }
}

}  // namespace
}  // namespace qm::entry
