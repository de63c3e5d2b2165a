// The test host's Unicode: identifier classes, normalization and lower-casing,
// from tables generated from the Unicode Character Database
// (tools/gen_unicode_tables.py). The shipped core has none of these; it asks
// the compiler.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "host/token_chars.h"
#include "host/utf8.h"

namespace qm {

bool is_xid_start(char32_t c);
bool is_xid_continue(char32_t c);
// An identifier or keyword as the compiler's `Ident::new` accepts it (`_` too);
// `text` is UTF-8 without any `r#` prefix.
bool is_identifier_text(std::string_view text);
// Normalization form C, as the compiler applies it to every identifier and
// lifetime it lexes (`e` + U+0301 becomes `é`).
std::string nfc_normalize(std::string_view text);
// Full Unicode lower-casing (multi-character mappings and the final sigma).
std::string table_lower_case(std::string_view text);

// Appends `c` escaped as the language's `char::escape_debug` does: `\0 \t \r
// \n \\ \' \"`, then `\u{..}` for grapheme extenders and unprintable characters.
void append_escaped_debug(char32_t c, std::string& out);

}  // namespace qm
