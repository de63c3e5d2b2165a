// A compiler stand-in for timing the core alone: every level of the input is
// encoded into the bridge's form once, up front, so that one call of
// `qm_expand` costs only the core's own work (decoding what it reads, parsing,
// generating and encoding its output).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "host/bridge.h"
#include "host/tokens.h"

namespace qm::bench {

class PreparedCall {
 public:
  // `args` and `input` must outlive nothing: their levels are copied.
  PreparedCall(const TokenList& args, const TokenList& input);
  PreparedCall(const PreparedCall&) = delete;
  PreparedCall& operator=(const PreparedCall&) = delete;

  struct Outcome {
    bool panicked = false;
    std::size_t records = 0;
    std::size_t groups_opened = 0;
  };

  // One expansion through the C interface, result freed before returning.
  Outcome run(qm_entry_id entry);

 private:
  struct Level {
    std::vector<qm_record> records;
    std::string text;
  };

  std::size_t encode(const TokenList& tokens);
  static int open_group(void* context, std::uint32_t handle, qm_stream* out);
  qm_stream stream_of(std::size_t level) const;

  std::deque<Level> levels_;
  // Handle h is entry h - 1: the level of that group's contents, or
  // `kNotAGroup`.
  std::vector<std::size_t> group_levels_;
  std::size_t args_level_ = 0;
  std::size_t input_level_ = 0;
  std::size_t opened_ = 0;
  static constexpr std::size_t kNotAGroup = static_cast<std::size_t>(-1);
};

}  // namespace qm::bench
