// Identifier classes and lower-casing, from tables generated from the Unicode
// Character Database (tools/gen_unicode_tables.py).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qm {

bool is_xid_start(char32_t c);
bool is_xid_continue(char32_t c);
// An identifier or keyword as the compiler's `Ident::new` accepts it (`_` too);
// `text` is UTF-8 without any `r#` prefix.
bool is_identifier_text(std::string_view text);
// False for the words that can't be raw identifiers: `_`, `crate`, `self`,
// `super`, `Self`.
bool can_be_raw_identifier(std::string_view text);
// Normalization form C, as the compiler applies it to every identifier and
// lifetime it lexes (`e` + U+0301 becomes `é`).
std::string nfc_normalize(std::string_view text);
// Full Unicode lower-casing (multi-character mappings and the final sigma).
std::string lower_case_text(std::string_view text);

// Appends `c` escaped as the language's `char::escape_debug` does: `\0 \t \r
// \n \\ \' \"`, then `\u{..}` for grapheme extenders and unprintable characters.
void append_escaped_debug(char32_t c, std::string& out);

// Decodes one UTF-8 scalar at `text[pos]`, advancing `pos`; returns U+FFFD and
// advances one byte on malformed input.
char32_t decode_utf8(std::string_view text, std::size_t& pos);
void encode_utf8(char32_t c, std::string& out);

}  // namespace qm
