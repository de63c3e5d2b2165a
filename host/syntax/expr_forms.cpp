// The expression forms that open with a keyword, a path, `<`, `|` or a label.
#include <array>

#include "expr_reader.h"
#include "path.h"
#include "pattern.h"
#include "type.h"

namespace qm::expr_detail {

namespace {

constexpr std::array<std::string_view, 17> kKeywordForms = {
    "true",  "false", "_",    "if",     "match", "while", "for",      "loop", "unsafe",
    "const", "async", "move", "return", "yield", "break", "continue", "let"};

}  // namespace

bool ExprReader::starts_keyword_form(std::string_view word) {
  for (const std::string_view form : kKeywordForms) {
    if (word == form) return true;
  }
  return false;
}

// The keyword itself has been taken.
Status ExprReader::keyword_form(std::string_view word, Structs structs) {
  if (word == "true" || word == "false" || word == "_") return success();
  if (word == "if") return if_chain();
  if (word == "match" || word == "while") {
    QM_CHECK(expression(Structs::Forbidden));
    return block();
  }
  if (word == "for") return for_loop();
  if (word == "loop" || word == "unsafe" || word == "const") return block();
  if (word == "async") {
    if (c_.peek_word("move")) c_.next();
    if (c_.peek_punct_char('|')) return closure(structs);
    return block();
  }
  if (word == "move") return closure(structs);
  if (word == "return" || word == "yield") return optional_value(structs);
  if (word == "break") {
    skip_label();
    return optional_value(structs);
  }
  if (word == "continue") {
    skip_label();
    return success();
  }
  return let_condition(structs);
}

// `if cond {} else if cond {} else {}`, the chain read in a loop.
Status ExprReader::if_chain() {
  QM_CHECK(expression(Structs::Forbidden));
  QM_CHECK(block());
  while (c_.peek_word("else")) {
    c_.next();
    if (!c_.peek_word("if")) return block();
    c_.next();
    QM_CHECK(expression(Structs::Forbidden));
    QM_CHECK(block());
  }
  return success();
}

Status ExprReader::for_loop() {
  QM_CHECK(read_pattern_with_alternatives(c_));
  if (!c_.peek_word("in")) return c_.error_here("expected `in`");
  c_.next();
  QM_CHECK(expression(Structs::Forbidden));
  return block();
}

// `let pattern = scrutinee`, as conditions of `if` and `while` hold it.
Status ExprReader::let_condition(Structs structs) {
  QM_CHECK(read_pattern_with_alternatives(c_));
  if (!c_.peek_punct_char('=') || c_.peek_op("==") || c_.peek_op("=>")) {
    return c_.error_here("expected `=`");
  }
  c_.next();
  return expression(structs);
}

// `|a, b: T| body`, `|| body`, `move |x| body`, `|x| -> T { body }`; any
// `async` or `move` before it has been taken.
Status ExprReader::closure(Structs structs) {
  if (c_.peek_op("||")) {
    skip(2);
  } else {
    if (!c_.peek_punct_char('|')) return c_.error_here("expected `|`");
    c_.next();
    while (!c_.peek_punct_char('|')) {
      skip_attributes();
      QM_CHECK(read_single_pattern(c_));
      if (c_.peek_punct_char(':') && !c_.peek_op("::")) {
        c_.next();
        QM_CHECK(read_type(c_));
      }
      if (c_.peek_punct_char(',')) {
        c_.next();
      } else if (!c_.peek_punct_char('|')) {
        return c_.error_here("expected `|`");
      }
    }
    c_.next();
  }
  if (c_.peek_op("->")) {
    skip(2);
    QM_CHECK(read_type(c_, false));
    return block();
  }
  return expression(structs);
}

// `'label: loop {}`, `'label: while ...`, `'label: for ...`, `'label: {}`.
Status ExprReader::labeled() {
  skip(2);
  if (!c_.peek_punct_char(':') || c_.peek_op("::")) return c_.error_here("expected `:`");
  c_.next();
  for (const std::string_view word : {"loop", "while", "for"}) {
    if (c_.peek_word(word)) {
      c_.next();
      return keyword_form(word, Structs::Allowed);
    }
  }
  if (!c_.peek_delimiter(GroupDelimiter::Brace)) {
    return c_.error_here("expected `loop`, `while`, `for` or a block");
  }
  c_.next();
  return success();
}

// A path, then a macro call's group or, where allowed, a struct literal's body.
Status ExprReader::path_expression(Structs structs) {
  QM_CHECK(read_path(c_, PathStyle::Expression));
  if (c_.peek_punct_char('!') && !c_.peek_op("!=") && c_.peek_group(1) != nullptr) {
    skip(2);
    return success();
  }
  if (structs == Structs::Allowed && c_.peek_delimiter(GroupDelimiter::Brace)) c_.next();
  return success();
}

// `<T>::item`, `<T as Trait>::item`.
Status ExprReader::qualified_path(Structs structs) {
  c_.next();
  QM_CHECK(read_type(c_));
  if (c_.peek_word("as")) {
    c_.next();
    QM_CHECK(read_path(c_, PathStyle::Type));
  }
  if (!c_.peek_punct_char('>')) return c_.error_here("expected `>`");
  c_.next();
  if (!c_.peek_op("::")) return c_.error_here("expected `::`");
  return path_expression(structs);
}

// `::<...>` after a method name. The arguments are passed over by their angle
// brackets; groups inside are single trees, so commas there never count.
Status ExprReader::method_generic_args() {
  skip(2);
  if (!c_.peek_punct_char('<')) return c_.error_here("expected `<`");
  std::size_t open = 0;
  while (!c_.is_at_end()) {
    if (c_.peek_op("->")) {
      skip(2);
      continue;
    }
    if (c_.peek_punct_char('<')) ++open;
    if (c_.peek_punct_char('>')) --open;
    c_.next();
    if (open == 0) return success();
  }
  return c_.error_here("expected `>`");
}

}  // namespace qm::expr_detail
