/*
 * Turns an attribute's tokens into settings: a loop reads one setting at a time, and each reads
 * its path first, then lets the next token decide its form. The first error ends the reading and
 * is returned in place of the list.
 */
#include "setting.h"

#include <utility>

namespace qm {

namespace {

// A setting's name: segments of any identifier (so `crate`, `type` and raw
// identifiers serve), joined by `::`, with an optional leading `::`; no
// generic arguments.
Result<Path> read_name_path(Cursor& cursor) {
  Path path;
  if (cursor.peek_op("::")) cursor.take_op("::", path.leading_sep);
  for (;;) {
    const IdentToken* ident = cursor.peek_ident();
    if (ident == nullptr) return cursor.error_here("expected identifier");
    path.segments.push_back(PathSegment{*ident, TokenList{}});
    cursor.next();
    // The path ends at the first identifier without a `::` after it: `a::b` gives two segments and
    // one separator, while `a::` fails on the next round.
    if (!cursor.peek_op("::")) return path;
    TokenList separator;
    cursor.take_op("::", separator);
    path.separators.push_back(std::move(separator));
  }
}

Result<Setting> read_setting(Cursor& cursor) {
  const Cursor::Mark start = cursor.position();
  Setting setting;
  QM_TRY(setting.path, read_name_path(cursor));
  if (cursor.peek_punct_char('=')) {
    cursor.next();
    QM_TRY(setting.value, read_expr(cursor));
    setting.form = SettingForm::NameValue;
  } else if (const GroupToken* group = cursor.peek_group()) {
    setting.list = *group;
    cursor.next();
    setting.form = SettingForm::List;
  }
  // Taken before the caller steps over the comma, so the separator stays out of the setting's
  // tokens.
  setting.tokens = cursor.taken_since(start);
  return setting;
}

Result<SettingList> read_settings(Cursor& cursor) {
  SettingList list;
  while (!cursor.is_at_end()) {
    QM_TRY(Setting setting, read_setting(cursor));
    list.settings.push_back(std::move(setting));
    if (cursor.is_at_end()) break;
    if (!cursor.peek_punct_char(',')) return cursor.error_here("expected `,`");
    cursor.next();
  }
  return list;
}

}  // namespace

Result<SettingList> read_setting_list(const TokenList& tokens) {
  return parse_whole_input(tokens, read_settings);
}

}  // namespace qm
