/*
 * Feeds Rust function signatures, written as source text, through `read_signature` and
 * `print_signature` and checks what comes out. A test lexes its source with a `SourceMap`, which
 * can later turn a span back into text, and hands the tokens to `parse_whole_input` with a reader
 * callback, so input left after the signature is an error. Accepted sources are judged by printing
 * the `Signature` again or by looking at its fields, refused ones by the message and, for most,
 * the source text at the error's start.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/syntax/signature.h"
#include "tests/unit/syntax_node_support.h"

namespace qm {
namespace {

using syntax_node_testing::expect_errors;
using syntax_node_testing::expect_round_trip;
using syntax_node_testing::nested;
using testing::print_tokens;
using testing::SourceMap;

// Gives the reader the one-argument form that `parse_whole_input`, `expect_round_trip` and
// `expect_errors` are called with; `print_any_signature` does the same for the printer's side of a
// round trip.
Result<Signature> read_any_signature(Cursor& cursor) { return read_signature(cursor); }
void print_any_signature(const Signature& signature, TokenList& out) {
  print_signature(signature, out);
}

// Reads a source that is expected to be valid. A failure is recorded with `EXPECT_TRUE`, which
// does not end the test, and an empty `Signature` is returned so that a caller's table goes on to
// its next row.
Signature parse_signature(SourceMap& sources, const std::string& source) {
  auto signature = parse_whole_input(sources.lex(source), read_any_signature);
  EXPECT_TRUE(signature.ok()) << source << ": " << signature.error().message();
  return signature.ok() ? std::move(signature).value() : Signature{};
}

TEST(SyntaxSignature, RealWorldSignaturesPrintBackAsRead) {
  // Optional punctuation must come back too: `fn f(x: u8, y: u16,)` keeps its last comma and `fn
  // f() where` its bare `where`. `safe` is a qualifier in `safe fn f()` but the name in `fn
  // safe()`, and `self_` and `selfish` are ordinary parameters although they begin like a
  // receiver.
  const std::vector<std::string> corpus = {
      // qualifiers
      "fn f()",
      "fn main()",
      "async fn main()",
      "const fn f()",
      "const async unsafe extern \"C\" fn f()",
      "async unsafe fn f()",
      "unsafe extern \"C\" fn f()",
      "extern fn f()",
      "extern \"system\" fn f()",
      "extern r\"C\" fn f()",
      "safe fn f()",
      "safe extern \"C\" fn f()",
      "const unsafe fn f()",
      "fn r#async()",
      "fn r#fn(r#type: u8)",
      "fn safe()",
      "fn union()",
      // receivers
      "fn f(self)",
      "fn f(mut self)",
      "fn f(&self)",
      "fn f(&mut self)",
      "fn f(&'a self)",
      "fn f(&'a mut self)",
      "fn f(self: Box<Self>)",
      "fn f(mut self: Pin<&mut Self>)",
      "fn f(self: &Self, x: u8)",
      "fn f(&self,)",
      "fn f(#[attr] self)",
      "fn f(self: Rc<Self>,)",
      "fn poll(self: Pin<&mut Self>, cx: &mut Context<'_>) -> Poll<Self::Output>",
      // patterns
      "fn f(#[attr] x: u8, #[a] #[b] y: u16)",
      "fn f(x: u8, y: u16,)",
      "fn f(mut x: u8)",
      "fn f(ref x: u8)",
      "fn f((a, b): (u8, u8))",
      "fn f(Point { x, y }: Point)",
      "fn f(Wrapper(x): Wrapper)",
      "fn f([a, b]: [u8; 2])",
      "fn f(_: u8)",
      "fn f(&x: &u8)",
      "fn f(&mut x: &mut u8)",
      "fn f(self_: u8)",
      "fn f(mut selfish: u8)",
      // parameter types
      "fn f(x: impl Fn() -> u8 + Send)",
      "fn f(x: &dyn Fn(u8) -> u8)",
      "fn f(x: fn(u8) -> u8)",
      "fn f(x: <T as Trait>::Assoc)",
      "fn f(x: [u8; N + 1])",
      "fn f(x: *const u8, y: *mut u8)",
      "fn f(x: ())",
      "fn f(x: (u8,))",
      "fn f(x: &'static str)",
      "fn f(x: Option<&'a mut [&'b str]>)",
      "fn f(x: Vec<Vec<u8>>)",
      "fn f(x: HashMap<String, Vec<u8>>, y: &mut Vec<Box<dyn Any>>)",
      // variadics
      "unsafe extern \"C\" fn f(x: u8, ...)",
      "unsafe extern \"C\" fn f(x: u8, args: ...)",
      "unsafe extern \"C\" fn f(x: u8, ...,)",
      "unsafe extern \"C\" fn f(x: u8, #[a] ...)",
      // return types
      "fn f() -> !",
      "fn f() -> impl Future<Output = ()> + Send + 'static",
      "fn f() -> Result<(), Box<dyn std::error::Error>>",
      "fn f() -> Vec<Vec<u8>>",
      "fn f()->u8",
      "fn f(x: u8) -> (u8, u8)",
      "async fn test_something() -> Result<(), String>",
      "fn f() -> impl Fn(u8) -> u8",
      "fn f<'a>() -> &'a mut dyn Iterator<Item = &'a u8>",
      // generics and where clauses
      "fn f<T>(x: T) -> T",
      "fn f() where",
      "fn f<T>() where T: Clone,",
      "fn f<'a, T: 'a + Clone, const N: usize>(x: &'a [T; N]) -> &'a T where T: Default",
      "fn f<T>() -> T where T: Default + Clone, for<'a> &'a T: IntoIterator",
      "fn f<F>(f: F) where F: FnOnce() -> u8 + Send + 'static",
      "async fn serve<S, B>(svc: S, addr: SocketAddr) -> Result<(), Error> where S: "
      "Service<Request<B>> + Clone + Send + 'static, S::Future: Send, B: Body + Send",
  };
  SourceMap sources;
  for (const std::string& source : corpus) {
    expect_round_trip(sources, source, read_any_signature, print_any_signature);
  }
}

TEST(SyntaxSignature, KeepsEachPart) {
  SourceMap sources;
  // Expected parts are written as `print_tokens` shows them, with a space between tokens, so the
  // source `<T: Clone>` is expected as `< T : Clone >`. An empty string means that the part was
  // not written.
  struct Case {
    std::string source;
    std::string constness, asyncness, qualifiers, name, generics;
    // Counts the receiver and a variadic `...` as parameters, but not a trailing comma: `(&self,
    // a: T, (b, c): (u8, u8),)` gives 3, the commas inside the pattern and the tuple type adding
    // nothing, and `(x: u8, ...)` gives 2.
    std::size_t params;
    std::string output, where_clause;
  };
  const std::vector<Case> cases = {
      {"fn main()", "", "", "", "main", "", 0, "", ""},
      {"async fn main()", "", "async", "", "main", "", 0, "", ""},
      {"const async unsafe extern \"C\" fn f()", "const", "async", "unsafe extern \"C\"", "f", "",
       0, "", ""},
      {"extern fn f()", "", "", "extern", "f", "", 0, "", ""},
      {"safe fn f()", "", "", "safe", "f", "", 0, "", ""},
      {"fn r#main(x: u8)", "", "", "", "r#main", "", 1, "", ""},
      {"fn f<T: Clone>(&self, a: T, (b, c): (u8, u8),) -> Vec<T> where T: Default", "", "", "", "f",
       "< T : Clone >", 3, "Vec < T >", "where T : Default"},
      {"unsafe extern \"C\" fn f(x: u8, ...)", "", "", "unsafe extern \"C\"", "f", "", 2, "", ""},
      {"fn f(self: Box<Self>, y: u8)", "", "", "", "f", "", 2, "", ""},
      {"fn f()", "", "", "", "f", "", 0, "", ""},
  };
  for (const Case& c : cases) {
    const Signature signature = parse_signature(sources, c.source);
    EXPECT_EQ(print_tokens(signature.constness), c.constness) << c.source;
    EXPECT_EQ(signature.asyncness.has_value() ? signature.asyncness->printed() : "", c.asyncness)
        << c.source;
    EXPECT_EQ(has_no_async_token(signature), c.asyncness.empty()) << c.source;
    EXPECT_EQ(print_tokens(signature.qualifiers), c.qualifiers) << c.source;
    EXPECT_EQ(signature.fn_token.printed(), "fn") << c.source;
    EXPECT_EQ(signature.ident.printed(), c.name) << c.source;
    EXPECT_EQ(print_tokens(signature.generics.tokens), c.generics) << c.source;
    EXPECT_EQ(signature.param_count, c.params) << c.source;
    EXPECT_EQ(is_parameter_list_empty(signature), c.params == 0) << c.source;
    EXPECT_EQ(print_tokens(signature.output.tokens), c.output) << c.source;
    // The arrow is kept apart from the return type, so `output` holds `Vec < T >` without `->`;
    // the two must be present or absent together.
    EXPECT_EQ(print_tokens(signature.arrow), c.output.empty() ? "" : "->") << c.source;
    EXPECT_EQ(print_tokens(signature.where_clause.tokens), c.where_clause) << c.source;
  }
  // The printed form has lost the source's spacing, so this part goes through the spans instead.
  // The span of `params` has to cover the parentheses as well: the expected text is `(x: u32)`,
  // not `x: u32`.
  const Signature signature = parse_signature(sources, "async fn run(x: u32) -> u32");
  EXPECT_EQ(sources.span_text(signature.asyncness->span()), "async");
  EXPECT_EQ(sources.span_text(signature.fn_token.span()), "fn");
  EXPECT_EQ(sources.span_text(signature.ident.span()), "run");
  EXPECT_EQ(sources.span_text(signature.params.span()), "(x: u32)");
}

TEST(SyntaxSignature, ClearedAsyncPrintsNothing) {
  SourceMap sources;
  Signature cleared =
      parse_signature(sources, "const async unsafe fn f<T>(x: T) -> T where T: Copy");
  // Resetting this one field is enough to drop `async`, because the printer takes the keyword from
  // it and not from a stored copy of the whole signature.
  cleared.asyncness.reset();
  TokenList out;
  print_signature(cleared, out);
  EXPECT_EQ(print_tokens(out), "const unsafe fn f < T > ( x : T ) -> T where T : Copy");
  // `out[0]` is `const`, so with `async` gone `unsafe` moves up from the third place to index 1.
  // Its span must still lead to its own place in the source.
  EXPECT_EQ(sources.span_text(token_span(out[1])), "unsafe");
}

TEST(SyntaxSignature, MalformedSignaturesFailAtTheOffendingToken) {
  // The third string is the source text at the error's start. Input that runs out at the top level
  // gives `<call site>`, as for `fn f`, while inside a group it gives the closing delimiter, as
  // the `)` of `fn f(x)`. Qualifiers have a fixed order, so `unsafe async fn f()` stops at
  // `async`, where `fn` was due. In `fn f() -> &u8 + Send` the return type ends at `&u8` and `+`
  // is left over.
  expect_errors(read_any_signature,
                {
                    {"", "expected `fn`", "<call site>"},
                    {"struct S", "expected `fn`", "struct"},
                    {"async", "expected `fn`", "<call site>"},
                    {"unsafe async fn f()", "expected `fn`", "async"},
                    {"async const fn f()", "expected `fn`", "const"},
                    {"extern \"C\" unsafe fn f()", "expected `fn`", "unsafe"},
                    {"crate fn f()", "expected `fn`", "crate"},
                    {"pub fn f()", "expected `fn`", "pub"},
                    {"extern 1 fn f()", "expected `fn`", "1"},
                    {"fn", "expected identifier", "<call site>"},
                    {"fn fn()", "expected identifier, found keyword `fn`", "fn"},
                    {"fn self()", "expected identifier, found keyword `self`", "self"},
                    {"fn _()", "expected identifier", "_"},
                    {"fn f", "expected `(`", "<call site>"},
                    {"fn f[]", "expected `(`", "[]"},
                    {"fn f<T()", "expected `,` or `>`", "()"},
                    {"fn f(x)", "expected `:`", ")"},
                    {"fn f(x u8)", "expected `:`", "u8"},
                    {"fn f(x: u8 y: u8)", "expected `,` or `)`", "y"},
                    {"fn f(x: )", "expected type", ")"},
                    {"fn f(x: u8, self)", "unexpected `self` parameter in function", "self"},
                    {"fn f(&self, &mut self)", "unexpected `self` parameter in function", "&"},
                    {"fn f(&self: Self)", "expected `,` or `)`", ":"},
                    {"fn f(..., x: u8)", "`...` must be the last parameter", "x"},
                    {"fn f(x: ..., y: u8)", "`...` must be the last parameter", "y"},
                    {"fn f() ->", "expected type", "<call site>"},
                    {"fn f() -> {}", "expected type", "{}"},
                    {"fn f() where T", "expected `:`", "<call site>"},
                    {"fn f() where T: Clone U", "unexpected token", "U"},
                    {"fn f() {}", "unexpected token", "{}"},
                    {"fn f() -> &u8 + Send", "unexpected token", "+"},
                });
}

TEST(SyntaxSignature, OpensOnlyTheGroupsItReadsAndKeepsEveryHandle) {
  // Entered: the parameter list, the attribute's brackets, both bracketed
  // types and the `()`. Passed over whole: the attribute's list, the array
  // length and both const argument blocks.
  SourceMap sources;
  const TokenList lexed =
      sources.lex("fn f(#[a(b)] x: [u8; { 1 + 2 }]) -> Foo<{ N }> where [(); { M }]: Sized");
  // Hands the tokens out in a way that counts the groups opened, so a reader that looks into a
  // group it could pass over whole changes the number expected below.
  syntax_node_testing::HandleSource host;
  const TokenList tokens = host.hand_out(lexed);
  auto signature = parse_whole_input(tokens, read_any_signature);
  ASSERT_TRUE(signature.ok()) << signature.error().message();
  // Checked before printing, so the count covers the reading alone.
  EXPECT_EQ(host.opened(), 5u);
  TokenList printed;
  print_signature(signature.value(), printed);
  EXPECT_EQ(syntax_node_testing::first_difference(tokens, printed), "");
}

TEST(SyntaxSignature, FragmentsPrintBackInTheirGroups) {
  // `«…»` marks an invisible group, the form in which a macro fragment such as `$t` arrives. The
  // groups have to survive printing, as they hold a fragment together: `«1 + 2»` stays one default
  // value for `N`.
  for (const std::string source : {
           "async extern «\"C\"» fn f()",
           "unsafe extern «\"system\"» fn f(x: u8, ...)",
           "fn f<«'a», T: «Clone» + «'a»>(x: &«'a» T) -> «u8» where «'a»: «'a», «T»: «Send»",
           "fn f(«(a, b)»: «(u8, u8)», «mut x»: «&'a str», «_»: «u8»)",
           "fn f(&«'a» mut self, x: «u8»,)",
           "fn f(f: for<«'a»> fn(&«'a» u8)) where for<«'b»> «F»: Fn(&«'b» u8)",
           "const fn f<const N: usize = «1 + 2»>() -> impl «Iterator<Item = u8>» + «'static»",
       }) {
    syntax_node_testing::expect_fragments_round_trip(source, read_any_signature,
                                                     print_any_signature);
  }
  // The ABI stays in its group among the qualifiers.
  SourceMap sources;
  const TokenList tokens = syntax_node_testing::lex_fragments(sources, "extern «\"C\"» fn f()");
  auto signature = parse_whole_input(tokens, read_any_signature);
  ASSERT_TRUE(signature.ok()) << signature.error().message();
  EXPECT_EQ(syntax_node_testing::show_fragments(signature->qualifiers), "extern «\"C\"»");
}

TEST(SyntaxSignature, RefusesNestingDeeperThanTheLimit) {
  SourceMap sources;
  // The nesting is placed in a parameter type, a return type and a generic bound in turn, three
  // separate ways into recursive reading. At 100000 levels recursion without a limit could use up
  // the stack, so the refusal has to come as an ordinary error.
  for (const std::string& source : {"fn f(x: " + nested("Vec<", "u8", ">", 100000) + ")",
                                    "fn f() -> " + nested("&", "u8", "", 100000),
                                    "fn f<" + nested("T: Tr<", "U", ">", 100000) + ">()"}) {
    auto signature = parse_whole_input(sources.lex(source), read_any_signature);
    ASSERT_FALSE(signature.ok());
    EXPECT_EQ(signature.error().message(), kTooDeepMessage);
  }
}

}  // namespace
}  // namespace qm
