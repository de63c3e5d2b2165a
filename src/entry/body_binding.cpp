// The statements that bind the user's body to `body`, and the test attribute.
#include <utility>

#include "../../host/builder.h"
#include "generator_parts.h"

namespace qm::entry {

namespace {

// `:: a :: b ...` at the call site.
void append_absolute_path(TokenList& out, std::initializer_list<std::string_view> segments) {
  for (const std::string_view segment : segments) {
    append_path_sep(out);
    append_word(out, segment);
  }
}

// `crate_path :: pin ! ( body ) ;`
void append_pin_body(TokenList& out, const TokenList& crate_path) {
  append_token_list(out, crate_path);
  append_path_sep(out);
  append_word(out, "pin");
  append_bang(out);
  TokenList argument = new_token_list();
  append_word(argument, "body");
  append_group(out, GroupDelimiter::Parenthesis, std::move(argument));
  append_semi(out);
}

// `let body : :: core :: pin :: Pin < & mut dyn :: core :: future :: Future <
// Output = T >> = body ;`, T the declared return type or `( )`.
void append_typed_rebinding(TokenList& out, const Signature& signature) {
  append_word(out, "let");
  append_word(out, "body");
  append_colon(out);
  append_absolute_path(out, {"core", "pin", "Pin"});
  append_lt(out);
  append_amp(out);
  append_word(out, "mut");
  append_word(out, "dyn");
  append_absolute_path(out, {"core", "future", "Future"});
  append_lt(out);
  append_word(out, "Output");
  append_eq(out);
  if (signature.output) {
    print_type(*signature.output, out);
  } else {
    append_group(out, GroupDelimiter::Parenthesis, new_token_list());
  }
  append_shr(out);
  append_eq(out);
  append_word(out, "body");
  append_semi(out);
}

}  // namespace

TokenList test_header() {
  TokenList path = new_token_list();
  append_absolute_path(path, {"core", "prelude", "v1", "test"});
  TokenList header = new_token_list();
  append_pound(header);
  append_group(header, GroupDelimiter::Bracket, std::move(path));
  return header;
}

TokenList body_binding(const EntryFn& input, bool for_tests, const TokenList& crate_path) {
  TokenList out = new_token_list();
  append_word(out, "let");
  append_word(out, "body");
  append_eq(out);
  append_word(out, "async");
  emit_entry_fn_body(entry_fn_body(input), out);
  append_semi(out);
  if (for_tests) {
    append_pin_body(out, crate_path);
    append_typed_rebinding(out, input.signature);
  }
  return out;
}

}  // namespace qm::entry
