// Attributes, outer (`#[...]`) and inner (`#![...]`).
#pragma once

#include <optional>
#include <vector>

#include "path.h"

namespace qm {

enum class AttrStyle { Outer, Inner };

enum class AttrContentForm { BarePath, List, NameValue };

struct Attribute {
  AttrStyle style = AttrStyle::Outer;
  PunctToken pound;
  std::optional<PunctToken> bang;  // the `!` of an inner attribute as read
  GroupToken bracket;              // the bracket group as read
  // The content of the brackets.
  AttrContentForm form = AttrContentForm::BarePath;
  Path path;
  std::optional<GroupToken> list;  // List: the delimited group after the path
  TokenList value;                 // NameValue: the tokens after `=`
};

Result<std::vector<Attribute>> read_outer_attributes(Cursor& cursor);
Result<std::vector<Attribute>> read_inner_attributes(Cursor& cursor);
// `#`, `!` when the style is inner, then the bracket group as read.
void print_attribute(const Attribute& attribute, TokenList& out);

}  // namespace qm
