/*
 * Parses a copy of the input as one pattern and writes it back with a callback clearing binding
 * modes, or returns the input itself when parsing fails.
 */
#include "clean_pattern.h"

namespace qm::select {

HostTokenList expand_clean_pattern(HostTokenList input) {
  // Parsing consumes the stream it is given, hence the clone: `input` must stay whole for the
  // fallback below.
  Result<Pattern> parsed = parse_one_pattern(from_host_stream(clone_host_stream(input)));
  // Input that is not exactly one pattern goes back as it came; the reading's
  // error is dropped unreported.
  if (!parsed.ok()) return input;
  TokenList cleaned = pattern_into_tokens(std::move(parsed).value(), strip_binding_mode);
  release_host_token_list(std::move(input));
  return to_host_stream(std::move(cleaned));
}

bool strip_binding_mode(Pattern& pattern) {
  switch (pattern.kind) {
    // `ref mut x` becomes `x`, and true carries the stripping on into a subpattern after `@`.
    case PatternKind::Ident:
      pattern.by_ref.reset();
      pattern.mutability.reset();
      return true;
    case PatternKind::Reference: pattern.mutability.reset(); return true;
    case PatternKind::Or:
    case PatternKind::Slice:
    case PatternKind::Struct:
    case PatternKind::Tuple:
    case PatternKind::TupleStruct: return true;
    // False leaves the inside as written: `(ref x)` keeps its `ref`.
    case PatternKind::ConstBlock:
    case PatternKind::Literal:
    case PatternKind::Macro:
    case PatternKind::Paren:
    case PatternKind::Path:
    case PatternKind::Range:
    case PatternKind::Rest:
    case PatternKind::Verbatim:
    case PatternKind::Wild: return false;
  }
  return false;
}

}  // namespace qm::select
