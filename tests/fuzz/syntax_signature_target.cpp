// The function signature reader and the item parts around it (generics, where
// clauses, visibility) on arbitrary source, invisible groups in it (see
// reader_check.h and lex_fragment_text).
#include <cstddef>
#include <cstdint>

#include "host/syntax/generics.h"
#include "host/syntax/signature.h"
#include "host/syntax/visibility.h"
#include "tests/fuzz/reader_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qm;
  using namespace qm::fuzz;
  const LexedText lexed = lex_fragment_text(as_text(data, size));
  if (!lexed.ok) return 0;
  auto copy_tokens = [](const auto& node, TokenList& out) { out.append(node.tokens); };
  check_reader(lexed, "signature", read_signature, print_signature);
  check_reader(lexed, "generics", read_generics, copy_tokens);
  check_reader(lexed, "where clause", read_where_clause, copy_tokens);
  check_reader(lexed, "visibility", read_visibility, print_visibility);
  return 0;
}
