// The expression reader behind read_expr: it walks one expression of the
// language by its grammar, far enough to know where it ends, without building
// a tree. Binary operators and prefix operators are read in loops; only nested
// groups and forms that hold a whole expression (closure bodies, `return`
// values, conditions) recurse, each level counted by the cursor's depth guard.
#pragma once

#include <string_view>

#include "cursor.h"

namespace qm::expr_detail {

// Whether a path followed by `{` is a struct literal. Not in the head of `if`,
// `while`, `match` and `for`, where the `{` opens the body.
enum class Structs { Allowed, Forbidden };

class ExprReader {
 public:
  explicit ExprReader(Cursor& cursor) : c_(cursor) {}

  // One whole expression: operands joined by binary operators, ranges, casts.
  Status expression(Structs structs);

 private:
  // Attributes, prefix operators, one primary expression, its postfix forms.
  Status operand(Structs structs);
  Status primary(Structs structs);
  Status postfix();

  // expr_forms.cpp: the forms that start with a keyword, a path, `<`, `|` or a
  // label.
  static bool starts_keyword_form(std::string_view word);
  // Words that never start an expression.
  static bool is_reserved_word(const IdentToken& ident);
  Status keyword_form(std::string_view word, Structs structs);
  Status if_chain();
  Status for_loop();
  Status let_condition(Structs structs);
  Status closure(Structs structs);
  Status labeled();
  Status path_expression(Structs structs);
  Status qualified_path(Structs structs);
  Status method_generic_args();

  // A brace group, the body of a block-like form.
  Status block();
  void skip_label();
  Status optional_value(Structs structs);
  // The elements of a tuple, call argument list or array (`[a; n]` too).
  Status sequence(const GroupToken& group, bool array);
  // A group that holds exactly one expression (an index, an invisible group).
  Status whole_group(const GroupToken& group);
  void skip_attributes();
  void skip(std::size_t count);
  bool starts_operand(Structs structs) const;
  bool take_range_op(bool& end_required);
  bool take_binary_op();

  Cursor& c_;
};

}  // namespace qm::expr_detail
