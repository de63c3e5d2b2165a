// Helpers of the syntax node tests (paths, types, generics, attributes,
// visibility, signatures): parse a whole source with one reader, print the
// node back, and compare the result with what was read, token by token.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "host/syntax/cursor.h"
#include "tests/host/test_host.h"

namespace qm::syntax_node_testing {

using qm::testing::SourceMap;

// Where a token list differs from another, or "" when every top-level tree is
// the same: kind, text, raw flag, spacing, span and handle; a group must be the
// very group read (same contents, delimiter and spans).
inline std::string first_difference(const TokenList& expected, const TokenList& actual) {
  if (expected.size() != actual.size()) {
    return "size " + std::to_string(actual.size()) + " instead of " + std::to_string(expected.size());
  }
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const TokenItem& e = expected[i];
    const TokenItem& a = actual[i];
    const std::string where = "tree " + std::to_string(i) + ": ";
    if (e.index() != a.index()) return where + "another kind of token";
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

// Parses `source` whole with `read` and prints the node with `print`; checks
// that the output is the input: the same trees, spacing, spans and groups.
template <class Read, class Print>
void expect_round_trip(SourceMap& sources, const std::string& source, Read read, Print print) {
  const TokenList tokens = sources.lex(source);
  auto node = parse_whole_input(tokens, read);
  if (!node.ok()) {
    ADD_FAILURE() << "`" << source << "` does not parse: " << node.error().message() << " at "
                  << sources.span_text(node.error().messages().front().start);
    return;
  }
  TokenList printed;
  print(node.value(), printed);
  EXPECT_EQ(first_difference(tokens, printed), "") << source;
  EXPECT_EQ(qm::testing::print_tokens(printed), qm::testing::print_tokens(tokens)) << source;
  EXPECT_EQ(qm::testing::token_spans(printed, sources), qm::testing::token_spans(tokens, sources))
      << source;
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

// An invisible group, as a macro hands in a `$t:ty` or `$p:path`, holding the
// tokens of `source`.
inline GroupToken invisible_group(SourceMap& sources, std::string_view source) {
  TokenList inner = sources.lex(source);
  const SourceSpan span = inner.empty() ? call_site_span() : token_span(inner.front());
  return GroupToken(GroupDelimiter::None, std::move(inner), span);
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

}  // namespace qm::syntax_node_testing
