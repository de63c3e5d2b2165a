// The lexer: token kinds and texts, spacing, doc comments, spans, errors and
// depth, on snippets whose compiler output is known.
#include "tests/host/lexer.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/host/test_host.h"

namespace {

using qm::TokenList;
using qm::testing::SourceMap;

// Every token as `kind:text`, groups as their delimiters around their
// contents, a joint punctuation character marked with `~`.
std::string shape(const TokenList& tokens) {
  // Empty at the start of each call, nested ones included, so no space precedes the first token of
  // a level: `{b; c}` gives `{I:b P:; I:c}`.
  std::string out;
  for (const auto& token : tokens) {
    if (!out.empty()) out += ' ';
    if (const auto* group = qm::as_group(token)) {
      const char* delimiters = group->delimiter() == qm::GroupDelimiter::Parenthesis ? "()"
                               : group->delimiter() == qm::GroupDelimiter::Bracket   ? "[]"
                                                                                     : "{}";
      // Recurses once per nesting level, which suits short snippets; the deep nesting test below
      // walks its tokens in a loop instead.
      out += delimiters[0] + shape(group->stream()) + delimiters[1];
    } else if (const auto* ident = qm::as_ident(token)) {
      out += "I:" + ident->printed();
    } else if (const auto* punct = qm::as_punct(token)) {
      // The first colon of `P::~` belongs to the tag, the second is the character itself.
      out += std::string("P:") + punct->ch() + (punct->is_joint() ? "~" : "");
    } else if (const auto* literal = qm::as_literal(token)) {
      // Literals appear as written, with quotes, suffix and unresolved escapes.
      out += "L:" + std::string(literal->text());
    }
  }
  return out;
}

// The SourceMap lives until the string is built, and the string does not refer back to it.
std::string lex_shape(std::string_view source) {
  SourceMap sources;
  return shape(sources.lex(source));
}

// Views are enough because the tables are filled from string literals, which last as long as the
// program.
struct Case {
  std::string_view source;
  std::string_view expected;
};

// Several rows turn on what follows a character. `1.` keeps its dot before a space or a bracket,
// but `1.foo`, `1._x` and `1.e5` give it up because a name could start there, and `1..2` because
// another dot follows. After `x.` the text `0.1` is one float. `br` and `cr` are plain identifiers
// when no quote follows.
TEST(LexerTest, TokenKindsAndTexts) {
  const Case cases[] = {
      {"a _ _a r#match r#_x café Σίσυφος self",
       "I:a I:_ I:_a I:r#match I:r#_x I:café I:Σίσυφος I:self"},
      {"r b c br cr", "I:r I:b I:c I:br I:cr"},
      {"e\u0301x r#e\u0301 'e\u0301", "I:éx I:r#é P:'~ I:é"},  // normalization form C
      {"0 1_000 0x1F 0o17 0b1010 0u8 7usize 0x1fu32 0_",
       "L:0 L:1_000 L:0x1F L:0o17 L:0b1010 L:0u8 L:7usize L:0x1fu32 L:0_"},
      {"1.0 1. 2.5e10 1E-5 3e+2 1.0e-3_f64 2f32 1e_5",
       "L:1.0 L:1. L:2.5e10 L:1E-5 L:3e+2 L:1.0e-3_f64 L:2f32 L:1e_5"},
      {"x.0.1", "I:x P:. L:0.1"},
      {"1.foo() 1._x 1.e5", "L:1 P:. I:foo () L:1 P:. I:_x L:1 P:. I:e5"},
      {"1..2 1..=2 [1.]", "L:1 P:.~ P:. L:2 L:1 P:.~ P:.~ P:= L:2 [L:1.]"},
      {"'a' '\\'' '\\u{1F600}' 'é' b'\\xff' 'a'suffix",
       "L:'a' L:'\\'' L:'\\u{1F600}' L:'é' L:b'\\xff' L:'a'suffix"},
      {"\"\" \"a\\\"b\" \"s\"suf \"é😀\"", "L:\"\" L:\"a\\\"b\" L:\"s\"suf L:\"é😀\""},
      {"r\"\" r#\"a\"b\"# r##\"a\"#b\"## r\"x\"s",
       "L:r\"\" L:r#\"a\"b\"# L:r##\"a\"#b\"## L:r\"x\"s"},
      {"b\"a\\x00\\xff\" br#\"x\"# c\"\\u{1F600}é\" cr\"x\"",
       "L:b\"a\\x00\\xff\" L:br#\"x\"# L:c\"\\u{1F600}é\" L:cr\"x\""},
      {"\"cont\\\n   inued\" \"line\nbreak\"", "L:\"cont\\\n   inued\" L:\"line\nbreak\""},
      {"'a 'static '_ 'r#b", "P:'~ I:a P:'~ I:static P:'~ I:_ P:'~ I:r#b"},
      {"r#foo#", "I:r#foo P:#"},
      {"() [a] {b; c} ([{}])", "() [I:a] {I:b P:; I:c} ([{}])"},
      {"a /* one /* two */ still */ b // rest\nc //// four\n/**/ /***/ d", "I:a I:b I:c I:d"},
  };
  for (const Case& c : cases) EXPECT_EQ(lex_shape(c.source), c.expected) << c.source;
}

// In `a::b` the first colon is joint because another touches it; the second is not, as a name
// follows.
TEST(LexerTest, PunctuationIsJointBeforeAdjacentPunctuationOnly) {
  // The quote of a lifetime is itself joint, yet does not make the `&` before it joint. In the
  // last row the plus before `/// d` stands alone, even though the next token is the `#` made from
  // that comment.
  const Case cases[] = {
      {"a::b", "I:a P::~ P:: I:b"},
      {">>= ..= -> <- => !=", "P:>~ P:>~ P:= P:.~ P:.~ P:= P:-~ P:> P:<~ P:- P:=~ P:> P:!~ P:="},
      {"+-*/%^&|!=<>@.,;:#$?",
       "P:+~ P:-~ P:*~ P:/~ P:%~ P:^~ P:&~ P:|~ P:!~ P:=~ P:<~ P:>~ P:@~ P:.~ P:,~ P:;~ P::~ P:#~ "
       "P:$~ P:?"},
      // A lifetime, a literal, an identifier or a delimiter is no punctuation.
      {"&'a -1 +\"s\" #[a] !x", "P:& P:'~ I:a P:- L:1 P:+ L:\"s\" P:# [I:a] P:! I:x"},
      // Comments and doc comments count as whitespace here.
      {"+/* c */+ -// c\n- +/// d\n", "P:+ P:+ P:- P:- P:+ P:# [I:doc P:= L:\" d\"]"},
  };
  for (const Case& c : cases) EXPECT_EQ(lex_shape(c.source), c.expected) << c.source;
}

// The result is `#`, a `!` for the inner forms, and a bracket group of `doc`, `=` and a string.
// The space after the marker belongs to the text, and block lines keep their ` * `.
TEST(LexerTest, DocCommentsBecomeDocAttributes) {
  // Expectations are escaped twice, by C++ and by the lexer: a newline inside a block comment
  // becomes a backslash and an `n` in the token. The carriage return of a CRLF line end is
  // dropped. A comment without text still gives an attribute, with an empty string.
  const Case cases[] = {
      {"/// outer", "P:# [I:doc P:= L:\" outer\"]"},
      {"//! inner", "P:# P:! [I:doc P:= L:\" inner\"]"},
      {"/** block */", "P:# [I:doc P:= L:\" block \"]"},
      {"/*! inner */", "P:# P:! [I:doc P:= L:\" inner \"]"},
      {"/*!*/ ///", "P:# P:! [I:doc P:= L:\"\"] P:# [I:doc P:= L:\"\"]"},
      {"/** a /* b */ c */", "P:# [I:doc P:= L:\" a /* b */ c \"]"},
      {"/**\n * one\n */", "P:# [I:doc P:= L:\"\\n * one\\n \"]"},
      // Each character escaped as `char::escape_debug` does.
      {"/// it's \"q\" \\ \t ́x\x7f",
       "P:# [I:doc P:= L:\" it\\'s \\\"q\\\" \\\\ \\t \\u{301}x\\u{7f}\"]"},
      {"/// zero\u200Bwidth no\u00A0break emoji😀",
       "P:# [I:doc P:= L:\" zero\\u{200b}width no\\u{a0}break emoji😀\"]"},
      {"/// crlf\r\nx", "P:# [I:doc P:= L:\" crlf\"] I:x"},
  };
  for (const Case& c : cases) EXPECT_EQ(lex_shape(c.source), c.expected) << c.source;
}

// Tokens can share a span: the quote and name of `'a` both cover `'a`, and the six tokens made
// from `/// d` all cover the comment.
TEST(LexerTest, SpansCoverTheSourceOfEachToken) {
  SourceMap sources;
  const std::string_view source = "f(x, 'a) /// d\n\"s\"u";
  // A group adds one entry for each delimiter, both with the text of the whole group, here `(x,
  // 'a)`.
  const auto spans = qm::testing::token_spans(sources.lex(source), sources);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"f", "f"},     {"(", "(x, 'a)"},    {"x", "x"},     {",", ","},           {"'", "'a"},
      {"a", "'a"},    {")", "(x, 'a)"},    {"#", "/// d"}, {"[", "/// d"},       {"doc", "/// d"},
      {"=", "/// d"}, {"\" d\"", "/// d"}, {"]", "/// d"}, {"\"s\"u", "\"s\"u"},
  };
  EXPECT_EQ(spans, expected);

  // The flat list above shows only the group's whole span at its delimiters, so their own spans
  // are checked here.
  const TokenList tokens = sources.lex("[ a ]");
  const auto* group = qm::as_group(tokens.front());
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(sources.span_text(group->span()), "[ a ]");
  EXPECT_EQ(sources.span_text(group->span_open()), "[");
  EXPECT_EQ(sources.span_text(group->span_close()), "]");
}

TEST(LexerTest, MalformedInputFailsAtTheOffendingText) {
  struct ErrorCase {
    std::string_view source;
    std::string_view message;
    // The text at the reported range, not its position; if it occurs twice in the source, either
    // place would match.
    std::string_view at;
  };
  // A mismatched close is reported at the closing delimiter, an unclosed group at its opening one.
  // In `r#_ r#self` both names are at fault and the first must lead. The row with a zero byte
  // passes its length, 5, because a view of the bare literal would end after `cr"`.
  const ErrorCase cases[] = {
      {"(a]", "mismatched closing delimiter: `]`", "]"},
      {"a )", "unexpected closing delimiter: `)`", ")"},
      {"{ ( }", "mismatched closing delimiter: `}`", "}"},
      {"x [ y", "this file contains an unclosed delimiter", "["},
      {"a /* x /* y */", "unterminated block comment", "/* x /* y */"},
      {"/** x", "unterminated block doc-comment", "/** x"},
      {"\"abc", "unterminated double quote string", "\"abc"},
      {"b\"abc", "unterminated double quote byte string", "b\"abc"},
      {"c\"abc", "unterminated C string", "c\"abc"},
      {"r#\"abc\"", "unterminated raw string", "r#\"abc\""},
      {"r# x", "found invalid character; only `#` is allowed in raw string delimitation:  ", " "},
      {"'", "unterminated character literal", "'"},
      {"' a", "unterminated character literal", "' a"},
      {"b'a", "unterminated byte constant", "b'a"},
      {"foo\"x\"", "prefix `foo` is unknown", "foo"},
      {"foo#", "prefix `foo` is unknown", "foo"},
      {"rb\"x\"", "prefix `rb` is unknown", "rb"},
      {"c'x'", "prefix `c` is unknown", "c"},
      {"'a#", "prefix `'a` is unknown", "'a"},
      {"r#_ r#self", "`_` cannot be a raw identifier", "r#_"},
      {"r#crate", "`crate` cannot be a raw identifier", "r#crate"},
      {"'r#Self", "`Self` cannot be a raw lifetime", "'r#Self"},
      {"'0a", "lifetimes cannot start with a number", "'0a"},
      {"''", "empty character literal", "''"},
      {"'ab'", "character literal may only contain one codepoint", "'ab'"},
      {"b'ab'", "character literal may only contain one codepoint", "b'ab'"},
      {"'r#a'", "character literal may only contain one codepoint", "'r#a'"},
      {"'''", "character constant must be escaped: `'`", "'"},
      {"'\t'", "character constant must be escaped: `\\t`", "\t"},
      {"b'\n'", "byte constant must be escaped: `\\n`", "\n"},
      {"\"\\q\"", "unknown character escape: `q`", "q"},
      {"b\"\\q\"", "unknown byte escape: `q`", "q"},
      {"\"\\x8\"", "numeric character escape is too short", "\\x8"},
      {"'\\xg1'", "invalid character in numeric character escape: `g`", "g"},
      {"\"\\x80\"", "out of range hex escape", "\\x80"},
      {"\"\\u41\"", "incorrect unicode escape sequence", "\\u"},
      {"\"\\u{}\"", "empty unicode escape", "\\u{}"},
      {"\"\\u{_1}\"", "invalid start of unicode escape: `_`", "_"},
      {"\"\\u{41\"", "unterminated unicode escape", "\\u{41"},
      {"\"\\u{4g}\"", "invalid character in unicode escape: `g`", "g"},
      {"\"\\u{1000000}\"", "overlong unicode escape", "\\u{1000000}"},
      {"\"\\u{D800}\"", "invalid unicode character escape", "\\u{D800}"},
      {"'\\u{110000}'", "invalid unicode character escape", "\\u{110000}"},
      {"b\"\\u{41}\"", "unicode escape in byte string", "\\u{41}"},
      {"b\"é\"", "non-ASCII character in byte string literal", "é"},
      {"br\"é\"", "non-ASCII character in raw byte string literal", "é"},
      {"b'é'", "non-ASCII character in byte literal", "é"},
      {"c\"a\\0\"", "null characters in C string literals are not supported", "\\0"},
      {"c\"\\x00\"", "null characters in C string literals are not supported", "\\x00"},
      {std::string_view("cr\"\0\"", 5), "null characters in C string literals are not supported",
       std::string_view("\0", 1)},
      {"\"a\rb\"", "bare CR not allowed in string, use `\\r` instead", "\r"},
      {"r\"a\rb\"", "bare CR not allowed in raw string", "\r"},
      {"/// a\rb", "bare CR not allowed in doc-comment", "\r"},
      {"/** a\rb */", "bare CR not allowed in block doc-comment", "\r"},
      {"0x", "no valid digits found for number", "0x"},
      {"0b_u8", "no valid digits found for number", "0b_u8"},
      {"0b102", "invalid digit for a base 2 literal", "2"},
      {"0o78", "invalid digit for a base 8 literal", "8"},
      {"1e", "expected at least one digit in exponent", "1e"},
      {"1.0e+x", "expected at least one digit in exponent", "1.0e+x"},
      {"0x1.5", "hexadecimal float literal is not supported", "0x1.5"},
      {"0b1e5", "binary float literal is not supported", "0b1e5"},
      {"a\\b", "unknown start of token: \\", "\\"},
      {"x €", "unknown start of token: \\u{20ac}", "€"},
      {"\x01", "unknown start of token: \\u{1}", "\x01"},
      {"a \xff b", "source is not valid UTF-8", "\xff"},
  };
  for (const ErrorCase& c : cases) {
    // Declared inside the loop, so the numbering restarts at 0 for each row, and before the call
    // whose callback fills it by reference.
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    // Takes the place of a SourceMap: it stores the byte range and returns its index as the span,
    // so the first range gets 0.
    auto lexed = qm::lex(c.source, [&ranges](std::size_t begin, std::size_t end) {
      ranges.emplace_back(begin, end);
      return qm::SourceSpan{static_cast<std::uint32_t>(ranges.size() - 1)};
    });
    // Fatal, because error() is read next and needs a failed result.
    ASSERT_FALSE(lexed.ok()) << c.source;
    const auto& message = lexed.error().messages().front();
    EXPECT_EQ(message.text, c.message) << c.source;
    // The message's span is an index into ranges and leads back to a half-open byte range: for
    // `(a]`, begin 2 and end 3 cut out `]`.
    const auto [begin, end] = ranges[message.start.index];
    EXPECT_EQ(c.source.substr(begin, end - begin), c.at) << c.source;
  }
}

TEST(LexerTest, DeepNestingNeedsNoStack) {
  constexpr std::size_t kDepth = 1'000'000;
  const std::string balanced = std::string(kDepth, '(') + "x" + std::string(kDepth, ')');
  // Spans are not looked at here, so one default value serves for all of them.
  auto lexed = qm::lex(balanced, [](std::size_t, std::size_t) { return qm::SourceSpan{}; });
  ASSERT_TRUE(lexed.ok());
  // Points into lexed, which owns the tree and must stay alive during the walk.
  const TokenList* level = &lexed.value();
  std::size_t depth = 0;
  // Testing size() first keeps the condition from calling front() on an empty list. The walk ends
  // at the innermost list, whose one token `x` is no group, so depth counts the parentheses
  // passed.
  while (level->size() == 1 && qm::as_group(level->front()) != nullptr) {
    level = &qm::as_group(level->front())->stream();
    ++depth;
  }
  EXPECT_EQ(depth, kDepth);
  EXPECT_TRUE(qm::is_word(level->front(), "x"));

  // The input ends with a million groups open, so the failing path also has to cope with this
  // depth.
  auto unclosed =
      qm::lex(std::string(kDepth, '['), [](std::size_t, std::size_t) { return qm::SourceSpan{}; });
  ASSERT_FALSE(unclosed.ok());
  EXPECT_EQ(unclosed.error().message(), "this file contains an unclosed delimiter");
}

// Whitespace goes beyond ASCII: the third source holds the next-line character, two direction
// marks and the line and paragraph separators. The line comment has no newline and ends with the
// input.
TEST(LexerTest, EmptyAndBlankSourcesGiveNoTokens) {
  for (std::string_view source :
       {"", " \t\n\r\v\f", "\u0085\u200E\u200F\u2028\u2029", "// only", "/* x */"}) {
    EXPECT_EQ(lex_shape(source), "") << source;
  }
}

}  // namespace
