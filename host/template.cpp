#include "template.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "panic.h"
#include "token_chars.h"

namespace qm {

namespace {

// The deepest nesting of groups and the most holes that one template has.
constexpr std::size_t kMaxDepth = 8;
constexpr std::size_t kMaxHoles = 8;

std::size_t ascii_word_end(std::string_view text, std::size_t at) {
  while (at < text.size() && is_ascii_word_char(text[at])) ++at;
  return at;
}

[[noreturn]] void malformed(std::string_view text, std::size_t at, std::string_view what) {
  raise_panic("malformed template: " + std::string(what) + " at byte " + std::to_string(at) +
              " of `" + std::string(text) + "`");
}

// Reads one template into `out`. A group goes into its list as soon as it
// opens, and its contents are written in place; the reader keeps the lists of
// the groups around it and the names of the holes seen so far.
class Reader {
 public:
  Reader(TokenList& out, SourceSpan span, std::string_view text, Fill* fills,
         std::size_t fill_count)
      : current_(&out), span_(span), text_(text), fills_(fills), fill_count_(fill_count) {
    if (fill_count > kMaxHoles) malformed(text, 0, "too many fills");
  }

  void read() {
    std::size_t at = 0;
    while (at < text_.size()) at = read_at(at);
    if (depth_ > 0) malformed(text_, text_.size(), "unclosed group");
    if (names_ != fill_count_) malformed(text_, text_.size(), "not one fill per hole");
  }

 private:
  // Reads the token or hole at `at`; returns where the next one may start.
  // Templates are ASCII: blanks, words, holes, plain strings, delimiters and
  // punctuation, but no lifetimes.
  std::size_t read_at(std::size_t at) {
    const char c = text_[at];
    if (c == ' ' || c == '\n') return at + 1;
    if (is_ascii_word_start(c)) {
      const std::size_t end = ascii_word_end(text_, at);
      current_->emplace<IdentToken>(text_.substr(at, end - at), false, span_);
      return end;
    }
    if (c == '$') {
      const std::size_t end = ascii_word_end(text_, at + 1);
      if (end == at + 1) malformed(text_, at, "hole without a name");
      fills_[hole_index(at + 1, end)].append_to(*current_, span_);
      return end;
    }
    if (c == '"') {
      const std::size_t end = text_.find_first_of("\"\\", at + 1);
      if (end == std::string_view::npos || text_[end] != '"') {
        malformed(text_, at, "string literal without its closing quote, or with an escape");
      }
      current_->emplace<LiteralToken>(text_.substr(at, end + 1 - at), span_);
      return end + 1;
    }
    if (const std::optional<GroupDelimiter> delimiter = opening_delimiter(c)) {
      open(*delimiter, at);
      return at + 1;
    }
    if (const std::optional<GroupDelimiter> delimiter = closing_delimiter(c)) {
      close(*delimiter, at);
      return at + 1;
    }
    if (is_punct_char(c) && c != '\'') {
      // A hole is not punctuation, whatever fills it.
      const bool joint = at + 1 < text_.size() && text_[at + 1] != '$' && joins(text_[at + 1]);
      current_->emplace<PunctToken>(c, joint ? Spacing::Joint : Spacing::Alone, span_);
      return at + 1;
    }
    malformed(text_, at, "a character that no template holds");
  }

  void open(GroupDelimiter delimiter, std::size_t at) {
    if (depth_ == kMaxDepth) malformed(text_, at, "groups nested too deep");
    current_->emplace<GroupToken>(delimiter, TokenList{}, span_);
    GroupToken& group = *as_group(current_->back());
    parents_[depth_] = current_;
    open_delimiters_[depth_++] = delimiter;
    // A group just made holds its contents alone.
    current_ = group.unshared_stream();
  }

  void close(GroupDelimiter delimiter, std::size_t at) {
    if (depth_ == 0 || open_delimiters_[depth_ - 1] != delimiter) {
      malformed(text_, at, "unmatched delimiter");
    }
    current_ = parents_[--depth_];
  }

  // The fill of the hole named by text_[begin, end): the next unused fill
  // when the name is new.
  std::size_t hole_index(std::size_t begin, std::size_t end) {
    const std::string_view name = text_.substr(begin, end - begin);
    for (std::size_t i = 0; i < names_; ++i) {
      if (text_.substr(names_at_[i].begin, names_at_[i].size) == name) return i;
    }
    if (names_ == fill_count_) malformed(text_, begin, "more holes than fills");
    names_at_[names_] = Name{begin, name.size()};
    return names_++;
  }

  // Where a hole's name stands in the text.
  struct Name {
    std::size_t begin;
    std::size_t size;
  };

  TokenList* current_;
  SourceSpan span_;
  std::string_view text_;
  Fill* fills_;
  std::size_t fill_count_;
  // Written before they are read, up to depth_ and names_.
  std::array<TokenList*, kMaxDepth> parents_;
  // The delimiter of each open group.
  std::array<GroupDelimiter, kMaxDepth> open_delimiters_;
  std::size_t depth_ = 0;
  std::array<Name, kMaxHoles> names_at_;
  std::size_t names_ = 0;
};

}  // namespace

void Fill::append_to(TokenList& out, SourceSpan span) {
  switch (kind_) {
    case Kind::Tokens: out.append(*tokens_); return;
    case Kind::MovedTokens:
      out.append(std::move(*moved_));
      kind_ = Kind::Used;
      return;
    case Kind::Ident: out.emplace<IdentToken>(*ident_); return;
    case Kind::Literal: out.emplace<LiteralToken>(*literal_); return;
    case Kind::Word:
      if (!is_ascii_identifier(word_)) {
        raise_panic("`" + std::string(word_) + "` is not a word a template can make");
      }
      out.emplace<IdentToken>(word_, false, span);
      return;
    case Kind::Used: break;
  }
  raise_panic("a moved token list fills one hole only");
}

void append_template(TokenList& out, SourceSpan span, std::string_view text, Fill* fills,
                     std::size_t fill_count) {
  Reader(out, span, text, fills, fill_count).read();
}

}  // namespace qm
