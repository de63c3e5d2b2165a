// The runtime configuration that an entry attribute validates and generates.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "../../host/syntax/path.h"

namespace qm::entry {

enum class Flavor { CurrentThread, MultiThread, Local };
enum class PanicBehavior { Ignore, ShutdownRuntime };

struct EntryConfig {
  Flavor flavor = Flavor::CurrentThread;
  std::optional<std::uint64_t> worker_threads;
  std::optional<bool> start_paused;
  std::optional<Path> runtime_path;
  std::optional<PanicBehavior> unhandled_panic;
};

// The configuration used after an error: current-thread, nothing else.
EntryConfig recovery_config();

// The value a name stands for, or the message that says why the text names
// none; the message knows no span, the setter that reads the name adds it.
template <class T>
struct NamedValue {
  T value{};
  std::string message;  // empty when the text names a value

  bool ok() const { return message.empty(); }
};

// A flavor or behaviour, or the message that says why the text names none.
NamedValue<Flavor> parse_flavor(std::string_view text);
NamedValue<PanicBehavior> parse_panic_behavior(std::string_view text);
// `crate_path :: runtime :: UnhandledPanic :: Ignore` (or `ShutdownRuntime`).
TokenList panic_behavior_tokens(PanicBehavior behavior, const TokenList& crate_path);

}  // namespace qm::entry
