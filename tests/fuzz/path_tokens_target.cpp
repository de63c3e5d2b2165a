// The reader of a path written in a string (a `crate` value) on arbitrary
// text: whatever it accepts, the lexer (the compiler's stand-in) splits into
// the same tokens with the same spacing; every token sits at the string's
// span; a second run gives the same result.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/syntax/literal_path.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/host/test_host.h"
#include "tests/host/unicode.h"

namespace {

using namespace qm;
using namespace qm::fuzz;

constexpr SourceSpan kSpan{1};

// The steps as the compiler would hand them over: identifiers in
// normalization form C (the adapter's `Ident::new` makes them so), no spans.
std::vector<TokenStep> as_compiled(const TokenList& tokens) {
  std::vector<TokenStep> steps = flatten(tokens);
  for (TokenStep& step : steps) {
    if (step.kind == TokenStep::Kind::Ident) step.text = nfc_normalize(step.text);
    step.span = step.span_open = step.span_close = 0;
  }
  return steps;
}

bool same_steps(const std::vector<TokenStep>& a, const std::vector<TokenStep>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].kind != b[i].kind || a[i].text != b[i].text || a[i].detail != b[i].detail) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = as_text(data, size);
  const testing::TestHostServices host;
  const auto first = read_path_tokens(text, kSpan, host);
  const auto second = read_path_tokens(text, kSpan, host);
  if (first.ok() != second.ok()) fail("path tokens", "two runs differ");
  if (!first.ok()) return 0;
  std::string why;
  if (!same_tokens(first.value(), second.value(), &why)) {
    fail("path tokens", "two runs differ: " + why);
  }
  for (const TokenStep& step : flatten(first.value())) {
    if (step.span != kSpan.index || step.span_open != kSpan.index ||
        step.span_close != kSpan.index) {
      fail("path tokens", "a token not at the string's span: " + step.text);
    }
  }
  const LexedText lexed = lex_text(text);
  if (!lexed.ok) fail("path tokens", "accepted a text that does not lex");
  if (!same_steps(as_compiled(first.value()), as_compiled(lexed.tokens))) {
    fail("path tokens", "split otherwise than the lexer: " + testing::print_tokens(first.value()) +
                            " vs " + testing::print_tokens(lexed.tokens));
  }
  return 0;
}
