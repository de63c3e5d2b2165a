/*
 * Turns source text into token trees with a span table, and compares trees by flattening them into
 * lists of steps. Two flat lists can be walked with one index, so a difference is reported by its
 * position. Exact comparison includes spans, while the print-and-relex check first reduces both
 * sides to what printed text can express. Every broken expectation ends in `fail`, which aborts,
 * so the code after a failed check relies on never being reached.
 */
#include "tests/fuzz/fuzz_check.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "tests/host/lexer.h"
#include "tests/host/test_host.h"
#include "tests/host/token_walk.h"

namespace qm::fuzz {

void fail(std::string_view what, std::string_view detail) {
  // A string_view need not end in a null byte, so each length is passed as the precision, which
  // printf takes as an int.
  std::fprintf(stderr, "\n==== invariant broken: %.*s\n%.*s\n", static_cast<int>(what.size()),
               what.data(), static_cast<int>(detail.size()), detail.data());
  // `abort` is not required to flush open streams, so the message is pushed out first.
  std::fflush(stderr);
  std::abort();
}

bool is_valid_utf8(std::string_view text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    if (b0 < 0x80) {
      ++i;
      continue;
    }
    std::size_t len = 0;
    std::uint32_t min = 0;
    std::uint32_t c = 0;
    // 0xC0 and 0xC1 could only start overlong forms of ASCII, so they fall through to the refusal,
    // as do stray continuation bytes and anything above 0xF4.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
      len = 2, min = 0x80, c = b0 & 0x1Fu;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      len = 3, min = 0x800, c = b0 & 0x0Fu;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      len = 4, min = 0x10000, c = b0 & 0x07u;
    } else {
      return false;
    }
    // `i < n` holds here, so the subtraction cannot wrap; a sequence cut off by the end of the
    // text is refused before its bytes are read.
    if (n - i < len) return false;
    for (std::size_t k = 1; k < len; ++k) {
      const auto b = static_cast<unsigned char>(text[i + k]);
      if ((b & 0xC0) != 0x80) return false;
      c = (c << 6) | (b & 0x3Fu);
    }
    // The lead byte alone does not rule out these cases: E0 80 80 decodes to 0, below the minimum
    // 0x800 for three bytes; ED A0 80 gives the surrogate 0xD800; F4 90 80 80 gives 0x110000, past
    // the last code point.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    i += len;
  }
  return true;
}

LexedText lex_text(std::string_view text) {
  LexedText lexed;
  // The span index is the position of the range just added. The table starts with the call site's
  // entry, so the first range recorded gets span 1.
  auto result = lex(text, [&lexed](std::size_t begin, std::size_t end) {
    lexed.ranges.emplace_back(begin, end);
    return SourceSpan{static_cast<std::uint32_t>(lexed.ranges.size() - 1)};
  });
  lexed.ok = result.ok();
  // After a failed lex `tokens` stays empty, but the ranges recorded up to then are kept.
  if (lexed.ok) lexed.tokens = std::move(result).value();
  return lexed;
}

namespace {

constexpr std::string_view kOpenMark = "__fragment_open__";
constexpr std::string_view kCloseMark = "__fragment_close__";

// One delimited group being rebuilt (the whole input at the bottom): what is
// left to read of it, and the lists of the invisible groups open in it, its
// own list first.
struct FoldLevel {
  const TokenList* in;
  std::size_t next;
  const GroupToken* group;
  std::vector<TokenList> open;
};

// `tokens` with the marks made into invisible groups; walked with an explicit
// stack, so that nesting depth never reaches the call stack.
std::optional<TokenList> fold_fragments(const TokenList& tokens) {
  std::vector<FoldLevel> stack;
  stack.push_back(FoldLevel{&tokens, 0, nullptr, std::vector<TokenList>(1)});
  for (;;) {
    // This reference dies with any push to or pop from `stack`, so what is needed from the level
    // is taken out before the pop, and the push further down is the last thing done in its turn.
    FoldLevel& level = stack.back();
    if (level.next == level.in->size()) {
      // More than one list left means that an open mark in this group was never closed.
      if (level.open.size() != 1) return std::nullopt;
      TokenList contents = std::move(level.open.front());
      const GroupToken* group = level.group;
      stack.pop_back();
      if (group == nullptr) return contents;
      // After the pop the top is the parent level, and the rebuilt group goes into its innermost
      // open list, with the delimiter and spans of the original.
      stack.back().open.back().push_back(GroupToken(group->delimiter(), std::move(contents),
                                                    group->span(), group->span_open(),
                                                    group->span_close(), 0));
      continue;
    }
    // `next` moves on before a nested group is pushed, so the parent resumes after that group once
    // it is finished.
    const TokenItem& token = (*level.in)[level.next++];
    if (is_word(token, kOpenMark)) {
      // For `a`, open mark, `b`, close mark, the lists go from [a] to [a] [], then [a] [b], and
      // closing folds them into [a, group(b)].
      level.open.emplace_back();
    } else if (is_word(token, kCloseMark)) {
      // The first list belongs to the level itself, so a close mark needs a second one to end.
      if (level.open.size() < 2) return std::nullopt;
      TokenList inner = std::move(level.open.back());
      level.open.pop_back();
      if (!inner.empty()) {
        // The marks have no counterpart in the original text, so the new group borrows the span of
        // its first token.
        const SourceSpan span = token_span(inner.front());
        level.open.back().push_back(GroupToken(GroupDelimiter::None, std::move(inner), span));
      }
    } else if (const auto* group = as_group(token)) {
      stack.push_back(FoldLevel{&group->stream(), 0, group, std::vector<TokenList>(1)});
    } else {
      level.open.back().push_back(token);
    }
  }
}

}  // namespace

LexedText lex_fragment_text(std::string_view text) {
  std::string marked;
  marked.reserve(text.size());
  for (const char c : text) {
    if (c == '\x01') {
      // The spaces keep a mark from merging with its neighbours: an 0x01 between `x` and `y` must
      // not yield one long identifier.
      marked += " " + std::string(kOpenMark) + " ";
    } else if (c == '\x02') {
      marked += " " + std::string(kCloseMark) + " ";
    } else {
      marked += c;
    }
  }
  // The ranges count bytes of `marked`, not of `text`, and differ from positions in `text` after
  // the first replaced byte.
  LexedText lexed = lex_text(marked);
  if (!lexed.ok) return lexed;
  std::optional<TokenList> folded = fold_fragments(lexed.tokens);
  lexed.ok = folded.has_value();
  if (folded) lexed.tokens = std::move(*folded);
  return lexed;
}

namespace {

std::uint8_t delimiter_detail(GroupDelimiter delimiter) {
  return static_cast<std::uint8_t>(delimiter);
}

const char* step_kind_name(TokenStep::Kind kind) {
  switch (kind) {
    case TokenStep::Kind::Open: return "open";
    case TokenStep::Kind::Close: return "close";
    case TokenStep::Kind::Ident: return "ident";
    case TokenStep::Kind::Punct: return "punct";
    case TokenStep::Kind::Literal: return "literal";
  }
  return "?";
}

std::string describe(const TokenStep& step) {
  return std::string(step_kind_name(step.kind)) + " `" + step.text + "` detail " +
         std::to_string(step.detail) + " span " + std::to_string(step.span) + "/" +
         std::to_string(step.span_open) + "/" + std::to_string(step.span_close);
}

std::string describe_at(const std::vector<TokenStep>& a, const std::vector<TokenStep>& b,
                        std::size_t i) {
  auto one = [i](const std::vector<TokenStep>& steps) {
    // The lists may differ in length, so the index can be past the end of one of them.
    return i < steps.size() ? describe(steps[i]) : std::string("<end>");
  };
  return "step " + std::to_string(i) + ": " + one(a) + " vs " + one(b);
}

// What a printed and lexed-back list can tell: no invisible groups, no
// negative literals, no spans.
std::vector<TokenStep> lexable_steps(const TokenList& tokens) {
  std::vector<TokenStep> steps;
  for (TokenStep& step : flatten(tokens, true)) {
    step.span = step.span_open = step.span_close = 0;
    if (step.kind == TokenStep::Kind::Literal && !step.text.empty() && step.text[0] == '-') {
      // A literal token `-1` prints as text that lexes as `-` and `1`, so it is split the same way
      // here. The detail 0 given to the `-` is not compared, since a literal follows it.
      steps.push_back(TokenStep{TokenStep::Kind::Punct, "-", 0, 0, 0, 0});
      step.text.erase(0, 1);
    }
    steps.push_back(std::move(step));
  }
  return steps;
}

}  // namespace

std::vector<TokenStep> flatten(const TokenList& tokens, bool drop_invisible) {
  std::vector<TokenStep> steps;
  const auto delimiter_step = [&](TokenStep::Kind kind, const GroupToken& group) {
    // Only the delimiter steps are left out; the contents of the invisible group still give
    // theirs.
    if (drop_invisible && group.delimiter() == GroupDelimiter::None) return;
    steps.push_back(TokenStep{kind, "", delimiter_detail(group.delimiter()), group.span().index,
                              group.span_open().index, group.span_close().index});
  };
  testing::walk_tokens(
      tokens,
      [&](const TokenItem& token) {
        // A token that is no group has a single span, repeated in all three fields so that steps
        // compare uniformly.
        const std::uint32_t s = token_span(token).index;
        if (const auto* ident = as_ident(token)) {
          steps.push_back(TokenStep{TokenStep::Kind::Ident, ident->printed(), 0, s, s, s});
        } else if (const auto* punct = as_punct(token)) {
          steps.push_back(TokenStep{TokenStep::Kind::Punct, std::string(1, punct->ch()),
                                    static_cast<std::uint8_t>(punct->is_joint() ? 1 : 0), s, s, s});
        } else {
          steps.push_back(TokenStep{TokenStep::Kind::Literal,
                                    std::string(as_literal(token)->text()), 0, s, s, s});
        }
      },
      [&](const GroupToken& group) { delimiter_step(TokenStep::Kind::Open, group); },
      [&](const GroupToken& group) { delimiter_step(TokenStep::Kind::Close, group); });
  return steps;
}

bool same_tokens(const TokenList& a, const TokenList& b, std::string* why,
                 bool see_through_invisible) {
  const std::vector<TokenStep> x = flatten(a, see_through_invisible);
  const std::vector<TokenStep> y = flatten(b, see_through_invisible);
  // Running to the longer length makes a missing tail a difference: with 2 and 3 steps, index 2
  // fails the bounds test, which also guards the element accesses after it.
  const std::size_t n = std::max(x.size(), y.size());
  for (std::size_t i = 0; i < n; ++i) {
    bool equal = i < x.size() && i < y.size() && x[i].kind == y[i].kind && x[i].text == y[i].text &&
                 x[i].detail == y[i].detail && x[i].span == y[i].span;
    // Seen through its invisible groups, a group may have had to be written
    // anew, and a new group has one span for all of it.
    if (equal && !see_through_invisible) {
      equal = x[i].span_open == y[i].span_open && x[i].span_close == y[i].span_close;
    }
    if (!equal) {
      if (why != nullptr) *why = describe_at(x, y, i);
      return false;
    }
  }
  return true;
}

void check_prints_and_lexes_back(const TokenList& tokens, std::string_view context) {
  const std::string printed = testing::print_tokens(tokens);
  // Spans are of no use here, as `lexable_steps` clears them on both sides.
  auto relexed = lex(printed, [](std::size_t, std::size_t) { return SourceSpan{}; });
  if (!relexed.ok()) {
    fail(context, "printed output does not lex (" + relexed.error().message() + "): " + printed);
  }
  const std::vector<TokenStep> x = lexable_steps(tokens);
  const std::vector<TokenStep> y = lexable_steps(relexed.value());
  const std::size_t n = std::max(x.size(), y.size());
  for (std::size_t i = 0; i < n; ++i) {
    bool equal = i < x.size() && i < y.size() && x[i].kind == y[i].kind && x[i].text == y[i].text;
    // For other kinds the detail is compared at once; for a group it is the delimiter, so `(` and
    // `[` differ here although both have empty text.
    if (equal && x[i].kind != TokenStep::Kind::Punct) equal = x[i].detail == y[i].detail;
    // Spacing shows in text only before another punctuation character.
    if (equal && x[i].kind == TokenStep::Kind::Punct && i + 1 < x.size() &&
        x[i + 1].kind == TokenStep::Kind::Punct) {
      equal = x[i].detail == y[i].detail;
    }
    if (!equal) {
      fail(context, "printed output lexes back differently, " + describe_at(x, y, i) +
                        "\nprinted: " + printed);
    }
  }
}

void check_error(const SyntaxError& error, const LexedText& lexed, std::string_view context) {
  if (error.messages().empty()) fail(context, "an error without messages");
  for (const ErrorMessage& message : error.messages()) {
    if (message.text.empty()) fail(context, "an error message without text");
    // Span 0, the call site, passes, because the table has an entry for it from the start.
    if (!lexed.knows(message.start) || !lexed.knows(message.end)) {
      fail(context, "an error at an unknown span: " + message.text);
    }
  }
}

}  // namespace qm::fuzz
