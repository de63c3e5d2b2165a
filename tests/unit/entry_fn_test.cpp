/*
 * Checks how an entry function is parsed into attributes, signature and statements, and how those
 * parts are written out again. Parsing tests compare printed statements and, where it matters, the
 * source text behind a span. Emission tests parse a function first, then hand its parts to the
 * emitters, which take the new header, body and tail as separate token lists. Spans are resolved
 * through the `SourceMap` that lexed the input, so it has to be the same object throughout a test.
 */
#include "src/entry/entry_fn.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entry_output_support.h"
#include "host/builder.h"

namespace qm::entry {
namespace {

using qm::testing::print_tokens;
using qm::testing::SourceMap;
using testing::parse_fn;

// Prints each statement with its closing semicolon, if it had one, which lets the tables tell `a
// ;` from `a`.
std::vector<std::string> printed_statements(const EntryFn& fn) {
  std::vector<std::string> out;
  for (const Statement& statement : fn.statements) {
    out.push_back(print_tokens(statement_tokens(statement)));
  }
  return out;
}

// Only a `;` directly in the body ends a statement; one inside nested braces, parentheses or
// brackets does not. A closing brace ends nothing either, so `if c { f() } g();` stays one
// statement, and `a;; b` gives three: `a ;`, `;` and `b`.
TEST(EntryFnParse, SplitsTheBodyAfterEveryTopLevelSemicolon) {
  struct Case {
    std::string body;
    std::size_t inner_attributes;
    std::vector<std::string> statements;
  };
  // Inner attributes count only at the front of the body. In the last case `#![a]` is taken as
  // one, while `# ![c]` after `b;` stays behind as statement text.
  const std::vector<Case> cases = {
      {"{}", 0, {}},
      {"{ #![a] #![b] }", 2, {}},
      {"{ a; }", 0, {"a ;"}},
      {"{ a }", 0, {"a"}},
      {"{ a; b }", 0, {"a ;", "b"}},
      {"{ ; }", 0, {";"}},
      {"{ a;; b }", 0, {"a ;", ";", "b"}},
      {"{ let v = { x; y }; v }", 0, {"let v = { x ; y } ;", "v"}},
      {"{ f(a; b) [c; d]; }", 0, {"f ( a ; b ) [ c ; d ] ;"}},
      {"{ if c { f() } g(); }", 0, {"if c { f ( ) } g ( ) ;"}},
      {"{ fn inner() {} loop {} x }", 0, {"fn inner ( ) { } loop { } x"}},
      {"{ f(); # ![a] }", 0, {"f ( ) ;", "# ! [ a ]"}},
      {"{ #[cfg(x)] let a = 1; }", 0, {"# [ cfg ( x ) ] let a = 1 ;"}},
      {"{ #![a] b; # ![c] }", 1, {"b ;", "# ! [ c ]"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    SourceMap sources;
    const EntryFn fn = parse_fn(sources, "fn f() " + c.body);
    EXPECT_EQ(fn.inner_attributes.size(), c.inner_attributes);
    EXPECT_EQ(printed_statements(fn), c.statements);
  }
}

// The first `;` here is directly followed by another punctuation character, the situation in which
// a lexer marks it as joint. In the statement it must still come out alone.
TEST(EntryFnParse, StatementSemicolonIsAloneWithTheReadSpan) {
  SourceMap sources;
  const std::string item = "fn f() { a;; b }";
  const EntryFn fn = parse_fn(sources, item);
  ASSERT_EQ(fn.statements.size(), 3u);
  // The third statement, `b`, has no semicolon, so the loop covers the first two only.
  for (std::size_t i = 0; i < 2; ++i) {
    const TokenList statement = statement_tokens(fn.statements[i]);
    const auto* semi = as_punct(statement.back());
    ASSERT_NE(semi, nullptr);
    EXPECT_EQ(semi->ch(), ';');
    EXPECT_EQ(semi->spacing(), Spacing::Alone);
  }
  // The two semicolons keep their own places in the source.
  const auto first = sources.span_range(fn.statements[0].last_span());
  const auto second = sources.span_range(fn.statements[1].last_span());
  // In this item `;;` starts at offset 10, so the two spans must start at 10 and 11.
  EXPECT_EQ(first.first, item.find(";;"));
  EXPECT_EQ(second.first, item.find(";;") + 1);
}

TEST(EntryFnParse, AcceptsEverySignatureInFrontOfABody) {
  // Functions without `async` are accepted at this stage; the missing keyword is reported later,
  // during expansion.
  for (const std::string item :
       {"fn f() {}", "async fn f() {}", "const fn f() {}", "unsafe fn f() {}", "extern fn f() {}",
        "extern \"C\" fn f() {}", "async unsafe extern \"C\" fn f() {}",
        "pub(crate) fn f<T: Copy, const N: usize>(x: [T; N]) -> T where T: Default {}",
        "#[a] #[b(c)] pub fn f(self: &Self, _: u8) {}"}) {
    SCOPED_TRACE(item);
    SourceMap sources;
    const TokenList tokens = sources.lex(item);
    EXPECT_TRUE(parse_whole_input(tokens, parse_entry_fn).ok());
  }
}

TEST(EntryFnParse, FailuresPointAtTheOffendingToken) {
  struct Case {
    std::string item;
    std::string message;  // empty: the syntax layer's own wording
    std::string at;
  };
  // A leftover token after a complete function is reported by the whole-input check, at that
  // token. Input that stops before the body has no token to blame, so its error falls back to the
  // call site.
  const std::vector<Case> cases = {
      {"fn f();", "expected `{`", ";"},           {"fn f() (x)", "expected `{`", "(x)"},
      {"fn f()", "expected `{`", "<call site>"},  {"fn f() {} g", "unexpected token", "g"},
      {"fn f() {} {}", "unexpected token", "{}"}, {"struct S;", "", "struct"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    SourceMap sources;
    const TokenList tokens = sources.lex(c.item);
    const auto parsed = parse_whole_input(tokens, parse_entry_fn);
    ASSERT_FALSE(parsed.ok());
    if (!c.message.empty()) {
      EXPECT_EQ(parsed.error().message(), c.message);
    }
    EXPECT_EQ(sources.span_text(parsed.error().messages().front().start), c.at);
  }
}

TEST(EntryFnAttrs, YieldsOuterThenInnerInWrittenOrder) {
  SourceMap sources;
  const EntryFn fn = parse_fn(sources, "#[a] #[c] fn f() { #![b] #![d] x }");
  std::vector<std::string> names;
  auto attrs = entry_fn_attrs(fn);
  // The iterator signals its end with a null pointer, after the outer attributes `a`, `c` and the
  // inner ones `b`, `d`.
  while (const Attribute* attribute = attrs.next()) {
    names.push_back(print_tokens(path_into_tokens(attribute->path)));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"a", "c", "b", "d"}));
}

TEST(EntryFnEmit, WritesHeadHeaderAndGivenBody) {
  SourceMap sources;
  const std::string item =
      "#[inline] pub async fn run(x: u32) -> u32 { #![allow(dead_code)] let y = x; { y; } y + 1 }";
  EntryFn fn = parse_fn(sources, item);
  // `{ y; }` brings no top-level semicolon, so it stays joined to `y + 1`.
  EXPECT_EQ(printed_statements(fn), (std::vector<std::string>{"let y = x ;", "{ y ; } y + 1"}));

  TokenList body = new_token_list();
  // The body is rebuilt from the statements alone: the inner attribute is missing from it, yet the
  // block's span still covers the whole block as written.
  emit_entry_fn_body(entry_fn_body(fn), body);
  EXPECT_EQ(print_tokens(body), "{ let y = x ; { y ; } y + 1 }");
  EXPECT_EQ(sources.span_text(token_span(body.front())), item.substr(item.find('{')));

  // Emission writes the signature as it stands at that moment, so clearing this field is what
  // drops `async` from the output.
  fn.signature.asyncness.reset();
  TokenList header, body_tokens, tail;
  // One-letter markers show where each piece lands: the header between the attributes and `pub`,
  // the body and then the tail inside the new braces.
  append_word(header, "H");
  append_word(body_tokens, "B");
  append_word(tail, "T");
  const TokenList out =
      emit_entry_fn(std::move(fn), std::move(header), std::move(body_tokens), std::move(tail));
  EXPECT_EQ(print_tokens(out),
            "# [ inline ] # [ allow ( dead_code ) ] H pub fn run ( x : u32 ) -> u32 { B T }");
  // The re-emitted inner attribute keeps its own `#` and brackets.
  const auto spans = qm::testing::token_spans(out, sources);
  // Both delimiters of a group have an entry of their own. `# [ inline ]` therefore fills 0 to 3,
  // which puts the second `#` at 4 and its `[` at 5.
  ASSERT_GE(spans.size(), 8u);
  EXPECT_EQ(spans[4], (std::pair<std::string, std::string>{"#", "#"}));
  EXPECT_EQ(spans[5].second, "[allow(dead_code)]");
  EXPECT_EQ(spans.back().second, item.substr(item.find('{')));
}

TEST(EntryFnEmit, EmptyPiecesLeaveTheHeadAndAnEmptyBody) {
  SourceMap sources;
  EntryFn fn = parse_fn(sources, "unsafe fn f<T>(t: T) where T: Copy { t; }");
  // The parsed statement `t;` is not carried over: the new block holds only what is passed in,
  // here nothing, though its span remains that of the written block.
  const TokenList out = emit_entry_fn(std::move(fn), {}, {}, {});
  EXPECT_EQ(print_tokens(out), "unsafe fn f < T > ( t : T ) where T : Copy { }");
  EXPECT_EQ(sources.span_text(token_span(out.back())), "{ t; }");
}

}  // namespace
}  // namespace qm::entry
