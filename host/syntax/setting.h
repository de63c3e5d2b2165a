// The comma-separated settings of an attribute: `name`, `name(...)`,
// `name = value`.
#pragma once

#include <optional>
#include <vector>

#include "expr.h"

namespace qm {

enum class SettingForm { BarePath, List, NameValue };

struct Setting {
  SettingForm form = SettingForm::BarePath;
  Path path;
  std::optional<GroupToken> list;  // List: the delimited group
  Expr value;                      // NameValue: the value expression
  TokenList tokens;                // the whole setting as read (no comma)
};

struct SettingList {
  std::vector<Setting> settings;
};

// Parses a whole stream; empty gives no settings, a trailing comma is fine,
// keywords such as `crate` serve as names.
Result<SettingList> read_setting_list(const TokenList& tokens);

}  // namespace qm
