// The text of an identifier or literal token. Tokens are copied and moved along
// an expansion by the thousand, so the text is kept small: up to 15 bytes sit
// in the token itself (nearly every identifier), longer text on the heap.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qm {

class TokenText {
 public:
  TokenText() noexcept { bytes_[kTag] = 0; }
  explicit TokenText(std::string_view text) { assign(text); }
  TokenText(const TokenText& other) { assign(other.view()); }
  TokenText(TokenText&& other) noexcept : bytes_(other.bytes_) { other.bytes_[kTag] = 0; }
  TokenText& operator=(const TokenText& other) {
    if (this != &other) {
      TokenText copy(other);
      *this = std::move(copy);
    }
    return *this;
  }
  TokenText& operator=(TokenText&& other) noexcept {
    if (this != &other) {
      release();
      bytes_ = other.bytes_;
      other.bytes_[kTag] = 0;
    }
    return *this;
  }
  ~TokenText() { release(); }

  std::string_view view() const {
    if (!is_large()) return {bytes_.data(), static_cast<std::size_t>(bytes_[kTag])};
    return {large_data(), large_size()};
  }
  std::size_t size() const { return view().size(); }
  bool empty() const { return size() == 0; }
  std::string str() const { return std::string(view()); }

  friend bool operator==(const TokenText& a, const TokenText& b) { return a.view() == b.view(); }
  friend bool operator==(const TokenText& a, std::string_view b) { return a.view() == b; }

 private:
  static constexpr std::size_t kInline = 15;
  static constexpr std::size_t kTag = 15;
  static constexpr char kLargeTag = static_cast<char>(0x7f);

  bool is_large() const { return bytes_[kTag] == kLargeTag; }
  char* large_data() const;
  std::uint32_t large_size() const;
  void assign(std::string_view text);
  void release() noexcept;

  // Inline: the text, then its length in the last byte. Heap: the pointer,
  // then the length, and kLargeTag in the last byte.
  alignas(8) std::array<char, 16> bytes_;
};

}  // namespace qm
