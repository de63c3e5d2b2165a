// The outer and inner attribute readers on arbitrary source, invisible groups
// in it (see reader_check.h and lex_fragment_text).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/syntax/attribute.h"
#include "tests/fuzz/reader_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qm;
  using namespace qm::fuzz;
  const LexedText lexed = lex_fragment_text(as_text(data, size));
  if (!lexed.ok) return 0;
  auto print_all = [](const std::vector<Attribute>& attributes, TokenList& out) {
    for (const Attribute& attribute : attributes) print_attribute(attribute, out);
  };
  check_reader(lexed, "outer attributes", read_outer_attributes, print_all);
  check_reader(lexed, "inner attributes", read_inner_attributes, print_all);
  return 0;
}
