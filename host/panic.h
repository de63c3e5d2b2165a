// The one way the core stops an expansion: a panic whose message reaches the
// compiler as the failure of that expansion. Thrown inside the core, caught at
// the C boundary and never let out of it.
#pragma once

#include <string>

namespace qm {

struct Panic {
  std::string message;
};

[[noreturn]] inline void raise_panic(std::string message) { throw Panic{std::move(message)}; }

}  // namespace qm
