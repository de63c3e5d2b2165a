/*
 * Feeds source text to the readers of generic parameter lists and where clauses and checks what
 * they keep, what they leave and how they fail. Accepted sources go through the round-trip
 * helpers, which parse the whole input, append the node's tokens to a fresh list and compare that
 * list with the input tree by tree. Refused sources go through expect_errors, which compares the
 * first message and the source text under its span. Tests about where a reader stops build a bare
 * cursor instead and look at what is left on it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/syntax/generics.h"
#include "tests/unit/syntax_node_support.h"

namespace qm {
namespace {

using syntax_node_testing::expect_errors;
using syntax_node_testing::expect_round_trip;
using syntax_node_testing::nested;
using testing::SourceMap;

// One callable shape, a cursor in and a Result out, lets the round-trip, fragment and error
// helpers and parse_whole_input take either reader as their `read` argument.
Result<Generics> read_params(Cursor& cursor) { return read_generics(cursor); }
Result<WhereClause> read_where(Cursor& cursor) { return read_where_clause(cursor); }

// Printing only appends the node's stored token list, so a round trip proves what the reader put
// in `tokens` and nothing about other fields of the node.
void print_params(const Generics& generics, TokenList& out) { out.append(generics.tokens); }
void print_where(const WhereClause& clause, TokenList& out) { out.append(clause.tokens); }

TEST(SyntaxGenerics, ParameterListsPrintBackAsRead) {
  // Empty bounds, a trailing `+` and a trailing comma are legal and must survive, since the
  // comparison counts tokens. `<F: Fn() -> Vec<Vec<u8>>>` ends in three adjacent `>`: two close
  // the `Vec` arguments and the last closes the list, while the `>` of `->` closes nothing.
  const std::vector<std::string> corpus = {
      "<>",
      "<T>",
      "<T,>",
      "<'a>",
      "<'a, 'b: 'a, T: 'a + Clone, const N: usize>",
      "<'a: 'b + 'c>",
      "<'a:>",
      "<'a: 'b +>",
      "<'a: 'static>",
      "<T: ?Sized>",
      "<T: ?Sized + Send>",
      "<T: Iterator<Item = u8>>",
      "<T: Iterator<Item: Clone>>",
      "<T: for<'a> Fn(&'a u8) -> &'a u8>",
      "<T: (Trait) + Send>",
      "<T: (for<'a> Trait<'a>)>",
      "<T: (?Sized)>",
      "<T = u8>",
      "<T: Clone = u8>",
      "<T:>",
      "<T: = u8>",
      "<T: Clone +>",
      "<const N: usize = 3>",
      "<const N: usize = { 1 + 2 }>",
      "<const N: i32 = -1>",
      "<const N: bool = true>",
      "<const N: usize = M>",
      "<const C: char = 'x'>",
      "<#[cfg(x)] T, #[may_dangle] 'a>",
      "<#[attr] const N: u8>",
      "<#[a] #[b] T: Clone>",
      "<F: Fn() -> Vec<u8>>",
      "<F: Fn() -> Vec<Vec<u8>>>",
      "<T: Into<Vec<u8>>>",
      "<T: Tr<'a, u8>>",
      "<S: ::std::hash::BuildHasher + Default>",
      "<T: 'static>",
      "<T: use<'a>>",
      "<I: IntoIterator<Item = (K, V)>>",
      "<T: Trait<Assoc<'a> = &'a u8>>",
      "<T: r#Trait>",
      "<r#T>",
      "<T: Send + Sync + 'static,>",
      "<T: std::ops::Add<Output = T> + Copy>",
      "<'a, 'b, T: 'a + 'b + ?Sized, U = Box<dyn Fn(&'a T) -> &'b U>, const N: usize = 4,>",
      "<F: FnMut(&mut Formatter<'_>) -> fmt::Result>",
      "<T: AsRef<[u8]>>",
      "<K: Eq + Hash, V>",
      "<Fut: Future<Output = Result<T, E>> + Send + 'static, T, E>",
      "<T: Tr<N = 3>>",
      "<T: Tr<{ N }>>",
  };
  SourceMap sources;
  for (const std::string& source : corpus)
    expect_round_trip(sources, source, read_params, print_params);
}

TEST(SyntaxGenerics, WhereClausesPrintBackAsRead) {
  // A bare `where` and a predicate without bounds, such as `where T:`, are complete clauses. In
  // `From<<T as Tr>::Out>` two `<` stand side by side, the first opening the arguments and the
  // second a qualified path.
  const std::vector<std::string> corpus = {
      "where",
      "where T: Clone",
      "where T: Clone,",
      "where T: Clone, U: Copy",
      "where 'a: 'b",
      "where 'a: 'b + 'c, T: 'a",
      "where 'a:",
      "where T:",
      "where T:,",
      "where for<'a> F: Fn(&'a u8)",
      "where for<'a> &'a T: IntoIterator",
      "where Vec<T>: Debug",
      "where <T as Trait>::Assoc: Send",
      "where T::Item: Clone",
      "where [T; N]: Default",
      "where (A, B): Eq",
      "where &'a T: Sized",
      "where Self: Sized",
      "where Self::Item: Sized",
      "where T: Iterator<Item = u8> + Send + 'static, U: ?Sized",
      "where F: FnOnce() -> R + Send + 'static, R: Send + 'static",
      "where dyn Trait: Sized",
      "where fn(u8): Copy",
      "where for<'a> fn(&'a u8): Copy",
      "where T: for<'a> Trait<'a>",
      "where T: (Trait)",
      "where T: Trait<Assoc: Send>",
      "where [(); N + 1]:",
      "where I: IntoIterator, I::Item: AsRef<str>,",
      "where T: ?Sized + 'a,",
      "where Option<T>: From<<T as Tr>::Out>",
      "where u8: Into<u16>, 'static: 'a",
  };
  SourceMap sources;
  for (const std::string& source : corpus)
    expect_round_trip(sources, source, read_where, print_where);
}

// The reader must look inside an invisible group yet keep the group itself in its tokens.
// Flattening `«Vec<u8>»` would turn one tree into four and fail on size; flattening `«usize»`
// would keep the size but fail on the kind of token.
TEST(SyntaxGenerics, FragmentsPrintBackInTheirGroups) {
  for (const std::string source :
       {"<«'a»: «'b», T: «Clone» + «'a», const N: «usize» = «3»>",
        "<T: «Iterator<Item = u8>» = «Vec<u8>»>", "<const N: usize = «{ M }»>",
        "<const N: i32 = «-1»>", "<const N: usize = «M + 1»>", "<«#[cfg(x)]» T>"}) {
    syntax_node_testing::expect_fragments_round_trip(source, read_params, print_params);
  }
  // A group may hold a whole bound list: `«Clone + Send»` is one tree where the plain source has
  // three tokens.
  for (const std::string source :
       {"where «'a»: «'b» + «'c», «T»: «Clone + Send»", "where for<«'x»> «F»: Fn(&«'x» u8) -> «u8»",
        "where «Vec<T>»: «Default», «'a»:"}) {
    syntax_node_testing::expect_fragments_round_trip(source, read_where, print_where);
  }
}

// Both constructs are optional. With neither `<` nor `where` in front, the readers succeed with an
// empty token list, so a caller can try them without looking ahead.
TEST(SyntaxGenerics, AbsentGivesNothingAndConsumesNothing) {
  SourceMap sources;
  const TokenList tokens = sources.lex("(x: T)");
  int depth = 0;
  Cursor cursor(tokens, call_site_span(), &depth);
  // Taken before both calls, so the single check at the end covers both readers.
  const Cursor::Mark start = cursor.position();
  auto generics = read_generics(cursor);
  auto clause = read_where_clause(cursor);
  ASSERT_TRUE(generics.ok() && clause.ok());
  EXPECT_TRUE(generics->tokens.empty());
  EXPECT_TRUE(clause->tokens.empty());
  EXPECT_TRUE(cursor.taken_since(start).empty());
}

// A clause ends without error at a token that cannot start a predicate, with or without a comma
// before it, and leaves that token to the caller.
TEST(SyntaxGenerics, WhereClauseEndsBeforeWhatCannotBeAPredicate) {
  SourceMap sources;
  for (const std::string source :
       {"where T: Clone {}", "where T: Clone, {}", "where T: Clone;", "where = u8"}) {
    const TokenList tokens = sources.lex(source);
    int depth = 0;
    // parse_whole_input would not do here, because it refuses input that the reader leaves behind.
    Cursor cursor(tokens, call_site_span(), &depth);
    auto clause = read_where_clause(cursor);
    ASSERT_TRUE(clause.ok()) << source << ": " << clause.error().message();
    ASSERT_FALSE(cursor.is_at_end()) << source;
    // `{}` and `;` each count as one tree. In `where = u8` the clause is the bare word `where`, so
    // `=` and `u8` both remain and the count is 1 + 1 = 2.
    EXPECT_EQ(syntax_node_testing::trees_left(cursor), 1u + (source == "where = u8" ? 1u : 0u))
        << source;
  }
}

TEST(SyntaxGenerics, MalformedFormsFailAtTheOffendingToken) {
  // Several errors come from the enclosing list, not from the part that looks wrong. In `<T: Tr<>`
  // the only `>` closes the arguments of `Tr`, so the outer list meets the end of input. In `<T: +
  // Send>` the bounds end empty and the list then finds `+` where it wants a comma or `>`.
  expect_errors(read_params,
                {
                    {"<T", "expected `,` or `>`", "<call site>"},
                    {"<T U>", "expected `,` or `>`", "U"},
                    {"<fn>", "expected identifier, lifetime or `const`", "fn"},
                    {"<'a: T>", "expected `,` or `>`", "T"},
                    {"<const N>", "expected `:`", ">"},
                    {"<const N: usize = >", "expected a block, an identifier or a literal", ">"},
                    {"<const N: usize = a::b>", "expected `,` or `>`", ":"},
                    {"<const fn: u8>", "expected identifier, found keyword `fn`", "fn"},
                    {"<T = >", "expected type", ">"},
                    {"<#[a]>", "expected identifier, lifetime or `const`", ">"},
                    {"<T: ?>", "expected path", ">"},
                    {"<T: ~const Tr>", "expected `,` or `>`", "~"},
                    {"<T: + Send>", "expected `,` or `>`", "+"},
                    {"<T: Tr<>", "expected `,` or `>`", "<call site>"},
                    {"<T: Fn(u8 u8)>", "expected `,` or `)`", "u8"},
                    {"<#[] T>", "expected identifier", "]"},
                });
  // In `where T: Clone U: Copy` the clause itself ends well after `Clone`; the message comes from
  // the check that nothing is left over.
  expect_errors(read_where, {
                                {"where T", "expected `:`", "<call site>"},
                                {"where 'a 'b", "expected `:`", "'b"},
                                {"where T: Clone U: Copy", "unexpected token", "U"},
                                {"where T: Iterator<Item = >", "expected type", ">"},
                                {"where for<'a> : Tr", "expected type", ":"},
                                {"where T Clone", "expected `:`", "Clone"},
                            });
}

TEST(SyntaxGenerics, RefusesNestingDeeperThanTheLimit) {
  SourceMap sources;
  // Each of the 50000 repeats opens two argument lists and `>>` closes both, so the source is
  // balanced and about 100000 levels deep.
  const std::string bounds = "<" + nested("T: Tr<Item: Tr<", "u8", ">>", 50000) + ">";
  auto generics = parse_whole_input(sources.lex(bounds), read_params);
  ASSERT_FALSE(generics.ok());
  EXPECT_EQ(generics.error().message(), kTooDeepMessage);

  // Depth comes from types here, not bounds: each level is a `for<'a>` binder and a `Vec` whose
  // argument is the next level.
  const std::string clause = "where " + nested("for<'a> Vec<", "T", ">", 100000) + ": Tr";
  auto where = parse_whole_input(sources.lex(clause), read_where);
  ASSERT_FALSE(where.ok());
  EXPECT_EQ(where.error().message(), kTooDeepMessage);
}

}  // namespace
}  // namespace qm
