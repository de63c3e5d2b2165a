// The pieces of the type grammar that paths, types, bounds and generics share.
// They consume what they read and keep nothing: the public readers take the
// tokens between where they started and where they stopped, so nested parts
// are never copied.
#pragma once

#include <cstddef>
#include <string_view>

#include "path.h"

namespace qm {

// What a type turned out to be, as far as its neighbours care.
enum class TypeShape {
  // One segment, no leading `::`, optional generic arguments: the name of an
  // associated item binding (`Item = T`, `Item<'a>: Bound`) looks like this.
  SingleSegmentPath,
  // Any other path: it may also be read as a trait bound (`Trait + Send`).
  Path,
  // `(Path)`: a parenthesized trait bound when a `+` follows.
  ParenthesizedPath,
  Other,
};

// Where a `+` may continue a type: where the grammar lets it (not after `&`,
// where it would be ambiguous), and anywhere inside an invisible group that
// the type begins with, as a macro hands in `$t`: `&$t` with `$t` = `dyn A + B`
// is one reference. Any other invisible group is read through.
class PlusRule {
 public:
  // Where the grammar alone decides (`true` or `false`, as a rule).
  PlusRule(bool allowed) : allowed_(allowed) {}  // NOLINT(google-explicit-constructor)
  // For a type that begins where `cursor` stands.
  PlusRule(bool allowed, const Cursor& cursor)
      : allowed_(allowed), group_(allowed ? nullptr : cursor.peek_invisible()) {}
  bool allows(const Cursor& cursor) const {
    return allowed_ || (group_ != nullptr && cursor.is_inside(*group_));
  }

 private:
  bool allowed_;
  const GroupToken* group_ = nullptr;
};

// Reads one type; `allow_plus` as for read_type.
Result<TypeShape> skim_type(Cursor& cursor, bool allow_plus);
// Reads one type one level deeper (for the types nested in another).
Result<TypeShape> skim_nested_type(Cursor& cursor, bool allow_plus);
// Whether the next tree can start a type.
bool can_start_type(const Cursor& cursor);

// What a path read held, for readers that keep only its tokens.
struct PathSummary {
  std::size_t segments = 0;
  bool leading_sep = false;
  bool generic_args = false;
};

// Reads a path; `out` receives it, or is null when only the tokens count.
Result<PathSummary> read_path_into(Cursor& cursor, PathStyle style, Path* out);
// Whether the next tree can start a path (`::` or a segment identifier).
bool can_start_path(const Cursor& cursor, PathStyle style);
// Generic arguments after a segment, starting at the `<`, the `::` of a
// turbofish or the parenthesized `(A, B) -> C` form; false when none is next.
bool peek_generic_args(const Cursor& cursor, PathStyle style);
Status skim_generic_args(Cursor& cursor, PathStyle style);
// A const argument that can't be a type: a literal, a negated literal, a
// block, `true` or `false`. An invisible group is one argument too, whatever
// it holds: a macro hands in a type, a lifetime or a const expression so.
bool peek_const_arg(const Cursor& cursor);
void take_const_arg(Cursor& cursor);

// A lifetime: a joint `'` followed by an identifier.
bool peek_lifetime(const Cursor& cursor, std::size_t ahead = 0);
void take_lifetime(Cursor& cursor);
// `'a + 'b + ...`, possibly empty, a trailing `+` allowed.
void skim_lifetime_bounds(Cursor& cursor);

// One or more bounds joined by `+` (only one where `plus` allows none); a
// trailing `+` is allowed.
Status skim_bounds(Cursor& cursor, const PlusRule& plus);
// Bounds after a `:` that may be left empty (`T:` in a where clause).
Status skim_optional_bounds(Cursor& cursor);
bool can_start_bound(const Cursor& cursor);

// `<` generic parameters `>`, as after `fn name` or `for`.
Status skim_generic_params(Cursor& cursor);

// `<`, then items read by `skim_item` and separated by `,` (a trailing one
// allowed), then `>`.
Status skim_angle_list(Cursor& cursor, Status (*skim_item)(Cursor&));

// A function pointer type from its `unsafe`, `extern` or `fn` (after any
// `for<...>`, which the caller reads).
Status skim_fn_pointer(Cursor& cursor);

// A `:` that is not the start of `::`.
bool peek_single_colon(const Cursor& cursor, std::size_t ahead = 0);
// A `=` that is not the start of `==` or `=>`.
bool peek_single_eq(const Cursor& cursor);
// A string literal (plain or raw), as an ABI is written.
bool peek_string_literal(const Cursor& cursor);
// The variadic `...` of a foreign function's parameters.
bool peek_variadic(const Cursor& cursor);
void take_variadic(Cursor& cursor);
inline constexpr std::string_view kVariadicNotLast = "`...` must be the last parameter";

}  // namespace qm
