/*
 * Checks where the expression reader stops, when it reports a lone literal, how it treats
 * invisible groups, and how it fails. Each test lexes or builds tokens, puts them under a cursor
 * and calls `read_expr`, either directly or through `parse_whole_input` when nothing may be left
 * over. A direct call may succeed with tokens remaining, so those tests compare the covered text
 * or ask the cursor whether it is at the end. The result is examined through its `tokens`, which
 * hold what was read, and its optional `literal`.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/syntax/expr.h"
#include "tests/unit/syntax_node_support.h"
#include "tests/unit/syntax_value_support.h"

namespace qm {
namespace {

using syntax_testing::covered_text;
using syntax_testing::expect_errors;
using syntax_testing::LexedInput;

struct EndCase {
  const char* source;
  const char* expr;  // the text the expression covers; it stops before `, rest`
};

TEST(SyntaxExprEnd, StopsBeforeTopLevelComma) {
  // Angle brackets and closure bars are not token groups, so their commas sit at the same level as
  // the one that ends the expression. The reader has to recognise `::<A, B>`, `as Foo<A, B>` and
  // `|a, b|` to read past them, yet stop "a < b, c > d" at `a < b`, where `<` is a comparison.
  // Operands that may be absent, as after `return`, `a..` or `..`, must also end at the comma.
  const std::vector<EndCase> cases = {
      {"f::<A, B>(), rest", "f::<A, B>()"},
      {"|a, b| a + b, rest", "|a, b| a + b"},
      {"|(a, b): (u8, u8), c| -> u8 { a }, rest", "|(a, b): (u8, u8), c| -> u8 { a }"},
      {"move || 1, rest", "move || 1"},
      {"async move |x| x, rest", "async move |x| x"},
      {"x as Foo<A, B>, rest", "x as Foo<A, B>"},
      {"x as u8 + 1 as u16, rest", "x as u8 + 1 as u16"},
      {"(1, 2), rest", "(1, 2)"},
      {"[1; 3], rest", "[1; 3]"},
      {"a.b::<C, D>(e, f)?.await.0.1, rest", "a.b::<C, D>(e, f)?.await.0.1"},
      {"<T as Tr<A, B>>::f(1, 2), rest", "<T as Tr<A, B>>::f(1, 2)"},
      {"<Vec<u8>>::new(), rest", "<Vec<u8>>::new()"},
      {"S { a: 1, b: 2 }, rest", "S { a: 1, b: 2 }"},
      {"m!(a, b), rest", "m!(a, b)"},
      {"a < b, c > d", "a < b"},
      {"a << 2 >= b && !c || d != e, rest", "a << 2 >= b && !c || d != e"},
      {"x = y += 1, rest", "x = y += 1"},
      {"-1, rest", "-1"},
      {"&mut *x, rest", "&mut *x"},
      {"a..b, rest", "a..b"},
      {"a.., rest", "a.."},
      {".., rest", ".."},
      {"..=b, rest", "..=b"},
      {"if a { 1 } else if b { 2 } else { 3 }, rest", "if a { 1 } else if b { 2 } else { 3 }"},
      {"if let Some(x) = y && z { }, rest", "if let Some(x) = y && z { }"},
      {"match x { _ => 1 }.len(), rest", "match x { _ => 1 }.len()"},
      {"for (i, x) in 0..n { }, rest", "for (i, x) in 0..n { }"},
      {"while x < y { }, rest", "while x < y { }"},
      {"'a: loop { break 'a 1; }, rest", "'a: loop { break 'a 1; }"},
      {"unsafe { f() }, rest", "unsafe { f() }"},
      {"return, rest", "return"},
      {"break 'a x + 1, rest", "break 'a x + 1"},
      {"#[a] x, rest", "#[a] x"},
      {"::std::f(), rest", "::std::f()"},
      {"\"a\".len(), rest", "\"a\".len()"},
      {"r#type, rest", "r#type"},
      // Where the expression ends, the caller finds what follows.
      {"x 2", "x"},
      {"x {}", "x {}"},
  };
  qm::testing::SourceMap sources;
  for (const auto& c : cases) {
    LexedInput input(sources, c.source);
    const Result<Expr> expr = read_expr(input.cursor);
    ASSERT_TRUE(expr.ok()) << c.source << ": " << expr.error().message();
    // Compared as source text, so a token too many or too few shows up as a different string.
    EXPECT_EQ(covered_text(sources, expr->tokens, c.source), c.expr) << c.source;
    // None of these is a lone literal, not even `-1` or `"a".len()`, which contain one.
    EXPECT_FALSE(expr->literal.has_value()) << c.source;
  }
}

TEST(SyntaxExprEnd, StructLiteralNotInConditions) {
  qm::testing::SourceMap sources;
  // In the head of `if` the `{` opens the body: `x {}` is no struct literal.
  LexedInput input(sources, "if x {} else {}");
  const Result<Expr> expr = read_expr(input.cursor);
  ASSERT_TRUE(expr.ok()) << expr.error().message();
  // Reaching the end shows that both blocks were read. Had `x {}` been taken as a struct literal,
  // `else` would stand where the body's `{` is required and the read would fail.
  EXPECT_TRUE(input.cursor.is_at_end());
}

struct LiteralCase {
  const char* source;
  LiteralKind kind;
};

TEST(SyntaxExprLiteral, ExactlyOneLiteral) {
  // `true` and `false` are words rather than quoted or numeric tokens, yet they count as literals;
  // the raw `r#true` in the list below does not.
  const std::vector<LiteralCase> cases = {
      {"1", LiteralKind::Integer},      {"\"a\"", LiteralKind::String}, {"true", LiteralKind::Bool},
      {"false", LiteralKind::Bool},     {"1.5", LiteralKind::Float},    {"b'x'", LiteralKind::Byte},
      {"c\"x\"", LiteralKind::CString},
  };
  qm::testing::SourceMap sources;
  for (const auto& c : cases) {
    LexedInput input(sources, c.source);
    const Result<Expr> expr = read_expr(input.cursor);
    ASSERT_TRUE(expr.ok()) << c.source;
    ASSERT_TRUE(expr->literal.has_value()) << c.source;
    EXPECT_EQ(expr->literal->kind, c.kind) << c.source;
    // The literal's span must cover the whole source, including a prefix such as `b` or `c` and
    // the quotes.
    EXPECT_EQ(sources.span_text(literal_span(*expr->literal)), c.source);
  }
  // A literal with anything around it is an ordinary expression: lexed `-1` is a minus followed by
  // `1`, and `(1)`, `[1]` and `{ 1 }` are groups.
  for (const char* source : {"-1", "(1)", "1 + 2", "x", "\"a\".len()", "r#true", "[1]", "{ 1 }"}) {
    LexedInput input(sources, source);
    const Result<Expr> expr = read_expr(input.cursor);
    ASSERT_TRUE(expr.ok()) << source;
    EXPECT_FALSE(expr->literal.has_value()) << source;
  }
}

TEST(SyntaxExprLiteral, InsideInvisibleGroups) {
  qm::testing::SourceMap sources;
  const TokenList one = sources.lex("\"x\"");
  TokenList inner;
  // Two invisible groups are nested by hand around the string, so looking through a single level
  // would not find the literal.
  inner.push_back(GroupToken(GroupDelimiter::None, one, SourceSpan{}));
  TokenList tokens;
  tokens.push_back(GroupToken(GroupDelimiter::None, inner, SourceSpan{}));
  int depth = 0;
  Cursor cursor(tokens, call_site_span(), &depth);
  const Result<Expr> expr = read_expr(cursor);
  ASSERT_TRUE(expr.ok()) << expr.error().message();
  ASSERT_TRUE(expr->literal.has_value());
  EXPECT_EQ(expr->literal->kind, LiteralKind::String);
  // The node is the literal itself, at its own span.
  EXPECT_EQ(sources.span_text(literal_span(*expr->literal)), "\"x\"");
  EXPECT_EQ(expr->tokens.size(), 1u);

  // A negative number from a macro stays an expression of two tokens.
  TokenList negative;
  // The group by itself does not make a literal: inside it are still a `-` and a `1`.
  negative.push_back(GroupToken(GroupDelimiter::None, sources.lex("-1"), SourceSpan{}));
  Cursor second(negative, call_site_span(), &depth);
  const Result<Expr> unary = read_expr(second);
  ASSERT_TRUE(unary.ok());
  EXPECT_FALSE(unary->literal.has_value());
}

TEST(SyntaxExprFragments, AnInvisibleGroupIsOneOperandKeptWhole) {
  // `$e * 3` with `$e` = `1 + 2` means `(1 + 2) * 3`: the group is an operand
  // of its own, and the expression keeps it as it came.
  qm::testing::SourceMap sources;
  // The group appears here as left operand, right operand, receiver, callee, argument, index and
  // cast source, and also nested, to cover the places where an operand can stand.
  for (const char* source : {"«1 + 2» * 3", "2 * «1 + 2»", "-«x»", "«a».b(«c»)", "«f»(1)[«i»]",
                             "«x» as u8", "«««1» + 2» * 3»", "«1»..«2»", "&mut «v» += «|x| x»"}) {
    SCOPED_TRACE(source);
    const TokenList tokens = syntax_node_testing::lex_fragments(sources, source);
    const Result<Expr> expr = parse_whole_input(tokens, read_expr);
    ASSERT_TRUE(expr.ok()) << expr.error().message();
    // Both sides are shown with their « » marks, so an expression that lost or flattened a group
    // differs even when its inner tokens are the same.
    EXPECT_EQ(syntax_node_testing::show_fragments(expr->tokens),
              syntax_node_testing::show_fragments(tokens));
  }
  // Read through, these would be whole expressions.
  for (const char* source : {"«1 +» 2", "«a.» b", "«-» 1", "«#[a]» x"}) {
    const TokenList tokens = syntax_node_testing::lex_fragments(sources, source);
    EXPECT_FALSE(parse_whole_input(tokens, read_expr).ok()) << source;
  }
}

TEST(SyntaxExprFragments, OneLiteralInsideInvisibleGroupsIsALiteral) {
  // `source` is the fragment as it arrives and `literal` is the text at the reported span, without
  // the surrounding groups.
  const struct {
    const char* source;
    LiteralKind kind;
    const char* literal;
  } cases[] = {
      {"«1»", LiteralKind::Integer, "1"},
      {"««\"x\"»»", LiteralKind::String, "\"x\""},
      {"«true»", LiteralKind::Bool, "true"},
  };
  qm::testing::SourceMap sources;
  for (const auto& c : cases) {
    const TokenList tokens = syntax_node_testing::lex_fragments(sources, c.source);
    const Result<Expr> expr = parse_whole_input(tokens, read_expr);
    ASSERT_TRUE(expr.ok() && expr->literal.has_value()) << c.source;
    EXPECT_EQ(expr->literal->kind, c.kind) << c.source;
    // The node is the literal inside, at its own span.
    EXPECT_EQ(sources.span_text(literal_span(*expr->literal)), c.literal) << c.source;
  }
  // These parse, but yield no literal: "«1» + 1" has an operator outside the group, "«-1»" has two
  // tokens inside it, and "«(1)»" holds a visible group.
  for (const char* source : {"«-1»", "«1» + 1", "«1 + 1»", "«(1)»"}) {
    const TokenList tokens = syntax_node_testing::lex_fragments(sources, source);
    const Result<Expr> expr = parse_whole_input(tokens, read_expr);
    ASSERT_TRUE(expr.ok()) << source;
    EXPECT_FALSE(expr->literal.has_value()) << source;
  }
}

TEST(SyntaxExprLiteral, NegativeLiteralToken) {
  // Macros can make a literal token with its minus sign: one literal.
  TokenList tokens;
  // Here the minus is part of a single token, unlike lexed "-1", which is two tokens and gives no
  // literal.
  tokens.push_back(LiteralToken("-1", SourceSpan{3}));
  int depth = 0;
  Cursor cursor(tokens, call_site_span(), &depth);
  const Result<Expr> expr = read_expr(cursor);
  ASSERT_TRUE(expr.ok());
  ASSERT_TRUE(expr->literal.has_value());
  EXPECT_EQ(expr->literal->kind, LiteralKind::Integer);
}

TEST(SyntaxExprError, SaysWhatWasExpected) {
  // Reads a single expression and does not require the end of input, so the errors listed come
  // from the expression itself and not from trailing tokens.
  const auto read = [](qm::testing::SourceMap& sources, const char* source) {
    LexedInput input(sources, source);
    return read_expr(input.cursor);
  };
  // The third field is the text of the blamed token, or "<call site>" when the input ran out and
  // there is no token to point at. Inside a group the blame falls on the first token that does not
  // fit: `b` in "(a b)", but `3` in "[1; 2 3]", because the length `2` is already complete.
  expect_errors(read, {
                          {"", "expected an expression", "<call site>"},
                          {"=", "expected an expression", "="},
                          {", ,", "expected an expression", ","},
                          {"a +", "expected an expression", "<call site>"},
                          {"a + , b", "expected an expression", ","},
                          {"..=", "expected an expression", "<call site>"},
                          {"fn", "expected an expression", "fn"},
                          {"else", "expected an expression", "else"},
                          {"(a b)", "expected `,`", "b"},
                          {"(=)", "expected an expression", "="},
                          {"[1; 2 3]", "unexpected token", "3"},
                          {"a[1 2]", "unexpected token", "2"},
                          {"if x", "expected `{`", "<call site>"},
                          {"if x {} else 1", "expected `{`", "1"},
                          {"match x", "expected `{`", "<call site>"},
                          {"for x y {}", "expected `in`", "y"},
                          {"|a b| a", "expected `|`", "b"},
                          {"'a loop {}", "expected `:`", "loop"},
                          {"'a: x", "expected `loop`, `while`, `for` or a block", "x"},
                          {"x.", "expected identifier or integer", "<call site>"},
                          {"x.\"a\"", "expected identifier or integer", "\"a\""},
                          {"x.f::<T>", "expected `(`", "<call site>"},
                          {"<T as Tr f", "expected `>`", "f"},
                          {"<T>f", "expected `::`", "f"},
                          {"let x", "expected `=`", "<call site>"},
                      });
}

TEST(SyntaxExprDepth, DeepNestingFailsCleanly) {
  qm::testing::SourceMap sources;
  // The first source nests parentheses around a `1`; the second is 20000 brackets with nothing in
  // the innermost pair. Both must come back as an ordinary error instead of exhausting the call
  // stack.
  for (const std::string& source : {std::string(20000, '(') + "1" + std::string(20000, ')'),
                                    std::string(20000, '[') + std::string(20000, ']')}) {
    LexedInput input(sources, source);
    const Result<Expr> expr = read_expr(input.cursor);
    ASSERT_FALSE(expr.ok());
    EXPECT_EQ(expr.error().message(), "nesting is too deep");
  }
  // Closures nest without any delimiter, because each body is the next closure. Depth must
  // therefore be counted there too, not just on entering a group, and 1000 levels are already too
  // many.
  std::string closures;
  for (int i = 0; i < 1000; ++i) closures += "|x| ";
  LexedInput input(sources, closures + "x");
  const Result<Expr> expr = read_expr(input.cursor);
  ASSERT_FALSE(expr.ok());
  EXPECT_EQ(expr.error().message(), "nesting is too deep");
}

TEST(SyntaxExprDepth, LongFlatChainsNeedNoDepth) {
  qm::testing::SourceMap sources;
  // 50000 prefix minuses and a sum of 20001 operands are far longer than the closure chain refused
  // above, yet both must succeed. Prefix and binary operators in a flat run must not each use up a
  // level of depth, or long generated expressions would be rejected.
  std::string prefixes(50000, '-');
  std::string sum = "a";
  for (int i = 0; i < 20000; ++i) sum += " + a";
  for (const std::string& source : {prefixes + "1", sum}) {
    LexedInput input(sources, source);
    const Result<Expr> expr = read_expr(input.cursor);
    ASSERT_TRUE(expr.ok()) << expr.error().message();
    // Success alone would not be enough, since the reader could have stopped partway along the
    // chain.
    EXPECT_TRUE(input.cursor.is_at_end());
  }
}

}  // namespace
}  // namespace qm
