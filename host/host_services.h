// What only the compiler knows, asked of it during an expansion: the standard
// library's lower-casing and which words are identifiers. The core keeps no
// Unicode tables, so neither answer can drift from the toolchain's.
#pragma once

#include <string>
#include <string_view>

namespace qm {

class HostServices {
 public:
  virtual ~HostServices() = default;
  // `str::to_lowercase` of `text`.
  virtual std::string lower_case(std::string_view text) const = 0;
  // Whether the compiler accepts `text` as an identifier; with `raw`, as a
  // raw identifier written without its `r#`.
  virtual bool is_identifier(std::string_view text, bool raw) const = 0;
};

// Full Unicode lower-casing (multi-character mappings, the final sigma), the
// standard library's: ASCII text is lower-cased here, any other by the host.
std::string lower_case_text(std::string_view text, const HostServices& host);

}  // namespace qm
