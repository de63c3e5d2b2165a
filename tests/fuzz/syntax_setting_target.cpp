// The attribute settings reader and the value expression reader on arbitrary
// source. A settings list covers its whole input: each setting's tokens in
// order, a `,` between two settings and at most one after the last; a setting
// is its path, then its group (`name(...)`) or `=` and its value.
#include <cstddef>
#include <cstdint>
#include <string>

#include "host/syntax/setting.h"
#include "tests/fuzz/reader_check.h"

namespace {

using namespace qm;
using namespace qm::fuzz;

// The caller makes sure that `from + count` stays within `tokens`, because the loop indexes
// without a check of its own; check_settings compares sizes before it slices.
TokenList slice(const TokenList& tokens, std::size_t from, std::size_t count) {
  TokenList out;
  for (std::size_t i = from; i < from + count; ++i) out.push_back(tokens[i]);
  return out;
}

void expect_same(const TokenList& a, const TokenList& b, const std::string& what) {
  std::string why;
  if (!same_tokens(a, b, &why)) fail("settings", what + ": " + why);
}

// Rebuilds the setting from its path, group or value and compares that with the tokens the reader
// recorded for it, so neither record can lose or gain a token unnoticed.
void check_setting(const Setting& setting) {
  TokenList expected;
  print_path(setting.path, expected);
  switch (setting.form) {
    case SettingForm::BarePath: break;
    case SettingForm::List:
      if (!setting.list) fail("settings", "a list setting without its group");
      expected.push_back(*setting.list);
      break;
    case SettingForm::NameValue:
      // So far `expected` holds just the path, so its size is the index where `=` must stand: for
      // `a::b = 1` the path is four tokens and `=` is token 4. The size test comes first to keep
      // that index in range.
      if (setting.tokens.size() <= expected.size() ||
          !is_punct(setting.tokens[expected.size()], '=')) {
        fail("settings", "a name-value setting without `=` after its path");
      }
      // The value's tokens start after the `=`, so the sign is taken over from the setting itself.
      expected.push_back(setting.tokens[expected.size()]);
      expected.append(setting.value.tokens);
      if (setting.value.literal && setting.value.tokens.empty()) {
        fail("settings", "a literal value without tokens");
      }
      break;
  }
  expect_same(setting.tokens, expected, "a setting is not its parts");
}

void check_settings(const LexedText& lexed) {
  auto first = read_setting_list(lexed.tokens);
  auto second = read_setting_list(lexed.tokens);
  if (first.ok() != second.ok()) fail("settings", "two runs differ");
  if (!first.ok()) {
    check_error(first.error(), lexed, "settings");
    // Both results have failed by here, since differing outcomes were caught above, so reading the
    // second error is valid.
    if (first.error().message() != second.error().message()) fail("settings", "two runs differ");
    return;
  }
  const TokenList& input = lexed.tokens;
  std::size_t at = 0;
  const auto& settings = first.value().settings;
  for (std::size_t i = 0; i < settings.size(); ++i) {
    const Setting& setting = settings[i];
    // `at` stays at or below the input's size, so the subtraction cannot wrap, and this test is
    // what keeps the slice below in range.
    if (setting.tokens.empty() || setting.tokens.size() > input.size() - at) {
      fail("settings", "a setting's tokens do not fit the input");
    }
    expect_same(slice(input, at, setting.tokens.size()), setting.tokens,
                "setting " + std::to_string(i) + " is not the input's tokens");
    check_setting(setting);
    at += setting.tokens.size();
    // For `a, b,` the position runs 0, 1, 2, 3, 4: token, comma, token, trailing comma, and then
    // equals the size.
    if (at < input.size()) {
      if (!is_punct(input[at], ',')) fail("settings", "two settings without a `,` between them");
      ++at;
    } else if (i + 1 < settings.size()) {
      fail("settings", "settings after the end of the input");
    }
  }
  // Catches a second trailing comma (`a,,` stops at 2 of 3 tokens) and a non-empty input that gave
  // no settings.
  if (at != input.size()) fail("settings", "input left over after the last setting");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const LexedText lexed = lex_text(as_text(data, size));
  if (!lexed.ok) return 0;
  check_settings(lexed);
  check_reader(lexed, "expression", read_expr,
               [](const Expr& expr, TokenList& out) { out.append(expr.tokens); });
  return 0;
}
