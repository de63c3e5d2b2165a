// The contract of every syntax reader, checked on one lexed input: it leaves
// the depth counter as it found it; on success its node prints back exactly
// the tokens it consumed (texts, spacing, spans, invisible groups aside); on
// failure its error has text and known spans; a second run gives the same
// result.
#pragma once

#include <string>
#include <string_view>

#include "host/syntax/cursor.h"
#include "tests/fuzz/fuzz_check.h"

namespace qm::fuzz {

struct ReaderOutcome {
  bool ok = false;
  TokenList consumed;
  TokenList printed;
  std::string error;
};

// `read(Cursor&) -> Result<Node>`, `print(const Node&, TokenList&)`.
template <class Read, class Print>
ReaderOutcome run_reader(const LexedText& lexed, std::string_view context, Read read, Print print) {
  int depth = 0;
  Cursor cursor(lexed.tokens, call_site_span(), &depth);
  const Cursor::Mark start = cursor.position();
  auto result = read(cursor);
  if (depth != 0) fail(context, "the depth counter is off after the reader returned");
  ReaderOutcome outcome;
  if (!result.ok()) {
    check_error(result.error(), lexed, context);
    for (const ErrorMessage& m : result.error().messages()) {
      outcome.error +=
          m.text + "@" + std::to_string(m.start.index) + "-" + std::to_string(m.end.index) + ";";
    }
    return outcome;
  }
  outcome.ok = true;
  outcome.consumed = cursor.taken_since(start);
  print(result.value(), outcome.printed);
  return outcome;
}

template <class Read, class Print>
void check_reader(const LexedText& lexed, std::string_view context, Read read, Print print) {
  const ReaderOutcome first = run_reader(lexed, context, read, print);
  const ReaderOutcome second = run_reader(lexed, context, read, print);
  std::string why;
  if (first.ok != second.ok || first.error != second.error ||
      !same_tokens(first.printed, second.printed, &why)) {
    fail(context, "two runs differ: " + first.error + " / " + second.error + " " + why);
  }
  // A node may keep a token that an invisible group held alone without its
  // group (no macro hands over a lone keyword so), so groups count for nothing
  // here.
  if (first.ok && !same_tokens(first.consumed, first.printed, &why, true)) {
    fail(context, "the node does not print back what it read: " + why);
  }
}

}  // namespace qm::fuzz
