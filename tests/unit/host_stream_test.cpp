// The bridge codec: input levels decoded with their handles and spans, groups
// opened only through the host, and output encoded breadth first with
// references for what came in unchanged.
#include "host/host_stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/builder.h"
#include "host/panic.h"
#include "tests/host/test_host.h"

namespace qm {
namespace {

// An offset and length select bytes of the string passed to view: 4 and 3 in `fn:x"s"` give `"s"`.
// A detail of 1 means raw for an identifier and joint for a punctuation character.
qm_record leaf(std::uint8_t kind, std::uint8_t detail, std::uint32_t span, std::uint32_t handle,
               std::uint32_t offset, std::uint32_t length) {
  qm_record r{};
  r.kind = kind;
  r.detail = detail;
  r.span = r.span_open = r.span_close = span;
  r.handle = handle;
  r.text_offset = offset;
  r.text_len = length;
  return r;
}

// Text and child ranges stay zero: an incoming group brings a handle to ask for its contents by,
// not the contents.
qm_record group_record(std::uint8_t delimiter, std::uint32_t span, std::uint32_t open,
                       std::uint32_t close, std::uint32_t handle) {
  qm_record r{};
  r.kind = QM_TOKEN_GROUP;
  r.detail = delimiter;
  r.span = span;
  r.span_open = open;
  r.span_close = close;
  r.handle = handle;
  return r;
}

// A host that serves one level per handle and counts what the core asked for.
struct FakeHost {
  struct Level {
    std::vector<qm_record> records;
    std::string text;
  };
  // Searched from the front, so the first level wins if a handle is entered twice.
  std::vector<std::pair<std::uint32_t, Level>> levels;
  std::vector<std::uint32_t> opened;
  int status = 0;

  // Static because qm_host takes a plain function pointer; the object comes back through context.
  // The handle is noted first, so refused requests count too. On failure `out` stays untouched. On
  // success it points into the level, which must then stay unchanged while the stream is in use.
  static int open(void* context, std::uint32_t handle, qm_stream* out) {
    auto* self = static_cast<FakeHost*>(context);
    self->opened.push_back(handle);
    if (self->status != 0) return self->status;
    for (const auto& [h, level] : self->levels) {
      if (h == handle) {
        *out = qm_stream{level.records.data(), level.records.size(), level.text.data(),
                         level.text.size()};
        return 0;
      }
    }
    return 1;
  }
  // Stores this object's address, so the FakeHost must stay in place and outlive any opening of a
  // group.
  qm_host host() { return qm_host{this, &FakeHost::open, nullptr, nullptr}; }
};

// Borrows both arguments, so the result is good only while they live.
qm_stream view(const std::vector<qm_record>& records, const std::string& text) {
  return qm_stream{records.data(), records.size(), text.data(), text.size()};
}

// The fallback contains none of the fragments the tests look for, so a call that does not panic
// fails their find checks. Exceptions of other types pass through.
std::string panic_of(const std::function<void()>& run) {
  try {
    run();
  } catch (const Panic& panic) {
    return panic.message;
  }
  return "<no panic>";
}

// The order of the checks matters: is_opened and the fake's list are looked at before the first
// stream call, because that call fetches the contents.
TEST(HostStreamDecode, KeepsHandlesSpansAndOpensGroupsOnlyWhenEntered) {
  // `r#fn ::x "s" { 1 }`: the group's contents come from the host when asked.
  const std::string text = "fn:x\"s\"";
  // Both colons use the byte at offset 2 and differ in detail: records may share text. Handles (10
  // to 15) and spans (1 to 8) have no number in common, so mixed-up fields would show.
  const std::vector<qm_record> top = {
      leaf(QM_TOKEN_IDENT, 1, 1, 10, 0, 2),   leaf(QM_TOKEN_PUNCT, 1, 2, 11, 2, 1),
      leaf(QM_TOKEN_PUNCT, 0, 3, 12, 2, 1),   leaf(QM_TOKEN_IDENT, 0, 4, 13, 3, 1),
      leaf(QM_TOKEN_LITERAL, 0, 5, 14, 4, 3), group_record(QM_DELIM_BRACE, 6, 7, 8, 15)};
  FakeHost fake;
  // Offset 0 here counts in this level's own text, "1", not in the top level's.
  fake.levels.push_back({15, {{leaf(QM_TOKEN_LITERAL, 0, 9, 16, 0, 1)}, "1"}});
  const qm_host host = fake.host();
  const HostConnection connection(host);

  const TokenList tokens = from_host_stream(connection.decode(view(top, text)));
  ASSERT_EQ(tokens.size(), 6u);
  const auto* ident = as_ident(tokens[0]);
  ASSERT_NE(ident, nullptr);
  EXPECT_EQ(ident->text(), "fn");
  EXPECT_TRUE(ident->is_raw());
  EXPECT_EQ(ident->host_ref(), 10u);
  EXPECT_EQ(ident->span().index, 1u);
  EXPECT_TRUE(as_punct(tokens[1])->is_joint());
  EXPECT_FALSE(as_punct(tokens[2])->is_joint());
  EXPECT_EQ(as_literal(tokens[4])->text(), "\"s\"");
  EXPECT_EQ(as_literal(tokens[4])->host_ref(), 14u);

  const auto* group = as_group(tokens[5]);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->delimiter(), GroupDelimiter::Brace);
  EXPECT_EQ(group->span().index, 6u);
  EXPECT_EQ(group->span_open().index, 7u);
  EXPECT_EQ(group->span_close().index, 8u);
  EXPECT_FALSE(group->is_opened());
  EXPECT_TRUE(fake.opened.empty());

  const TokenList& inner = group->stream();
  EXPECT_EQ(fake.opened, std::vector<std::uint32_t>{15});
  ASSERT_EQ(inner.size(), 1u);
  EXPECT_EQ(as_literal(inner[0])->text(), "1");
  EXPECT_EQ(as_literal(inner[0])->host_ref(), 16u);
  (void)group->stream();
  EXPECT_EQ(fake.opened.size(), 1u) << "a group is read from the host once";
}

TEST(HostStreamDecode, MalformedInputPanicsWithAClearMessage) {
  const std::string text = "ab";
  struct Case {
    const char* name;
    qm_record record;
    const char* message_part;
  };
  // The arena has two bytes. Offset 1 with length 2 ends at 3, one too far. Offset 0xFFFFFFFF plus
  // length 1 wraps to 0 in 32 bits, so a sum taken in that width would look in range. The
  // two-character punctuation fits the arena, so only its length is at fault.
  const std::vector<Case> cases = {
      {"text past the arena", leaf(QM_TOKEN_IDENT, 0, 1, 1, 1, 2), "text range out of bounds"},
      {"offset past the arena", leaf(QM_TOKEN_LITERAL, 0, 1, 1, 0xFFFFFFFFu, 1),
       "text range out of bounds"},
      {"two-character punct", leaf(QM_TOKEN_PUNCT, 0, 1, 1, 0, 2), "not one character"},
      {"empty identifier", leaf(QM_TOKEN_IDENT, 0, 1, 1, 0, 0), "no text"},
      {"unknown kind", leaf(9, 0, 1, 1, 0, 1), "unknown token kind"},
      {"unknown delimiter", group_record(7, 1, 1, 1, 1), "unknown group delimiter"},
      {"no handle", leaf(QM_TOKEN_IDENT, 0, 1, 0, 0, 1), "no handle"},
  };
  for (const Case& c : cases) {
    const std::vector<qm_record> records = {c.record};
    const std::string message = panic_of([&] { (void)decode_level(view(records, text), nullptr); });
    EXPECT_NE(message.find("malformed"), std::string::npos) << c.name << ": " << message;
    EXPECT_NE(message.find(c.message_part), std::string::npos) << c.name << ": " << message;
  }
  // A count of 3 with a null pointer has to be caught before the first record is read.
  const std::string missing = panic_of([] {
    (void)decode_level(qm_stream{nullptr, 3, nullptr, 0}, nullptr);
  });
  EXPECT_NE(missing.find("records are missing"), std::string::npos) << missing;
}

// Decoding the top level succeeds because it does not ask for the group's contents; the panic
// comes from stream(), once open returns 1.
TEST(HostStreamDecode, AGroupTheHostCannotOpenEndsTheExpansion) {
  const std::vector<qm_record> top = {group_record(QM_DELIM_PARENTHESIS, 1, 2, 3, 5)};
  FakeHost fake;
  fake.status = 1;
  const qm_host host = fake.host();
  const HostConnection connection(host);
  const TokenList tokens = from_host_stream(connection.decode(view(top, "")));
  const std::string message = panic_of([&] { (void)as_group(tokens[0])->stream(); });
  EXPECT_NE(message.find("could not hand over the contents of a group"), std::string::npos)
      << message;
}

// In output order, `a`, the parenthesis and the brace take records 0 to 2, `b` and the bracket 3
// and 4, `d` 5 and `c` 6. The children of one group are adjacent, which is what lets a first index
// and a count describe them.
TEST(HostStreamEncode, WritesLevelsBreadthFirstWithChildrenAfterParents) {
  // a ( b [ c ] ) { d }  -- all made by the core
  TokenList bracket;
  append_word(bracket, "c");
  TokenList paren;
  append_word(paren, "b");
  append_group(paren, GroupDelimiter::Bracket, std::move(bracket));
  TokenList brace;
  append_word(brace, "d");
  TokenList top;
  append_word(top, "a");
  append_group(top, GroupDelimiter::Parenthesis, std::move(paren));
  append_group(top, GroupDelimiter::Brace, std::move(brace));

  const EncodedStream out = encode_stream(top);
  const auto& r = out.records;
  ASSERT_EQ(r.size(), 7u);
  auto text = [&](const qm_record& record) {
    return out.text.substr(record.text_offset, record.text_len);
  };
  // Top level: a ( ) { }
  EXPECT_EQ(text(r[0]), "a");
  EXPECT_EQ(r[1].kind, QM_TOKEN_GROUP);
  EXPECT_EQ(r[1].detail, QM_DELIM_PARENTHESIS);
  EXPECT_EQ(r[2].detail, QM_DELIM_BRACE);
  // Then the paren's children, the brace's, and the bracket's last.
  EXPECT_EQ(r[1].child_first, 3u);
  EXPECT_EQ(r[1].child_count, 2u);
  EXPECT_EQ(text(r[3]), "b");
  EXPECT_EQ(r[4].detail, QM_DELIM_BRACKET);
  EXPECT_EQ(r[2].child_first, 5u);
  EXPECT_EQ(r[2].child_count, 1u);
  EXPECT_EQ(text(r[5]), "d");
  EXPECT_EQ(r[4].child_first, 6u);
  EXPECT_EQ(r[4].child_count, 1u);
  EXPECT_EQ(text(r[6]), "c");
  // Zero marks a token the host holds no handle for; the decoder refuses that value on input.
  for (const qm_record& record : r) EXPECT_EQ(record.handle, 0u);
}

// Eight records are expected: the four input tokens at 0 to 3, `-` and `-1i8` at 4 and 5, then the
// bracket's `42` and `x` at 6 and 7.
TEST(HostStreamEncode, UnchangedInputGoesBackByReferenceAndChangedGroupsAnew) {
  const std::vector<qm_record> input = {
      leaf(QM_TOKEN_IDENT, 1, 1, 21, 0, 4), leaf(QM_TOKEN_PUNCT, 1, 2, 22, 4, 1),
      group_record(QM_DELIM_BRACE, 3, 4, 5, 23), group_record(QM_DELIM_BRACKET, 6, 7, 8, 24)};
  const std::string text = "main'";
  FakeHost fake;
  // Handle 23 has no level, so an attempt to read the brace group would fail in open.
  fake.levels.push_back({24, {{leaf(QM_TOKEN_LITERAL, 0, 9, 25, 0, 2)}, "42"}});
  const qm_host host = fake.host();
  const HostConnection connection(host);
  TokenList tokens = from_host_stream(connection.decode(view(input, text)));

  // Change the bracket group: its contents again, plus one new word.
  auto& changed = *as_group(tokens[3]);
  // Copying the contents makes the host hand them over. Once set_stream puts the edited copy back,
  // the host's handle no longer describes the group, so it is expected out with handle 0 but its
  // old span 6.
  TokenList contents = changed.stream();
  append_word(contents, "x");
  changed.set_stream(std::move(contents));
  append_punct_at(tokens, '-', Spacing::Alone, SourceSpan{2});
  // The sign is part of the literal's text, so this stays one record, unlike the separate `-`
  // before it.
  tokens.push_back(LiteralToken("-1i8", SourceSpan{9}));

  const EncodedStream out = encode_stream(tokens);
  const auto& r = out.records;
  ASSERT_EQ(r.size(), 8u);
  EXPECT_EQ(r[0].handle, 21u);
  EXPECT_EQ(r[1].handle, 22u);
  EXPECT_EQ(r[2].handle, 23u) << "the unopened group goes back whole";
  EXPECT_EQ(r[2].child_count, 0u);
  EXPECT_EQ(r[2].span_open, 4u);
  EXPECT_EQ(r[2].span_close, 5u);
  EXPECT_EQ(r[3].handle, 0u) << "a changed group is made anew";
  EXPECT_EQ(r[3].span, 6u);
  EXPECT_EQ(r[3].child_first, 6u);
  EXPECT_EQ(r[3].child_count, 2u);
  EXPECT_EQ(r[4].handle, 0u);
  EXPECT_EQ(out.text.substr(r[4].text_offset, r[4].text_len), "-");
  EXPECT_EQ(r[4].span, 2u);
  EXPECT_EQ(out.text.substr(r[5].text_offset, r[5].text_len), "-1i8");
  EXPECT_EQ(r[6].handle, 25u) << "the group's unchanged child keeps its handle";
  EXPECT_EQ(r[7].handle, 0u);
  EXPECT_EQ(out.text.substr(r[7].text_offset, r[7].text_len), "x");
  EXPECT_EQ(fake.opened, std::vector<std::uint32_t>{24}) << "the brace group was never read";
}

// Each result holds two parentheses, an `a` and a bracket in each, and a `b` in each bracket: 2 +
// 4 + 2 = 8 records. Contents shared in memory are written out once per copy.
TEST(HostStreamEncode, SharedContentsAreWrittenWholeForEveryCopy) {
  // ( a [ b ] ) twice, the second a copy sharing the first's contents, and
  // the list kept by the caller: the encoder takes apart only what it owns.
  TokenList bracket;
  append_word(bracket, "b");
  TokenList paren;
  append_word(paren, "a");
  append_group(paren, GroupDelimiter::Bracket, std::move(bracket));
  TokenList top;
  append_group(top, GroupDelimiter::Parenthesis, std::move(paren));
  top.push_back(top[0]);
  // Holds the same contents, so moving top below does not make the encoder their sole owner.
  // Printing this list at the end shows that they were left intact.
  const TokenList kept = top;

  // A braced list is evaluated left to right, so the first call is done before top is moved from.
  // Swapped, the other call would get a moved-from list.
  for (const EncodedStream& out : {encode_stream(top), encode_stream(std::move(top))}) {
    const auto& r = out.records;
    ASSERT_EQ(r.size(), 8u);
    auto text = [&](const qm_record& record) {
      return out.text.substr(record.text_offset, record.text_len);
    };
    for (const std::size_t paren_record : {0U, 1U}) {
      const qm_record& group = r[paren_record];
      ASSERT_EQ(group.child_count, 2u);
      EXPECT_EQ(text(r[group.child_first]), "a");
      const qm_record& inner = r[group.child_first + 1];
      EXPECT_EQ(inner.detail, QM_DELIM_BRACKET);
      ASSERT_EQ(inner.child_count, 1u);
      EXPECT_EQ(text(r[inner.child_first]), "b");
    }
  }
  EXPECT_EQ(testing::print_tokens(kept), "( a [ b ] ) ( a [ b ] )");
}

// The `r#` is not written as text but as detail 1, the same form in which raw identifiers arrive.
// The path separator becomes two colons, the first joint.
TEST(HostStreamEncode, RawIdentifiersAndSpacingOfNewTokens) {
  TokenList tokens;
  tokens.push_back(make_ident("r#type", SourceSpan{3}));
  append_path_sep(tokens);
  const EncodedStream out = encode_stream(tokens);
  ASSERT_EQ(out.records.size(), 3u);
  EXPECT_EQ(out.records[0].detail, 1u);
  EXPECT_EQ(out.text.substr(out.records[0].text_offset, out.records[0].text_len), "type");
  EXPECT_EQ(out.records[0].span, 3u);
  EXPECT_EQ(out.records[1].detail, 1u) << "joint";
  EXPECT_EQ(out.records[2].detail, 0u) << "alone";
}

// Code that recursed once per level could exhaust the call stack here. The list is still nested
// when the test ends, so its destruction is exercised as well.
TEST(HostStreamEncode, DeepNestingNeedsNoStack) {
  constexpr int kDepth = 100000;
  TokenList list;
  append_word(list, "core");
  for (int i = 0; i < kDepth; ++i) {
    TokenList outer;
    append_group(outer, GroupDelimiter::Parenthesis, std::move(list));
    list = std::move(outer);
  }
  const EncodedStream out = encode_stream(list);
  ASSERT_EQ(out.records.size(), static_cast<std::size_t>(kDepth) + 1);
  // With one token per level the records form a chain, record i pointing to i + 1. The last is the
  // word, which has no child, so the loop stops one short.
  for (std::size_t i = 0; i + 1 < out.records.size(); ++i) {
    ASSERT_EQ(out.records[i].child_first, i + 1);
    ASSERT_EQ(out.records[i].child_count, 1u);
  }
  EXPECT_EQ(out.text, "core");
}

}  // namespace
}  // namespace qm
