/*
 * Checks that attributes are read into their parts, printed back unchanged and rejected at the
 * right token. Source text is lexed through a `SourceMap`, read by the outer or the inner reader,
 * and then either printed again or compared field by field. Most tests demand that the whole input
 * is consumed, while the one on run ends drives a cursor directly to see what is left over. The
 * map that lexed the text is also the one that turns spans back into text, so it has to live as
 * long as the checks on spans.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/syntax/attribute.h"
#include "tests/unit/syntax_node_support.h"

namespace qm {
namespace {

using syntax_node_testing::expect_errors;
using syntax_node_testing::expect_round_trip;
using syntax_node_testing::invisible_group;
using testing::print_tokens;
using testing::SourceMap;

Result<std::vector<Attribute>> read_outer(Cursor& cursor) { return read_outer_attributes(cursor); }
Result<std::vector<Attribute>> read_inner(Cursor& cursor) { return read_inner_attributes(cursor); }

void print_all(const std::vector<Attribute>& attributes, TokenList& out) {
  for (const Attribute& attribute : attributes) print_attribute(attribute, out);
}

// Reads a source that holds exactly one attribute, choosing the reader by the `#!` prefix. The
// choice matters because a reader given the other style reads nothing and leaves the tokens
// behind, which fails a whole-input parse.
Attribute parse_one(SourceMap& sources, const std::string& source) {
  const bool inner = source.rfind("#!", 0) == 0;
  auto attributes = parse_whole_input(sources.lex(source), inner ? read_inner : read_outer);
  EXPECT_TRUE(attributes.ok()) << source << ": " << attributes.error().message();
  // gtest's `ASSERT_` macros cannot be used in a function that returns a value, so a failed read
  // is recorded above and a default attribute is returned here. The size check keeps `front()`
  // away from an empty vector.
  if (!attributes.ok() || attributes->size() != 1) return Attribute{};
  return std::move(attributes).value().front();
}

TEST(SyntaxAttribute, RunsPrintBackAsRead) {
  const std::vector<std::string> outer = {
      "#[inline]",
      "#[derive(Debug, Clone)]",
      "#[cfg_attr(test, derive(PartialEq))]",
      "#[doc = \"text\"]",
      "#[path = a + b]",
      "#[a::b::c]",
      "#[::a]",
      "#[r#type]",
      "#[unsafe(no_mangle)]",
      "#[unsafe(export_name = \"x\")]",
      "#[a[b]]",
      "#[a{b}]",
      "#[a()]",
      "#[allow(clippy::all)] #[inline(always)] #[must_use = \"why\"]",
      "#[cfg(all(unix, not(test)))]",
      "#[deprecated(since = \"1.0\", note = \"no\")]",
      "#[crate::attr]",
      "#[self::x]",
      "#[test] #[ignore] #[should_panic(expected = \"boom\")]",
      "#[a = -1]",
      "#[a = b::c]",
      "#[track_caller]",
      "#[doc(hidden)] #[doc(alias = \"x\")]",
      "#[a=1]",
  };
  const std::vector<std::string> inner = {
      "#![allow(dead_code)]",
      "#![a] #![b]",
      "#![doc = \"inner\"]",
      "#![cfg_attr(x, y)]",
  };
  SourceMap sources;
  // The two styles go through separate readers because neither one reads the other's attributes.
  for (const std::string& source : outer) expect_round_trip(sources, source, read_outer, print_all);
  for (const std::string& source : inner) expect_round_trip(sources, source, read_inner, print_all);
}

TEST(SyntaxAttribute, KeepsTheContentForm) {
  SourceMap sources;
  struct Case {
    std::string source;
    AttrContentForm form;
    std::string path;
    // Spelled as printed tokens, so spacing differs from the source: `#[a::b = 1 + 2]` gives path
    // "a :: b" and rest "1 + 2". The `=` belongs to neither.
    std::string rest;  // the list group or the value
  };
  const std::vector<Case> cases = {
      {"#[inline]", AttrContentForm::BarePath, "inline", ""},
      {"#[::core::prelude::v1::test]", AttrContentForm::BarePath,
       ":: core :: prelude :: v1 :: test", ""},
      {"#[derive(Debug, Clone)]", AttrContentForm::List, "derive", "( Debug , Clone )"},
      {"#[a[b]]", AttrContentForm::List, "a", "[ b ]"},
      {"#[a{ b }]", AttrContentForm::List, "a", "{ b }"},
      {"#[unsafe(no_mangle)]", AttrContentForm::List, "unsafe", "( no_mangle )"},
      {"#[doc = \"x\"]", AttrContentForm::NameValue, "doc", "\"x\""},
      {"#[a::b = 1 + 2]", AttrContentForm::NameValue, "a :: b", "1 + 2"},
      {"#![allow(x)]", AttrContentForm::List, "allow", "( x )"},
  };
  for (const Case& c : cases) {
    const Attribute attribute = parse_one(sources, c.source);
    EXPECT_EQ(attribute.form, c.form) << c.source;
    EXPECT_EQ(print_tokens(path_into_tokens(attribute.path)), c.path) << c.source;
    // Joins the two places where content after the path can be kept. A list lands in `list`, a
    // name-value in `value`, and a bare path leaves both empty, so one expected string serves the
    // three forms.
    TokenList rest;
    if (attribute.list.has_value()) rest.push_back(*attribute.list);
    rest.append(attribute.value);
    EXPECT_EQ(print_tokens(rest), c.rest) << c.source;
  }
  const Attribute inner = parse_one(sources, "#![a]");
  EXPECT_EQ(inner.style, AttrStyle::Inner);
  ASSERT_TRUE(inner.bang.has_value());
  // Each part keeps its own span: the `#` and the `!` stand alone, and the bracket's span covers
  // the delimiters with their content.
  EXPECT_EQ(sources.span_text(inner.pound.span()), "#");
  EXPECT_EQ(sources.span_text(inner.bang->span()), "!");
  EXPECT_EQ(sources.span_text(inner.bracket.span()), "[a]");
  EXPECT_EQ(parse_one(sources, "#[a]").style, AttrStyle::Outer);
}

TEST(SyntaxAttribute, InnerAttributeSetToOuterPrintsWithoutItsBang) {
  SourceMap sources;
  Attribute attribute = parse_one(sources, "#![allow(dead_code)]");
  // Changes the style alone; the `!` that was read stays stored in the attribute. The printer must
  // therefore go by `style` and not by whether a bang is present.
  attribute.style = AttrStyle::Outer;
  TokenList out;
  print_attribute(attribute, out);
  // The `#` is the one read, still joint as it was before the `!`.
  EXPECT_EQ(print_tokens(out), "#[ allow ( dead_code ) ]");
  EXPECT_EQ(testing::token_spans(out, sources).front().second, "#");
  // With the `!` left out, the bracket group is the second token, still at the span it was read
  // from.
  EXPECT_EQ(sources.span_text(token_span(out[1])), "[allow(dead_code)]");
}

TEST(SyntaxAttribute, EachReaderStopsWhereItsRunEnds) {
  SourceMap sources;
  // `read` counts attributes and `left` counts the token trees not consumed: after `#[a]` in "#[a]
  // #![b]", the three left are `#`, `!` and `[b]`. A start that does not match, such as a lone `#`
  // or an outer attribute given to the inner reader, is no error: the run ends with nothing of it
  // consumed.
  struct Case {
    std::string source;
    bool inner;
    std::size_t read;
    std::size_t left;
  };
  const std::vector<Case> cases = {
      {"#[a] #![b]", false, 1, 3},  // `#` followed by `!` is left to the caller
      {"#[a] # b", false, 1, 2},
      {"#[a] #[b] fn", false, 2, 1},
      {"fn", false, 0, 1},
      {"#", false, 0, 1},
      {"#![a] #![b] #[c]", true, 2, 2},
      {"#![a] x", true, 1, 1},
      {"#[a]", true, 0, 2},
      {"#!", true, 0, 2},
  };
  for (const Case& c : cases) {
    const TokenList tokens = sources.lex(c.source);
    int depth = 0;
    Cursor cursor(tokens, call_site_span(), &depth);
    // The readers are called directly, since `parse_whole_input` would turn the leftover trees
    // into an "unexpected token" error.
    auto attributes = c.inner ? read_inner_attributes(cursor) : read_outer_attributes(cursor);
    ASSERT_TRUE(attributes.ok()) << c.source << ": " << attributes.error().message();
    EXPECT_EQ(attributes->size(), c.read) << c.source;
    EXPECT_EQ(syntax_node_testing::trees_left(cursor), c.left) << c.source;
  }
}

TEST(SyntaxAttribute, ContentInsideAnInvisibleGroup) {
  // `#[$meta]` from a macro: the brackets hold one invisible group.
  SourceMap sources;
  // Built by hand as `#` followed by a bracket whose one tree is an invisible group around
  // `cfg(test)`.
  TokenList content;
  content.push_back(invisible_group(sources, "cfg(test)"));
  TokenList tokens = sources.lex("#");
  tokens.push_back(GroupToken(GroupDelimiter::Bracket, std::move(content), call_site_span()));
  auto attributes = parse_whole_input(tokens, read_outer);
  ASSERT_TRUE(attributes.ok()) << attributes.error().message();
  ASSERT_EQ(attributes->size(), 1u);
  // The reader must look through the invisible group, or it would find neither the path `cfg` nor
  // the list after it.
  EXPECT_EQ(attributes->front().form, AttrContentForm::List);
  ASSERT_NE(path_single_ident(attributes->front().path), nullptr);
  EXPECT_EQ(path_single_ident(attributes->front().path)->text(), "cfg");
}

TEST(SyntaxAttribute, MalformedAttributesFailAtTheOffendingToken) {
  // Each entry gives the source, the message and the text of the token blamed. When content is
  // missing, the blame falls on the closing `]`. `==` does not pass for `=` plus a value, and
  // `unsafe` is refused as a bare path although `unsafe(...)` is read. "#[a] #[]" shows that one
  // bad attribute fails the run even after a good one.
  expect_errors(read_outer,
                {
                    {"#[]", "expected identifier", "]"},
                    {"#[a = ]", "expected expression", "]"},
                    {"#[a b]", "expected `(`, `[`, `{`, `=` or `]`", "b"},
                    {"#[a(b) c]", "unexpected token", "c"},
                    {"#[a = 1] x", "unexpected token", "x"},
                    {"#[a<T>]", "expected `(`, `[`, `{`, `=` or `]`", "<"},
                    {"#[a::<T>]", "expected identifier", "<"},
                    {"#[fn]", "expected identifier, found keyword `fn`", "fn"},
                    {"#[unsafe]", "expected identifier, found keyword `unsafe`", "unsafe"},
                    {"#[a::]", "expected identifier", "]"},
                    {"#[a == b]", "expected `(`, `[`, `{`, `=` or `]`", "="},
                    {"#[unsafe(x) y]", "unexpected token", "y"},
                    {"#[Self]", "expected identifier, found keyword `Self`", "Self"},
                    {"#[1]", "expected identifier", "1"},
                    {"#[a] #[]", "expected identifier", "]"},
                });
  expect_errors(read_inner, {{"#![a b]", "expected `(`, `[`, `{`, `=` or `]`", "b"}});
}

}  // namespace
}  // namespace qm
