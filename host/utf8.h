// UTF-8 one scalar at a time.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qm {

// Decodes one UTF-8 scalar at `text[pos]`, advancing `pos`; returns U+FFFD and
// advances one byte on malformed input.
char32_t decode_utf8(std::string_view text, std::size_t& pos);
void encode_utf8(char32_t c, std::string& out);

}  // namespace qm
