// Normalization form C: canonical decomposition, canonical ordering of
// combining marks, then canonical composition (UAX #15), over generated tables.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

#include "tests/host/unicode.h"

namespace qm {

namespace {

struct CombiningClass {
  char32_t first;
  char32_t last;
  std::uint8_t value;
};

struct Decomposition {
  char32_t from;
  char32_t to[2];
};

struct Composition {
  char32_t first;
  char32_t second;
  char32_t composite;
};

#include "normalization_tables.inc"

// Hangul syllables decompose and compose by arithmetic.
constexpr char32_t kSBase = 0xAC00, kLBase = 0x1100, kVBase = 0x1161, kTBase = 0x11A7;
constexpr char32_t kLCount = 19, kVCount = 21, kTCount = 28;
constexpr char32_t kNCount = kVCount * kTCount, kSCount = kLCount * kNCount;

std::uint8_t combining_class(char32_t c) {
  const auto* it =
      std::upper_bound(std::begin(kCombiningClasses), std::end(kCombiningClasses), c,
                       [](char32_t v, const CombiningClass& r) { return v < r.first; });
  if (it == std::begin(kCombiningClasses)) return 0;
  --it;
  return c <= it->last ? it->value : 0;
}

const Decomposition* find_decomposition(char32_t c) {
  const auto* it = std::lower_bound(std::begin(kDecompositions), std::end(kDecompositions), c,
                                    [](const Decomposition& d, char32_t v) { return d.from < v; });
  return it != std::end(kDecompositions) && it->from == c ? it : nullptr;
}

// The primary composite of `a` and `b`, or 0.
char32_t compose(char32_t a, char32_t b) {
  if (a >= kLBase && a < kLBase + kLCount && b >= kVBase && b < kVBase + kVCount) {
    return kSBase + ((a - kLBase) * kVCount + (b - kVBase)) * kTCount;
  }
  if (a >= kSBase && a < kSBase + kSCount && (a - kSBase) % kTCount == 0 && b > kTBase &&
      b < kTBase + kTCount) {
    return a + (b - kTBase);
  }
  const auto* it =
      std::lower_bound(std::begin(kCompositions), std::end(kCompositions), std::make_pair(a, b),
                       [](const Composition& c, const std::pair<char32_t, char32_t>& v) {
                         return c.first < v.first || (c.first == v.first && c.second < v.second);
                       });
  return it != std::end(kCompositions) && it->first == a && it->second == b ? it->composite : 0;
}

// Appends the full canonical decomposition of `c`. The tables nest only a few
// levels deep; a small explicit stack keeps the order.
void decompose(char32_t c, std::vector<char32_t>& out) {
  if (c >= kSBase && c < kSBase + kSCount) {
    const char32_t index = c - kSBase;
    out.push_back(kLBase + index / kNCount);
    out.push_back(kVBase + (index % kNCount) / kTCount);
    if (index % kTCount != 0) out.push_back(kTBase + index % kTCount);
    return;
  }
  std::vector<char32_t> pending{c};
  while (!pending.empty()) {
    const char32_t next = pending.back();
    pending.pop_back();
    if (const Decomposition* d = find_decomposition(next)) {
      if (d->to[1] != 0) pending.push_back(d->to[1]);
      pending.push_back(d->to[0]);
    } else {
      out.push_back(next);
    }
  }
}

}  // namespace

std::string nfc_normalize(std::string_view text) {
  if (std::all_of(text.begin(), text.end(),
                  [](char ch) { return static_cast<unsigned char>(ch) < 0x80; })) {
    return std::string(text);
  }
  std::vector<char32_t> chars;
  chars.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) decompose(decode_utf8(text, pos), chars);

  // Canonical ordering: each run of combining marks sorted by class, stably.
  for (std::size_t i = 0; i < chars.size();) {
    if (combining_class(chars[i]) == 0) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < chars.size() && combining_class(chars[end]) != 0) ++end;
    std::stable_sort(chars.begin() + static_cast<std::ptrdiff_t>(i),
                     chars.begin() + static_cast<std::ptrdiff_t>(end), [](char32_t a, char32_t b) {
                       return combining_class(a) < combining_class(b);
                     });
    i = end;
  }

  // Canonical composition: a mark joins the last starter unless a mark of the
  // same or a higher class, or a starter, stands between them.
  if (!chars.empty()) {
    std::size_t starter = 0;
    int last_class = combining_class(chars[0]) == 0 ? 0 : 256;
    std::size_t kept = 1;
    for (std::size_t i = 1; i < chars.size(); ++i) {
      const char32_t c = chars[i];
      const int c_class = combining_class(c);
      const char32_t composite = last_class < 256 ? compose(chars[starter], c) : 0;
      if (composite != 0 && (last_class < c_class || last_class == 0)) {
        chars[starter] = composite;
        continue;
      }
      if (c_class == 0) starter = kept;
      last_class = c_class;
      chars[kept++] = c;
    }
    chars.resize(kept);
  }

  std::string out;
  out.reserve(text.size());
  for (char32_t c : chars) encode_utf8(c, out);
  return out;
}

}  // namespace qm
