#include "literal_path.h"

#include <string>
#include <utility>
#include <vector>

#include "../token_chars.h"
#include "../utf8.h"
#include "literal_scan.h"

namespace qm {

namespace {

bool is_ascii(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

class PathTokenReader {
 public:
  PathTokenReader(std::string_view text, SourceSpan span, const HostServices& host)
      : text_(text), span_(span), host_(host) {}

  Result<TokenList> run() && {
    for (skip_whitespace(); pos_ < text_.size(); skip_whitespace()) {
      if (!step()) return refused("unexpected text in a path");
    }
    if (!open_.empty()) return refused("unclosed delimiter in a path");
    return std::move(tokens_);
  }

 private:
  SyntaxError refused(const char* what) const {
    return error_at_span(span_, std::string(what) + " at byte " + std::to_string(pos_));
  }

  bool at(std::size_t pos, char c) const { return pos < text_.size() && text_[pos] == c; }
  bool starts_word(std::size_t pos) const { return token_word_end(text_, pos) != pos; }

  void skip_whitespace() {
    while (pos_ < text_.size()) {
      std::size_t next = pos_;
      if (!is_whitespace(decode_utf8(text_, next))) return;
      pos_ = next;
    }
  }

  bool step() {
    const char c = text_[pos_];
    if (c == '/' && (at(pos_ + 1, '/') || at(pos_ + 1, '*'))) return false;  // a comment
    if (const auto delimiter = opening_delimiter(c)) {
      tokens_.emplace<GroupToken>(*delimiter, TokenList{}, span_);
      open_.push_back(std::move(tokens_));
      tokens_ = TokenList{};
      ++pos_;
      return true;
    }
    if (const auto delimiter = closing_delimiter(c)) return close(*delimiter);
    if (c == '\'') return lifetime();
    if (c >= '0' && c <= '9') return integer();
    if (c == 'r' && at(pos_ + 1, '#') && starts_word(pos_ + 2)) return identifier(pos_ + 2, true);
    if (starts_word(pos_)) return identifier(pos_, false);
    if (!is_punct_char(c)) return false;
    const bool joint = pos_ + 1 < text_.size() && joins(text_[pos_ + 1]);
    tokens_.emplace<PunctToken>(c, joint ? Spacing::Joint : Spacing::Alone, span_);
    ++pos_;
    return true;
  }

  bool close(GroupDelimiter delimiter) {
    if (open_.empty() || open_.back().back().group()->delimiter() != delimiter) return false;
    TokenList inner = std::move(tokens_);
    tokens_ = std::move(open_.back());
    open_.pop_back();
    tokens_.back().group()->set_stream(std::move(inner));
    ++pos_;
    return true;
  }

  // An ASCII word is an identifier already (keywords too: the path reader
  // decides where they may stand); any other word is the host's to judge.
  bool is_identifier(std::string_view word, bool raw) const {
    if (!is_ascii(word)) return host_.is_identifier(word, raw);
    return is_ascii_identifier(word) && (!raw || can_be_raw_identifier(word));
  }

  // The word from `begin` (after any `r#`). A word right before `#`, `"` or
  // `'` is a prefix that the language reserves, or a string's.
  bool identifier(std::size_t begin, bool raw) {
    const std::size_t end = token_word_end(text_, begin);
    if (at(end, '#') || at(end, '"') || at(end, '\'')) return false;
    const std::string_view word = text_.substr(begin, end - begin);
    if (!is_identifier(word, raw)) return false;
    tokens_.emplace<IdentToken>(word, raw, span_);
    pos_ = end;
    return true;
  }

  // `'a` and `'r#a`: a joint `'` and the name. `'a'` is a character literal.
  bool lifetime() {
    std::size_t begin = pos_ + 1;
    const bool raw = at(begin, 'r') && at(begin + 1, '#') && starts_word(begin + 2);
    if (raw) begin += 2;
    const std::size_t end = token_word_end(text_, begin);
    if (end == begin || at(end, '\'') || at(end, '#')) return false;
    const std::string_view name = text_.substr(begin, end - begin);
    if (!is_identifier(name, raw)) return false;
    tokens_.emplace<PunctToken>('\'', Spacing::Joint, span_);
    tokens_.emplace<IdentToken>(name, raw, span_);
    pos_ = end;
    return true;
  }

  // An integer literal, suffix included; a float is no token of a path.
  bool integer() {
    const NumberScan scan = scan_number(text_, pos_, token_word_end);
    if (scan.error || scan.is_float) return false;
    const std::string_view literal = text_.substr(pos_, scan.end - pos_);
    if (scan_literal(literal).kind != LiteralKind::Integer) return false;
    const std::string_view suffix = text_.substr(scan.suffix_begin, scan.end - scan.suffix_begin);
    if (!suffix.empty() && !is_identifier(suffix, false)) return false;
    tokens_.emplace<LiteralToken>(literal, span_);
    pos_ = scan.end;
    return true;
  }

  std::string_view text_;
  SourceSpan span_;
  const HostServices& host_;
  std::size_t pos_ = 0;
  TokenList tokens_;
  // The lists that the groups being read interrupt, outermost first; each
  // ends with its group, empty until it closes.
  std::vector<TokenList> open_;
};

}  // namespace

Result<TokenList> read_path_tokens(std::string_view text, SourceSpan span,
                                   const HostServices& host) {
  return PathTokenReader(text, span, host).run();
}

}  // namespace qm
