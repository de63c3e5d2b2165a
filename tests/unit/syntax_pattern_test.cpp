// The pattern reader and printer: what each form reads as, that printing an
// unchanged pattern gives back its tokens, and where malformed ones fail.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "host/syntax/pattern.h"
#include "tests/host/test_host.h"
#include "tests/unit/syntax_node_support.h"

namespace qm {
namespace {

using testing::print_tokens;
using testing::SourceMap;
using testing::token_spans;

// Joins the message with the source text where the error starts, as in `expected pattern @ |`, so
// that one string comparison checks both. Only the first message of the error supplies the
// position.
std::string error_text(const SyntaxError& error, const SourceMap& sources) {
  return error.message() + " @ " + sources.span_text(error.messages().front().start);
}

TEST(SyntaxPatternTest, PrintsWhatItReadWithEverySpan) {
  // Optional tokens have to survive as well: the trailing commas in `(x,)` and `Self(a, b,)`, the
  // leading `|` in `(| a | b)`, and the attribute in front of `..` in the struct pattern.
  const std::string_view corpus[] = {
      "x",
      "ref mut r#type",
      "whole @ Some(ref inner @ 1..=5)",
      "None",
      "a::b::<u8>::C",
      "::std::option::Option::None",
      "<T as Trait>::CONST",
      "<Vec<u8>>::EMPTY",
      "-1",
      "-1.5",
      "b'x'",
      "\"text\"",
      "true",
      "0..=9",
      "'a'..'z'",
      "0..",
      "..=-1",
      "..10",
      "MIN..=<T as Bounds>::MAX",
      "&x",
      "&mut (a, ref b)",
      "&&mut x",
      "&..",
      "..",
      "_",
      "()",
      "(x)",
      "(x,)",
      "(..)",
      "(| a | b)",
      "[first, .., last]",
      "[a, rest @ ..]",
      "[1..=2, x..]",
      "Point { x, y: ref mut y2, .. }",
      "Pair { 0: a, 1: _, }",
      "S { #[cfg(a)] x, #[cfg(b)] .. }",
      "S {}",
      "Self(a, b,)",
      "E::V(Some(a) | None, ..)",
      "m!(ref x)",
      "m![anything at all]",
      "const { 1 + 2 }",
      "box ref x",
  };
  for (const std::string_view source : corpus) {
    SourceMap sources;
    const TokenList input = sources.lex(source);
    Result<Pattern> pattern = parse_one_pattern(input);
    ASSERT_TRUE(pattern.ok()) << source << ": " << error_text(pattern.error(), sources);
    TokenList printed;
    // This prints from the pattern while it is still whole. The check through
    // `pattern_into_tokens` below moves the pattern out, so it has to come last.
    print_pattern(pattern.value(), printed);
    EXPECT_EQ(print_tokens(printed), print_tokens(input)) << source;
    // Equal text is not enough: a token made anew with the same spelling but another span would
    // pass the check above and fail here.
    EXPECT_EQ(token_spans(printed, sources), token_spans(input, sources)) << source;
    EXPECT_EQ(print_tokens(pattern_into_tokens(std::move(pattern).value())), print_tokens(input))
        << source;
  }
}

TEST(SyntaxPatternTest, ReadsEachFormAsItsKind) {
  // Near neighbours are told apart by small marks. `(x)` is Paren, but a comma or a lone `..`
  // makes it a Tuple; `CONST` is Ident because syntax alone can't tell a constant from a binding,
  // while `a::B` and `Self` are Path. `box x` is accepted but kept as Verbatim.
  const struct {
    std::string_view source;
    PatternKind kind;
  } cases[] = {
      {"CONST", PatternKind::Ident},
      {"ref x", PatternKind::Ident},
      {"x @ 1..=2", PatternKind::Ident},
      {"a::B", PatternKind::Path},
      {"<T as Tr>::C", PatternKind::Path},
      {"Self", PatternKind::Path},
      {"1", PatternKind::Literal},
      {"-1", PatternKind::Literal},
      {"false", PatternKind::Literal},
      {"A..=B", PatternKind::Range},
      {"..=5", PatternKind::Range},
      {"1..", PatternKind::Range},
      {"..", PatternKind::Rest},
      {"_", PatternKind::Wild},
      {"&x", PatternKind::Reference},
      {"(x)", PatternKind::Paren},
      {"(a | b)", PatternKind::Paren},
      {"(x,)", PatternKind::Tuple},
      {"()", PatternKind::Tuple},
      {"(..)", PatternKind::Tuple},
      {"[a, b]", PatternKind::Slice},
      {"S(..)", PatternKind::TupleStruct},
      {"S { .. }", PatternKind::Struct},
      {"m!(x)", PatternKind::Macro},
      {"const { 1 }", PatternKind::ConstBlock},
      {"box x", PatternKind::Verbatim},
  };
  for (const auto& c : cases) {
    SourceMap sources;
    Result<Pattern> pattern = parse_one_pattern(sources.lex(c.source));
    ASSERT_TRUE(pattern.ok()) << c.source << ": " << error_text(pattern.error(), sources);
    EXPECT_EQ(pattern->kind, c.kind) << c.source;
  }
}

TEST(SyntaxPatternTest, KeepsTheParts) {
  SourceMap sources;
  Result<Pattern> binding = parse_one_pattern(sources.lex("ref mut x @ (a | b)"));
  ASSERT_TRUE(binding.ok());
  EXPECT_TRUE(binding->by_ref && binding->mutability && binding->at);
  EXPECT_EQ(binding->name.text(), "x");
  // The pattern after `@` is the binding's only element. The parentheses form a level of their
  // own, so the path down is Ident, Paren, Or, and then the two alternatives `a` and `b`.
  ASSERT_EQ(binding->elems.size(), 1u);
  ASSERT_EQ(binding->elems[0].kind, PatternKind::Paren);
  EXPECT_EQ(binding->elems[0].elems.at(0).kind, PatternKind::Or);
  EXPECT_EQ(binding->elems[0].elems.at(0).elems.size(), 2u);

  // `&&` is two references, each with its own `&`; the `mut` is the inner one's.
  Result<Pattern> refs = parse_one_pattern(sources.lex("&&mut x"));
  ASSERT_TRUE(refs.ok());
  ASSERT_EQ(refs->kind, PatternKind::Reference);
  EXPECT_FALSE(refs->mutability);
  // The outer `&` stays joint, meaning the next punctuation follows it directly; that is what lets
  // the pair print back as `&&`.
  EXPECT_TRUE(refs->lead->is_joint());
  const Pattern& inner = refs->elems.at(0);
  ASSERT_EQ(inner.kind, PatternKind::Reference);
  EXPECT_TRUE(inner.mutability);
  EXPECT_EQ(inner.elems.at(0).kind, PatternKind::Ident);

  Result<Pattern> fields = parse_one_pattern(sources.lex("S { #[a] ref x, 0: y, .. }"));
  ASSERT_TRUE(fields.ok());
  // `..` is not a field: it goes to `rest`, which leaves two fields for three entries. The
  // shorthand `ref x` has an empty `member`, whereas `0: y` keeps its name and colon there. Both
  // commas are in `puncts`, including the one before `..`.
  ASSERT_EQ(fields->parts().fields.size(), 2u);
  EXPECT_EQ(print_tokens(fields->parts().fields[0].attrs), "# [ a ]");
  EXPECT_TRUE(fields->parts().fields[0].member.empty());
  EXPECT_TRUE(fields->parts().fields[0].pattern.at(0).by_ref);
  EXPECT_EQ(print_tokens(fields->parts().fields[1].member), "0 :");
  EXPECT_EQ(print_tokens(fields->parts().rest), "..");
  EXPECT_EQ(fields->parts().puncts.size(), 2u);
}

TEST(SyntaxPatternTest, PassesUnchangedGroupsBackAsRead) {
  SourceMap sources;
  const TokenList input = sources.lex("Some((a, [b]))");
  Result<Pattern> pattern = parse_one_pattern(input);
  ASSERT_TRUE(pattern.ok());
  const TokenList printed = pattern_into_tokens(std::move(pattern).value());
  ASSERT_EQ(printed.size(), 2u);
  const auto* read = as_group(input[1]);
  const auto* written = as_group(printed[1]);
  ASSERT_TRUE(read && written);
  // Comparing addresses shows that the printed group shares the very stream that was read. A
  // rebuilt group with equal contents would fail here.
  EXPECT_EQ(&written->stream(), &read->stream());
  EXPECT_EQ(written->span_open(), read->span_open());
  EXPECT_EQ(written->span_close(), read->span_close());
}

TEST(SyntaxPatternTest, ChangedGroupIsWrittenAnewWithItsDelimiterAndSpan) {
  SourceMap sources;
  const TokenList input = sources.lex("[ref a, b]");
  Result<Pattern> pattern = parse_one_pattern(input);
  ASSERT_TRUE(pattern.ok());
  // The edit goes straight to a field of a nested pattern and nothing tells the enclosing slice
  // about it. The printer has to notice by itself that the stored group no longer matches, or it
  // would write `ref a` again.
  pattern->elems.at(0).by_ref.reset();
  const TokenList printed = pattern_into_tokens(std::move(pattern).value());
  ASSERT_EQ(printed.size(), 1u);
  const auto* group = as_group(printed[0]);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->delimiter(), GroupDelimiter::Bracket);
  // The new group still covers the source text of the old one, `ref` included, although its
  // contents are now only `a , b`.
  EXPECT_EQ(sources.span_text(group->span()), "[ref a, b]");
  EXPECT_EQ(print_tokens(group->stream()), "a , b");
}

TEST(SyntaxPatternTest, ReadsThroughInvisibleGroups) {
  // A macro hands a `$p:pat` over in an invisible group; its contents may have
  // alternatives, and printing puts the group back.
  SourceMap sources;
  const TokenList contents = sources.lex("Some(ref a) | None");
  const SourceSpan span = token_span(contents.front());
  TokenList input;
  input.push_back(GroupToken(GroupDelimiter::None, contents, span));
  Result<Pattern> pattern = parse_one_pattern(input);
  ASSERT_TRUE(pattern.ok()) << error_text(pattern.error(), sources);
  // Alternatives are allowed at the top here only because of the group: a bare `a | b` fails at
  // the `|`, as the table of malformed patterns below shows.
  EXPECT_EQ(pattern->kind, PatternKind::Or);
  ASSERT_EQ(pattern->parts().invisible.size(), 1u);
  const TokenList printed = pattern_into_tokens(pattern.value());
  ASSERT_EQ(printed.size(), 1u);
  ASSERT_NE(as_group(printed[0]), nullptr);
  // The delimiter is checked on its own because `print_tokens` gives the same text for the group
  // and for its bare contents, so the comparison below can't show that a group is there.
  EXPECT_EQ(as_group(printed[0])->delimiter(), GroupDelimiter::None);
  EXPECT_EQ(print_tokens(printed), print_tokens(contents));
}

TEST(SyntaxPatternTest, FragmentsInsidePatterns) {
  // A `$p:pat` is one pattern of its own, printed back inside its group. A
  // `$t:path` before `(` or `{`, or a bound before a range operator, is read
  // through instead: the group stays whole among the path's or range's tokens.
  const struct {
    std::string_view source;
    PatternKind kind;
    std::size_t wrappers;  // invisible groups kept around the pattern itself
  } cases[] = {
      {"«Some»(a, ref b)", PatternKind::TupleStruct, 0},
      {"««Some»»(x)", PatternKind::TupleStruct, 0},
      {"«a::B» { x, y: ref z }", PatternKind::Struct, 0},
      {"«1»..=«9»", PatternKind::Range, 0},
      {"««-1»»..", PatternKind::Range, 0},
      {"«ref x»", PatternKind::Ident, 1},
      {"««mut x»»", PatternKind::Ident, 2},
      {"«a::B»", PatternKind::Path, 1},
      {"«Some(x) | None»", PatternKind::Or, 1},
      {"(ref c, «1»..=«9», «(a, b)»)", PatternKind::Tuple, 0},
      {"&«x»", PatternKind::Reference, 0},
      {"[«a», .., «b»]", PatternKind::Slice, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    SourceMap sources;
    const TokenList input = syntax_node_testing::lex_fragments(sources, c.source);
    Result<Pattern> pattern = parse_one_pattern(input);
    ASSERT_TRUE(pattern.ok()) << error_text(pattern.error(), sources);
    EXPECT_EQ(pattern->kind, c.kind);
    // Only groups around the whole pattern count. `««mut x»»` gives 2, while `«1»..=«9»` gives 0
    // because its groups belong to the bounds, and `&«x»` gives 0 because the group belongs to the
    // pattern behind the `&`.
    EXPECT_EQ(pattern->parts().invisible.size(), c.wrappers);
    const TokenList printed = pattern_into_tokens(std::move(pattern).value());
    // Compares the token lists themselves, since a lost invisible group would not show in printed
    // text.
    EXPECT_EQ(syntax_node_testing::first_difference(input, printed), "");
    EXPECT_EQ(token_spans(printed, sources), token_spans(input, sources));
  }
}

TEST(SyntaxPatternTest, FragmentsFailWhereTheirTokensWould) {
  // A group ends what it holds: `«Foo»` is a finished path that a following `::Bar` can't extend,
  // so the error falls on the first `:`. A group does not lift the rules around it either:
  // `&«1»..=2` is refused just like `&0..=5`.
  const struct {
    std::string_view source;
    std::string_view error;
  } cases[] = {
      {"&«1»..=2", "a range pattern here needs parentheses, as in `&(a..=b)` @ ."},
      {"«A»...", "`...` range patterns are not allowed; use `..=` @ ."},
      {"«Foo»::Bar", "unexpected token @ :"},
      {"«Some»!(x)", "unexpected token @ !"},
      {"«a b»", "unexpected token @ b"},
      // At the end of a group, its closing span (here its first token's).
      {"«ref»", "expected identifier @ ref"},
  };
  for (const auto& c : cases) {
    SourceMap sources;
    const TokenList input = syntax_node_testing::lex_fragments(sources, c.source);
    Result<Pattern> pattern = parse_one_pattern(input);
    ASSERT_FALSE(pattern.ok()) << c.source;
    EXPECT_EQ(error_text(pattern.error(), sources), c.error) << c.source;
  }
}

TEST(SyntaxPatternTest, DeeplyNestedFragmentsAreReadOnce) {
  // Deciding how to read a group must not read it twice: each level would
  // double the work.
  constexpr std::size_t kDepth = 120;
  // With the work doubling at each of 120 levels, the reader would need about 2^120 steps, so a
  // regression shows up as a test that never ends and not as a failed check.
  std::string opens, closes;
  for (std::size_t i = 0; i < kDepth; ++i) {
    opens += "«";
    closes += "»";
  }
  // The sources cover a path before `(`, a range bound, a wrapped pattern inside a wrapped tuple,
  // and a mix of these. The third puts 240 invisible groups around `ref x`, which must still be
  // within the nesting limit.
  for (const std::string& source :
       {opens + "Foo" + closes + "(ref x)", opens + "1" + closes + "..=9",
        opens + "(" + opens + "ref x" + closes + ", y)" + closes,
        "(" + opens + "Some" + closes + "(" + opens + "a" + closes + "), " + opens + "1" + closes +
            "..)"}) {
    SourceMap sources;
    EXPECT_TRUE(parse_one_pattern(syntax_node_testing::lex_fragments(sources, source)).ok())
        << source;
  }
}

TEST(SyntaxPatternTest, MalformedPatternsFailAtTheOffendingToken) {
  // Where input runs out decides the position. At the top level it is the call site, as for `ref`;
  // inside a group it is the closing delimiter, as for `(a |)`, which fails at `)`.
  const struct {
    std::string_view source;
    std::string_view error;
  } cases[] = {
      {"", "expected pattern @ <call site>"},
      {"a | b", "unexpected token @ |"},
      {"| a", "expected pattern @ |"},
      {"ref x: u8", "unexpected token @ :"},
      {"a, b", "unexpected token @ ,"},
      {"1 + 2", "unexpected token @ +"},
      {"(a b)", "expected `,` or `)` @ b"},
      {"[a; 2]", "expected `,` or `]` @ ;"},
      {"(a || b)", "expected `,` or `)` @ |"},
      {"(a |)", "expected pattern @ )"},
      {"S { a: }", "expected pattern @ }"},
      {"S { a b }", "expected `,` or `}` @ b"},
      {"S { x @ y }", "expected `,` or `}` @ @"},
      {"S { .., a }", "expected `}` @ ,"},
      {"S { 0x1: a }", "expected identifier @ 0x1"},
      {"ref", "expected identifier @ <call site>"},
      {"ref fn", "expected identifier, found keyword `fn` @ fn"},
      {"fn", "expected pattern @ fn"},
      {"{ a }", "expected pattern @ { a }"},
      {"-x", "expected literal @ x"},
      {"&0..=5", "a range pattern here needs parentheses, as in `&(a..=b)` @ ."},
      {"&..=5", "a range pattern here needs parentheses, as in `&(a..=b)` @ ."},
      {"0...9", "`...` range patterns are not allowed; use `..=` @ ."},
      {"0..=", "expected a literal or a path @ <call site>"},
      {"..=_", "expected a literal or a path @ _"},
      {"<T as Tr>", "expected `::` @ <call site>"},
      {"m!", "expected `(`, `[` or `{` @ <call site>"},
      {"const 1", "expected `{` @ 1"},
      {"box", "expected pattern @ <call site>"},
  };
  // Some rows mark limits of otherwise valid forms. A leading `|` is accepted only inside a group,
  // `||` does not separate alternatives, nothing may follow `..` in a struct pattern, not even a
  // comma, and a numbered field can't be written in hexadecimal.
  for (const auto& c : cases) {
    SourceMap sources;
    Result<Pattern> pattern = parse_one_pattern(sources.lex(c.source));
    ASSERT_FALSE(pattern.ok()) << c.source;
    EXPECT_EQ(error_text(pattern.error(), sources), c.error) << c.source;
  }
}

TEST(SyntaxPatternTest, RefusesNestingDeeperThanTheLimit) {
  // Deep enough that a reader recursing once per level without a limit could exhaust the stack, so
  // the depth must be refused with an ordinary error.
  constexpr std::size_t kDepth = 100000;
  // The four shapes nest by different routes: parentheses, a prefix with no delimiters, slices
  // with an element before the nested one, and `@` bindings. Each route has to count towards the
  // limit, as a single uncounted one would recurse freely.
  const std::string parens = std::string(kDepth, '(') + "x" + std::string(kDepth, ')');
  const std::string refs = std::string(kDepth, '&') + "x";
  std::string slices;
  for (std::size_t i = 0; i < kDepth; ++i) slices += "[a, ";
  slices += "b" + std::string(kDepth, ']');
  std::string bindings;
  for (std::size_t i = 0; i < kDepth; ++i) bindings += "a @ ";
  bindings += "b";
  for (const std::string& source : {parens, refs, slices, bindings}) {
    SourceMap sources;
    Result<Pattern> pattern = parse_one_pattern(sources.lex(source));
    // Only the first 8 characters are shown on failure, since the source with parentheses alone is
    // 200001 characters long.
    ASSERT_FALSE(pattern.ok()) << source.substr(0, 8);
    EXPECT_EQ(pattern.error().message(), kTooDeepMessage) << source.substr(0, 8);
  }
  // Well below the limit is fine.
  SourceMap sources;
  const std::string shallow = std::string(100, '(') + "x" + std::string(100, ')');
  EXPECT_TRUE(parse_one_pattern(sources.lex(shallow)).ok());
}

}  // namespace
}  // namespace qm
