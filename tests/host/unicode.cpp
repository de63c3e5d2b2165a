// Identifier classes, lower-casing and debug escapes over the generated range tables.
#include "tests/host/unicode.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

#include "host/builder.h"

namespace qm {

namespace {

struct CodeRange {
  char32_t first;
  char32_t last;
};

struct LowerMapping {
  char32_t from;
  char32_t to[3];
};

#include "unicode_tables.inc"

template <std::size_t N>
bool in_table(const CodeRange (&table)[N], char32_t c) {
  const auto* it =
      std::upper_bound(std::begin(table), std::end(table), c,
                       [](char32_t value, const CodeRange& r) { return value < r.first; });
  return it != std::begin(table) && c <= std::prev(it)->last;
}

const LowerMapping* find_lower(char32_t c) {
  const auto* it =
      std::lower_bound(std::begin(kLowerCase), std::end(kLowerCase), c,
                       [](const LowerMapping& m, char32_t value) { return m.from < value; });
  return it != std::end(kLowerCase) && it->from == c ? it : nullptr;
}

bool is_cased(char32_t c) { return in_table(kCased, c); }
bool is_case_ignorable(char32_t c) { return in_table(kCaseIgnorable, c); }

// Decodes the scalar that ends just before `end` (which is > 0), moving `end`
// to its first byte. Malformed bytes count as one scalar each.
char32_t decode_utf8_backward(std::string_view text, std::size_t& end) {
  std::size_t begin = end - 1;
  std::size_t steps = 1;
  while (begin > 0 && steps < 4 && (static_cast<unsigned char>(text[begin]) & 0xC0) == 0x80) {
    --begin;
    ++steps;
  }
  std::size_t pos = begin;
  const char32_t c = decode_utf8(text, pos);
  if (pos != end) {
    // Not one well-formed scalar: step back over one byte only.
    end -= 1;
    return U'\uFFFD';
  }
  end = begin;
  return c;
}

// Skips case-ignorable characters going backward from `end`; true when a cased
// character comes next.
bool cased_before(std::string_view text, std::size_t end) {
  while (end > 0) {
    const char32_t c = decode_utf8_backward(text, end);
    if (!is_case_ignorable(c)) return is_cased(c);
  }
  return false;
}

bool cased_after(std::string_view text, std::size_t pos) {
  while (pos < text.size()) {
    const char32_t c = decode_utf8(text, pos);
    if (!is_case_ignorable(c)) return is_cased(c);
  }
  return false;
}

constexpr char32_t kCapitalSigma = U'\u03A3';

}  // namespace

bool is_xid_start(char32_t c) {
  if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  return in_table(kXidStart, c);
}

bool is_xid_continue(char32_t c) {
  if (c < 0x80) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  }
  return in_table(kXidContinue, c);
}

bool is_identifier_text(std::string_view text) {
  if (text.empty()) return false;
  // A malformed byte decodes as U+FFFD, which is no identifier character.
  std::size_t pos = 0;
  const char32_t first = decode_utf8(text, pos);
  if (first != U'_' && !is_xid_start(first)) return false;
  while (pos < text.size()) {
    // Nearly every identifier is ASCII, which needs no decoding.
    const auto byte = static_cast<unsigned char>(text[pos]);
    if (byte < 0x80) {
      ++pos;
      if (!is_xid_continue(byte)) return false;
    } else if (!is_xid_continue(decode_utf8(text, pos))) {
      return false;
    }
  }
  return true;
}

std::string table_lower_case(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t at = pos;
    const unsigned char byte = static_cast<unsigned char>(text[pos]);
    if (byte < 0x80) {
      out.push_back(byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a')
                                               : static_cast<char>(byte));
      ++pos;
      continue;
    }
    const char32_t c = decode_utf8(text, pos);
    if (c == kCapitalSigma) {
      // Final_Sigma: a cased letter before (across case-ignorables) and none after.
      const bool final = cased_before(text, at) && !cased_after(text, pos);
      encode_utf8(final ? U'\u03C2' : U'\u03C3', out);
      continue;
    }
    if (const LowerMapping* m = find_lower(c)) {
      for (char32_t to : m->to) {
        if (to != 0) encode_utf8(to, out);
      }
      continue;
    }
    if (c == U'\uFFFD' && pos - at == 1) {
      out.push_back(text[at]);  // a malformed byte stays as it was
    } else {
      encode_utf8(c, out);
    }
  }
  return out;
}

void append_escaped_debug(char32_t c, std::string& out) {
  switch (c) {
    case U'\0': out += "\\0"; return;
    case U'\t': out += "\\t"; return;
    case U'\r': out += "\\r"; return;
    case U'\n': out += "\\n"; return;
    case U'\\': out += "\\\\"; return;
    case U'"': out += "\\\""; return;
    case U'\'': out += "\\'"; return;
    default: break;
  }
  if (in_table(kGraphemeExtend, c) || in_table(kUnprintable, c)) {
    append_unicode_escape(c, out);
  } else {
    encode_utf8(c, out);
  }
}

}  // namespace qm
