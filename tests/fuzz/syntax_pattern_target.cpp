// The pattern readers on arbitrary source, invisible groups in it (see
// reader_check.h and lex_fragment_text); a whole input that reads as one
// pattern prints back as it came.
#include <cstddef>
#include <cstdint>

#include "host/syntax/pattern.h"
#include "tests/fuzz/reader_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qm;
  using namespace qm::fuzz;
  const LexedText lexed = lex_fragment_text(as_text(data, size));
  if (!lexed.ok) return 0;
  check_reader(lexed, "single pattern", read_single_pattern, print_pattern);
  check_reader(lexed, "pattern with alternatives", read_pattern_with_alternatives, print_pattern);

  auto whole = parse_one_pattern(lexed.tokens);
  if (!whole.ok()) {
    check_error(whole.error(), lexed, "one pattern");
    return 0;
  }
  const TokenList printed = pattern_into_tokens(std::move(whole).value());
  std::string why;
  if (!same_tokens(lexed.tokens, printed, &why, true)) {
    fail("one pattern", "the pattern does not print back its input: " + why);
  }
  return 0;
}
