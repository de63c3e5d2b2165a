/*
 * Checks that the path reader accepts and refuses the right tokens in each of three styles, and
 * that printing a path gives back what was read. Source text is lexed through a SourceMap, run
 * through `read_path` by `parse_whole_input`, and the resulting Path is inspected or printed
 * again. The style handed to the reader decides which generic arguments may follow a segment, so
 * the same text can parse under one style and fail under another.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/builder.h"
#include "host/syntax/path.h"
#include "tests/unit/syntax_node_support.h"

namespace qm {
namespace {

using syntax_node_testing::expect_error;
using syntax_node_testing::expect_round_trip;
using syntax_node_testing::invisible_group;
using syntax_node_testing::Malformed;
using testing::print_tokens;
using testing::SourceMap;

// Binds the style so that the result takes only a cursor, which is how `parse_whole_input` calls
// it. The style is captured by value, so the lambda stays valid after this function returns.
auto reader(PathStyle style) {
  return [style](Cursor& cursor) { return read_path(cursor, style); };
}

void print_any_path(const Path& path, TokenList& out) { print_path(path, out); }

// A failed parse is recorded without ending the test, and a Path with no segments comes back. The
// streamed `path.error()` is evaluated only when the check fails, so it is not called on a good
// result.
Path parse_path(SourceMap& sources, const std::string& source, PathStyle style) {
  auto path = parse_whole_input(sources.lex(source), reader(style));
  EXPECT_TRUE(path.ok()) << source << ": " << path.error().message();
  return path.ok() ? std::move(path).value() : Path{};
}

TEST(SyntaxPath, EachStylePrintsBackAsRead) {
  // Inside a turbofish the arguments are types again, so `f::<Vec<Vec<u8>>>` needs `::` only at
  // the outer list, and its three adjacent `>` must each close one list.
  const std::vector<std::pair<PathStyle, std::vector<std::string>>> corpus = {
      {PathStyle::Module,
       {"a", "::a", "a::b::c", "crate::a", "self::a", "super::super::a", "r#type::r#fn", "::std"}},
      {PathStyle::Expression,
       {"a", "Vec::<u8>::new", "::std::mem::size_of::<T>", "a::<>", "a::<'a, T, 3, { N }>::b",
        "Self::new", "iter::<Item = u8>", "f::<Vec<Vec<u8>>>"}},
      {PathStyle::Type,
       {"Vec<T>", "Vec::<T>", "Fn(A, B) -> C", "Fn::(A)", "a::b<'a>::c<T, U>", "Self::Item<'a>",
        "HashMap<K, V, S>", "Iterator<Item = (K, V)>", "FnOnce() -> Box<dyn Fn() + Send>"}},
  };
  SourceMap sources;
  for (const auto& [style, sources_of_style] : corpus) {
    for (const std::string& source : sources_of_style) {
      expect_round_trip(sources, source, reader(style), print_any_path);
    }
  }
}

TEST(SyntaxPath, KeepsLeadingSeparatorSegmentsAndArguments) {
  SourceMap sources;
  const Path path = parse_path(sources, "::a::b<T, 'x>::c", PathStyle::Type);
  EXPECT_FALSE(has_no_leading_sep(path));
  EXPECT_EQ(print_tokens(path.leading_sep), "::");
  ASSERT_EQ(count_path_segments(path), 3u);
  // The leading `::` lives in `leading_sep` and is not counted here: three segments leave two
  // separators between them.
  ASSERT_EQ(path.separators.size(), 2u);
  EXPECT_EQ(path_segment_at(path, 0).ident.text(), "a");
  EXPECT_TRUE(has_no_generic_args(path_segment_at(path, 0)));
  ASSERT_FALSE(has_no_generic_args(path_segment_at(path, 1)));
  EXPECT_EQ(print_tokens(path_segment_at(path, 1).args), "< T , 'x >");
  EXPECT_TRUE(has_no_generic_args(path_segment_at(path, 2)));

  // The turbofish keeps its `::` in the arguments; the parenthesized form its
  // arrow and return type.
  const Path turbofish = parse_path(sources, "a::<T>::b", PathStyle::Expression);
  ASSERT_EQ(count_path_segments(turbofish), 2u);
  EXPECT_EQ(print_tokens(turbofish.segments[0].args), "::< T >");
  const Path function = parse_path(sources, "Fn(u8) -> u8", PathStyle::Type);
  EXPECT_EQ(print_tokens(function.segments[0].args), "( u8 ) -> u8");

  const Path raw = parse_path(sources, "r#type", PathStyle::Module);
  EXPECT_TRUE(raw.segments[0].ident.is_raw());
}

// A delimited group is one token, so `f(x)` fails at the whole `(x)`. In `a::b::<T>::<U>` the `::`
// after the first argument list asks for a new segment, which is why the second `<` is reported as
// a missing identifier.
TEST(SyntaxPath, GenericArgumentsDependOnTheStyle) {
  SourceMap sources;
  // Without the turbofish, `<` ends an expression path; a module path takes no
  // arguments at all; `Self` names no module.
  const std::vector<std::pair<PathStyle, Malformed>> cases = {
      {PathStyle::Expression, {"a<T>", "unexpected token", "<"}},
      {PathStyle::Expression, {"f(x)", "unexpected token", "(x)"}},
      {PathStyle::Module, {"a<T>", "unexpected token", "<"}},
      {PathStyle::Module, {"a::<T>", "expected identifier", "<"}},
      {PathStyle::Module, {"Self::a", "expected identifier, found keyword `Self`", "Self"}},
      {PathStyle::Type, {"", "expected identifier", "<call site>"}},
      {PathStyle::Type, {"a::", "expected identifier", "<call site>"}},
      {PathStyle::Type, {"a::fn", "expected identifier, found keyword `fn`", "fn"}},
      {PathStyle::Type, {"_", "expected identifier", "_"}},
      {PathStyle::Type, {"a::b<u8", "expected `,` or `>`", "<call site>"}},
      {PathStyle::Expression, {"a::<u8 u16>", "expected `,` or `>`", "u16"}},
      {PathStyle::Expression, {"::", "expected identifier", "<call site>"}},
      {PathStyle::Type, {"a::b::<T>::<U>", "expected identifier", "<"}},
  };
  for (const auto& [style, malformed] : cases) expect_error(sources, malformed, reader(style));
}

TEST(SyntaxPath, SingleIdentifierAndPrinting) {
  SourceMap sources;
  const Path plain = parse_path(sources, "quova", PathStyle::Module);
  ASSERT_NE(path_single_ident(plain), nullptr);
  EXPECT_EQ(path_single_ident(plain)->text(), "quova");
  // Each source breaks one condition for a single identifier: a leading `::`, a second segment,
  // generic arguments. The Type style is needed for `a<T>`, which the other two styles refuse.
  for (const std::string source : {"::quova", "a::b", "a<T>"}) {
    EXPECT_EQ(path_single_ident(parse_path(sources, source, PathStyle::Type)), nullptr) << source;
  }

  EXPECT_TRUE(optional_path_into_tokens(std::nullopt).empty());
  const TokenList tokens = sources.lex("::rt::inner");
  const Path path = parse_path(sources, "::rt::inner", PathStyle::Module);
  EXPECT_EQ(syntax_node_testing::first_difference(path_into_tokens(path),
                                                  optional_path_into_tokens(path)),
            "");
  EXPECT_EQ(testing::token_spans(optional_path_into_tokens(path), sources),
            testing::token_spans(tokens, sources));

  // A path put together from its segments alone gets `::` at each segment.
  Path made;
  // `separators` stays empty although there are two segments, so the printer can't count on
  // finding a stored separator for each gap.
  made.segments.push_back(PathSegment{make_ident("a", SourceSpan{}), TokenList{}});
  made.segments.push_back(PathSegment{make_ident("b", SourceSpan{}), TokenList{}});
  EXPECT_EQ(print_tokens(path_into_tokens(made)), "a :: b");
}

TEST(SyntaxPath, ReadsAPathHandedInWholeInAnInvisibleGroup) {
  SourceMap sources;
  TokenList tokens;
  tokens.push_back(invisible_group(sources, "crate::a::b"));
  auto path = parse_whole_input(tokens, reader(PathStyle::Module));
  ASSERT_TRUE(path.ok()) << path.error().message();
  EXPECT_EQ(count_path_segments(*path), 3u);

  TokenList broken;
  broken.push_back(invisible_group(sources, "a b"));
  auto error = parse_whole_input(broken, reader(PathStyle::Module));
  ASSERT_FALSE(error.ok());
  // The path ends after `a`, inside the group, so the error must point at the leftover `b` and not
  // at the group around it.
  EXPECT_EQ(sources.span_text(error.error().messages().front().start), "b");
}

}  // namespace
}  // namespace qm
