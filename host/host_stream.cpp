// Reading the compiler's one-level streams and writing the output stream in the
// bridge's record form.
#include "host_stream.h"

#include <cstddef>
#include <limits>
#include <new>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

#include "panic.h"

namespace qm {

namespace {

// Does not return, so callers go on as if their check had passed, and decode_record can end in its
// default case without a value.
[[noreturn]] void malformed(std::string_view what) {
  raise_panic("internal error: the compiler's token stream is malformed: " + std::string(what));
}

std::string_view record_text(const qm_stream& stream, const qm_record& record) {
  // An empty range is accepted before the bounds test, so its offset is ignored and the arena
  // pointer may be null.
  if (record.text_len == 0) return {};
  const std::size_t offset = record.text_offset;
  const std::size_t length = record.text_len;
  // The offset is tested first so that the subtraction cannot wrap. With an arena of 10 bytes,
  // offset 8 and length 3 fail, as 3 is more than the 2 bytes left.
  if (stream.text == nullptr || offset > stream.text_len || length > stream.text_len - offset) {
    malformed("text range out of bounds");
  }
  return std::string_view(stream.text + offset, length);
}

GroupDelimiter group_delimiter(std::uint8_t detail) {
  const std::optional<GroupDelimiter> delimiter = delimiter_from_code(detail);
  if (!delimiter) malformed("unknown group delimiter");
  return *delimiter;
}

TokenItem decode_record(const qm_stream& stream, const qm_record& record,
                        const GroupSource* source) {
  if (record.handle == 0) malformed("an input token has no handle");
  const SourceSpan span{record.span};
  switch (record.kind) {
    case QM_TOKEN_GROUP:
      return GroupToken(group_delimiter(record.detail), span, SourceSpan{record.span_open},
                        SourceSpan{record.span_close}, source, record.handle);
    case QM_TOKEN_IDENT: {
      const std::string_view text = record_text(stream, record);
      if (text.empty()) malformed("an identifier has no text");
      return IdentToken(std::string(text), record.detail != 0, span, record.handle);
    }
    case QM_TOKEN_PUNCT: {
      const std::string_view text = record_text(stream, record);
      if (text.size() != 1) malformed("a punctuation token is not one character");
      return PunctToken(text.front(), record.detail != 0 ? Spacing::Joint : Spacing::Alone, span,
                        record.handle);
    }
    case QM_TOKEN_LITERAL: {
      const std::string_view text = record_text(stream, record);
      if (text.empty()) malformed("a literal has no text");
      return LiteralToken(std::string(text), span, record.handle);
    }
    default: malformed("unknown token kind");
  }
}

// The bridge counts and offsets in 32 bits; an output beyond that cannot cross.
std::uint32_t to_u32(std::size_t value) {
  // A bare cast would wrap silently: 4294967297 would become 1 and point at the wrong record or
  // text.
  if (value > std::numeric_limits<std::uint32_t>::max()) {
    raise_panic("the macro's output is too large to hand to the compiler");
  }
  return static_cast<std::uint32_t>(value);
}

class StreamEncoder {
 public:
  EncodedStream finish(TokenList tokens, std::size_t expected_records) && {
    // The top level is a lower bound; the room for a little more spares the
    // first few growths of a small output.
    const std::size_t known = tokens.size() > expected_records ? tokens.size() : expected_records;
    out_.records.reserve(known + kFirstRoom);
    out_.text.reserve(kFirstRoom * 4);
    write_level(tokens);
    tokens = TokenList();
    // Each pending entry is a group record whose children are written next;
    // the queue makes the layout breadth-first and keeps the stack flat.
    for (std::size_t next = 0; next < pending_.size(); ++next) {
      const std::size_t parent = pending_records_[next];
      GroupToken group = std::move(*pending_[next].group());
      // Contents that this group alone holds are taken apart and released
      // with it; shared ones are only read.
      if (TokenList* unshared = group.unshared_stream()) {
        write_children(parent, *unshared);
      } else {
        write_children(parent, std::as_const(group).stream());
      }
    }
    return std::move(out_);
  }

 private:
  template <typename List>
  void write_children(std::size_t parent, List& list) {
    out_.records[parent].child_first = to_u32(out_.records.size());
    out_.records[parent].child_count = to_u32(list.size());
    write_level(list);
  }

  // From a list of its own (`List` not const) the encoder moves the groups
  // still to be written; from a shared one it copies them.
  template <typename List>
  void write_level(List& list) {
    for (auto& item : list) {
      auto* group = item.group();
      if (group == nullptr) {
        write_leaf(item);
        continue;
      }
      write(*group);
      // A group that still has its handle is unchanged: it goes back whole,
      // by reference, and its contents are never looked at.
      if (group->host_ref() != 0) continue;
      pending_records_.push_back(out_.records.size() - 1);
      if constexpr (std::is_const_v<List>) {
        pending_.push_back(TokenItem(*group));
      } else {
        pending_.push_back(TokenItem(std::move(*group)));
      }
    }
  }

  void write_leaf(const TokenItem& item) {
    if (const auto* ident = item.ident()) return write(*ident);
    if (const auto* punct = item.punct()) return write(*punct);
    write(*item.literal());
  }

  // A new record starts zeroed, so its text and child ranges stay empty unless set afterwards. The
  // returned reference holds only until the next push, which may move the array.
  qm_record& push_record(std::uint8_t kind, std::uint8_t detail, SourceSpan span,
                         std::uint32_t handle) {
    // Made in place: a record assembled aside and copied in costs more than
    // the rest of the encoding.
    qm_record& record = out_.records.emplace_back();
    record.kind = kind;
    record.detail = detail;
    record.span = record.span_open = record.span_close = span.index;
    record.handle = handle;
    return record;
  }

  void set_text(qm_record& record, std::string_view text) {
    // The offset is taken before the append, while the arena's size is still the start of this
    // text.
    record.text_offset = to_u32(out_.text.size());
    record.text_len = to_u32(text.size());
    out_.text.append(text);
  }

  void write(const GroupToken& group) {
    qm_record& record = push_record(QM_TOKEN_GROUP, delimiter_code(group.delimiter()), group.span(),
                                    group.host_ref());
    record.span_open = group.span_open().index;
    record.span_close = group.span_close().index;
  }

  void write(const IdentToken& ident) {
    qm_record& record =
        push_record(QM_TOKEN_IDENT, ident.is_raw() ? 1 : 0, ident.span(), ident.host_ref());
    if (ident.host_ref() == 0) set_text(record, ident.text());
  }

  void write(const PunctToken& punct) {
    qm_record& record =
        push_record(QM_TOKEN_PUNCT, punct.is_joint() ? 1 : 0, punct.span(), punct.host_ref());
    if (punct.host_ref() == 0) {
      const char ch = punct.ch();
      set_text(record, std::string_view(&ch, 1));
    }
  }

  void write(const LiteralToken& literal) {
    qm_record& record = push_record(QM_TOKEN_LITERAL, 0, literal.span(), literal.host_ref());
    if (literal.host_ref() == 0) set_text(record, literal.text());
  }

  static constexpr std::size_t kFirstRoom = 64;
  EncodedStream out_;
  // The groups whose children are still to be written, and the index of each
  // one's record.
  std::vector<TokenItem> pending_;
  std::vector<std::size_t> pending_records_;
};

}  // namespace

TokenList decode_level(const qm_stream& stream, const GroupSource* source) {
  // A null array is fine for an empty stream; it is refused only when the count promises records.
  if (stream.count != 0 && stream.records == nullptr) malformed("records are missing");
  TokenList tokens;
  tokens.reserve(stream.count);
  for (std::size_t i = 0; i < stream.count; ++i) {
    tokens.push_back(decode_record(stream, stream.records[i], source));
  }
  return tokens;
}

HostTokenList HostConnection::decode(const qm_stream& stream) const {
  records_read_ += stream.count;
  return HostTokenList(decode_level(stream, this));
}

TokenList HostConnection::open_group(std::uint32_t handle) const {
  if (host_.open_group == nullptr) {
    raise_panic("internal error: the compiler gave no way to read a group's contents");
  }
  qm_stream contents{nullptr, 0, nullptr, 0};
  if (host_.open_group(host_.context, handle, &contents) != 0) {
    raise_panic("internal error: the compiler could not hand over the contents of a group");
  }
  records_read_ += contents.count;
  return decode_level(contents, this);
}

namespace {

// Collects what the host hands back. Nothing may unwind into the host's
// frames, so a failure to store the text is only noted.
struct TextSink {
  std::string text;
  bool failed = false;

  static void write(void* sink, const char* data, std::size_t len) noexcept {
    auto* self = static_cast<TextSink*>(sink);
    try {
      self->text.append(data, len);
    } catch (...) {
      self->failed = true;
    }
  }
};

}  // namespace

std::string HostConnection::lower_case(std::string_view text) const {
  if (host_.lower_case == nullptr) {
    raise_panic("internal error: the compiler gave no way to lower-case a text");
  }
  TextSink sink;
  if (host_.lower_case(host_.context, text.data(), text.size(), &sink, &TextSink::write) != 0) {
    raise_panic("internal error: the compiler could not lower-case a text");
  }
  if (sink.failed) throw std::bad_alloc();
  return std::move(sink.text);
}

bool HostConnection::is_identifier(std::string_view text, bool raw) const {
  if (host_.is_identifier == nullptr) {
    raise_panic("internal error: the compiler gave no way to check an identifier");
  }
  return host_.is_identifier(host_.context, text.data(), text.size(), raw ? 1 : 0) != 0;
}

EncodedStream encode_stream(TokenList tokens, std::size_t expected_records) {
  return StreamEncoder{}.finish(std::move(tokens), expected_records);
}

std::uint8_t delimiter_code(GroupDelimiter delimiter) {
  switch (delimiter) {
    case GroupDelimiter::Parenthesis: return QM_DELIM_PARENTHESIS;
    case GroupDelimiter::Brace: return QM_DELIM_BRACE;
    case GroupDelimiter::Bracket: return QM_DELIM_BRACKET;
    case GroupDelimiter::None: break;
  }
  return QM_DELIM_NONE;
}

std::optional<GroupDelimiter> delimiter_from_code(std::uint8_t code) {
  switch (code) {
    case QM_DELIM_PARENTHESIS: return GroupDelimiter::Parenthesis;
    case QM_DELIM_BRACE: return GroupDelimiter::Brace;
    case QM_DELIM_BRACKET: return GroupDelimiter::Bracket;
    case QM_DELIM_NONE: return GroupDelimiter::None;
    default: return std::nullopt;
  }
}

}  // namespace qm
