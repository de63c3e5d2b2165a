// The two questions the core asks its host, answered from the test host's
// tables, and the C callbacks that carry them across the bridge.
#include <cstddef>
#include <string>

#include "tests/host/test_host.h"
#include "tests/host/unicode.h"

namespace qm::testing {

std::string TestHostServices::lower_case(std::string_view text) const {
  return table_lower_case(text);
}

bool TestHostServices::is_identifier(std::string_view text, bool raw) const {
  return is_identifier_text(text) && (!raw || can_be_raw_identifier(text));
}

namespace {

// Nothing may unwind through a callback: a failure is its status.
int lower_case(void*, const char* text, std::size_t len, void* sink, qm_text_sink_fn write) {
  try {
    const std::string lower = TestHostServices{}.lower_case(std::string_view(text, len));
    write(sink, lower.data(), lower.size());
    return 0;
  } catch (...) {
    return 1;
  }
}

int is_identifier(void*, const char* text, std::size_t len, int raw) {
  return TestHostServices{}.is_identifier(std::string_view(text, len), raw != 0) ? 1 : 0;
}

}  // namespace

qm_host make_host(void* context, qm_open_group_fn open_group) {
  return qm_host{context, open_group, &lower_case, &is_identifier};
}

}  // namespace qm::testing
