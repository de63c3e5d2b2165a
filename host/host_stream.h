// The compiler's token stream as the core receives and returns it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bridge.h"
#include "host_services.h"
#include "tokens.h"

namespace qm {

// A stream of the compiler's: its top level decoded, its groups unopened until
// entered. On the way out it holds the tokens to hand back.
class HostTokenList {
 public:
  HostTokenList() = default;
  explicit HostTokenList(TokenList tokens) : tokens_(std::move(tokens)) {}
  const TokenList& tokens() const { return tokens_; }
  TokenList take() && { return std::move(tokens_); }

 private:
  TokenList tokens_;
};

inline TokenList from_host_stream(HostTokenList stream) { return std::move(stream).take(); }
inline HostTokenList to_host_stream(TokenList tokens) { return HostTokenList(std::move(tokens)); }
inline HostTokenList clone_host_stream(const HostTokenList& stream) { return stream; }
inline void release_host_token_list(HostTokenList) {}

// The connection to the host for one call: decodes the streams it hands over,
// opens groups and asks its questions through its callbacks.
class HostConnection final : public GroupSource, public HostServices {
 public:
  explicit HostConnection(const qm_host& host) : host_(host) {}
  HostTokenList decode(const qm_stream& stream) const;
  TokenList open_group(std::uint32_t handle) const override;
  std::string lower_case(std::string_view text) const override;
  bool is_identifier(std::string_view text, bool raw) const override;
  // How many records the host has handed over so far, at every level read.
  std::size_t records_read() const { return records_read_; }

 private:
  qm_host host_;
  mutable std::size_t records_read_ = 0;
};

// An output stream in the bridge's form: every level, children after parents,
// tokens that kept their input handle passed back by it.
struct EncodedStream {
  std::vector<qm_record> records;
  std::string text;
};

// Takes the tokens apart as it writes them: each level is released as soon as
// it is written, while it is still at hand. `expected_records` is room to make
// up front (an output is most often about as large as what was read).
EncodedStream encode_stream(TokenList tokens, std::size_t expected_records = 0);

// Decodes one level of records; groups stay unopened with `source` behind them.
TokenList decode_level(const qm_stream& stream, const GroupSource* source);

// A group delimiter as the bridge's records write it, and back; a code the
// bridge does not define reads as nothing.
std::uint8_t delimiter_code(GroupDelimiter delimiter);
std::optional<GroupDelimiter> delimiter_from_code(std::uint8_t code);

}  // namespace qm
