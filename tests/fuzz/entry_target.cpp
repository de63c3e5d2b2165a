// One macro entry on arbitrary source, run exactly as the compiler adapter runs
// it (the test host: one bridge call, groups opened through the callback).
// Built once per entry with QM_FUZZ_ENTRY set to its id. For the attribute
// entries the first line of the input is the attribute's arguments and the
// rest the annotated item; the function-like entries take the whole input.
//
// Checked: only the output-enum entry panics, and only with its two messages
// and for exactly the input that calls for them; the output prints and lexes
// back to the same tokens; a second run gives identical output; the fixed
// outputs are exact. An attribute entry gives back an item that is no function
// unchanged, followed by its parse error, and otherwise one synchronous
// function of the same name, perhaps followed by one compile error whose
// literal is a plain string. The pattern cleaner gives back its input, or one
// pattern that is its input without some `ref` and `mut` words, and cleaning
// that output again changes nothing.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/syntax/literal.h"
#include "host/syntax/pattern.h"
#include "src/entry/entry_fn.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/host/test_host.h"

#ifndef QM_FUZZ_ENTRY
#error "QM_FUZZ_ENTRY must name the entry id"
#endif

namespace {

using namespace qm;
using namespace qm::fuzz;
using qm::testing::Expansion;
using qm::testing::SourceMap;

constexpr auto kEntry = static_cast<qm_entry_id>(QM_FUZZ_ENTRY);

constexpr bool is_attribute_entry() {
  return kEntry != QM_ENTRY_SELECT_DECLARE_OUTPUT_ENUM && kEntry != QM_ENTRY_SELECT_CLEAN_PATTERN;
}

struct Input {
  std::string_view args;
  std::string_view item;
};

Input split(std::string_view text) {
  if (!is_attribute_entry()) return Input{{}, text};
  const std::size_t line_end = text.find('\n');
  if (line_end == std::string_view::npos) return Input{text, {}};
  return Input{text.substr(0, line_end), text.substr(line_end + 1)};
}

// False when the source does not lex (the compiler would never call a macro).
bool run(const Input& input, SourceMap& sources, Expansion& out) {
  try {
    out = qm::testing::expand(kEntry, input.args, input.item, sources);
  } catch (const std::invalid_argument&) {
    return false;
  } catch (const std::exception& error) {
    fail("the output does not reach the compiler", error.what());
  }
  return true;
}

void check_all_at_call_site(const TokenList& tokens, std::string_view context) {
  for (const TokenStep& step : flatten(tokens)) {
    if (step.span != 0 || step.span_open != 0 || step.span_close != 0) {
      fail(context, "a generated token is not at the call site");
    }
  }
}

std::string expected_output_enum(std::size_t n) {
  std::string out = "pub ( super ) enum Out <";
  for (std::size_t k = 0; k < n; ++k) out += (k == 0 ? " _" : " , _") + std::to_string(k);
  out += " > {";
  for (std::size_t k = 0; k < n; ++k) {
    const std::string id = "_" + std::to_string(k);
    out += " " + id + " ( " + id + " ) ,";
  }
  const char* mask = n <= 8 ? "u8" : n <= 16 ? "u16" : n <= 32 ? "u32" : "u64";
  return out + " Disabled , } pub ( super ) type Mask = " + mask + " ;";
}

void check_output_enum(std::string_view text, const Expansion& e) {
  const LexedText input = lex_text(text);
  const GroupToken* first = input.tokens.empty() ? nullptr : as_group(input.tokens.front());
  const char* expected_panic = first == nullptr              ? "unexpected macro input"
                               : first->stream().size() > 64 ? "up to 64 branches supported"
                                                             : nullptr;
  if (expected_panic != nullptr) {
    if (!e.panicked || e.panic_message != expected_panic) {
      fail("output enum", std::string("expected the panic \"") + expected_panic + "\", got " +
                              (e.panicked ? "\"" + e.panic_message + "\"" : e.text()));
    }
    return;
  }
  if (e.panicked) fail("output enum", "unexpected panic: " + e.panic_message);
  const std::string expected = expected_output_enum(first->stream().size());
  if (e.text() != expected) fail("output enum", "got " + e.text() + "\nexpected " + expected);
  check_all_at_call_site(e.output, "output enum");
}

void check_feature_required(const Expansion& e) {
  const std::string expected = std::string(":: core :: compile_error ! { \"The #[quova::") +
                               (kEntry == QM_ENTRY_MAIN_FAIL ? "main" : "test") +
                               "] macro requires rt or rt-multi-thread.\" }";
  if (e.text() != expected) fail("feature required", "got " + e.text());
  check_all_at_call_site(e.output, "feature required");
}

// A group the cleaner writes anew keeps the input group's whole span; its
// delimiters may then carry that span too.
bool same_step(const TokenStep& a, const TokenStep& b) {
  return a.kind == b.kind && a.text == b.text && a.detail == b.detail && a.span == b.span;
}

// The output is the input with some `ref` and `mut` words left out: every
// other token keeps its place, text, spacing and span.
void check_only_binding_modes_removed(const TokenList& input, const TokenList& output) {
  const std::vector<TokenStep> in = flatten(input);
  const std::vector<TokenStep> out = flatten(output);
  std::size_t j = 0;
  for (const TokenStep& step : in) {
    if (j < out.size() && same_step(step, out[j])) {
      ++j;
    } else if (step.kind != TokenStep::Kind::Ident || (step.text != "ref" && step.text != "mut")) {
      fail("clean pattern",
           "the output lost or changed `" + step.text + "`: " + qm::testing::print_tokens(output));
    }
  }
  if (j != out.size()) {
    fail("clean pattern",
         "the output has tokens the input lacks: " + qm::testing::print_tokens(output));
  }
}

void check_clean_pattern(std::string_view text, const Expansion& e) {
  // Lexed the same way as the test host lexes it, so the spans agree.
  SourceMap sources;
  const TokenList input = sources.lex(text);
  std::string why;
  const bool unchanged = same_tokens(input, e.output, &why);
  if (!unchanged) {
    if (!parse_one_pattern(input).ok()) {
      fail("clean pattern", "input that is no pattern came back changed: " + why);
    }
    if (!parse_one_pattern(e.output).ok()) {
      fail("clean pattern", "the output is no pattern: " + e.text());
    }
    check_only_binding_modes_removed(input, e.output);
  }
  // Cleaning is idempotent: the printed output comes back as it is.
  const std::string printed = e.text();
  SourceMap again_sources;
  Expansion again;
  if (!run(Input{{}, printed}, again_sources, again)) fail("clean pattern", "output does not lex");
  if (again.panicked || again.text() != printed) {
    fail("clean pattern", "cleaning twice changes " + printed + " into " + again.text());
  }
}

// A compile error at the end of `tokens`: `::core::compile_error!{"..."}` with
// one plain string literal; its message, or nullopt when the tokens do not end
// with one.
std::optional<std::string> trailing_error_message(const TokenList& tokens) {
  constexpr std::size_t kLength = 8;
  if (tokens.size() < kLength) return std::nullopt;
  const std::size_t at = tokens.size() - kLength;
  const char* const words[] = {":", ":", "core", ":", ":", "compile_error", "!"};
  for (std::size_t i = 0; i < 7; ++i) {
    const TokenItem& token = tokens[at + i];
    const bool matches = i == 2 || i == 5 ? is_word(token, words[i]) : is_punct(token, words[i][0]);
    if (!matches) return std::nullopt;
  }
  const auto* group = as_group(tokens.back());
  if (group == nullptr || group->delimiter() != GroupDelimiter::Brace ||
      group->stream().size() != 1) {
    return std::nullopt;
  }
  const auto* literal = as_literal(group->stream().front());
  if (literal == nullptr) return std::nullopt;
  const LiteralNode node = classify_literal(*literal);
  if (node.kind != LiteralKind::String || literal->text().front() != '"') {
    fail("compile error",
         "the message is not a plain string literal: " + std::string(literal->text()));
  }
  std::string message = string_literal_value(node);
  if (message.empty() || !is_valid_utf8(message)) fail("compile error", "a broken message");
  return message;
}

TokenList without_last(const TokenList& tokens, std::size_t n) {
  TokenList out;
  for (std::size_t i = 0; i + n < tokens.size(); ++i) out.push_back(tokens[i]);
  return out;
}

Result<entry::EntryFn> parse_function(const TokenList& tokens) {
  return parse_whole_input(tokens, [](Cursor& c) { return entry::parse_entry_fn(c); });
}

// An item that is no function comes back unchanged with its parse error after
// it. Otherwise the output is one synchronous function of the same name, with
// at most one compile error after it.
void check_attribute_output(const Input& input, const Expansion& e) {
  SourceMap sources;  // lexed as the test host lexes, so the spans agree
  (void)sources.lex(input.args);
  const TokenList item = sources.lex(input.item);
  const auto parsed = parse_function(item);
  const std::optional<std::string> message = trailing_error_message(e.output);
  std::string why;
  if (!parsed.ok()) {
    if (!message || *message != parsed.error().message()) {
      fail("unparsed item",
           "expected the item, then \"" + parsed.error().message() + "\": " + e.text());
    }
    if (!same_tokens(without_last(e.output, 8), item, &why)) {
      fail("unparsed item", "the item did not come back unchanged: " + why);
    }
    return;
  }
  const TokenList function = message ? without_last(e.output, 8) : e.output;
  const auto rewritten = parse_function(function);
  if (!rewritten.ok()) {
    fail("rewritten function", rewritten.error().message() + ": " + e.text());
  }
  const Signature& before = parsed.value().signature;
  const Signature& after = rewritten.value().signature;
  if (after.asyncness || after.ident.printed() != before.ident.printed() ||
      after.ident.span() != before.ident.span()) {
    fail("rewritten function", "not the synchronous function of the same name: " + e.text());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = as_text(data, size);
  const Input input = split(text);
  SourceMap sources;
  Expansion first;
  if (!run(input, sources, first)) return 0;

  SourceMap sources_again;
  Expansion second;
  if (!run(input, sources_again, second)) fail("determinism", "the second run did not lex");
  std::string why;
  if (first.panicked != second.panicked || first.panic_message != second.panic_message ||
      !same_tokens(first.output, second.output, &why)) {
    fail("determinism", "two runs on the same input differ: " + why);
  }

  if (kEntry == QM_ENTRY_SELECT_DECLARE_OUTPUT_ENUM) {
    check_output_enum(text, first);
  } else if (first.panicked) {
    fail("panic", "this entry never panics, got: " + first.panic_message);
  }
  if (first.panicked) return 0;
  check_prints_and_lexes_back(first.output, "output");
  if (kEntry == QM_ENTRY_MAIN_FAIL || kEntry == QM_ENTRY_TEST_FAIL) check_feature_required(first);
  if (kEntry == QM_ENTRY_SELECT_CLEAN_PATTERN) check_clean_pattern(text, first);
  if (kEntry <= QM_ENTRY_TEST_RT) check_attribute_output(input, first);
  return 0;
}
