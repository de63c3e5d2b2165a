// The host side of the bridge, played the way the compiler adapter plays it:
// input streams cross one level at a time with a handle per token, groups are
// opened on request, and the result's records are turned back into tokens.
#include <cstdint>
#include <deque>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "host/host_stream.h"
#include "host/token_chars.h"
#include "tests/host/lexer.h"
#include "tests/host/test_host.h"

namespace qm::testing {

namespace {

// An exception rather than a return value, so a broken stream ends the whole expansion; `noreturn`
// lets callers go on as if the tested condition held.
[[noreturn]] void malformed(const std::string& what) {
  throw std::runtime_error("the core handed back a stream the compiler would refuse: " + what);
}

// Handles, text offsets and lengths are 32 bits wide in a record. A larger value throws here
// instead of being cut to a wrong but plausible number.
std::uint32_t to_u32(std::size_t value) {
  if (value > std::numeric_limits<std::uint32_t>::max()) {
    throw std::length_error("test input is too large for the bridge");
  }
  return static_cast<std::uint32_t>(value);
}

GroupDelimiter group_delimiter(std::uint8_t code) {
  const std::optional<GroupDelimiter> delimiter = delimiter_from_code(code);
  if (!delimiter) malformed("unknown delimiter " + std::to_string(code));
  return *delimiter;
}

// Literal is what remains once the other three are ruled out. Encoding and the check of returned
// handles share this mapping, so a token has one kind in both directions.
std::uint8_t kind_of(const TokenItem& token) {
  if (as_group(token) != nullptr) return QM_TOKEN_GROUP;
  if (as_ident(token) != nullptr) return QM_TOKEN_IDENT;
  if (as_punct(token) != nullptr) return QM_TOKEN_PUNCT;
  return QM_TOKEN_LITERAL;
}

// True when `text` is one literal token, or `-` followed by one number literal,
// with nothing around it (what the compiler's literal parsing accepts).
bool is_one_literal(std::string_view text) {
  // The span callback notes the byte range of each span the lexer makes, in order, and returns a
  // dummy span, as the positions are all that matters here.
  std::vector<std::pair<std::size_t, std::size_t>> ranges;
  auto lexed = lex(text, [&ranges](std::size_t begin, std::size_t end) {
    ranges.emplace_back(begin, end);
    return SourceSpan{};
  });
  if (!lexed.ok()) return false;
  const TokenList& tokens = lexed.value();
  // Equal counts mean that range i belongs to token i. `()` makes three ranges for one token, and
  // a lifetime or doc comment one range for two tokens, so all of these are refused here.
  if (ranges.size() != tokens.size()) return false;  // no group made any span
  if (tokens.size() == 1) {
    // The range must cover the whole text: `1` followed by a space gives 0 to 1 against a size of
    // 2 and is refused.
    return as_literal(tokens[0]) != nullptr &&
           ranges[0] == std::make_pair(std::size_t{0}, text.size());
  }
  // `-1` gives the ranges 0 to 1 and 1 to 2 and passes; in `- 1` the number starts at 2, not 1,
  // and is refused.
  if (tokens.size() == 2 && is_punct(tokens[0], '-')) {
    const auto* literal = as_literal(tokens[1]);
    if (literal == nullptr || ranges[1] != std::make_pair(std::size_t{1}, text.size()))
      return false;
    // A sign may stand before a number but not before a string or character, whose text starts
    // with a quote or a letter.
    const char first = literal->text().front();
    return first >= '0' && first <= '9';
  }
  return false;
}

// One encoded level of input: records plus their text arena.
struct Level {
  std::vector<qm_record> records;
  std::string text;
  // The stream borrows from `records` and `text`, so the Level has to stay alive and unchanged for
  // as long as the core may read it.
  qm_stream stream() const {
    return qm_stream{records.data(), records.size(), text.data(), text.size()};
  }
};

class Host {
 public:
  // Encodes one level: a group becomes a record without its children, which follow when open_group
  // is called with its handle. The host keeps pointers to the tokens, so the list must outlive it
  // and stay unmodified.
  Level encode(const TokenList& tokens) {
    Level level;
    level.records.reserve(tokens.size());
    for (const TokenItem& token : tokens) {
      handles_.push_back(&token);
      qm_record record{};
      record.kind = kind_of(token);
      // Taken after the push, so the first token gets handle 1 and 0 stays free to mark a record
      // that names no input token.
      record.handle = to_u32(handles_.size());
      record.span = record.span_open = record.span_close = token_span(token).index;
      std::string text;
      if (const auto* group = as_group(token)) {
        record.detail = delimiter_code(group->delimiter());
        record.span_open = group->span_open().index;
        record.span_close = group->span_close().index;
      } else if (const auto* ident = as_ident(token)) {
        record.detail = ident->is_raw() ? 1 : 0;
        text = ident->text();
      } else if (const auto* punct = as_punct(token)) {
        record.detail = punct->is_joint() ? 1 : 0;
        text = std::string(1, punct->ch());
      } else {
        text = as_literal(token)->text();
      }
      // The offset is read before the text is appended: `ab` then `+` gives offsets 0 and 2,
      // lengths 2 and 1, and the arena `ab+`.
      record.text_offset = to_u32(level.text.size());
      record.text_len = to_u32(text.size());
      level.text += text;
      level.records.push_back(record);
    }
    return level;
  }

  static int open_group(void* context, std::uint32_t handle, qm_stream* out) {
    // Nothing may unwind through the callback: a failure is its status.
    try {
      auto* host = static_cast<Host*>(context);
      const TokenItem* token = host->lookup(handle);
      const GroupToken* group = token != nullptr ? as_group(*token) : nullptr;
      if (group == nullptr || out == nullptr) return 1;
      // Counts requests, not distinct groups: opening one group twice adds two and gives its
      // children a second set of handles.
      ++host->groups_opened_;
      host->opened_.push_back(host->encode(group->stream()));
      *out = host->opened_.back().stream();
      return 0;
    } catch (...) {
      return 1;
    }
  }

  const TokenItem* lookup(std::uint32_t handle) const {
    if (handle == 0 || handle > handles_.size()) return nullptr;
    return handles_[handle - 1];
  }

  std::size_t groups_opened() const { return groups_opened_; }

 private:
  std::vector<const TokenItem*> handles_;  // handle h is handles_[h - 1]
  // A deque keeps its elements in place when it grows at the end. In a vector the Levels could
  // move, and a short string's characters move with it, leaving earlier streams with dangling
  // pointers.
  std::deque<Level> opened_;               // stays put until the call returns
  std::size_t groups_opened_ = 0;
};

// Turns the flat records of a result back into a token tree. Top-level records come first and each
// new group names a run of later records as its children; whatever breaks that layout throws.
class Decoder {
 public:
  Decoder(const qm_stream& stream, const Host& host, const SourceMap& sources)
      : stream_(stream), host_(host), sources_(sources) {}

  // For `a (b c)` the records are a, group, b, c, the group naming 2 records from index 2. Going
  // backwards, c and b are built, the group takes them and `top_end` drops from 4 to 2, so records
  // 0 and 1 form the output.
  TokenList decode() {
    const std::size_t count = stream_.count;
    if (count != 0 && stream_.records == nullptr) malformed("records are missing");
    // Children stand after their parents, so building from the back finds
    // every group's children already made.
    std::vector<std::optional<TokenItem>> built(count);
    std::vector<bool> is_child(count, false);
    std::size_t top_end = count;
    for (std::size_t i = count; i-- > 0;) {
      const qm_record& record = stream_.records[i];
      // A group with a handle comes back whole from the input, so its child fields are not looked
      // at; an empty group has no range to check.
      if (record.kind == QM_TOKEN_GROUP && record.handle == 0 && record.child_count != 0) {
        const std::size_t first = record.child_first;
        const std::size_t n = record.child_count;
        // Children must lie after their group, or they would not be built yet. Comparing `n` with
        // what is left after `first` avoids a sum.
        if (first <= i || first > count || n > count - first) malformed("children out of range");
        top_end = std::min(top_end, first);
        for (std::size_t c = first; c < first + n; ++c) {
          // An optional that was moved from still holds a value, so it is `is_child` that catches
          // a record claimed twice.
          if (is_child[c] || !built[c]) malformed("a record is the child of two groups");
          is_child[c] = true;
        }
      }
      built[i] = make(record, built);
    }
    TokenList out;
    out.reserve(top_end);
    for (std::size_t i = 0; i < count; ++i) {
      if (i < top_end) {
        if (is_child[i]) malformed("a top-level record is listed as a child");
        out.push_back(std::move(*built[i]));
      } else if (!is_child[i]) {
        // With three records and a group at 0 that owns just record 1, `top_end` is 1 and record 2
        // has no place in the tree.
        malformed("record " + std::to_string(i) + " belongs to no group and is not at the top");
      }
    }
    return out;
  }

  std::size_t groups_handed_back() const { return groups_handed_back_; }

 private:
  std::string text_of(const qm_record& record) const {
    const std::size_t offset = record.text_offset;
    const std::size_t length = record.text_len;
    // The offset is tested first so that the subtraction cannot wrap.
    if (offset > stream_.text_len || length > stream_.text_len - offset) {
      malformed("text out of range");
    }
    return length == 0 ? std::string() : std::string(stream_.text + offset, length);
  }

  // span_range is called for its range check alone: an index the source map does not know throws,
  // and that becomes a malformed stream.
  SourceSpan span(std::uint32_t index) const {
    try {
      (void)sources_.span_range(SourceSpan{index});
    } catch (const std::out_of_range&) {
      malformed("span index " + std::to_string(index) + " is unknown");
    }
    return SourceSpan{index};
  }

  // Builds one token. A record with a handle yields a copy of the input token with its own spans
  // and content; the kind is the one other field compared. A record without a handle is built from
  // its fields, each checked first.
  TokenItem make(const qm_record& record, std::vector<std::optional<TokenItem>>& built) {
    if (record.handle != 0) {
      const TokenItem* original = host_.lookup(record.handle);
      if (original == nullptr) malformed("unknown handle " + std::to_string(record.handle));
      if (kind_of(*original) != record.kind) malformed("a handle names a token of another kind");
      if (record.kind == QM_TOKEN_GROUP) ++groups_handed_back_;
      return *original;
    }
    const SourceSpan at = span(record.span);
    switch (record.kind) {
      case QM_TOKEN_GROUP: {
        TokenList children;
        children.reserve(record.child_count);
        // Widened before adding, so the end cannot wrap at 32 bits. The range itself was checked
        // in decode, which also built these children, and they are moved out here.
        for (std::size_t c = record.child_first;
             c < std::size_t{record.child_first} + record.child_count; ++c) {
          children.push_back(std::move(*built[c]));
        }
        return GroupToken(group_delimiter(record.detail), std::move(children), at,
                          span(record.span_open), span(record.span_close), 0);
      }
      case QM_TOKEN_IDENT: {
        const std::string text = text_of(record);
        const bool raw = record.detail != 0;
        if (!TestHostServices{}.is_identifier(text, raw)) {
          malformed("`" + text + "` is not a valid identifier");
        }
        return IdentToken(text, raw, at);
      }
      case QM_TOKEN_PUNCT: {
        const std::string text = text_of(record);
        if (text.size() != 1 || !is_punct_char(text[0])) {
          malformed("unsupported character `" + text + "`");
        }
        return PunctToken(text[0], record.detail != 0 ? Spacing::Joint : Spacing::Alone, at);
      }
      case QM_TOKEN_LITERAL: {
        const std::string text = text_of(record);
        if (!is_one_literal(text)) malformed("`" + text + "` is not one literal token");
        return LiteralToken(text, at);
      }
      default: malformed("unknown token kind " + std::to_string(record.kind));
    }
  }

  const qm_stream& stream_;
  const Host& host_;
  const SourceMap& sources_;
  std::size_t groups_handed_back_ = 0;
};

// Frees the result on every way out of expand, including the exceptions that decoding throws.
struct ResultGuard {
  qm_result* result;
  ~ResultGuard() { qm_free_result(result); }
};

}  // namespace

Expansion expand(qm_entry_id entry, std::string_view args, std::string_view input,
                 SourceMap& sources) {
  // The function-like macros take one stream; the adapter hands them an empty
  // one for the arguments.
  const bool function_like =
      entry == QM_ENTRY_SELECT_DECLARE_OUTPUT_ENUM || entry == QM_ENTRY_SELECT_CLEAN_PATTERN;
  const TokenList args_tokens = function_like ? TokenList{} : sources.lex(args);
  // Both texts go into one source map, so a span index in the result can point into either. The
  // token lists are declared before the host, which keeps pointers into them.
  const TokenList input_tokens = sources.lex(input);
  Host host;
  const Level args_level = host.encode(args_tokens);
  const Level input_level = host.encode(input_tokens);
  const qm_host callbacks = make_host(&host, &Host::open_group);
  const qm_stream args_stream = args_level.stream();
  const qm_stream input_stream = input_level.stream();
  qm_result* result =
      qm_expand(static_cast<std::uint32_t>(entry), &callbacks, &args_stream, &input_stream);
  if (result == nullptr) throw std::runtime_error("qm_expand returned no result");
  const ResultGuard guard{result};
  Expansion expansion;
  expansion.groups_opened = host.groups_opened();
  // A panic is an outcome for the test to inspect, so it is returned with an empty output instead
  // of being thrown.
  if (result->status == QM_STATUS_PANIC) {
    expansion.panicked = true;
    if (result->message_len != 0)
      expansion.panic_message.assign(result->message, result->message_len);
    return expansion;
  }
  if (result->status != QM_STATUS_TOKENS) malformed("unknown result status");
  Decoder decoder(result->stream, host, sources);
  expansion.output = decoder.decode();
  expansion.groups_handed_back = decoder.groups_handed_back();
  return expansion;
}

}  // namespace qm::testing
