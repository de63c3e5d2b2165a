/*
 * Packs either the text itself or a heap pointer and length into one 16-byte array, whose last
 * byte tells which.
 */
#include "token_text.h"

#include <cstring>
#include <limits>

#include "panic.h"

namespace qm {

// Meaningful only while is_large() holds.
char* TokenText::large_data() const {
  char* data = nullptr;
  std::memcpy(&data, bytes_.data(), sizeof data);
  return data;
}

std::uint32_t TokenText::large_size() const {
  std::uint32_t size = 0;
  std::memcpy(&size, bytes_.data() + sizeof(char*), sizeof size);
  return size;
}

// Does not free earlier heap text, so it is for construction only.
void TokenText::assign(std::string_view text) {
  if (text.size() <= kInline) {
    std::memcpy(bytes_.data(), text.data(), text.size());
    // Lengths 0 to 15 can't collide with kLargeTag, which is 127.
    bytes_[kTag] = static_cast<char>(text.size());
    return;
  }
  if (text.size() > std::numeric_limits<std::uint32_t>::max()) {
    raise_panic("a token's text is too long");
  }
  const auto size = static_cast<std::uint32_t>(text.size());
  char* data = std::allocator<char>().allocate(size);
  std::memcpy(data, text.data(), size);
  std::memcpy(bytes_.data(), &data, sizeof data);
  std::memcpy(bytes_.data() + sizeof data, &size, sizeof size);
  bytes_[kTag] = kLargeTag;
}

void TokenText::release() noexcept {
  if (!is_large()) return;
  std::allocator<char>().deallocate(large_data(), large_size());
  // Leaves empty inline text, so releasing again does nothing.
  bytes_[kTag] = 0;
}

}  // namespace qm
