/*
 * Checks how the text of a literal is sorted into a kind and how values are then drawn from the
 * node: unescaped strings, 64-bit unsigned numbers and paths written in strings. Classification
 * comes first and does not fail; text of no valid shape becomes Verbatim. The value readers work
 * on the classified node, except parse_decimal_u64, which takes bare text. The tokens share one
 * span, so errors and derived tokens can be checked for pointing back at the literal.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/syntax/literal.h"
#include "tests/host/test_host.h"

namespace qm {
namespace {

// Spans are only compared for equality with this value.
constexpr SourceSpan kSpan{7};
const testing::TestHostServices kHost;

// The text goes straight into a token without a lexer, so the tables can hold shapes like an empty
// text or an unclosed quote.
LiteralNode literal(const std::string& text) { return classify_literal(LiteralToken(text, kSpan)); }

// Turns kinds into names so that a failed EXPECT_STREQ prints words. A new kind needs a case here,
// or it shows up as "?".
const char* kind_name(LiteralKind kind) {
  switch (kind) {
    case LiteralKind::String: return "String";
    case LiteralKind::ByteString: return "ByteString";
    case LiteralKind::CString: return "CString";
    case LiteralKind::Byte: return "Byte";
    case LiteralKind::Char: return "Char";
    case LiteralKind::Integer: return "Integer";
    case LiteralKind::Float: return "Float";
    case LiteralKind::Bool: return "Bool";
    case LiteralKind::Verbatim: return "Verbatim";
  }
  return "?";
}

struct KindCase {
  const char* text;
  LiteralKind kind;
};

// Look-alikes are told apart by radix: in `0x1f32` the `f32` is more hex digits, so it is an
// Integer, while `2f64` is decimal with a float suffix, so it is a Float. `0b1f32` is neither,
// since `f` is no binary digit and a radix prefix takes no float suffix.
TEST(SyntaxLiteralClassify, KindsByText) {
  using K = LiteralKind;
  // The outer R"(...)" belongs to C++ and only its inside is the literal. The bytes C3 A9 are one
  // character in UTF-8, so they fit in a Char but not in a Byte. A `\x` escape stops at 7F in a
  // string, while a byte string takes it up to FF.
  const std::vector<KindCase> cases = {
      {R"("a")", K::String},
      {R"("")", K::String},
      {R"("a\n\u{1F600}")", K::String},
      {R"(r"x\n")", K::String},
      {R"(r#"a"b"#)", K::String},
      {R"("a"suffix)", K::String},
      {R"(r"x"_s)", K::String},
      {"\"line\\\n   next\"", K::String},
      {R"(b"a\xFF")", K::ByteString},
      {R"(br"a")", K::ByteString},
      {R"(br#"a"#)", K::ByteString},
      {R"(c"a\u{E9}")", K::CString},
      {R"(cr"a")", K::CString},
      {R"(b'x')", K::Byte},
      {R"(b'\xff')", K::Byte},
      {R"('x')", K::Char},
      {R"('\'')", K::Char},
      {R"('\u{10FFFF}')", K::Char},
      {"'\xC3\xA9'", K::Char},
      {"1", K::Integer},
      {"0x10", K::Integer},
      {"0o17", K::Integer},
      {"0b1010", K::Integer},
      {"1_000", K::Integer},
      {"4usize", K::Integer},
      {"1_u8", K::Integer},
      {"0x1f32", K::Integer},
      {"0x_1", K::Integer},
      {"-1", K::Integer},
      {"1.0", K::Float},
      {"1.", K::Float},
      {"1e10", K::Float},
      {"1E-3", K::Float},
      {"1.5f32", K::Float},
      {"2f64", K::Float},
      {"-1.5", K::Float},
      // Malformed forms and shapes of no kind.
      {"0x", K::Verbatim},
      {"0b12", K::Verbatim},
      {"0o8", K::Verbatim},
      {"0b1f32", K::Verbatim},
      {"0x1.0", K::Verbatim},
      {"1e", K::Verbatim},
      {"1e+", K::Verbatim},
      {"1.x", K::Verbatim},
      {"1.0.", K::Verbatim},
      {"--1", K::Verbatim},
      {R"(-"a")", K::Verbatim},
      {R"("a"1x)", K::Verbatim},
      {R"("abc)", K::Verbatim},
      {R"(r#"a")", K::Verbatim},
      {R"(r#"a"##)", K::Verbatim},
      {R"("\q")", K::Verbatim},
      {R"("\x80")", K::Verbatim},
      {R"("\x4")", K::Verbatim},
      {R"("\u{D800}")", K::Verbatim},
      {R"("\u{110000}")", K::Verbatim},
      {R"("\u{1234567}")", K::Verbatim},
      {R"("\u{_1}")", K::Verbatim},
      {R"("\u{}")", K::Verbatim},
      {R"("\u41")", K::Verbatim},
      {R"(b"\u{41}")", K::Verbatim},
      {"b\"\xC3\xA9\"", K::Verbatim},
      {R"(c"a\0")", K::Verbatim},
      {R"('ab')", K::Verbatim},
      {"''", K::Verbatim},
      {"'\\\n'", K::Verbatim},
      {"b'\xC3\xA9'", K::Verbatim},
      {R"(b'\u{41}')", K::Verbatim},
      {"", K::Verbatim},
      {"x", K::Verbatim},
  };
  for (const auto& c : cases) {
    EXPECT_STREQ(kind_name(literal(c.text).kind), kind_name(c.kind)) << c.text;
  }
}

TEST(SyntaxLiteralClassify, NodeKeepsTokenAndSpan) {
  // Suffix and raw guards stay in the text; classifying adds a kind and rewrites nothing.
  const LiteralNode node = literal("4usize");
  EXPECT_EQ(literal_text(node), "4usize");
  EXPECT_EQ(literal_span(node), kSpan);
  EXPECT_EQ(literal_text(literal(R"(r#"a"#)")), R"(r#"a"#)");
}

TEST(SyntaxLiteralBool, TrueAndFalse) {
  // The second argument of IdentToken is the raw flag, not the value of the literal.
  const LiteralNode yes = bool_literal(IdentToken("true", false, kSpan));
  const LiteralNode no = bool_literal(IdentToken("false", false, kSpan));
  EXPECT_EQ(yes.kind, LiteralKind::Bool);
  EXPECT_EQ(no.kind, LiteralKind::Bool);
  EXPECT_TRUE(bool_literal_value(yes));
  EXPECT_FALSE(bool_literal_value(no));
  EXPECT_EQ(literal_text(yes), "true");
  EXPECT_EQ(literal_span(no), kSpan);
  // Any other word is no error but a Verbatim node, as with malformed literal text.
  EXPECT_EQ(bool_literal(IdentToken("yes", false, kSpan)).kind, LiteralKind::Verbatim);
}

TEST(SyntaxLiteralString, ValueUnescaped) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"("multi_thread")", "multi_thread"},
      {R"(r"multi_thread")", "multi_thread"},
      {R"("multi\x5fthread")", "multi_thread"},
      {R"("\u{6d}ulti_thread")", "multi_thread"},
      {R"("\n\r\t\\\0\'\"")", std::string("\n\r\t\\\0'\"", 7)},
      {R"("\x7F\u{1F600}\u{1_F6_00}")", "\x7F\xF0\x9F\x98\x80\xF0\x9F\x98\x80"},
      {"\"a\\\n  \t\n b\"", "ab"},
      {R"(r#"a\n"b"#)", R"(a\n"b)"},
      {R"("quova"suffix)", "quova"},
      {"\"\xC3\xA9t\xC3\xA9\"", "\xC3\xA9t\xC3\xA9"},
      {R"("")", ""},
  };
  for (const auto& [text, value] : cases) {
    const LiteralNode node = literal(text);
    ASSERT_EQ(node.kind, LiteralKind::String) << text;
    EXPECT_EQ(string_literal_value(node), value) << text;
  }
}

// A row has either a value or a message. The loop chooses by `value`, so `message` may be null
// only where a value is set.
struct UsizeCase {
  const char* text;
  std::optional<std::uint64_t> value;
  const char* message;
};

TEST(SyntaxLiteralUsize, ValuesAndStandardMessages) {
  // These are the texts Rust's standard library gives when parsing an integer fails, and they must
  // match to the letter.
  constexpr const char* kTooLarge = "number too large to fit in target type";
  constexpr const char* kInvalid = "invalid digit found in string";
  // The limit is 2^64 - 1, accepted in decimal and as sixteen `f` digits; one more fails in either
  // radix. Leading zeros do not mean octal, so `007` is 7, and a type suffix leaves the value
  // alone.
  const std::vector<UsizeCase> cases = {
      {"4", 4, nullptr},
      {"0", 0, nullptr},
      {"4usize", 4, nullptr},
      {"4u8", 4, nullptr},
      {"4i32", 4, nullptr},
      {"0x10", 16, nullptr},
      {"0xFFu8", 255, nullptr},
      {"0o17", 15, nullptr},
      {"0b1010", 10, nullptr},
      {"1_000", 1000, nullptr},
      {"007", 7, nullptr},
      {"18446744073709551615", 18446744073709551615ull, nullptr},
      {"0xffff_ffff_ffff_ffff", 18446744073709551615ull, nullptr},
      {"18446744073709551616", std::nullopt, kTooLarge},
      {"0x1_0000_0000_0000_0000", std::nullopt, kTooLarge},
      {"-1", std::nullopt, kInvalid},
      {"-0x10", std::nullopt, kInvalid},
      // The minus sign is met before the value overflows.
      {"-99999999999999999999", std::nullopt, kInvalid},
      {"1.0", std::nullopt, kInvalid},
  };
  for (const auto& c : cases) {
    const Result<std::uint64_t> result = read_usize_literal(literal(c.text));
    if (c.value.has_value()) {
      ASSERT_TRUE(result.ok()) << c.text << ": " << result.error().message();
      EXPECT_EQ(result.value(), *c.value) << c.text;
    } else {
      ASSERT_FALSE(result.ok()) << c.text;
      EXPECT_EQ(result.error().message(), c.message) << c.text;
      // The error must point at the literal itself.
      EXPECT_EQ(result.error().messages().front().start, kSpan) << c.text;
    }
  }
}

TEST(SyntaxLiteralUsize, DecimalConversion) {
  // This parser takes bare digits: `1_0` fails here although the literal `1_000` reads as 1000, so
  // separators must be gone before the call. A lone sign counts as an invalid digit, not as empty
  // input, and `-0` fails although zero would fit.
  const std::vector<std::pair<std::string, std::string>> failures = {
      {"", "cannot parse integer from empty string"},
      {"+", "invalid digit found in string"},
      {"-", "invalid digit found in string"},
      {"-0", "invalid digit found in string"},
      {"1a", "invalid digit found in string"},
      {"1_0", "invalid digit found in string"},
      {"99999999999999999999", "number too large to fit in target type"},
  };
  for (const auto& [text, message] : failures) {
    const Result<std::uint64_t> result = parse_decimal_u64(text, kSpan);
    ASSERT_FALSE(result.ok()) << text;
    EXPECT_EQ(result.error().message(), message) << text;
  }
  // A leading plus is the one sign accepted.
  const Result<std::uint64_t> plus = parse_decimal_u64("+42", kSpan);
  ASSERT_TRUE(plus.ok());
  EXPECT_EQ(plus.value(), 42u);
}

// Every token the path prints to, nested ones included, with each group's three
// spans.
std::vector<SourceSpan> all_spans(const TokenList& tokens) {
  std::vector<SourceSpan> spans;
  // A work list replaces recursion. The spans come out in no source order, which is enough for
  // callers that compare each one with the same value.
  std::vector<const TokenList*> pending = {&tokens};
  while (!pending.empty()) {
    // Copied out before the pop. Adding nested lists may move the storage of `pending`, but this
    // pointer leads to a token list owned by the argument, not into `pending`.
    const TokenList* list = pending.back();
    pending.pop_back();
    for (const TokenItem& token : *list) {
      spans.push_back(token_span(token));
      if (const auto* group = as_group(token)) {
        spans.push_back(group->span_open());
        spans.push_back(group->span_close());
        pending.push_back(&group->stream());
      }
    }
  }
  return spans;
}

TEST(SyntaxLiteralPath, PathsFromStrings) {
  // The second number counts segments. A leading `::` adds none and generic arguments belong to
  // their segment, so `::quova::runtime` and `a::b<(u8, [u16; 2])>` both give 2. Escapes are
  // resolved before the split: `\x71` is `q`.
  const std::vector<std::pair<std::string, std::size_t>> cases = {
      {R"("quova")", 1},     {R"("a::b")", 2},       {R"("::quova::runtime")", 2},
      {R"("  quova  ")", 1}, {R"(r"quova")", 1},     {R"("\x71uova")", 1},
      {R"("crate::rt")", 2}, {R"("r#async::x")", 2}, {R"("a::b<(u8, [u16; 2])>")", 2},
  };
  for (const auto& [text, segments] : cases) {
    const Result<Path> path = read_path_from_string(literal(text), kHost);
    ASSERT_TRUE(path.ok()) << text << ": " << path.error().message();
    EXPECT_EQ(path->segments.size(), segments) << text;
    // Printing the path brings out the tokens nested in its arguments, so their spans are checked
    // too.
    const TokenList printed = path_into_tokens(path.value());
    for (const SourceSpan span : all_spans(printed)) EXPECT_EQ(span, kSpan) << text;
  }
}

TEST(SyntaxLiteralPath, OneSegmentKeepsTheIdentifier) {
  const Result<Path> path = read_path_from_string(literal(R"("quova")"), kHost);
  ASSERT_TRUE(path.ok());
  const IdentToken* ident = path_single_ident(path.value());
  ASSERT_NE(ident, nullptr);
  EXPECT_EQ(ident->printed(), "quova");
  EXPECT_EQ(ident->span(), kSpan);
}

TEST(SyntaxLiteralPath, RefusesAnythingButOnePath) {
  // The first rows are strings whose content is not exactly one path. `"quova"suffix` has good
  // content but is refused for its suffix, and the last rows are literals of other kinds.
  const std::vector<std::string> failures = {
      R"("")",
      R"("   ")",
      R"("not a path")",
      R"("a::")",
      R"("1")",
      R"("a,")",
      "\"(a)\"",
      R"("a<")",
      R"("\"")",
      R"("/// doc")",
      R"("quova"suffix)",
      R"(b"quova")",
      R"(c"quova")",
      "'q'",
      "5",
  };
  for (const auto& text : failures) {
    EXPECT_FALSE(read_path_from_string(literal(text), kHost).ok()) << text;
  }
  // A Bool node is built from an identifier, so it cannot be a row in the table of literal texts.
  EXPECT_FALSE(read_path_from_string(bool_literal(IdentToken("true", false, kSpan)), kHost).ok());
}

}  // namespace
}  // namespace qm
