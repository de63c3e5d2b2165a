#include "clean_pattern.h"

namespace qm::select {

HostTokenList expand_clean_pattern(HostTokenList input) {
  Result<Pattern> parsed = parse_one_pattern(from_host_stream(clone_host_stream(input)));
  // Input that is not exactly one pattern goes back as it came; the reading's
  // error is dropped unreported.
  if (!parsed.ok()) return input;
  strip_binding_modes(parsed.value());
  TokenList cleaned = pattern_into_tokens(std::move(parsed).value());
  release_host_token_list(std::move(input));
  return to_host_stream(std::move(cleaned));
}

// Recursion is bounded by the reader's depth limit, which every pattern that
// reaches here has passed.
void strip_binding_modes(Pattern& pattern) {
  switch (pattern.kind) {
    case PatternKind::Ident:
      pattern.by_ref.reset();
      pattern.mutability.reset();
      for (Pattern& sub : pattern.elems) strip_binding_modes(sub);
      return;
    case PatternKind::Reference:
      pattern.mutability.reset();
      for (Pattern& inner : pattern.elems) strip_binding_modes(inner);
      return;
    case PatternKind::Or:
    case PatternKind::Slice:
    case PatternKind::Tuple:
    case PatternKind::TupleStruct:
      for (Pattern& element : pattern.elems) strip_binding_modes(element);
      return;
    case PatternKind::Struct:
      for (FieldPattern& field : pattern.parts().fields) {
        for (Pattern& inner : field.pattern) strip_binding_modes(inner);
      }
      return;
    case PatternKind::ConstBlock:
    case PatternKind::Literal:
    case PatternKind::Macro:
    case PatternKind::Paren:
    case PatternKind::Path:
    case PatternKind::Range:
    case PatternKind::Rest:
    case PatternKind::Typed:
    case PatternKind::Verbatim:
    case PatternKind::Wild:
      return;
  }
}

}  // namespace qm::select
