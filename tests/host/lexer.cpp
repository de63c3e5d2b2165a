// Source text to token trees, in one pass with an explicit stack of open groups.
// Identifiers and lifetimes come out in normalization form C, as the compiler
// hands them over.
#include "tests/host/lexer.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/token_chars.h"
#include "tests/host/lexer_scan.h"
#include "tests/host/unicode.h"

namespace qm {

namespace {

using lexing::char_at;
using lexing::is_id_continue;
using lexing::is_id_start;
using lexing::kEnd;
using lexing::LexFailure;
using lexing::Scanned;
using lexing::shown_char;

bool is_ascii_digit(char32_t c) { return c >= U'0' && c <= U'9'; }

// Each scanning method starts at `pos_`; on success it appends to the innermost open group and
// moves `pos_` past what it read, on failure it returns the message and byte range. The first
// failure ends the run.
class Lexer {
 public:
  Lexer(std::string_view src, const SpanMaker& span_of) : src_(src), span_of_(span_of) {
    // The bottom frame collects the top-level tokens and is not a group, so a stack of size 1
    // means that nothing is open.
    stack_.push_back(Frame{});
  }

  Result<TokenList> run() && {
    // The whole source is checked up front, so the scanners can decode characters without handling
    // broken bytes.
    if (auto bad = find_invalid_utf8()) return error(*bad);
    while (pos_ < src_.size()) {
      if (auto failure = step()) return error(*failure);
    }
    if (stack_.size() > 1) {
      // The innermost open group is the one reported: for `([` that is the `[` at byte 1.
      const Frame& open = stack_.back();
      return error(LexFailure{"this file contains an unclosed delimiter", open.open_begin,
                              open.open_begin + 1});
    }
    return std::move(stack_.back().tokens);
  }

 private:
  struct Frame {
    TokenList tokens;
    GroupDelimiter delimiter = GroupDelimiter::None;
    std::size_t open_begin = 0;
  };

  SyntaxError error(const LexFailure& failure) const {
    const SourceSpan span = span_of_(failure.begin, failure.end);
    return SyntaxError(failure.message, span, span);
  }

  std::optional<LexFailure> find_invalid_utf8() const {
    std::size_t pos = 0;
    while (pos < src_.size()) {
      const std::size_t at = pos;
      // A replacement character written in the source takes three bytes, so one that advanced by a
      // single byte stands for a byte that could not be decoded.
      if (decode_utf8(src_, pos) == U'\uFFFD' && pos - at == 1) {
        return LexFailure{"source is not valid UTF-8", at, at + 1};
      }
    }
    return std::nullopt;
  }

  SourceSpan span(std::size_t begin, std::size_t end) const { return span_of_(begin, end); }
  TokenList& out() { return stack_.back().tokens; }
  // Past the end this gives NUL, so looking ahead needs no length check.
  char byte_at(std::size_t pos) const { return pos < src_.size() ? src_[pos] : '\0'; }

  // Reads one token, comment, delimiter or whitespace character. The order matters: comments come
  // before punctuation, or `//` would be two slashes, and prefixed literals come before
  // identifiers, or `b"x"` would start with the name `b`.
  std::optional<LexFailure> step() {
    std::size_t next = pos_;
    const char32_t c = char_at(src_, pos_, &next);
    const char b = src_[pos_];
    if (is_whitespace(c)) {
      pos_ = next;
      return std::nullopt;
    }
    if (b == '/' && byte_at(pos_ + 1) == '/') return line_comment();
    if (b == '/' && byte_at(pos_ + 1) == '*') return block_comment();
    if (auto delimiter = opening_delimiter(b)) {
      stack_.push_back(Frame{TokenList{}, *delimiter, pos_});
      ++pos_;
      return std::nullopt;
    }
    if (auto delimiter = closing_delimiter(b)) return close_group(*delimiter);
    if (b == 'r' || b == 'b' || b == 'c') {
      // Two layers of optional: an empty outer one means that no prefix matched and scanning goes
      // on, while an empty inner one means that a token was read without failure.
      if (auto handled = prefixed(b)) return *handled;
    }
    if (is_id_start(c)) return identifier();
    if (is_ascii_digit(c)) return literal(lexing::scan_number(src_, pos_));
    if (b == '\'') return lifetime_or_char();
    if (b == '"') return literal(lexing::scan_string(src_, pos_, pos_, QuoteMode::String));
    if (is_punct_char(b)) {
      const char after = byte_at(pos_ + 1);
      const bool comment = after == '/' && (byte_at(pos_ + 2) == '/' || byte_at(pos_ + 2) == '*');
      const bool joint = joins(after) && !comment;
      out().push_back(PunctToken(b, joint ? Spacing::Joint : Spacing::Alone, span(pos_, pos_ + 1)));
      ++pos_;
      return std::nullopt;
    }
    return LexFailure{"unknown start of token: " + shown_char(c), pos_, next};
  }

  // Raw identifiers and the literals that start with a letter (`r"..."`,
  // `b'x'`, `br#"..."#`, `c"..."`, `cr"..."`); nullopt when it is none of them.
  std::optional<std::optional<LexFailure>> prefixed(char b) {
    const char second = byte_at(pos_ + 1);
    const char third = byte_at(pos_ + 2);
    if (b == 'r') {
      // `r#a` is a raw identifier, while `r#"a"#` and `r##"a"##` have no identifier start after
      // the first `#` and go to the raw string scanner.
      if (second == '#' && is_id_start(char_at(src_, pos_ + 2))) return raw_identifier();
      if (second == '#' || second == '"') {
        return literal(lexing::scan_raw_string(src_, pos_, pos_ + 1, QuoteMode::String));
      }
      return std::nullopt;
    }
    // `r` has returned by now, so anything but `b` is `c`. There is no `c'x'` form: it matches
    // nothing below and identifier() refuses it as an unknown prefix.
    const bool byte = b == 'b';
    if (byte && second == '\'') {
      return literal(lexing::scan_char(src_, pos_, pos_ + 1, QuoteMode::Byte));
    }
    if (second == '"') {
      return literal(lexing::scan_string(src_, pos_, pos_ + 1,
                                         byte ? QuoteMode::ByteString : QuoteMode::CString));
    }
    if (second == 'r' && (third == '"' || third == '#')) {
      return literal(lexing::scan_raw_string(src_, pos_, pos_ + 2,
                                             byte ? QuoteMode::ByteString : QuoteMode::CString));
    }
    return std::nullopt;
  }

  std::optional<LexFailure> literal(const Scanned& scanned) {
    if (scanned.failure) return scanned.failure;
    // The token keeps the exact source text, prefix and quotes included.
    out().push_back(
        LiteralToken(std::string(src_.substr(pos_, scanned.end - pos_)), span(pos_, scanned.end)));
    pos_ = scanned.end;
    return std::nullopt;
  }

  std::optional<LexFailure> identifier() {
    std::size_t next = pos_;
    char_at(src_, pos_, &next);
    const std::size_t end = lexing::skip_id_continue(src_, next);
    const char after = byte_at(end);
    // The known prefixes were handled before, so a name that touches one of these characters is an
    // error: `ab"x"` fails at bytes 0 to 2. With a space between, it is a name and a string.
    if (after == '#' || after == '"' || after == '\'') {
      return LexFailure{"prefix `" + std::string(src_.substr(pos_, end - pos_)) + "` is unknown",
                        pos_, end};
    }
    out().push_back(
        IdentToken(nfc_normalize(src_.substr(pos_, end - pos_)), false, span(pos_, end)));
    pos_ = end;
    return std::nullopt;
  }

  std::optional<LexFailure> raw_identifier() {
    const std::size_t name = pos_ + 2;
    std::size_t next = name;
    char_at(src_, name, &next);
    const std::size_t end = lexing::skip_id_continue(src_, next);
    // Normalized before the check, so the text that is tested is the text that the token carries.
    // The `r#` stays out of it and is kept as the raw flag.
    const std::string text = nfc_normalize(src_.substr(name, end - name));
    if (!can_be_raw_identifier(text)) {
      return LexFailure{"`" + text + "` cannot be a raw identifier", pos_, end};
    }
    out().push_back(IdentToken(text, true, span(pos_, end)));
    pos_ = end;
    return std::nullopt;
  }

  // `'` starts a lifetime or label (`'a`, `'r#a`) or a character literal.
  std::optional<LexFailure> lifetime_or_char() {
    const std::size_t start = pos_;
    std::size_t after_first = start + 1;
    const char32_t first = char_at(src_, start + 1, &after_first);
    const char32_t second = char_at(src_, after_first);
    // A quote right after the first character makes it a character literal: `'a'` is one, `'ab` is
    // a lifetime. Digits count as well so that `'1a` reaches the message about numbers below.
    const bool can_be_lifetime = second != U'\'' && (is_id_start(first) || is_ascii_digit(first));
    if (!can_be_lifetime) return literal(lexing::scan_char(src_, start, start, QuoteMode::Char));
    bool raw = false;
    std::size_t name = start + 1;
    std::size_t end = 0;
    // In `'r#a` the name starts three bytes after the quote. Without an identifier start there,
    // `r` itself is the name and the `#` behind it is refused below.
    if (first == U'r' && second == U'#' && is_id_start(char_at(src_, start + 3))) {
      raw = true;
      name = start + 3;
      std::size_t next = name;
      char_at(src_, name, &next);
      end = lexing::skip_id_continue(src_, next);
    } else {
      end = lexing::skip_id_continue(src_, after_first);
    }
    const char after = byte_at(end);
    // `'ab'` ends here: the name stops before the closing quote, and the reported range takes that
    // quote in.
    if (after == '\'') {
      return LexFailure{"character literal may only contain one codepoint", start, end + 1};
    }
    const std::string text = nfc_normalize(src_.substr(name, end - name));
    if (raw && !can_be_raw_identifier(text)) {
      return LexFailure{"`" + text + "` cannot be a raw lifetime", start, end};
    }
    if (!raw && is_ascii_digit(first)) {
      return LexFailure{"lifetimes cannot start with a number", start, end};
    }
    if (!raw && after == '#') {
      return LexFailure{"prefix `" + std::string(src_.substr(start, end - start)) + "` is unknown",
                        start, end};
    }
    // The quote and the name are two tokens that share one span, made by a single call.
    const SourceSpan whole = span(start, end);
    out().push_back(PunctToken('\'', Spacing::Joint, whole));
    out().push_back(IdentToken(text, raw, whole));
    pos_ = end;
    return std::nullopt;
  }

  std::optional<LexFailure> close_group(GroupDelimiter delimiter) {
    const std::size_t close = pos_;
    const std::string shown(1, src_[close]);
    if (stack_.size() == 1) {
      return LexFailure{"unexpected closing delimiter: `" + shown + "`", close, close + 1};
    }
    if (stack_.back().delimiter != delimiter) {
      return LexFailure{"mismatched closing delimiter: `" + shown + "`", close, close + 1};
    }
    // The frame must be popped before the group is appended, since out() then means the enclosing
    // level; otherwise the group would land in its own frame.
    Frame frame = std::move(stack_.back());
    stack_.pop_back();
    out().push_back(
        GroupToken(delimiter, std::move(frame.tokens), span(frame.open_begin, close + 1),
                   span(frame.open_begin, frame.open_begin + 1), span(close, close + 1), 0));
    pos_ = close + 1;
    return std::nullopt;
  }

  std::optional<LexFailure> line_comment() {
    const std::size_t start = pos_;
    const char third = byte_at(start + 2);
    const bool inner = third == '!';
    // `///` is an outer doc comment, but `////` is a plain one and leaves no token.
    const bool outer = third == '/' && byte_at(start + 3) != '/';
    std::size_t end = src_.find('\n', start);
    if (end == std::string_view::npos) end = src_.size();
    // The newline is left for step() to skip as whitespace. `pos_` moves here because
    // doc_comment() does not move it.
    pos_ = end;
    if (!inner && !outer) return std::nullopt;
    std::size_t content_end = end;
    // A CR at the very end of the source has no LF after it, so it stays in the content and is
    // refused there as a bare CR.
    if (content_end > start + 3 && src_[content_end - 1] == '\r' && content_end < src_.size()) {
      --content_end;  // the line ends with CR LF
    }
    return doc_comment(start, end, start + 3, content_end, inner,
                       "bare CR not allowed in doc-comment");
  }

  std::optional<LexFailure> block_comment() {
    const std::size_t start = pos_;
    const char third = byte_at(start + 2);
    const char fourth = byte_at(start + 3);
    const bool inner = third == '!';
    const bool outer = third == '*' && fourth != '*' && fourth != '/';
    std::size_t depth = 1;
    std::size_t pos = start + 2;
    while (pos < src_.size() && depth > 0) {
      if (src_[pos] == '/' && byte_at(pos + 1) == '*') {
        ++depth;
        pos += 2;
      } else if (src_[pos] == '*' && byte_at(pos + 1) == '/') {
        --depth;
        pos += 2;
      } else {
        ++pos;
      }
    }
    if (depth > 0) {
      return LexFailure{
          inner || outer ? "unterminated block doc-comment" : "unterminated block comment", start,
          src_.size()};
    }
    pos_ = pos;
    if (!inner && !outer) return std::nullopt;
    return doc_comment(start, pos, start + 3, pos - 2, inner,
                       "bare CR not allowed in block doc-comment");
  }

  // A doc comment reaches a macro as `#[doc = "..."]` (`#![...]` for an inner
  // one), every token at the comment's span, the text escaped per character.
  std::optional<LexFailure> doc_comment(std::size_t begin, std::size_t end, std::size_t content,
                                        std::size_t content_end, bool inner,
                                        const char* bare_cr_message) {
    std::string text = "\"";
    std::size_t pos = content;
    while (pos < content_end) {
      const std::size_t at = pos;
      const char32_t c = decode_utf8(src_, pos);
      if (c == U'\r') {
        // `pos` is already behind the CR, so this looks at the byte that follows it. Of a CR LF
        // pair the LF is added on the next turn.
        if (byte_at(pos) != '\n') return LexFailure{bare_cr_message, at, pos};
        continue;  // CR LF stands for a line break
      }
      append_escaped_debug(c, text);
    }
    text.push_back('"');
    const SourceSpan whole = span(begin, end);
    out().push_back(PunctToken('#', Spacing::Alone, whole));
    if (inner) out().push_back(PunctToken('!', Spacing::Alone, whole));
    TokenList attribute;
    attribute.push_back(IdentToken("doc", false, whole));
    attribute.push_back(PunctToken('=', Spacing::Alone, whole));
    attribute.push_back(LiteralToken(std::move(text), whole));
    out().push_back(
        GroupToken(GroupDelimiter::Bracket, std::move(attribute), whole, whole, whole, 0));
    return std::nullopt;
  }

  std::string_view src_;
  // Held by reference, so the callback must outlive the lexer; in lex() it does, as the run is
  // over before the call returns.
  const SpanMaker& span_of_;
  std::size_t pos_ = 0;
  std::vector<Frame> stack_;
};

}  // namespace

Result<TokenList> lex(std::string_view source, const SpanMaker& span_of) {
  return Lexer(source, span_of).run();
}

}  // namespace qm
