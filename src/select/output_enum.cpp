/*
 * Generates an enum with one generic variant per select branch, and an unsigned type wide enough
 * for one bit per branch. The first token tree of the input must be a group; the number of trees
 * directly in it is the branch count.
 */
#include "output_enum.h"

#include <string>
#include <string_view>
#include <utility>

#include "../../host/builder.h"
#include "../../host/panic.h"
#include "../../host/template.h"

namespace qm::select {

namespace {

// The smallest unsigned type with at least `branches` bits.
std::string_view mask_type_for(std::uint64_t branches) {
  if (branches <= 8) return "u8";
  if (branches <= 16) return "u16";
  if (branches <= 32) return "u32";
  if (branches <= 64) return "u64";
  raise_panic("up to 64 branches supported");
}

}  // namespace

IdentToken branch_ident(std::uint64_t index) {
  std::string text = "_";
  text += std::to_string(index);
  return make_ident(text, call_site_span());
}

HostTokenList expand_declare_output_enum(HostTokenList input) {
  const TokenList& trees = input.tokens();
  const GroupToken* first = trees.empty() ? nullptr : as_group(trees.front());
  if (first == nullptr) raise_panic("unexpected macro input");
  // `(_ _ _)` counts as 3. `first` points into `input`, so the count has to be read before the
  // release below.
  const auto branches = static_cast<std::uint64_t>(first->stream().size());
  const std::string_view mask = mask_type_for(branches);

  release_host_token_list(std::move(input));

  const SourceSpan site = call_site_span();
  TokenList params;
  TokenList variants;
  for (std::uint64_t k = 0; k < branches; ++k) {
    const IdentToken ident = branch_ident(k);
    append_quote_at(params, site, params.empty() ? "$branch" : ", $branch", ident);
    // The trailing comma lets `Disabled` follow directly: two branches give `_0(_0), _1(_1),
    // Disabled,`, and none leaves `Disabled` alone.
    append_quote_at(variants, site, "$branch($branch),", ident);
  }
  TokenList out = quote_at(site, R"rust(
    pub(super) enum Out<$params> { $variants Disabled, }
    pub(super) type Mask = $mask;
  )rust",
                           std::move(params), std::move(variants), Word{mask});
  return to_host_stream(std::move(out));
}

}  // namespace qm::select
