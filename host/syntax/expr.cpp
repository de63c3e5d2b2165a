/*
 * Finds where one expression ends by walking its tokens, then cuts out what was read and notes
 * whether it is a single literal. expression() alternates operands and operators in a loop and
 * ignores precedence, since only the end matters. The methods all advance one shared cursor, so
 * each must leave it right after what it read. Parentheses, brackets and invisible groups are read
 * by a second reader on an inner cursor, while the contents of brace groups are passed over.
 */
#include "expr.h"

#include <array>
#include <utility>

#include "expr_reader.h"
#include "identifier.h"
#include "type.h"

namespace qm {

namespace expr_detail {

namespace {

// Longest first, so that `<<=` is not read as `<` and `<=`.
constexpr std::array<std::string_view, 29> kBinaryOps = {
    "<<=", ">>=", "&&", "||", "<<", ">>", "==", "!=", "<=", ">=", "+=", "-=", "*=", "/=", "%=",
    "^=",  "&=",  "|=", "+",  "-",  "*",  "/",  "%",  "^",  "&",  "|",  "<",  ">",  "="};

}  // namespace

// Every keyword but those that open an expression form and those that start
// a path (`self`, `Self`, `super`, `crate`).
bool ExprReader::is_reserved_word(const IdentToken& ident) {
  // A raw identifier such as `r#match` is an ordinary name, so it is never reserved.
  return !ident.is_raw() && is_keyword(ident.text()) && !starts_keyword_form(ident.text()) &&
         !is_path_segment_identifier(ident, true);
}

Status ExprReader::expression(Structs structs) {
  // Counts recursion, not loop turns: `a + b + c` costs one level, `((a))` three.
  const DepthGuard guard = c_.descend();
  if (!guard.ok()) return c_.error_here(std::string(kTooDeepMessage));
  bool after_range = false;
  for (;;) {
    bool end_required = false;
    // A range may open an operand, as in `..b` or `x = ..b`, but not straight after another range
    // operator: for `a.. ..b` this test is skipped and operand() reports the second `..`.
    if (!after_range && take_range_op(end_required) && !end_required && !starts_operand(structs)) {
      return success();  // `..` alone
    }
    QM_CHECK(operand(structs));
    while (c_.peek_word("as")) {
      c_.next();
      QM_CHECK(read_type(c_, false));
    }
    if (take_range_op(end_required)) {
      // In `for i in 0.. {` the brace is no operand start, as struct literals are forbidden there,
      // so the range ends open and the brace is left for the body.
      if (!end_required && !starts_operand(structs)) return success();  // `a..`
      after_range = true;
      continue;
    }
    if (!take_binary_op()) return success();
    after_range = false;
  }
}

Status ExprReader::operand(Structs structs) {
  // A macro's `$e` is an operand whole, its attributes and prefix operators
  // included.
  if (c_.peek_invisible() == nullptr) skip_attributes();
  // Checked again on each turn because the peeks see into an invisible group: in `-$e` with `$e` =
  // `-1`, the second `-` belongs to the group and must not be taken here. `&&x` simply takes two
  // turns.
  while (c_.peek_invisible() == nullptr) {
    if (c_.peek_punct_char('-') || c_.peek_punct_char('!') || c_.peek_punct_char('*')) {
      c_.next();
    } else if (c_.peek_punct_char('&')) {
      c_.next();
      // `raw` is also a plain name, so it counts as a modifier only with `const` or `mut` after
      // it; `&raw` alone borrows a variable.
      if (c_.peek_word("raw") && (c_.peek_word("const", 1) || c_.peek_word("mut", 1))) {
        skip(2);
      } else if (c_.peek_word("mut")) {
        c_.next();
      }
    } else {
      break;
    }
  }
  QM_CHECK(primary(structs));
  return postfix();
}

Status ExprReader::primary(Structs structs) {
  // `$e * 3` with `$e` = `1 + 2` is `(1 + 2) * 3`.
  if (const auto* group = c_.peek_invisible()) {
    // The returned copy is not needed. `group` points into the token lists, not into the cursor,
    // so it can be read after the cursor has moved past it.
    c_.take_token_tree();
    return whole_group(*group);
  }
  const TokenItem* token = c_.peek();
  if (token == nullptr) return c_.error_here("expected an expression");
  if (as_literal(*token) != nullptr) {
    c_.next();
    return success();
  }
  if (const auto* group = as_group(*token)) {
    c_.next();
    switch (group->delimiter()) {
      case GroupDelimiter::Parenthesis: return sequence(*group, false);
      case GroupDelimiter::Bracket: return sequence(*group, true);
      case GroupDelimiter::Brace: return success();  // a block; its statements stay unread
      case GroupDelimiter::None: break;              // taken whole above
    }
    return success();
  }
  if (const auto* ident = as_ident(*token)) {
    if (!ident->is_raw() && starts_keyword_form(ident->text())) {
      const std::string word(ident->text());
      c_.next();
      return keyword_form(word, structs);
    }
    if (is_reserved_word(*ident)) return c_.error_here("expected an expression");
    return path_expression(structs);
  }
  if (c_.peek_op("::")) return path_expression(structs);
  if (c_.peek_punct_char('<')) return qualified_path(structs);
  if (c_.peek_punct_char('|')) return closure(structs);
  // A label is two tokens, a `'` and an identifier.
  if (c_.peek_punct_char('\'') && c_.peek_ident(1) != nullptr) return labeled();
  return c_.error_here("expected an expression");
}

Status ExprReader::postfix() {
  for (;;) {
    if (c_.peek_punct_char('?')) {
      c_.next();
    } else if (c_.peek_punct_char('.') && !c_.peek_op("..")) {
      // A lone `.`; `..` is left for the range operator, so in `a..b` the operand ends at `a`.
      c_.next();
      if (c_.peek_ident() != nullptr) {
        const bool is_await = c_.peek_word("await");
        c_.next();
        // After `.collect::<T>` a call must follow. The parentheses are only checked here; the
        // next turn takes them as call arguments.
        if (!is_await && c_.peek_op("::")) {
          QM_CHECK(method_generic_args());
          if (!c_.peek_delimiter(GroupDelimiter::Parenthesis)) return c_.error_here("expected `(`");
        }
      } else if (const auto* index = c_.peek_literal()) {
        // `.0`, and `.0.1`, which arrives as one float token.
        const LiteralKind kind = classify_literal(*index).kind;
        if (kind != LiteralKind::Integer && kind != LiteralKind::Float) {
          return c_.error_here("expected identifier or integer");
        }
        c_.next();
      } else {
        return c_.error_here("expected identifier or integer");
      }
    } else if (const auto* group = c_.peek_group()) {
      if (group->delimiter() == GroupDelimiter::Parenthesis) {
        c_.next();
        QM_CHECK(sequence(*group, false));
      } else if (group->delimiter() == GroupDelimiter::Bracket) {
        c_.next();
        QM_CHECK(whole_group(*group));
      } else {
        // A brace never continues an operand: a struct literal's body goes with its path, so this
        // one belongs to the caller.
        return success();
      }
    } else {
      return success();
    }
  }
}

Status ExprReader::block() {
  if (!c_.peek_delimiter(GroupDelimiter::Brace)) return c_.error_here("expected `{`");
  c_.next();
  return success();
}

void ExprReader::skip_label() {
  if (c_.peek_punct_char('\'') && c_.peek_ident(1) != nullptr) skip(2);
}

Status ExprReader::optional_value(Structs structs) {
  if (!starts_operand(structs)) return success();
  return expression(structs);
}

Status ExprReader::sequence(const GroupToken& group, bool array) {
  Cursor inner = c_.enter(group);
  ExprReader reader(inner);
  // `()`, `f()` and `[]` hold no expression, and expression() would fail on them.
  if (inner.is_at_end()) return success();
  QM_CHECK(reader.expression(Structs::Allowed));
  // `[0; 4]` takes exactly one length and then the end. In parentheses a `;` falls through to the
  // missing comma error.
  if (array && inner.peek_punct_char(';')) {
    inner.next();
    QM_CHECK(reader.expression(Structs::Allowed));
    if (!inner.is_at_end()) return unexpected_token(inner);
    return success();
  }
  while (!inner.is_at_end()) {
    if (!inner.peek_punct_char(',')) return inner.error_here("expected `,`");
    inner.next();
    // A trailing comma is fine, as in `(a,)`.
    if (inner.is_at_end()) break;
    QM_CHECK(reader.expression(Structs::Allowed));
  }
  return success();
}

// An empty group fails in expression(), and so does anything left after the first expression, so
// `a[]` and `a[1, 2]` are both refused.
Status ExprReader::whole_group(const GroupToken& group) {
  Cursor inner = c_.enter(group);
  ExprReader reader(inner);
  QM_CHECK(reader.expression(Structs::Allowed));
  if (!inner.is_at_end()) return unexpected_token(inner);
  return success();
}

void ExprReader::skip_attributes() {
  while (c_.peek_punct_char('#') && c_.peek_delimiter(GroupDelimiter::Bracket, 1)) skip(2);
}

void ExprReader::skip(std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) c_.next();
}

// Must agree with what operand() and primary() accept: a start missing here would end `a..b` or
// `return b` too early. It only peeks.
bool ExprReader::starts_operand(Structs structs) const {
  const TokenItem* token = c_.peek();
  if (token == nullptr) return false;
  if (as_literal(*token) != nullptr) return true;
  if (const auto* group = as_group(*token)) {
    return group->delimiter() != GroupDelimiter::Brace || structs == Structs::Allowed;
  }
  if (const auto* ident = as_ident(*token)) return !is_reserved_word(*ident);
  // Literals, groups and identifiers have returned by now, which leaves punctuation.
  const char ch = as_punct(*token)->ch();
  if (ch == '-' || ch == '!' || ch == '*' || ch == '&' || ch == '|' || ch == '<') return true;
  if (ch == '\'') return c_.peek_ident(1) != nullptr;
  if (ch == '#') return c_.peek_delimiter(GroupDelimiter::Bracket, 1);
  return c_.peek_op("::") || c_.peek_op("..");
}

bool ExprReader::take_range_op(bool& end_required) {
  if (c_.peek_op("..=")) {
    skip(3);
    end_required = true;
    return true;
  }
  // peek_op("..") also matches the front of `...`, which is refused whole here; `..=` was ruled
  // out above for the same reason.
  if (c_.peek_op("...") || !c_.peek_op("..")) return false;
  skip(2);
  end_required = false;
  return true;
}

bool ExprReader::take_binary_op() {
  // Otherwise the table would match `=` or `-` at the front of these arrows, which end the
  // expression.
  if (c_.peek_op("=>") || c_.peek_op("->")) return false;
  for (const std::string_view op : kBinaryOps) {
    if (c_.peek_op(op)) {
      skip(op.size());
      return true;
    }
  }
  return false;
}

}  // namespace expr_detail

namespace {

// The literal an expression is exactly: one literal token, `true` or `false`,
// alone or inside invisible groups.
std::optional<LiteralNode> single_literal(const TokenList& tokens) {
  const TokenList* list = &tokens;
  // Each turn opens one invisible group, so a `5` forwarded through two fragments is still found.
  // `-5` is two tokens and gives no literal.
  while (list->size() == 1) {
    const TokenItem& token = list->front();
    if (const auto* literal = as_literal(token)) return classify_literal(*literal);
    if (const auto* ident = as_ident(token)) {
      if (ident->equals("true") || ident->equals("false")) return bool_literal(*ident);
      return std::nullopt;
    }
    const auto* group = as_group(token);
    if (group == nullptr || group->delimiter() != GroupDelimiter::None) return std::nullopt;
    list = &group->stream();
  }
  return std::nullopt;
}

}  // namespace

Result<Expr> read_expr(Cursor& cursor) {
  // The mark has to be set before reading. An invisible group read whole comes back from
  // taken_since as a group, which is why single_literal looks inside.
  const Cursor::Mark start = cursor.position();
  expr_detail::ExprReader reader(cursor);
  QM_CHECK(reader.expression(expr_detail::Structs::Allowed));
  Expr expr;
  expr.tokens = cursor.taken_since(start);
  expr.literal = single_literal(expr.tokens);
  return expr;
}

}  // namespace qm
