// The type and path readers on arbitrary source, invisible groups in it (see
// reader_check.h and lex_fragment_text).
#include <cstddef>
#include <cstdint>

#include "host/syntax/path.h"
#include "host/syntax/type.h"
#include "tests/fuzz/reader_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qm;
  using namespace qm::fuzz;
  const LexedText lexed = lex_fragment_text(as_text(data, size));
  // The readers work on tokens, so text that does not lex has nothing to check.
  if (!lexed.ok) return 0;
  // A bound list such as `A + B` depends on this flag, so each input is read both ways, with a
  // label that tells the two apart.
  for (const bool allow_plus : {true, false}) {
    check_reader(
        lexed, allow_plus ? "type" : "type without `+`",
        [allow_plus](Cursor& c) { return read_type(c, allow_plus); }, print_type);
  }
  for (const PathStyle style : {PathStyle::Expression, PathStyle::Type, PathStyle::Module}) {
    check_reader(
        lexed, "path", [style](Cursor& c) { return read_path(c, style); }, print_path);
  }
  return 0;
}
