// The C export behind the differential test: lexes a text with the core's
// lexer and describes the token trees in the same form the test's Rust side
// uses for the compiler's tokens.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/host/lexer.h"
#include "tests/host/token_walk.h"

namespace {

// Byte offsets into the lexed text, half-open: `end` is one past the last byte, so the length is
// `end - begin`.
struct Range {
  std::size_t begin;
  std::size_t end;
};

const char* delimiter_name(qm::GroupDelimiter delimiter) {
  switch (delimiter) {
    case qm::GroupDelimiter::Parenthesis: return "paren";
    case qm::GroupDelimiter::Brace: return "brace";
    case qm::GroupDelimiter::Bracket: return "bracket";
    case qm::GroupDelimiter::None: break;
  }
  return "none";
}

// Describes one text once: `run` fills `ranges_` and `out_` and moves the output away, so a second
// text needs a new object. `text_` is only a view, and the caller's buffer must outlive it.
class Describer {
 public:
  explicit Describer(std::string_view text) : text_(text) {}

  std::string run() {
    // A span handed back to the lexer is just the position of its range in `ranges_`. The third
    // range recorded gets index 2, and `quoted` later uses that index to cut the source text back
    // out.
    auto lexed = qm::lex(text_, [this](std::size_t begin, std::size_t end) {
      ranges_.push_back(Range{begin, end});
      return qm::SourceSpan{static_cast<std::uint32_t>(ranges_.size() - 1)};
    });
    if (!lexed.ok()) {
      // A failed lexing yields this single line and no trees, with the text at the start span of
      // the first message.
      const Range at = ranges_[lexed.error().messages().front().start.index];
      return "error: " + lexed.error().message() + " «" + source(at) + "»\n";
    }
    walk(lexed.value());
    return std::move(out_);
  }

 private:
  std::string source(Range range) const {
    return std::string(text_.substr(range.begin, range.end - range.begin));
  }
  std::string quoted(qm::SourceSpan span) const { return "«" + source(ranges_[span.index]) + "»"; }

  void walk(const qm::TokenList& tokens) {
    std::size_t depth = 0;
    qm::testing::walk_tokens(
        tokens,
        [&](const qm::TokenItem& token) {
          // Two columns per level. A group's own line is written before `depth` grows, so its
          // contents stand one level further in than the group.
          out_.append(2 * depth, ' ');
          if (const auto* ident = qm::as_ident(token)) {
            out_ += "ident " + ident->printed() + " " + quoted(ident->span()) + "\n";
          } else if (const auto* punct = qm::as_punct(token)) {
            out_ += std::string("punct ") + punct->ch() +
                    (punct->is_joint() ? " joint " : " alone ") + quoted(punct->span()) + "\n";
          } else if (const auto* literal = qm::as_literal(token)) {
            out_ +=
                "literal " + std::string(literal->text()) + " " + quoted(literal->span()) + "\n";
          }
        },
        [&](const qm::GroupToken& group) {
          out_.append(2 * depth, ' ');
          out_ += std::string("group ") + delimiter_name(group.delimiter()) + " " +
                  quoted(group.span()) + " " + quoted(group.span_open()) + " " +
                  quoted(group.span_close()) + "\n";
          ++depth;
        },
        [&](const qm::GroupToken&) { --depth; });
  }

  std::string_view text_;
  std::vector<Range> ranges_;
  std::string out_;
};

}  // namespace

extern "C" {

// Hands the description of `text`'s token trees (or its lexing error) to
// `sink`, in one piece, before returning.
void qm_lexer_describe(const char* text, std::size_t len, void* context,
                       void (*sink)(void* context, const char* data, std::size_t len)) {
  // Exceptions become text here, because they must not unwind through the C interface into a
  // caller in another language.
  std::string description;
  try {
    description = Describer(std::string_view(text, len)).run();
  } catch (...) {
    description = "error: the lexer threw\n";
  }
  // The bytes live only until this function returns, so a sink that wants to keep them must copy
  // them. The length is passed because the text may contain NUL bytes.
  sink(context, description.data(), description.size());
}
}
