// The in-process test host: lexes test source into the compiler's form, runs an
// entry exactly as the adapter does (one call, groups opened through the same
// callback) and answers which source text any span covers.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/bridge.h"
#include "host/host_services.h"
#include "host/tokens.h"

namespace qm::testing {

// What the compiler would answer, from the test host's own Unicode tables (of
// a fixed Unicode version, which serves tests well enough).
class TestHostServices final : public HostServices {
 public:
  std::string lower_case(std::string_view text) const override;
  bool is_identifier(std::string_view text, bool raw) const override;
};

// A host for `qm_expand`: groups open through `open_group`, which receives
// `context`; lower-casing and identifiers come from TestHostServices.
qm_host make_host(void* context, qm_open_group_fn open_group);

// Source texts lexed with spans that map back to byte ranges of the texts.
// Span 0 is the call site.
class SourceMap {
 public:
  SourceMap();
  ~SourceMap();
  SourceMap(SourceMap&&) noexcept;
  SourceMap& operator=(SourceMap&&) noexcept;

  // Lexes `text` (aborts the test with a message when it does not lex: throws
  // std::invalid_argument, which fails the running test).
  TokenList lex(std::string_view text);
  // The source text a span covers, or "<call site>" for span 0.
  std::string span_text(SourceSpan span) const;
  // The byte range [begin, end) of a span within the text it came from.
  std::pair<std::size_t, std::size_t> span_range(SourceSpan span) const;
  bool is_call_site(SourceSpan span) const { return span.index == 0; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

struct Expansion {
  bool panicked = false;
  std::string panic_message;
  TokenList output;
  std::size_t groups_opened = 0;
  // Groups of the output that went back by handle, exactly as they came in.
  std::size_t groups_handed_back = 0;
  // The output as text (print_tokens).
  std::string text() const;
};

// Runs one entry over `args` and `input` source texts, as the adapter would.
// The function-like entries ignore `args`. Spans of the output resolve through
// `sources`. An output the compiler would refuse (an unknown handle or span, an
// invalid identifier or punctuation character, a literal text that is not one
// literal, a malformed record layout) throws std::runtime_error.
Expansion expand(qm_entry_id entry, std::string_view args, std::string_view input,
                 SourceMap& sources);

// Tokens separated by one blank, none after a joint punctuation character;
// a group as its delimiters around its contents (`( )` when empty, `{ a }`);
// invisible groups print their contents alone.
std::string print_tokens(const TokenList& tokens);

// Every token of `tokens` in order, groups as their open delimiter then their
// contents (depth first) then the close delimiter, each paired with the source
// text its span covers (a group's delimiters both report the group's span; an
// invisible group gives its contents alone).
std::vector<std::pair<std::string, std::string>> token_spans(const TokenList& tokens,
                                                             const SourceMap& sources);

}  // namespace qm::testing
