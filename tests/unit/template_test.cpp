// Templates: Rust text with holes read into tokens at one span.
#include "host/template.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/panic.h"
#include "tests/host/test_host.h"

namespace qm {
namespace {

using testing::print_tokens;
using testing::SourceMap;
using testing::token_spans;
using Spans = std::vector<std::pair<std::string, std::string>>;

constexpr std::string_view kCallSite = "<call site>";

// Spacing follows the text: a punctuation character is joint exactly when
// punctuation follows it at once (print_tokens writes no blank after a joint
// one).
TEST(Template, SpacingAsTheCompilerReadsTheText) {
  const struct {
    std::string_view text;
    std::string_view printed;
  } cases[] = {
      {"::core::pin::Pin", ":: core :: pin :: Pin"},
      {"body: ::core", "body : :: core"},
      {"Future<Output = T>> = body;", "Future < Output = T >> = body ;"},
      {"Pin< &mut dyn", "Pin < & mut dyn"},
      {"Pin<&mut", "Pin <& mut"},
      {"a => b -> c", "a => b -> c"},
      {"#[cfg(x)] f!(y);", "# [ cfg ( x ) ] f ! ( y ) ;"},
      {"a.b().c", "a . b ( ) . c"},
      {"\n  let\n  x = y ;\n", "let x = y ;"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(print_tokens(quote_at(call_site_span(), c.text)), c.printed) << c.text;
  }
}

TEST(Template, GroupsNestWithTheirDelimiters) {
  const TokenList tokens = quote_at(call_site_span(), "f(a, [b, {c}], ()) {}");
  EXPECT_EQ(print_tokens(tokens), "f ( a , [ b , { c } ] , ( ) ) { }");
  ASSERT_EQ(tokens.size(), 3u);
  const GroupToken* call = as_group(tokens[1]);
  ASSERT_NE(call, nullptr);
  EXPECT_EQ(call->delimiter(), GroupDelimiter::Parenthesis);
  ASSERT_EQ(call->stream().size(), 5u);
  const GroupToken* list = as_group(call->stream()[2]);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->delimiter(), GroupDelimiter::Bracket);
  EXPECT_EQ(as_group(list->stream()[2])->delimiter(), GroupDelimiter::Brace);
  EXPECT_EQ(as_group(tokens[2])->delimiter(), GroupDelimiter::Brace);
  EXPECT_TRUE(as_group(tokens[2])->stream().empty());
}

TEST(Template, WordsAndLiteralsAreTokensOfTheirKind) {
  const TokenList tokens = quote_at(call_site_span(), "r#x \"a `b` c.\"");
  ASSERT_EQ(tokens.size(), 4u);  // `r`, `#`, `x`: the text has no raw identifiers
  const LiteralToken* literal = as_literal(tokens[3]);
  ASSERT_NE(literal, nullptr);
  EXPECT_EQ(literal->text(), "\"a `b` c.\"");
  for (const TokenItem& token : tokens) {
    if (const auto* ident = as_ident(token)) {
      EXPECT_FALSE(ident->is_raw());
      EXPECT_EQ(ident->host_ref(), 0u);
    }
  }
}

// Every token the text spells, groups and nested tokens included, carries the
// template's span; what fills a hole keeps its own spans.
TEST(Template, TheTemplateSpanAndTheFillsOwnSpans) {
  SourceMap sources;
  const TokenList at = sources.lex("here");
  const TokenList fill = sources.lex("x::y (z)");
  const SourceSpan span = token_span(at[0]);
  const TokenList tokens = quote_at(span, "a::b($fill, [c])", fill);
  EXPECT_EQ(token_spans(tokens, sources), (Spans{{"a", "here"},
                                                 {":", "here"},
                                                 {":", "here"},
                                                 {"b", "here"},
                                                 {"(", "here"},
                                                 {"x", "x"},
                                                 {":", ":"},
                                                 {":", ":"},
                                                 {"y", "y"},
                                                 {"(", "(z)"},
                                                 {"z", "z"},
                                                 {")", "(z)"},
                                                 {",", "here"},
                                                 {"[", "here"},
                                                 {"c", "here"},
                                                 {"]", "here"},
                                                 {")", "here"}}));
}

// A word fill is made at the template's span, like the text's own words.
TEST(Template, HolesTakeTheFillsInTheOrderTheirNamesFirstAppear) {
  SourceMap sources;
  const SourceSpan here = token_span(sources.lex("here")[0]);
  const TokenList first = sources.lex("one");
  const TokenList second = sources.lex("two three");
  const TokenList empty;
  const IdentToken ident("id", false, token_span(first[0]));
  const LiteralToken literal("4usize", call_site_span());
  const TokenList tokens = quote_at(here, "$a [$b $a] $none { $ident($lit) } $word", first, second,
                                    empty, ident, literal, Word{"new_multi_thread"});
  EXPECT_EQ(print_tokens(tokens), "one [ two three one ] { id ( 4usize ) } new_multi_thread");
  EXPECT_EQ(token_spans(tokens, sources), (Spans{{"one", "one"},
                                                 {"[", "here"},
                                                 {"two", "two"},
                                                 {"three", "three"},
                                                 {"one", "one"},
                                                 {"]", "here"},
                                                 {"{", "here"},
                                                 {"id", "one"},
                                                 {"(", "here"},
                                                 {"4usize", std::string(kCallSite)},
                                                 {")", "here"},
                                                 {"}", "here"},
                                                 {"new_multi_thread", "here"}}));
}

// A malformed template is the generator's own fault: it panics, loudly.
TEST(Template, MalformedTemplatesPanic) {
  const std::string_view texts[] = {
      "(",      "a)",         "(]", "{ [ }", "((((((((( )))))))))",  // groups
      "\"open", "\"a\\\"b\"", "'a", "1",     "`",
      "\\",                          // no such token here
      "$",      "$ a",        "$a",  // holes without a name or a fill
  };
  for (const std::string_view text : texts) {
    EXPECT_THROW(quote_at(call_site_span(), text), Panic) << text;
  }
  const TokenList one;
  EXPECT_THROW(quote_at(call_site_span(), "$a $b", one), Panic);  // more holes than fills
  EXPECT_THROW(quote_at(call_site_span(), "a", one), Panic);      // a fill left over
  // A list moved in fills one hole; a name written twice would need a copy.
  EXPECT_EQ(print_tokens(quote_at(call_site_span(), "[$a]", quote_at(call_site_span(), "x"))),
            "[ x ]");
  EXPECT_THROW(quote_at(call_site_span(), "$a $a", quote_at(call_site_span(), "x")), Panic);
  for (const std::string_view word : {"", "1a", "a-b", "r#a", "\xc3\xa9"}) {
    EXPECT_THROW(quote_at(call_site_span(), "$w", Word{word}), Panic) << word;
  }
}

}  // namespace
}  // namespace qm
