/*
 * Lower-cases ASCII text itself and hands the whole original text to the host at the first
 * non-ASCII byte.
 */
#include "host_services.h"

namespace qm {

std::string lower_case_text(std::string_view text, const HostServices& host) {
  std::string out(text);
  for (char& c : out) {
    if (static_cast<unsigned char>(c) >= 0x80) return host.lower_case(text);
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace qm
