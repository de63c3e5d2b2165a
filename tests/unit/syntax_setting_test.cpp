/*
 * Checks how a comma-separated list of settings is split and classified as bare paths, lists and
 * name-value pairs. Most tests describe the outcome as rows of Expected and pass them to
 * `expect_settings`, which reads the source and compares setting by setting. Where invisible
 * groups matter, the tests build the tokens themselves and look at the result directly, because
 * those groups have no counterpart in plain source text. The last test covers malformed lists and
 * the token at which each one fails.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/syntax/setting.h"
#include "tests/unit/syntax_node_support.h"
#include "tests/unit/syntax_value_support.h"

namespace qm {
namespace {

using syntax_testing::covered_text;
using syntax_testing::expect_errors;

// One setting as the tests describe it: its form, the printed name, the text
// the whole setting covers, and for a name-value setting the value's text and
// whether it is a literal.
struct Expected {
  SettingForm form;
  const char* name;
  const char* setting;
  // Rows for bare paths and lists leave out this and the next member, and so expect a value with
  // no text and no literal.
  const char* value = "";
  bool literal = false;
};

// Writes `::` by position and does not look at the stored separators, so only the leading one
// depends on the path's own tokens. Raw identifiers keep their prefix, as in `r#flavor`.
std::string printed_name(const Path& path) {
  std::string out = path.leading_sep.empty() ? "" : "::";
  for (std::size_t i = 0; i < path.segments.size(); ++i) {
    if (i > 0) out += "::";
    out += path.segments[i].ident.printed();
  }
  return out;
}

void expect_settings(const char* source, const std::vector<Expected>& expected) {
  qm::testing::SourceMap sources;
  const Result<SettingList> list = read_setting_list(sources.lex(source));
  ASSERT_TRUE(list.ok()) << source << ": " << list.error().message();
  // Guards the indexing below. An ASSERT leaves only this function, so the calling test goes on
  // with its next source.
  ASSERT_EQ(list->settings.size(), expected.size()) << source;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const Setting& setting = list->settings[i];
    const Expected& want = expected[i];
    EXPECT_EQ(setting.form, want.form) << source << " #" << i;
    EXPECT_EQ(printed_name(setting.path), want.name) << source << " #" << i;
    // The expected text is a piece of the source with its original spacing, such as `a { }`, and
    // not a printout of tokens.
    EXPECT_EQ(covered_text(sources, setting.tokens, source), want.setting) << source << " #" << i;
    EXPECT_EQ(covered_text(sources, setting.value.tokens, source), want.value)
        << source << " #" << i;
    EXPECT_EQ(setting.value.literal.has_value(), want.literal) << source << " #" << i;
    EXPECT_EQ(setting.list.has_value(), want.form == SettingForm::List) << source << " #" << i;
  }
}

constexpr SettingForm kBare = SettingForm::BarePath;
constexpr SettingForm kList = SettingForm::List;
constexpr SettingForm kValue = SettingForm::NameValue;

TEST(SyntaxSettingList, EmptyInputGivesNoSettings) { expect_settings("", {}); }

TEST(SyntaxSettingList, ThreeForms) {
  expect_settings("multi_thread", {{kBare, "multi_thread", "multi_thread"}});
  expect_settings("a::b", {{kBare, "a::b", "a::b"}});
  expect_settings("::a", {{kBare, "::a", "::a"}});
  expect_settings("flavor(x, y)", {{kList, "flavor", "flavor(x, y)"}});
  // Brackets and braces make a list just as parentheses do.
  expect_settings("a::b[c]", {{kList, "a::b", "a::b[c]"}});
  expect_settings("a { }", {{kList, "a", "a { }"}});
  expect_settings("flavor = \"current_thread\"",
                  {{kValue, "flavor", "flavor = \"current_thread\"", "\"current_thread\"", true}});
  // `-1` is a minus sign followed by a literal, so the value has tokens but no literal, unlike the
  // plain `1` further down.
  expect_settings("worker_threads = -1",
                  {{kValue, "worker_threads", "worker_threads = -1", "-1", false}});
  expect_settings("foo = bar", {{kValue, "foo", "foo = bar", "bar", false}});
  expect_settings("a::b = 1", {{kValue, "a::b", "a::b = 1", "1", true}});
}

TEST(SyntaxSettingList, KeywordsAndRawIdentifiersAsNames) {
  for (const char* name : {"crate", "self", "super", "Self", "type", "async", "fn", "_"}) {
    // Expected holds raw pointers, so the string needs a name here to stay alive until the
    // comparison is done.
    const std::string source = std::string(name) + " = 1";
    expect_settings(source.c_str(), {{kValue, name, source.c_str(), "1", true}});
  }
  expect_settings("r#flavor = 1", {{kValue, "r#flavor", "r#flavor = 1", "1", true}});
  expect_settings("crate", {{kBare, "crate", "crate"}});
  expect_settings("self::crate::type", {{kBare, "self::crate::type", "self::crate::type"}});
}

TEST(SyntaxSettingList, SeveralSettingsAndCommasInsideValues) {
  // The comma after `c(3)` closes the list without adding a fourth setting.
  expect_settings("a, b = 2, c(3),",
                  {{kBare, "a", "a"}, {kValue, "b", "b = 2", "2", true}, {kList, "c", "c(3)"}});
  // Splitting at each comma would cut the first value to `f::<A`. Commas in generic arguments,
  // call arguments and closure parameters belong to the value, and only one after a complete
  // expression starts the next setting.
  expect_settings("a = f::<A, B>(1, 2), b = |x, y| x, c = x as T<A, B>, d = true",
                  {{kValue, "a", "a = f::<A, B>(1, 2)", "f::<A, B>(1, 2)"},
                   {kValue, "b", "b = |x, y| x", "|x, y| x"},
                   {kValue, "c", "c = x as T<A, B>", "x as T<A, B>"},
                   {kValue, "d", "d = true", "true", true}});
}

TEST(SyntaxSettingList, NameInsideInvisibleGroup) {
  qm::testing::SourceMap sources;
  TokenList tokens;
  tokens.push_back(GroupToken(GroupDelimiter::None, sources.lex("a::b"), SourceSpan{}));
  tokens.append(sources.lex("= 1"));
  const Result<SettingList> list = read_setting_list(tokens);
  ASSERT_TRUE(list.ok()) << list.error().message();
  ASSERT_EQ(list->settings.size(), 1u);
  EXPECT_EQ(printed_name(list->settings[0].path), "a::b");
  EXPECT_EQ(list->settings[0].form, kValue);
  // The three tokens are the group, `=` and `1`: the name is read through the group, yet the
  // setting keeps the group as it came.
  EXPECT_EQ(list->settings[0].tokens.size(), 3u);
}

TEST(SyntaxSettingList, SettingsAndTheirPartsHandedOverByAMacro) {
  // `#[quova::main($m, ...)]` with `$m:meta`, and names and values that are
  // fragments of their own; `««...»»` is a fragment forwarded twice.
  const struct {
    const char* source;
    SettingForm form;
    const char* name;
    const char* setting;  // the setting's tokens, groups shown
    const char* literal;  // the value's literal, or "" for none
  } cases[] = {
      {"«flavor = \"current_thread\"»", kValue, "flavor", "«flavor = \"current_thread\"»",
       "\"current_thread\""},
      {"««worker_threads = 2»»", kValue, "worker_threads", "««worker_threads = 2»»", "2"},
      {"«start_paused» = «true»", kValue, "start_paused", "«start_paused» = «true»", "true"},
      {"«a::b» = ««1»»", kValue, "a::b", "«a :: b» = ««1»»", "1"},
      {"flavor = «x + 1»", kValue, "flavor", "flavor = «x + 1»", ""},
      {"«flavor(x)»", kList, "flavor", "«flavor ( x )»", ""},
      {"«multi_thread»", kBare, "multi_thread", "«multi_thread»", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    qm::testing::SourceMap sources;
    // Each source is read twice in one list to check that reading resumes properly after a setting
    // made of fragments. The empty group after the last comma must count as the end of the list,
    // which leaves two settings.
    const std::string twice = std::string(c.source) + ", " + c.source + ",«»";
    const Result<SettingList> list =
        read_setting_list(syntax_node_testing::lex_fragments(sources, twice));
    ASSERT_TRUE(list.ok()) << list.error().message();
    ASSERT_EQ(list->settings.size(), 2u);
    for (const Setting& setting : list->settings) {
      EXPECT_EQ(setting.form, c.form);
      EXPECT_EQ(printed_name(setting.path), c.name);
      EXPECT_EQ(syntax_node_testing::show_fragments(setting.tokens), c.setting);
      // A literal is found through one or more groups, as in `««1»»`, but `«x + 1»` is an
      // expression and gives none.
      EXPECT_EQ(
          setting.value.literal ? sources.span_text(literal_span(*setting.value.literal)) : "",
          c.literal);
    }
  }
}

TEST(SyntaxSettingList, ErrorsAtTheOffendingToken) {
  const auto read = [](qm::testing::SourceMap& sources, const char* source) {
    return read_setting_list(sources.lex(source));
  };
  // A setting takes one group at most, so `a(x)(y)` fails at `(y)`. In `a == b` the first `=` is
  // taken as the sign after the name, which leaves the second where a value should begin. A comma
  // needs a setting before it, so `a,,` fails although `a,` is accepted. The error in `a = (1 2)`
  // comes from inside the value.
  expect_errors(read, {
                          {"a b", "expected `,`", "b"},
                          {"a = 1 2", "expected `,`", "2"},
                          {"a(x) y", "expected `,`", "y"},
                          {"a(x)(y)", "expected `,`", "(y)"},
                          {"a = 1; b = 2", "expected `,`", ";"},
                          {", a", "expected identifier", ","},
                          {"a,,", "expected identifier", ","},
                          {"1 = 2", "expected identifier", "1"},
                          {"\"a\"", "expected identifier", "\"a\""},
                          {"a::", "expected identifier", "<call site>"},
                          {"a::<T> = 1", "expected identifier", "<"},
                          {"= 1", "expected identifier", "="},
                          {"a =", "expected an expression", "<call site>"},
                          {"a = , b", "expected an expression", ","},
                          {"a == b", "expected an expression", "="},
                          {"a = (1 2)", "expected `,`", "2"},
                      });
}

}  // namespace
}  // namespace qm
