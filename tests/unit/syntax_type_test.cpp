/*
 * Checks `read_type` and `print_type` on Rust types written as source text. Sources are lexed by a
 * `SourceMap` and read either through `parse_whole_input`, which refuses leftovers, or with a
 * `Cursor` driven by hand to see what the reader leaves for its caller. Accepted types are
 * compared with their input, refused ones by message and mostly also by the source text at the
 * error's start. Further tests pass in invisible groups, the form macro fragments take, and check
 * that they count as one unit and are kept.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/syntax/type.h"
#include "tests/unit/syntax_node_support.h"

namespace qm {
namespace {

using syntax_node_testing::expect_error;
using syntax_node_testing::expect_errors;
using syntax_node_testing::expect_round_trip;
using syntax_node_testing::invisible_group;
using syntax_node_testing::nested;
using syntax_node_testing::with_group;
using testing::SourceMap;

// The callbacks take a cursor and nothing else, so the second argument of `read_type` is settled
// here: this one leaves it at its default, which lets a `+` join several bounds, and
// `read_type_without_plus` passes false.
Result<Type> read_any_type(Cursor& cursor) { return read_type(cursor); }
Result<Type> read_type_without_plus(Cursor& cursor) { return read_type(cursor, false); }

void print_any_type(const Type& type, TokenList& out) { print_type(type, out); }

TEST(SyntaxType, EveryFormPrintsBackAsRead) {
  // `[u8; 4; 5]` and `::a::m!(<)` are accepted, so an array length and a macro's arguments are
  // carried as tokens without being checked as expressions or types. Spelling is kept too, such as
  // the last comma of `Foo<T,>`, the `::` of `Vec::<u8>` and the dangling `+` of `impl Trait +`.
  // `r#dyn` is a plain path, since a raw identifier isn't a keyword.
  const std::vector<std::string> corpus = {
      // paths
      "u8",
      "String",
      "::std::string::String",
      "std::collections::HashMap<String, Vec<u8>>",
      "Self",
      "Self::Item",
      "self::Foo",
      "super::super::Foo",
      "crate::Foo<T>",
      "T::Assoc",
      "r#type::r#struct",
      "Foo::<T>",
      "Vec::<u8>",
      "a::b::<c>::d<e>",
      "Foo<>",
      "Foo<T,>",
      // closing several argument lists with one `>>` or `>>>`
      "Vec<Vec<u8>>",
      "Option<Option<Option<u8>>>",
      "Vec<<T as Tr>::X>",
      "A<B<C<D<E>>>>",
      "HashMap<K, Vec<V>>",
      "Result<Vec<u8>, <E as Tr>::Err>",
      // generic arguments
      "Foo<'a, 'b>",
      "Foo<'_>",
      "Cow<'static, str>",
      "Foo<3>",
      "Foo<-3>",
      "Foo<{ N + 1 }>",
      "Foo<true>",
      "Foo<false, 'a>",
      "Foo<'a, T, 3, {N}, Item = u8>",
      "Foo<N>",
      "Foo<'x', b'y', \"s\">",
      "Iterator<Item = Vec<u8>>",
      "Iterator<Item=u8>",
      "Iterator<Item: Clone + Send>",
      "Trait<Assoc<'a> = &'a u8>",
      "Trait<Assoc<T>: Copy>",
      "Trait<CONST = 3>",
      "Trait<CONST = { 1 + 2 }>",
      "Trait<N = -1>",
      "Trait<X = <T as Y>::Z>",
      "Trait<Item = impl Sized>",
      "Trait<Item: 'static>",
      "Foo<'a, dyn Trait + 'a>",
      "Foo<impl Sized>",
      "Foo<Trait + Send>",
      "Foo<_>",
      // the function-trait form
      "Fn()",
      "Fn(u8, u16) -> Result<(), ()>",
      "FnMut(&mut T)",
      "FnOnce() -> !",
      "Fn(&str,) -> u8",
      "Fn::(u8) -> u8",
      "std::ops::Fn(u8)",
      "Fn() -> Fn() -> u8",
      // references and pointers
      "&'a str",
      "&'static [u8]",
      "&mut T",
      "&'a mut Vec<T>",
      "&&T",
      "&&&mut u8",
      "& &u8",
      "&'a &'b mut &'c u8",
      "&dyn Fn()",
      "&(dyn Trait + Send)",
      "&impl Trait",
      "&mut dyn Write",
      "*const u8",
      "*mut *const c_void",
      "*const dyn Trait",
      "*mut [u8]",
      "*const ()",
      // slices, arrays, tuples, parentheses
      "[u8]",
      "[u8; 4]",
      "[[u8; 4]; N]",
      "[u8; N * 2 + 1]",
      "[u8; { N }]",
      "[u8; 4; 5]",
      "[fn(); 2]",
      "[Box<dyn Fn()>]",
      "()",
      "(u8,)",
      "(u8, u16)",
      "(u8, u16,)",
      "((), ((),))",
      "(u8)",
      "((u8))",
      "(dyn Trait + Send)",
      "(Trait) + Send",
      "(&'a u8, [u8; 2], fn())",
      // never, inferred
      "!",
      "_",
      "Vec<_>",
      "fn() -> !",
      // function pointers
      "fn()",
      "fn(u8) -> u8",
      "fn(u8, u16,) -> !",
      "unsafe fn()",
      "extern \"C\" fn(i32) -> i32",
      "unsafe extern \"C\" fn(*const c_char, ...) -> c_int",
      "unsafe extern \"C\" fn(fmt: *const c_char, args: ...)",
      "unsafe extern \"C\" fn(x: u8, ...,)",
      "extern fn()",
      "extern r\"C\" fn()",
      "for<'a> fn(&'a u8) -> &'a u8",
      "for<'a, 'b> unsafe extern \"system\" fn(&'a u8, &'b u8)",
      "fn(x: u8, _: u16)",
      "fn(#[attr] x: u8, #[a] #[b(c)] u16)",
      "fn(r#type: u8)",
      "fn(fn(u8) -> u8) -> fn() -> u8",
      "fn()->u8",
      "Option<fn(&mut Formatter<'_>) -> fmt::Result>",
      // impl and dyn
      "impl Fn() -> u8",
      "impl Iterator<Item = u8> + Send + 'a",
      "impl Future<Output = ()> + use<'a, T>",
      "impl use<> + Sized",
      "impl Sized + use<'a, Self,>",
      "impl ?Sized + Trait",
      "impl for<'a> Fn(&'a u8)",
      "impl Trait +",
      "impl 'a + Trait",
      "dyn Trait",
      "dyn Trait + 'static",
      "dyn 'a + Trait",
      "dyn for<'a> Fn(&'a u8) -> &'a u8 + Send",
      "dyn (Trait) + Send",
      "dyn (?Sized)",
      "dyn (for<'a> Tr<'a>) + Send",
      "dyn ::std::any::Any",
      "dyn Tr<'a, T, Assoc = u8>",
      "dyn r#dyn",
      "r#dyn",
      "r#impl::X",
      // qualified paths
      "<T as Trait>::Assoc",
      "<T>::Assoc",
      "<Vec<T> as IntoIterator>::IntoIter",
      "<<T as A>::B as C>::D",
      "<T as Trait<U>>::Assoc<'a>",
      "<T as Trait>::Assoc::Deeper",
      "<dyn Trait + Send as Other>::X",
      "<[u8]>::len",
      "<() as ::core::default::Default>::Output",
      "<T as Tr>::Fn(u8)",
      // macro invocations
      "m!()",
      "m![u8]",
      "m!{}",
      "std::m!(x y z)",
      "::a::m!(<)",
      // trait objects written without `dyn`
      "Trait + Send",
      "Trait + 'static",
      "for<'a> Trait<'a>",
      "for<'a> Fn(&'a u8) + Send",
      // larger real-world types
      "Option<Box<dyn Fn(u8) -> u8 + Send + Sync + 'static>>",
      "Result<(), Box<dyn std::error::Error + Send + Sync>>",
      "Box<dyn FnMut(&[u8]) -> Result<usize, io::Error> + Send + 'a>",
      "Pin<Box<dyn Future<Output = Result<(), E>> + Send + 'static>>",
      "Pin<&mut dyn Future<Output = T>>",
      "PhantomData<fn() -> T>",
      "PhantomData<*const ()>",
      "Option<&'a mut [&'b str]>",
      "Vec<[u8; 32]>",
      "Vec<&'a (dyn Trait + 'a)>",
      "Box<dyn for<'a> Fn(&'a u8) + Send>",
      "Arc<Mutex<HashMap<String, Vec<Box<dyn Any>>>>>",
      "<<Self as Service<Request>>::Future as Future>::Output",
      "impl Stream<Item = Result<Bytes, Error>> + Unpin + Send + 'static",
      "fn(&mut dyn FnMut(&str) -> bool) -> Option<&'static str>",
      "Result<Response<BoxBody<Bytes, Infallible>>, hyper::Error>",
      "&'a mut (dyn Iterator<Item = &'a mut [u8; 4]> + 'a)",
  };
  SourceMap sources;
  for (const std::string& source : corpus) {
    expect_round_trip(sources, source, read_any_type, print_any_type);
  }
}

TEST(SyntaxType, StopsAtTheEndOfTheType) {
  // What follows a type is left for the caller.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"u8, u16", ", u16"},     {"Vec<u8> = x", "= x"},
      {"u8 {}", "{ }"},         {"&dyn A + B", "+ B"},
      {"Vec<u8>>", ">"},        {"T: Clone", ": Clone"},
      {"fn() -> A + B", "+ B"}, {"impl Fn() -> u8 + Send;", ";"},
      {"a::b<c> as d", "as d"}, {"[u8; 2] where", "where"},
  };
  SourceMap sources;
  for (const auto& [source, rest] : cases) {
    const TokenList tokens = sources.lex(source);
    // The cursor is given a pointer to this nesting counter, so the counter is declared first to
    // outlive it, and a new one per source starts the count at zero.
    int depth = 0;
    Cursor cursor(tokens, call_site_span(), &depth);
    auto type = read_type(cursor);
    ASSERT_TRUE(type.ok()) << source << ": " << type.error().message();
    TokenList left;
    while (!cursor.is_at_end()) left.push_back(cursor.take_token_tree());
    EXPECT_EQ(testing::print_tokens(left), rest) << source;
  }
}

TEST(SyntaxType, WithoutPlusReadsOneBound) {
  SourceMap sources;
  // With the flag off a bound list ends after its first bound. The `+` then stays unread and is
  // reported as an `unexpected token`.
  expect_error(sources, {"dyn A + B", "unexpected token", "+"}, read_type_without_plus);
  expect_error(sources, {"Trait + Send", "unexpected token", "+"}, read_type_without_plus);
  expect_round_trip(sources, "dyn A", read_type_without_plus, print_any_type);
  // The flag holds for the outermost type alone: inside the angle brackets a `+` can't belong to
  // what follows the type, and `dyn A + B` is read whole.
  expect_round_trip(sources, "Box<dyn A + B>", read_type_without_plus, print_any_type);
}

TEST(SyntaxType, MalformedTypesFailAtTheOffendingToken) {
  // `<` and `>` don't form a group, so the unclosed `Vec<u8` runs to the end of the input and
  // reports `<call site>`, while `[u8; ]` runs out inside a bracket group and reports its `]`. A
  // function pointer's parameter may have a name or `_` but no pattern, so in `fn(mut x: u8)` the
  // reader looks for a type at `mut`. Parentheses hold a single bound, hence the `)` wanted at the
  // `+` of `dyn (Trait + Send)`.
  expect_errors(read_any_type, {
                                   {"", "expected type", "<call site>"},
                                   {"fn", "expected `(`", "<call site>"},
                                   {"&", "expected type", "<call site>"},
                                   {"&'a", "expected type", "<call site>"},
                                   {"*u8", "expected `mut` or `const`", "u8"},
                                   {"[u8; ]", "expected expression", "]"},
                                   {"[u8 u16]", "expected `;` or `]`", "u16"},
                                   {"[]", "expected type", "]"},
                                   {"(u8 u16)", "expected `,` or `)`", "u16"},
                                   {"(,)", "expected type", ","},
                                   {"Vec<u8", "expected `,` or `>`", "<call site>"},
                                   {"Vec<u8 u16>", "expected `,` or `>`", "u16"},
                                   {"Vec<,>", "expected type", ","},
                                   {"Vec<Item = >", "expected type", ">"},
                                   {"Trait<Item: >", "expected bound", ">"},
                                   {"Vec<u8>>", "unexpected token", ">"},
                                   {"u8 u16", "unexpected token", "u16"},
                                   {"<T as Trait>", "expected `::`", "<call site>"},
                                   {"<T Trait>::X", "expected `as` or `>`", "Trait"},
                                   {"<T as Trait::X", "expected `>`", "<call site>"},
                                   {"a::", "expected identifier", "<call site>"},
                                   {"a::fn", "expected identifier, found keyword `fn`", "fn"},
                                   {"a::<>::", "expected identifier", "<call site>"},
                                   {"fn(u8 u16)", "expected `,` or `)`", "u16"},
                                   {"fn(..., u8)", "`...` must be the last parameter", "u8"},
                                   {"fn(x: ... u8)", "expected `,` or `)`", "u8"},
                                   {"fn(mut x: u8)", "expected type", "mut"},
                                   {"fn() ->", "expected type", "<call site>"},
                                   {"extern \"C\" u8", "expected `fn`", "u8"},
                                   {"unsafe u8", "expected `fn`", "u8"},
                                   {"extern 1 fn()", "expected `fn`", "1"},
                                   {"dyn", "expected bound", "<call site>"},
                                   {"impl +", "expected bound", "+"},
                                   {"dyn ~const Trait", "expected bound", "~"},
                                   {"impl const Trait", "expected bound", "const"},
                                   {"impl use<3>", "expected lifetime or type parameter", "3"},
                                   {"impl use<'a 'b>", "expected `,` or `>`", "'b"},
                                   {"impl use 'a", "expected `<`", "'a"},
                                   {"dyn (Trait + Send)", "expected `)`", "+"},
                                   {"dyn ('a)", "expected path", "'a"},
                                   {"dyn ?", "expected path", "<call site>"},
                                   {"for<'a>", "expected `fn` or path", "<call site>"},
                                   {"for<'a", "expected `,` or `>`", "<call site>"},
                                   {"Fn(u8 u16)", "expected `,` or `)`", "u16"},
                                   {"{ x }", "expected type", "{ x }"},
                                   {"1", "expected type", "1"},
                                   {"'a", "expected type", "'a"},
                                   {"mut u8", "expected type", "mut"},
                                   {"?Sized", "expected type", "?"},
                                   {"self::", "expected identifier", "<call site>"},
                               });
}

TEST(SyntaxType, InvisibleGroupIsOneType) {
  SourceMap sources;
  const auto read_whole = [](const TokenList& tokens) {
    return parse_whole_input(tokens, read_any_type);
  };
  // Source text to put before and after one invisible group that holds `std::vec::Vec<u8>`. The
  // positions cover a whole type, a generic argument, a reference target, a bound, the self type
  // of a qualified path, a pointer target and the value of an associated type.
  const std::vector<std::pair<std::string, std::string>> accepted = {
      {"", ""},        {"Vec<", ">"},          {"&", ""},       {"dyn ", " + Send"},
      {"", " + Send"}, {"<", " as Trait>::X"}, {"*const ", ""}, {"Foo<Item = ", ">"},
  };
  for (const auto& [before, after] : accepted) {
    const TokenList tokens =
        with_group(sources, before, invisible_group(sources, "std::vec::Vec<u8>"), after);
    auto type = read_whole(tokens);
    ASSERT_TRUE(type.ok()) << before << "$t" << after << ": " << type.error().message();
    // `type->tokens` has to hold the group itself: a reader that unwrapped it and kept the inner
    // tokens would succeed above and still differ here.
    EXPECT_EQ(syntax_node_testing::first_difference(tokens, type->tokens), "");
  }
  // A const argument handed in by a macro is one argument too.
  EXPECT_TRUE(read_whole(with_group(sources, "Foo<", invisible_group(sources, "1 + 2"), ">")).ok());

  // The group stands for one type, so its content must be used up by that type. After `u8` the
  // leftover `u16` is refused inside the group, and the error points at the token there rather
  // than at the group.
  const TokenList not_a_type = with_group(sources, "", invisible_group(sources, "u8 u16"), "");
  auto error = read_whole(not_a_type);
  ASSERT_FALSE(error.ok());
  EXPECT_EQ(error.error().message(), "unexpected token");
  EXPECT_EQ(sources.span_text(error.error().messages().front().start), "u16");

  // An empty group is not skipped as if it weren't there: it stands where the target of `&` is due
  // and fails as a missing type.
  auto empty = read_whole(with_group(
      sources, "&", GroupToken(GroupDelimiter::None, TokenList{}, call_site_span()), ""));
  ASSERT_FALSE(empty.ok());
  EXPECT_EQ(empty.error().message(), "expected type");
}

TEST(SyntaxType, FragmentsInsideTypesKeepTheirGroups) {
  SourceMap sources;
  // Inside a group a `+` belongs to the fragment, so `&«dyn A + B»` is a reference to the whole
  // bound list, which `&dyn A + B` without a group is not. Groups may also wrap one type several
  // times over, as in `«««u8»»»`; `show_fragments` writes them out, so a lost or added layer shows
  // up in the comparison.
  for (const std::string source :
       {"&«dyn A + B»", "«Tr» + Send", "&«'a» «u8»", "&«'a» mut «[u8]»", "*const «T»",
        "for<«'a»> fn(&«'a» u8) -> «u8»", "Box<dyn «Tr» + «'a»>", "impl «Fn(u8) -> u8» + «Send»",
        "Vec<«'a», «u8»>", "Foo<«1 + 2», N = «{ 3 }»>", "<«T» as «Tr»>::X", "fn() -> «dyn A + B»",
        "&«&«dyn A + B»»", "(«u8», «(u8,)»)", "[«u8»; «N»]", "«««u8»»»", "«dyn «Tr» + 'a»",
        "«&'a» «str»"}) {
    SCOPED_TRACE(source);
    const TokenList tokens = syntax_node_testing::lex_fragments(sources, source);
    const auto type = parse_whole_input(tokens, read_any_type);
    ASSERT_TRUE(type.ok()) << type.error().message();
    EXPECT_EQ(syntax_node_testing::show_fragments(type->tokens),
              syntax_node_testing::show_fragments(tokens));
  }
  // `&$t` with `$t` = `A` is one reference: a `+` after it is not part of it,
  // no more than after `&A`.
  const struct {
    // Source in the `«…»` notation, with the message and the place it must fail at. A fragment is
    // a complete item, so in `Vec<«u8» u16>` a separator is due right after it, and `«'a»` is
    // refused just as a bare `'a` is.
    std::string source;
    std::string message;
    std::string at;
  } refused[] = {
      {"&«A» + B", "unexpected token", "+"},           {"&«dyn A» + B", "unexpected token", "+"},
      {"«u8» u16", "unexpected token", "u16"},         {"«'a»", "expected type", "'a"},
      {"Vec<«u8» u16>", "expected `,` or `>`", "u16"},
  };
  for (const auto& r : refused) {
    const TokenList tokens = syntax_node_testing::lex_fragments(sources, r.source);
    const auto type = parse_whole_input(tokens, read_any_type);
    ASSERT_FALSE(type.ok()) << r.source;
    EXPECT_EQ(type.error().message(), r.message) << r.source;
    EXPECT_EQ(sources.span_text(type.error().messages().front().start), r.at) << r.source;
  }
}

TEST(SyntaxType, RefusesNestingDeeperThanTheLimit) {
  const std::size_t depth = 100000;
  // The sources nest through different constructs, as a depth check left out of one of them would
  // let the recursion run on there. The `Iterator` row opens two argument lists per repetition, so
  // half the count gives the same 100000 levels. The last row nests through the bounds inside a
  // `for<...>` parameter list.
  const std::vector<std::string> deep = {
      nested("Vec<", "u8", ">", depth),
      nested("&", "u8", "", depth),
      nested("(", "u8", ")", depth),
      nested("<", "T", ">::X", depth),
      nested("fn(", "", ")", depth),
      nested("dyn Fn(", "", ")", depth),
      nested("Iterator<Item: Iterator<Item = ", "u8", ">>", depth / 2),
      "for<" + nested("T: for<", "U", "> Tr", depth) + "> fn()",
  };
  SourceMap sources;
  for (const std::string& source : deep) {
    const TokenList tokens = sources.lex(source);
    auto type = parse_whole_input(tokens, read_any_type);
    // Cuts the source down for the failure message: the `Vec<` row has 400000 characters of
    // opening text, `u8` and 100000 closing brackets, 500002 in all.
    ASSERT_FALSE(type.ok()) << source.substr(0, 20);
    EXPECT_EQ(type.error().message(), kTooDeepMessage) << source.substr(0, 20);
  }
  // Invisible groups inside invisible groups.
  TokenList tokens;
  // Here one group token holds the whole nesting. No bracket is written for these levels, so the
  // depth must be counted on entering invisible groups too.
  tokens.push_back(syntax_node_testing::nested_invisible(sources, "u8", depth));
  auto type = parse_whole_input(tokens, read_any_type);
  ASSERT_FALSE(type.ok());
  EXPECT_EQ(type.error().message(), kTooDeepMessage);

  // Well below the limit, deep types still read.
  expect_round_trip(sources, nested("Vec<", "u8", ">", 60), read_any_type, print_any_type);
  // The other side of the limit: 200 references and 60 argument lists must still read, so lowering
  // the limit, or charging more of it per level, can break these two checks.
  expect_round_trip(sources, nested("&", "u8", "", 200), read_any_type, print_any_type);
}

}  // namespace
}  // namespace qm
