// The exact output of the generators for their main forms: every token, its
// spacing and the source text its span covers. Any change to how the output is
// written must leave these texts as they are.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "tests/host/test_host.h"
#include "tests/host/token_walk.h"

namespace qm::testing {
namespace {

// The output as runs of tokens whose spans cover the same source text, one run
// a line: `[SPAN] tokens`. SPAN is that text, `@` for the call site, or `=` for
// a run of tokens whose spans each cover exactly their own text (a token that
// continues the run before it stays in that run). Tokens are written as
// print_tokens writes them (no blank after a joint punctuation character); a
// joint character that ends a run is marked with a `~` after it. A group's two
// delimiters carry the group's span.
std::string span_runs(const TokenList& tokens, const SourceMap& sources) {
  std::string out;
  // How the current run was opened: covered source text, `@` or `=`. A new token is compared with
  // this, not with the token before it.
  std::string run_span;
  // Whether the last token written was joint punctuation. It decides both the blank before the
  // next token and the `~` when that token opens a new run.
  bool joint = false;
  // Makes the first token open a run even if its span covers no text, which would equal the still
  // empty run_span.
  bool started = false;
  // Writes one token or delimiter. It first decides whether the token belongs to the current run,
  // then settles what stands between it and the token before, and only then records its own
  // spacing for the next call.
  const auto add = [&](const std::string& text, SourceSpan span, bool is_joint) {
    const std::string where = sources.is_call_site(span) ? "@" : sources.span_text(span);
    // There are two ways to stay in a run: the same covered text, or a `=` run and a token that
    // covers exactly itself. The first is why the generated `;` after `block_on(body)` stays in
    // the `[;]` run of the `answers` case and does not open a `=` run, though its span text equals
    // its own text.
    const bool same_run = started && (where == run_span || (run_span == "=" && where == text));
    if (!same_run) {
      // joint still describes the token before, the last of the run that ends here. Without the
      // mark, a joint character at the end of a run would look like one that stands alone.
      if (joint) out += '~';
      // `main` covering `main` opens a `=` run. The `(` of an empty parameter list covers `()`,
      // which differs from its own text, so the group shows as `[()] ( )`.
      run_span = where == text ? "=" : where;
      // Each run starts with a line break, the first included, so the text begins with an empty
      // line, as do the raw strings it is compared with.
      out += "\n[" + run_span + "] ";
      started = true;
    } else if (!joint) {
      // Only within a run: a new run already has the blank after its bracket. After a joint
      // character there is none, so two colons print as `::`.
      out += ' ';
    }
    out += text;
    joint = is_joint;
  };
  const auto delimiter = [](const GroupToken& group, bool open) {
    switch (group.delimiter()) {
      case GroupDelimiter::Parenthesis: return std::string(open ? "(" : ")");
      case GroupDelimiter::Brace: return std::string(open ? "{" : "}");
      case GroupDelimiter::Bracket: return std::string(open ? "[" : "]");
      // Leaves the switch for the return below, which makes a group without visible delimiters
      // show in the text.
      case GroupDelimiter::None: break;
    }
    return std::string(open ? "<none>" : "</none>");
  };
  // The second function is called when the walk enters a group and the third when it leaves, so
  // nested groups come out flat. Both pass the span of the whole group, and false for joint, so a
  // delimiter is followed by a blank within its run.
  walk_tokens(
      tokens,
      [&](const TokenItem& token) {
        if (const auto* ident = as_ident(token)) return add(ident->printed(), ident->span(), false);
        if (const auto* punct = as_punct(token)) {
          return add(std::string(1, punct->ch()), punct->span(), punct->is_joint());
        }
        // Whatever is neither identifier nor punctuation is taken as a literal and the pointer is
        // used unchecked; this counts on groups going to the other two functions.
        add(std::string(as_literal(token)->text()), token_span(token), false);
      },
      [&](const GroupToken& group) { add(delimiter(group, true), group.span(), false); },
      [&](const GroupToken& group) { add(delimiter(group, false), group.span(), false); });
  // The last token has no successor to trigger the mark, so it is written here.
  if (joint) out += '~';
  return out + "\n";
}

// One expansion and its expected text. The texts are views, so a string built at run time must
// outlive the table that refers to it.
struct Case {
  // Picks the generator. In the first table the test entries add a test attribute and, after the
  // body, a pinned rebinding as `dyn Future` whose Output is the declared return type, or `()`
  // without one; the main entries do neither.
  qm_entry_id entry;
  std::string_view args;
  std::string_view item;
  // Compared whole with the result of span_runs, so a changed span fails a case even when the
  // tokens are the same.
  std::string_view expected;
};

void expect_outputs(const Case* begin, const Case* end) {
  for (const Case* c = begin; c != end; ++c) {
    SCOPED_TRACE(std::string(c->args) + " / " + std::string(c->item));
    // A new map for each case; it must live until span_runs has looked up the spans of the output.
    SourceMap sources;
    const Expansion expansion = expand(c->entry, c->args, c->item, sources);
    // A panic ends the table here, with its message, before the output is read. A mere difference
    // in text is an EXPECT and lets later cases run.
    ASSERT_FALSE(expansion.panicked) << expansion.panic_message;
    EXPECT_EQ(span_runs(expansion.output, sources), c->expected);
  }
}

// The outputs share a shape: `async` leaves the signature, and the user's block becomes `let body
// = async {...};`. Then come a block with the runtime, kept by `cfg(all())`, which is true when
// empty, and one with `panic!` under the negated condition, so just one of the two is compiled.
// Tokens from the user keep their own spans. The first and last tree of the body's last statement
// supply a start and an end span for generated code, and many other generated tokens stand at the
// call site.
TEST(GeneratedTokens, Entries) {
  // In `run().await` the start is `run` and the end is `await`: the builder path with its
  // constructor and `build()` take the start; `enable_all`, `expect` and `block_on` take the end.
  // For `a; b(1)` they are `b` and the group `(1)`, and a lone `go` serves as both, so the runs
  // merge. Option values stand at the call site, and `4` is written as `4usize`. Builder calls
  // need not follow the order of the settings: `start_paused` comes before `unhandled_panic` where
  // the attribute names them the other way round.
  const Case cases[] = {
      // main: the multi-thread flavor by default; the spans of the last statement.
      {QM_ENTRY_MAIN, "", "async fn main() { run().await }",
       R"pin(
[=] fn main
[()] ( )
[{ run().await }] {
[@] let body = async
[{ run().await }] {
[=] run
[()] ( )
[=] . await
[{ run().await }] }
[@] ;
[await] # [ cfg ( all ( ) ) ] # [ allow ( clippy :: expect_used , clippy :: diverging_sub_expression , clippy :: needless_return , clippy :: unwrap_in_result ) ] { return
[run] quova :: runtime :: Builder :: new_multi_thread ( )
[await] . enable_all ( ) .
[run] build ( )
[await] . expect ( "Failed building the Runtime" ) . block_on (
[@] body
[await] ) ; } # [ cfg ( not ( all ( ) ) ) ] { panic ! ( "fell through checks" ) }
[{ run().await }] }
)pin"},
      // test: the test attribute, the pinned and typed body, the current-thread flavor;
      // a last statement ending in `;` gives that `;` as the end span.
      {QM_ENTRY_TEST, "", "async fn answers() { check().await; }",
       R"pin(
[@] # [ :: core :: prelude :: v1 :: test ]
[=] fn answers
[()] ( )
[{ check().await; }] {
[@] let body = async
[{ check().await; }] {
[=] check
[()] ( )
[=] . await ;
[{ check().await; }] }
[@] ;
[check] quova
[@] :: pin ! ( body ) ; let body : :: core :: pin :: Pin < & mut dyn :: core :: future :: Future < Output = ( ) >> = body ;
[;] # [ cfg ( all ( ) ) ] # [ allow ( clippy :: expect_used , clippy :: diverging_sub_expression , clippy :: needless_return , clippy :: unwrap_in_result ) ] { return
[check] quova :: runtime :: Builder :: new_current_thread ( )
[;] . enable_all ( ) .
[check] build ( )
[;] . expect ( "Failed building the Runtime" ) . block_on (
[@] body
[;] ) ; } # [ cfg ( not ( all ( ) ) ) ] { panic ! ( "fell through checks" ) }
[{ check().await; }] }
)pin"},
      // Only the last statement gives spans; a group there is one tree.
      {QM_ENTRY_MAIN, "flavor = \"current_thread\"", "async fn main() { a; b(1) }",
       R"pin(
[=] fn main
[()] ( )
[{ a; b(1) }] {
[@] let body = async
[{ a; b(1) }] {
[=] a ; b
[(1)] (
[=] 1
[(1)] )
[{ a; b(1) }] }
[@] ;
[(1)] # [ cfg ( all ( ) ) ] # [ allow ( clippy :: expect_used , clippy :: diverging_sub_expression , clippy :: needless_return , clippy :: unwrap_in_result ) ] { return
[b] quova :: runtime :: Builder :: new_current_thread ( )
[(1)] . enable_all ( ) .
[b] build ( )
[(1)] . expect ( "Failed building the Runtime" ) . block_on (
[@] body
[(1)] ) ; } # [ cfg ( not ( all ( ) ) ) ] { panic ! ( "fell through checks" ) }
[{ a; b(1) }] }
)pin"},
      // Worker threads; one tree in the last statement gives both spans.
      {QM_ENTRY_MAIN, "flavor = \"multi_thread\", worker_threads = 4", "pub async fn main() { go }",
       R"pin(
[=] pub fn main
[()] ( )
[{ go }] {
[@] let body = async
[{ go }] {
[=] go
[{ go }] }
[@] ;
[go] # [ cfg ( all ( ) ) ] # [ allow ( clippy :: expect_used , clippy :: diverging_sub_expression , clippy :: needless_return , clippy :: unwrap_in_result ) ] { return quova :: runtime :: Builder :: new_multi_thread ( ) . worker_threads (
[@] 4usize
[go] ) . enable_all ( ) . build ( ) . expect ( "Failed building the Runtime" ) . block_on (
[@] body
[go] ) ; } # [ cfg ( not ( all ( ) ) ) ] { panic ! ( "fell through checks" ) }
[{ go }] }
)pin"},
      // A paused clock.
      {QM_ENTRY_TEST, "start_paused = true", "async fn waits() { sleep().await }",
       R"pin(
[@] # [ :: core :: prelude :: v1 :: test ]
[=] fn waits
[()] ( )
[{ sleep().await }] {
[@] let body = async
[{ sleep().await }] {
[=] sleep
[()] ( )
[=] . await
[{ sleep().await }] }
[@] ;
[sleep] quova
[@] :: pin ! ( body ) ; let body : :: core :: pin :: Pin < & mut dyn :: core :: future :: Future < Output = ( ) >> = body ;
[await] # [ cfg ( all ( ) ) ] # [ allow ( clippy :: expect_used , clippy :: diverging_sub_expression , clippy :: needless_return , clippy :: unwrap_in_result ) ] { return
[sleep] quova :: runtime :: Builder :: new_current_thread ( ) . start_paused (
[@] true
[sleep] )
[await] . enable_all ( ) .
[sleep] build ( )
[await] . expect ( "Failed building the Runtime" ) . block_on (
[@] body
[await] ) ; } # [ cfg ( not ( all ( ) ) ) ] { panic ! ( "fell through checks" ) }
[{ sleep().await }] }
)pin"},
      // A panic behaviour names the crate path again.
      {QM_ENTRY_TEST, "unhandled_panic = \"shutdown_runtime\"", "async fn t() { x }",
       R"pin(
[@] # [ :: core :: prelude :: v1 :: test ]
[=] fn t
[()] ( )
[{ x }] {
[@] let body = async
[{ x }] {
[=] x
[{ x }] }
[@] ;
[x] quova
[@] :: pin ! ( body ) ; let body : :: core :: pin :: Pin < & mut dyn :: core :: future :: Future < Output = ( ) >> = body ;
[x] # [ cfg ( all ( ) ) ] # [ allow ( clippy :: expect_used , clippy :: diverging_sub_expression , clippy :: needless_return , clippy :: unwrap_in_result ) ] { return quova :: runtime :: Builder :: new_current_thread ( ) . unhandled_panic ( quova
[@] :: runtime :: UnhandledPanic :: ShutdownRuntime
[x] ) . enable_all ( ) . build ( ) . expect ( "Failed building the Runtime" ) . block_on (
[@] body
[x] ) ; } # [ cfg ( not ( all ( ) ) ) ] { panic ! ( "fell through checks" ) }
[{ x }] }
)pin"},
      // Both options at once in an empty body: every span is the call site.
      {QM_ENTRY_TEST_RT, "unhandled_panic = \"ignore\", start_paused = false", "async fn t() {}",
       R"pin(
[@] # [ :: core :: prelude :: v1 :: test ]
[=] fn t
[()] ( )
[{}] {
[@] let body = async
[{}] { }
[@] ; quova :: pin ! ( body ) ; let body : :: core :: pin :: Pin < & mut dyn :: core :: future :: Future < Output = ( ) >> = body ; # [ cfg ( all ( ) ) ] # [ allow ( clippy :: expect_used , clippy :: diverging_sub_expression , clippy :: needless_return , clippy :: unwrap_in_result ) ] { return quova :: runtime :: Builder :: new_current_thread ( ) . start_paused ( false ) . unhandled_panic ( quova :: runtime :: UnhandledPanic :: Ignore ) . enable_all ( ) . build ( ) . expect ( "Failed building the Runtime" ) . block_on ( body ) ; } # [ cfg ( not ( all ( ) ) ) ] { panic ! ( "fell through checks" ) }
[{}] }
)pin"},
      // A configured crate path carries the span of its literal.
      {QM_ENTRY_MAIN, "crate = \"rt\"", "async fn main() { go }",
       R"pin(
[=] fn main
[()] ( )
[{ go }] {
[@] let body = async
[{ go }] {
[=] go
[{ go }] }
[@] ;
[go] # [ cfg ( all ( ) ) ] # [ allow ( clippy :: expect_used , clippy :: diverging_sub_expression , clippy :: needless_return , clippy :: unwrap_in_result ) ] { return
["rt"] rt
[go] :: runtime :: Builder :: new_multi_thread ( ) . enable_all ( ) . build ( ) . expect ( "Failed building the Runtime" ) . block_on (
[@] body
[go] ) ; } # [ cfg ( not ( all ( ) ) ) ] { panic ! ( "fell through checks" ) }
[{ go }] }
)pin"},
      // In a test it heads the `pin!` call too.
      {QM_ENTRY_TEST, "crate = \"::a::b\"", "async fn t() { go }",
       R"pin(
[@] # [ :: core :: prelude :: v1 :: test ]
[=] fn t
[()] ( )
[{ go }] {
[@] let body = async
[{ go }] {
[=] go
[{ go }] }
[@] ;
["::a::b"] :: a :: b
[@] :: pin ! ( body ) ; let body : :: core :: pin :: Pin < & mut dyn :: core :: future :: Future < Output = ( ) >> = body ;
[go] # [ cfg ( all ( ) ) ] # [ allow ( clippy :: expect_used , clippy :: diverging_sub_expression , clippy :: needless_return , clippy :: unwrap_in_result ) ] { return
["::a::b"] :: a :: b
[go] :: runtime :: Builder :: new_current_thread ( ) . enable_all ( ) . build ( ) . expect ( "Failed building the Runtime" ) . block_on (
[@] body
[go] ) ; } # [ cfg ( not ( all ( ) ) ) ] { panic ! ( "fell through checks" ) }
[{ go }] }
)pin"},
      // The user's attributes first; the return type in the typed body.
      {QM_ENTRY_TEST, "", "#[ignore] async fn t() -> Result<(), E> { Ok(()) }",
       R"pin(
[=] #
[[ignore]] [
[=] ignore
[[ignore]] ]
[@] # [ :: core :: prelude :: v1 :: test ]
[=] fn t
[()] ( )
[=] -> Result <
[()] ( )
[=] , E >
[{ Ok(()) }] {
[@] let body = async
[{ Ok(()) }] {
[=] Ok
[(())] (
[()] ( )
[(())] )
[{ Ok(()) }] }
[@] ;
[Ok] quova
[@] :: pin ! ( body ) ; let body : :: core :: pin :: Pin < & mut dyn :: core :: future :: Future < Output =
[=] Result <
[()] ( )
[=] , E >
[@] >> = body ;
[(())] # [ cfg ( all ( ) ) ] # [ allow ( clippy :: expect_used , clippy :: diverging_sub_expression , clippy :: needless_return , clippy :: unwrap_in_result ) ] { return
[Ok] quova :: runtime :: Builder :: new_current_thread ( )
[(())] . enable_all ( ) .
[Ok] build ( )
[(())] . expect ( "Failed building the Runtime" ) . block_on (
[@] body
[(())] ) ; } # [ cfg ( not ( all ( ) ) ) ] { panic ! ( "fell through checks" ) }
[{ Ok(()) }] }
)pin"},
      // The main family never uses the return type.
      {QM_ENTRY_MAIN, "", "async fn main() -> u8 { 0 }",
       R"pin(
[=] fn main
[()] ( )
[=] -> u8
[{ 0 }] {
[@] let body = async
[{ 0 }] {
[=] 0
[{ 0 }] }
[@] ;
[0] # [ cfg ( all ( ) ) ] # [ allow ( clippy :: expect_used , clippy :: diverging_sub_expression , clippy :: needless_return , clippy :: unwrap_in_result ) ] { return quova :: runtime :: Builder :: new_multi_thread ( ) . enable_all ( ) . build ( ) . expect ( "Failed building the Runtime" ) . block_on (
[@] body
[0] ) ; } # [ cfg ( not ( all ( ) ) ) ] { panic ! ( "fell through checks" ) }
[{ 0 }] }
)pin"},
      // The local flavor: the guard, then both blocks gated on the unstable flag.
      {QM_ENTRY_MAIN, "flavor = \"local\"", "async fn main() { go }",
       R"pin(
[=] fn main
[()] ( )
[{ go }] {
[@] let body = async
[{ go }] {
[=] go
[{ go }] }
[@] ; # [ cfg ( not ( quova_unstable ) ) ] compile_error ! ( "The local runtime flavor is only available when `quova_unstable` is set." ) ;
[go] # [ cfg ( all (
[@] quova_unstable
[go] ) ) ] # [ allow ( clippy :: expect_used , clippy :: diverging_sub_expression , clippy :: needless_return , clippy :: unwrap_in_result ) ] { return quova :: runtime :: Builder :: new_current_thread ( ) . enable_all ( ) . build_local ( Default :: default ( ) ) . expect ( "Failed building the Runtime" ) . block_on (
[@] body
[go] ) ; } # [ cfg ( not ( all (
[@] quova_unstable
[go] ) ) ) ] { panic ! ( "fell through checks" ) }
[{ go }] }
)pin"},
      // The same in a test: the guard comes after the body binding.
      {QM_ENTRY_TEST, "flavor = \"local\"", "async fn t() { go }",
       R"pin(
[@] # [ :: core :: prelude :: v1 :: test ]
[=] fn t
[()] ( )
[{ go }] {
[@] let body = async
[{ go }] {
[=] go
[{ go }] }
[@] ;
[go] quova
[@] :: pin ! ( body ) ; let body : :: core :: pin :: Pin < & mut dyn :: core :: future :: Future < Output = ( ) >> = body ; # [ cfg ( not ( quova_unstable ) ) ] compile_error ! ( "The local runtime flavor is only available when `quova_unstable` is set." ) ;
[go] # [ cfg ( all (
[@] quova_unstable
[go] ) ) ] # [ allow ( clippy :: expect_used , clippy :: diverging_sub_expression , clippy :: needless_return , clippy :: unwrap_in_result ) ] { return quova :: runtime :: Builder :: new_current_thread ( ) . enable_all ( ) . build_local ( Default :: default ( ) ) . expect ( "Failed building the Runtime" ) . block_on (
[@] body
[go] ) ; } # [ cfg ( not ( all (
[@] quova_unstable
[go] ) ) ) ] { panic ! ( "fell through checks" ) }
[{ go }] }
)pin"},
      // A settings error: the recovery configuration, then the error.
      {QM_ENTRY_MAIN, "flavor = \"multi_thread\", foo = 1", "async fn main() { go }",
       R"pin(
[=] fn main
[()] ( )
[{ go }] {
[@] let body = async
[{ go }] {
[=] go
[{ go }] }
[@] ;
[go] # [ cfg ( all ( ) ) ] # [ allow ( clippy :: expect_used , clippy :: diverging_sub_expression , clippy :: needless_return , clippy :: unwrap_in_result ) ] { return quova :: runtime :: Builder :: new_current_thread ( ) . enable_all ( ) . build ( ) . expect ( "Failed building the Runtime" ) . block_on (
[@] body
[go] ) ; } # [ cfg ( not ( all ( ) ) ) ] { panic ! ( "fell through checks" ) }
[{ go }] }
[foo] :: core :: compile_error !
[1] { "Unknown attribute foo is specified; expected one of: `flavor`, `worker_threads`, `start_paused`, `crate`, `unhandled_panic`" }
)pin"},
      // main_rt refuses the default flavor; the error stands at the call site.
      {QM_ENTRY_MAIN_RT, "", "async fn main() { go }",
       R"pin(
[=] fn main
[()] ( )
[{ go }] {
[@] let body = async
[{ go }] {
[=] go
[{ go }] }
[@] ;
[go] # [ cfg ( all ( ) ) ] # [ allow ( clippy :: expect_used , clippy :: diverging_sub_expression , clippy :: needless_return , clippy :: unwrap_in_result ) ] { return quova :: runtime :: Builder :: new_current_thread ( ) . enable_all ( ) . build ( ) . expect ( "Failed building the Runtime" ) . block_on (
[@] body
[go] ) ; } # [ cfg ( not ( all ( ) ) ) ] { panic ! ( "fell through checks" ) }
[{ go }] }
[@] :: core :: compile_error ! { "The default runtime flavor is `multi_thread`, but the `rt-multi-thread` feature is disabled." }
)pin"},
  };
  // The last two rows above show what follows an error: the function is still generated, with a
  // current_thread runtime even where `flavor = "multi_thread"` stood before the failing setting,
  // and a `compile_error!` comes after it. For `foo = 1` the macro path has the span of `foo` and
  // its braces that of `1`, so together they enclose the setting. In the `local` rows
  // `quova_unstable` fills the condition that is otherwise empty, and `build_local` takes the
  // place of `build`; the flag name itself stands at the call site.
  expect_outputs(std::begin(cases), std::end(cases));
}

// 64 trees: the most the output enum takes.
std::string sixty_four_trees() {
  std::string text = "(";
  // Each `_` has a blank before it, since `__` would lex as a single identifier.
  for (int k = 0; k < 64; ++k) text += " _";
  return text + " )";
}

// The trees inside the parentheses are counted, and a count of n gives type parameters and
// variants `_0` to `_(n-1)`, plus `Disabled`. Mask has at least one bit for each tree: 8 trees
// still fit `u8`, 9 need `u16`, and 64 fill `u64`. No token takes a span from the input, so the
// output is a single `[@]` run.
TEST(GeneratedTokens, SelectOutputEnum) {
  constexpr qm_entry_id kEnum = QM_ENTRY_SELECT_DECLARE_OUTPUT_ENUM;
  // Named and kept for the whole test, because the table holds only a view of it; a temporary
  // would leave that view dangling.
  const std::string kSixtyFour = sixty_four_trees();
  // The counts 1, 8, 9 and 64 sit at the edges of mask widths. The last expected text is an
  // ordinary literal joined from pieces, so it spells out its first and last line breaks as `\n`.
  const Case cases[] = {
      {kEnum, "", "(_)",
       R"pin(
[@] pub ( super ) enum Out < _0 > { _0 ( _0 ) , Disabled , } pub ( super ) type Mask = u8 ;
)pin"},
      {kEnum, "", "(_ _ _ _ _ _ _ _)",
       R"pin(
[@] pub ( super ) enum Out < _0 , _1 , _2 , _3 , _4 , _5 , _6 , _7 > { _0 ( _0 ) , _1 ( _1 ) , _2 ( _2 ) , _3 ( _3 ) , _4 ( _4 ) , _5 ( _5 ) , _6 ( _6 ) , _7 ( _7 ) , Disabled , } pub ( super ) type Mask = u8 ;
)pin"},
      {kEnum, "", "(_ _ _ _ _ _ _ _ _)",
       R"pin(
[@] pub ( super ) enum Out < _0 , _1 , _2 , _3 , _4 , _5 , _6 , _7 , _8 > { _0 ( _0 ) , _1 ( _1 ) , _2 ( _2 ) , _3 ( _3 ) , _4 ( _4 ) , _5 ( _5 ) , _6 ( _6 ) , _7 ( _7 ) , _8 ( _8 ) , Disabled , } pub ( super ) type Mask = u16 ;
)pin"},
      {kEnum, "", kSixtyFour,
       "\n[@] pub ( super ) enum Out <"
       " _0 , _1 , _2 , _3 , _4 , _5 , _6 , _7 , _8 , _9 , _10 , _11 , _12 , _13 , _14 , _15 ,"
       " _16 , _17 , _18 , _19 , _20 , _21 , _22 , _23 , _24 , _25 , _26 , _27 , _28 , _29 ,"
       " _30 , _31 , _32 , _33 , _34 , _35 , _36 , _37 , _38 , _39 , _40 , _41 , _42 , _43 ,"
       " _44 , _45 , _46 , _47 , _48 , _49 , _50 , _51 , _52 , _53 , _54 , _55 , _56 , _57 ,"
       " _58 , _59 , _60 , _61 , _62 , _63 > { _0 ( _0 ) , _1 ( _1 ) , _2 ( _2 ) , _3 ( _3 ) ,"
       " _4 ( _4 ) , _5 ( _5 ) , _6 ( _6 ) , _7 ( _7 ) , _8 ( _8 ) , _9 ( _9 ) , _10 ( _10 ) ,"
       " _11 ( _11 ) , _12 ( _12 ) , _13 ( _13 ) , _14 ( _14 ) , _15 ( _15 ) , _16 ( _16 ) ,"
       " _17 ( _17 ) , _18 ( _18 ) , _19 ( _19 ) , _20 ( _20 ) , _21 ( _21 ) , _22 ( _22 ) ,"
       " _23 ( _23 ) , _24 ( _24 ) , _25 ( _25 ) , _26 ( _26 ) , _27 ( _27 ) , _28 ( _28 ) ,"
       " _29 ( _29 ) , _30 ( _30 ) , _31 ( _31 ) , _32 ( _32 ) , _33 ( _33 ) , _34 ( _34 ) ,"
       " _35 ( _35 ) , _36 ( _36 ) , _37 ( _37 ) , _38 ( _38 ) , _39 ( _39 ) , _40 ( _40 ) ,"
       " _41 ( _41 ) , _42 ( _42 ) , _43 ( _43 ) , _44 ( _44 ) , _45 ( _45 ) , _46 ( _46 ) ,"
       " _47 ( _47 ) , _48 ( _48 ) , _49 ( _49 ) , _50 ( _50 ) , _51 ( _51 ) , _52 ( _52 ) ,"
       " _53 ( _53 ) , _54 ( _54 ) , _55 ( _55 ) , _56 ( _56 ) , _57 ( _57 ) , _58 ( _58 ) ,"
       " _59 ( _59 ) , _60 ( _60 ) , _61 ( _61 ) , _62 ( _62 ) , _63 ( _63 ) ,"
       " Disabled , } pub ( super ) type Mask = u64 ;\n"},
  };
  expect_outputs(std::begin(cases), std::end(cases));
}

}  // namespace
}  // namespace qm::testing
