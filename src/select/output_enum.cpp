/*
 * Builds the declaration of an enum and a mask type from the number of token trees in the first
 * group of the input. For `(_ _)` the result is `pub(super) enum Out<_0, _1> { _0(_0), _1(_1),
 * Disabled, } pub(super) type Mask = u8;`. Anything after that first group is ignored.
 */
#include "output_enum.h"

#include <string>
#include <string_view>
#include <vector>

#include "../../host/builder.h"
#include "../../host/panic.h"

namespace qm::select {

namespace {

// The smallest unsigned type with at least `branches` bits.
std::string_view mask_type_for(std::uint64_t branches) {
  // Zero branches also land here; 9 give u16, and 65 pass every test and panic.
  if (branches <= 8) return "u8";
  if (branches <= 16) return "u16";
  if (branches <= 32) return "u32";
  if (branches <= 64) return "u64";
  raise_panic("up to 64 branches supported");
}

// `pub(super)`, at the call site.
void append_pub_super(TokenList& out) {
  append_word(out, "pub");
  TokenList scope;
  append_word(scope, "super");
  append_group(out, GroupDelimiter::Parenthesis, std::move(scope));
}

}  // namespace

IdentToken branch_ident(std::uint64_t index) {
  std::string text = "_";
  text += std::to_string(index);
  return make_ident(text, call_site_span());
}

HostTokenList expand_declare_output_enum(HostTokenList input) {
  // `trees` and `first` look into `input`, so the count must be taken before the list is released
  // below.
  const TokenList& trees = input.tokens();
  const GroupToken* first = trees.empty() ? nullptr : as_group(trees.front());
  if (first == nullptr) raise_panic("unexpected macro input");
  const auto branches = static_cast<std::uint64_t>(first->stream().size());
  // Chosen before the names are built, so a count above 64 panics before the loop runs.
  const std::string_view mask = mask_type_for(branches);

  std::vector<IdentToken> idents;
  idents.reserve(static_cast<std::size_t>(branches));
  for (std::uint64_t k = 0; k < branches; ++k) idents.push_back(branch_ident(k));
  release_host_token_list(std::move(input));

  TokenList out;
  append_pub_super(out);
  append_word(out, "enum");
  append_word(out, "Out");
  append_lt(out);
  for (std::size_t k = 0; k < idents.size(); ++k) {
    // A comma goes between parameters only, so no branches give `Out<>`.
    if (k > 0) append_comma(out);
    append_ident(out, idents[k]);
  }
  append_gt(out);

  TokenList variants;
  for (const IdentToken& ident : idents) {
    append_ident(variants, ident);
    TokenList field;
    append_ident(field, ident);
    append_group(variants, GroupDelimiter::Parenthesis, std::move(field));
    append_comma(variants);
  }
  append_word(variants, "Disabled");
  append_comma(variants);
  append_group(out, GroupDelimiter::Brace, std::move(variants));

  append_pub_super(out);
  append_word(out, "type");
  append_word(out, "Mask");
  append_eq(out);
  append_word(out, mask);
  append_semi(out);
  return to_host_stream(std::move(out));
}

}  // namespace qm::select
