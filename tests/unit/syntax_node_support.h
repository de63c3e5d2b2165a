// Helpers of the syntax node tests (paths, types, generics, attributes,
// visibility, signatures): parse a whole source with one reader, print the
// node back, and compare the result with what was read, token by token.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/syntax/cursor.h"
#include "tests/host/test_host.h"
#include "tests/host/token_walk.h"

namespace qm::syntax_node_testing {

using qm::testing::SourceMap;

// Where a token list differs from another, or "" when every top-level tree is
// the same: kind, text, raw flag, spacing, span and handle; a group must be the
// very group read (same contents, delimiter and spans).
inline std::string first_difference(const TokenList& expected, const TokenList& actual) {
  if (expected.size() != actual.size()) {
    return "size " + std::to_string(actual.size()) + " instead of " +
           std::to_string(expected.size());
  }
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const TokenItem& e = expected[i];
    const TokenItem& a = actual[i];
    const std::string where = "tree " + std::to_string(i) + ": ";
    if (e.kind() != a.kind()) return where + "another kind of token";
    if (token_span(e) != token_span(a)) return where + "another span";
    if (const auto* group = as_group(e)) {
      const auto* other = as_group(a);
      // An unopened group is known by its handle; an opened one must share
      // the contents read (a copy opened on its own would not).
      const bool same_contents = group->is_opened() == other->is_opened() &&
                                 (!group->is_opened() || &group->stream() == &other->stream());
      if (group->delimiter() != other->delimiter() || group->span_open() != other->span_open() ||
          group->span_close() != other->span_close() || group->host_ref() != other->host_ref() ||
          !same_contents) {
        return where + "not the group that was read";
      }
    } else if (const auto* ident = as_ident(e)) {
      const auto* other = as_ident(a);
      if (ident->printed() != other->printed() || ident->host_ref() != other->host_ref()) {
        return where + "another identifier";
      }
    } else if (const auto* punct = as_punct(e)) {
      const auto* other = as_punct(a);
      if (punct->ch() != other->ch() || punct->spacing() != other->spacing() ||
          punct->host_ref() != other->host_ref()) {
        return where + "another punctuation or spacing";
      }
    } else {
      const auto* literal = as_literal(e);
      const auto* other = as_literal(a);
      if (literal->text() != other->text() || literal->host_ref() != other->host_ref()) {
        return where + "another literal";
      }
    }
  }
  return "";
}

// Parses `tokens` whole with `read` and prints the node with `print`; checks
// that the output is the input: the same trees, spacing, spans and groups.
// `label` names the input in failures.
template <class Read, class Print>
void expect_tokens_round_trip(const SourceMap& sources, const TokenList& tokens,
                              const std::string& label, Read read, Print print) {
  auto node = parse_whole_input(tokens, read);
  if (!node.ok()) {
    ADD_FAILURE() << "`" << label << "` does not parse: " << node.error().message() << " at "
                  << sources.span_text(node.error().messages().front().start);
    return;
  }
  TokenList printed;
  print(node.value(), printed);
  EXPECT_EQ(first_difference(tokens, printed), "") << label;
  EXPECT_EQ(qm::testing::print_tokens(printed), qm::testing::print_tokens(tokens)) << label;
  EXPECT_EQ(qm::testing::token_spans(printed, sources), qm::testing::token_spans(tokens, sources))
      << label;
}

// `expect_tokens_round_trip` over `source` lexed.
template <class Read, class Print>
void expect_round_trip(SourceMap& sources, const std::string& source, Read read, Print print) {
  expect_tokens_round_trip(sources, sources.lex(source), source, read, print);
}

// A source that must not parse, the message it fails with and the source text
// of the token it fails at ("<call site>" at the end of the input).
struct Malformed {
  std::string source;
  std::string message;
  std::string at;
};

template <class Read>
void expect_error(SourceMap& sources, const Malformed& malformed, Read read) {
  const TokenList tokens = sources.lex(malformed.source);
  auto node = parse_whole_input(tokens, read);
  if (node.ok()) {
    ADD_FAILURE() << "`" << malformed.source << "` parses";
    return;
  }
  const ErrorMessage& message = node.error().messages().front();
  EXPECT_EQ(message.text, malformed.message) << malformed.source;
  EXPECT_EQ(sources.span_text(message.start), malformed.at) << malformed.source;
  EXPECT_EQ(message.start, message.end) << malformed.source;
}

// `expect_error` for each of `cases`, all read with `read`.
template <class Read>
void expect_errors(Read read, const std::vector<Malformed>& cases) {
  SourceMap sources;
  for (const Malformed& malformed : cases) expect_error(sources, malformed, read);
}

// `open` repeated `depth` times, then `middle`, then `close` repeated.
inline std::string nested(std::string_view open, std::string_view middle, std::string_view close,
                          std::size_t depth) {
  std::string out;
  out.reserve((open.size() + close.size()) * depth + middle.size());
  for (std::size_t i = 0; i < depth; ++i) out += open;
  out += middle;
  for (std::size_t i = 0; i < depth; ++i) out += close;
  return out;
}

// How many token trees the cursor has left, counted on a copy.
inline std::size_t trees_left(const Cursor& cursor) {
  Cursor rest = cursor;
  std::size_t count = 0;
  for (; !rest.is_at_end(); ++count) rest.take_token_tree();
  return count;
}

// An invisible group, as a macro hands in a `$t:ty` or `$p:path`, holding the
// tokens of `source`.
inline GroupToken invisible_group(SourceMap& sources, std::string_view source) {
  TokenList inner = sources.lex(source);
  const SourceSpan span = inner.empty() ? call_site_span() : token_span(inner.front());
  return GroupToken(GroupDelimiter::None, std::move(inner), span);
}

namespace detail {

inline constexpr std::string_view kOpenMark = "__fragment_open__";
inline constexpr std::string_view kCloseMark = "__fragment_close__";

inline TokenList fold_fragments(const TokenList& tokens) {
  std::vector<TokenList> levels(1);
  for (const TokenItem& token : tokens) {
    if (is_word(token, kOpenMark)) {
      levels.emplace_back();
    } else if (is_word(token, kCloseMark)) {
      if (levels.size() < 2) throw std::invalid_argument("a `»` without its `«`");
      TokenList inner = std::move(levels.back());
      levels.pop_back();
      const SourceSpan span = inner.empty() ? call_site_span() : token_span(inner.front());
      levels.back().push_back(GroupToken(GroupDelimiter::None, std::move(inner), span));
    } else if (const auto* group = as_group(token)) {
      levels.back().push_back(GroupToken(group->delimiter(), fold_fragments(group->stream()),
                                         group->span(), group->span_open(), group->span_close(),
                                         0));
    } else {
      levels.back().push_back(token);
    }
  }
  if (levels.size() != 1) throw std::invalid_argument("a `«` without its `»`");
  return std::move(levels.front());
}

}  // namespace detail

// `source` lexed with each «...» an invisible group of what it encloses, as a
// macro hands over its fragments: "&«dyn A + B»" is `&` and one group. A
// group's span is that of its first token (the call site when it is empty).
inline TokenList lex_fragments(SourceMap& sources, std::string_view source) {
  std::string text;
  for (std::size_t at = 0; at < source.size();) {
    if (source.substr(at).starts_with("«")) {
      text += " " + std::string(detail::kOpenMark) + " ";
      at += std::string_view("«").size();
    } else if (source.substr(at).starts_with("»")) {
      text += " " + std::string(detail::kCloseMark) + " ";
      at += std::string_view("»").size();
    } else {
      text += source[at++];
    }
  }
  return detail::fold_fragments(sources.lex(text));
}

// Tokens as print_tokens writes them, but with each invisible group shown as
// «...» around its contents.
inline std::string show_fragments(const TokenList& tokens) {
  std::string out;
  bool blank = false;
  const auto add = [&](const std::string& text, bool joint) {
    if (blank) out.push_back(' ');
    out += text;
    blank = !joint;
  };
  const auto delimiters = [](GroupDelimiter delimiter) -> std::pair<const char*, const char*> {
    switch (delimiter) {
      case GroupDelimiter::Parenthesis: return {"(", ")"};
      case GroupDelimiter::Brace: return {"{", "}"};
      case GroupDelimiter::Bracket: return {"[", "]"};
      case GroupDelimiter::None: break;
    }
    return {"«", "»"};
  };
  qm::testing::walk_tokens(
      tokens,
      [&](const TokenItem& token) {
        TokenList one;
        one.push_back(token);
        const auto* punct = as_punct(token);
        add(qm::testing::print_tokens(one), punct != nullptr && punct->is_joint());
      },
      [&](const GroupToken& group) {
        add(delimiters(group.delimiter()).first, group.delimiter() == GroupDelimiter::None);
      },
      [&](const GroupToken& group) {
        if (group.delimiter() == GroupDelimiter::None) blank = false;
        add(delimiters(group.delimiter()).second, false);
      });
  return out;
}

// `source` lexed inside `depth` invisible groups, one in the other, as a
// fragment forwarded `depth` times arrives.
inline GroupToken nested_invisible(SourceMap& sources, std::string_view source, std::size_t depth) {
  GroupToken group(GroupDelimiter::None, sources.lex(source), call_site_span());
  for (std::size_t i = 1; i < depth; ++i) {
    TokenList inner;
    inner.push_back(std::move(group));
    group = GroupToken(GroupDelimiter::None, std::move(inner), call_site_span());
  }
  return group;
}

// The tokens of `before`, then `group`, then the tokens of `after`.
inline TokenList with_group(SourceMap& sources, std::string_view before, GroupToken group,
                            std::string_view after) {
  TokenList out = sources.lex(before);
  out.push_back(std::move(group));
  out.append(sources.lex(after));
  return out;
}

// Hands out lexed tokens as the compiler does: every token with a handle, every
// group unopened until a reader enters it; counts the groups opened.
class HandleSource : public GroupSource {
 public:
  // `tokens` with handles, each group's contents kept here for `open_group`.
  TokenList hand_out(const TokenList& tokens) {
    TokenList out;
    for (const TokenItem& token : tokens) {
      const std::uint32_t handle = next_handle_++;
      if (const auto* group = as_group(token)) {
        contents_.push_back(&group->stream());
        out.push_back(GroupToken(group->delimiter(), group->span(), group->span_open(),
                                 group->span_close(), this, handle));
        handles_.push_back(handle);
      } else if (const auto* ident = as_ident(token)) {
        out.push_back(IdentToken(ident->text(), ident->is_raw(), ident->span(), handle));
      } else if (const auto* punct = as_punct(token)) {
        out.push_back(PunctToken(punct->ch(), punct->spacing(), punct->span(), handle));
      } else {
        const auto* literal = as_literal(token);
        out.push_back(LiteralToken(literal->text(), literal->span(), handle));
      }
    }
    return out;
  }

  TokenList open_group(std::uint32_t handle) const override {
    ++opened_;
    for (std::size_t i = 0; i < handles_.size(); ++i) {
      if (handles_[i] == handle) return const_cast<HandleSource*>(this)->hand_out(*contents_[i]);
    }
    return TokenList{};
  }

  std::size_t opened() const { return opened_; }

 private:
  std::uint32_t next_handle_ = 1;
  std::vector<std::uint32_t> handles_;
  std::vector<const TokenList*> contents_;
  mutable std::size_t opened_ = 0;
};

// `expect_tokens_round_trip` over `source` lexed with its «...» fragments,
// every token and group with a handle, as the compiler hands them over.
template <class Read, class Print>
void expect_fragments_round_trip(const std::string& source, Read read, Print print) {
  SourceMap sources;
  HandleSource handles;
  const TokenList lexed = lex_fragments(sources, source);
  expect_tokens_round_trip(sources, handles.hand_out(lexed), source, read, print);
}

}  // namespace qm::syntax_node_testing
