// Token lists as text for assertions.
#include <string>
#include <utility>
#include <vector>

#include "tests/host/test_host.h"
#include "tests/host/token_walk.h"

namespace qm::testing {

namespace {

// Flattens a token list into a sequence of texts, from which it builds either one printed string
// or pairs of token text and source text. `walk` feeds both results, so they agree on order and on
// how groups appear. It relies on `walk_tokens` for the traversal and adds the delimiters around
// visible groups.
std::pair<const char*, const char*> delimiters(GroupDelimiter delimiter) {
  switch (delimiter) {
    case GroupDelimiter::Parenthesis: return {"(", ")"};
    case GroupDelimiter::Brace: return {"{", "}"};
    case GroupDelimiter::Bracket: return {"[", "]"};
    case GroupDelimiter::None: break;
  }
  return {"", ""};
}

// Gives an empty string for a group, which `walk` does not pass here: groups reach its open and
// close callbacks instead.
std::string token_text(const TokenItem& token) {
  if (const auto* ident = as_ident(token)) return ident->printed();
  if (const auto* punct = as_punct(token)) return std::string(1, punct->ch());
  if (const auto* literal = as_literal(token)) return std::string(literal->text());
  return {};
}

// Calls `visit(text, span, joint)` for every token in order; a group gives its
// open delimiter, its contents and its close delimiter (nothing for an
// invisible group's delimiters), both at the group's span.
template <class Visit>
void walk(const TokenList& tokens, Visit visit) {
  walk_tokens(
      tokens,
      [&](const TokenItem& token) {
        const auto* punct = as_punct(token);
        // Only punctuation can be joint; the delimiters below pass false, so a blank follows them.
        visit(token_text(token), token_span(token), punct != nullptr && punct->is_joint());
      },
      [&](const GroupToken& group) {
        if (group.delimiter() == GroupDelimiter::None) return;
        visit(std::string(delimiters(group.delimiter()).first), group.span(), false);
      },
      [&](const GroupToken& group) {
        if (group.delimiter() == GroupDelimiter::None) return;
        visit(std::string(delimiters(group.delimiter()).second), group.span(), false);
      });
}

}  // namespace

std::string print_tokens(const TokenList& tokens) {
  std::string out;
  bool blank = false;
  walk(tokens, [&](const std::string& text, SourceSpan, bool joint) {
    // The blank is decided by the token before, so none leads or trails the text. With a joint
    // `+`, the tokens of `x+=1` print as `x += 1`.
    if (blank) out.push_back(' ');
    out += text;
    blank = !joint;
  });
  return out;
}

std::vector<std::pair<std::string, std::string>> token_spans(const TokenList& tokens,
                                                             const SourceMap& sources) {
  std::vector<std::pair<std::string, std::string>> out;
  walk(tokens, [&](const std::string& text, SourceSpan span, bool) {
    // Throws std::out_of_range when a span's index is not in the table of `sources`.
    out.emplace_back(text, sources.span_text(span));
  });
  return out;
}

std::string Expansion::text() const { return print_tokens(output); }

}  // namespace qm::testing
