// Malformed buffers at the bridge, through `qm_expand` itself: a stream whose
// records point outside their text arena, carry an unknown kind or lack their
// handle, whether the host hands it over at the top or from `open_group`, ends
// the expansion with a panic that says what is wrong, never with undefined
// behaviour. A host that cannot open groups, or none at all, gets a panic too.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/bridge.h"

namespace qm {
namespace {

// As an offset it points far beyond any arena used here. As a length it makes a 32-bit sum wrap: 2
// + 0xFFFFFFFF gives 1, which a bounds check that adds in 32 bits would take for a range inside
// "abc".
constexpr std::uint32_t kNoText = 0xFFFFFFFFu;

// Nothing is validated here, so callers can build broken records as easily as good ones. Fields
// not set below stay zero, and the three spans share the value 1 because no test in this suite
// looks at them.
qm_record record(std::uint8_t kind, std::uint8_t detail, std::uint32_t handle, std::uint32_t offset,
                 std::uint32_t length) {
  qm_record r{};
  r.kind = kind;
  r.detail = detail;
  r.span = r.span_open = r.span_close = 1;
  r.handle = handle;
  r.text_offset = offset;
  r.text_len = length;
  return r;
}

qm_record ident(std::uint32_t handle, std::uint32_t offset, std::uint32_t length) {
  return record(QM_TOKEN_IDENT, 0, handle, offset, length);
}

// A group record has no text and no children of its own: its contents can be had only by passing
// the handle to the host's `open` callback. The delimiter is a raw byte so that a value such as 7
// can be sent.
qm_record group(std::uint32_t handle, std::uint8_t delimiter = QM_DELIM_PARENTHESIS) {
  return record(QM_TOKEN_GROUP, delimiter, handle, 0, 0);
}

// Owns the records and text that a `qm_stream` merely points to. Keep the Level alive and
// unmodified for as long as its stream is in use, which is why the tests bind it to a named local
// before calling `stream()`.
struct Level {
  std::vector<qm_record> records;
  std::string text;
  // An empty text becomes a null arena of length 0, which is what the "text without an arena" case
  // depends on.
  qm_stream stream() const {
    return qm_stream{records.data(), records.size(), text.empty() ? nullptr : text.data(),
                     text.size()};
  }
};

// One level per group handle; handles it does not know fail the callback.
struct HandMadeHost {
  std::vector<std::pair<std::uint32_t, Level>> groups;
  int status = 0;

  // Static, because the bridge takes a plain function pointer and gets the object back through
  // `context`. The stream written to `out` borrows from `groups`, so `groups` must not change
  // while an expansion runs.
  static int open(void* context, std::uint32_t handle, qm_stream* out) {
    auto* self = static_cast<HandMadeHost*>(context);
    // Checked before the lookup, so a nonzero status fails even a handle that the host knows.
    if (self->status != 0) return self->status;
    for (const auto& [h, level] : self->groups) {
      if (h == handle) {
        *out = level.stream();
        return 0;
      }
    }
    return 1;
  }
  // The result holds a pointer to this object, so the object must outlive it and stay where it is.
  // Groups are looked up at call time.
  qm_host host() { return qm_host{this, &HandMadeHost::open, nullptr, nullptr}; }
};

struct Outcome {
  std::uint32_t status = QM_STATUS_TOKENS;
  std::string message;
  std::size_t records = 0;
};

// Copies what the tests need out of the result and only then frees it, as the message belongs to
// the result. The message is read only after a panic, and by its length, so no terminator is
// needed.
Outcome call(qm_entry_id entry, const qm_host* host, const qm_stream& args,
             const qm_stream& input) {
  qm_result* result = qm_expand(entry, host, &args, &input);
  Outcome outcome;
  outcome.status = result->status;
  if (result->status == QM_STATUS_PANIC) {
    outcome.message.assign(result->message, result->message_len);
  }
  outcome.records = result->stream.count;
  qm_free_result(result);
  return outcome;
}

// `async fn f` followed by `(group 90)` and `{group 91}`.
Level function_with_groups() {
  // Ranges into "async fn f": bytes 0 to 4, 6 to 7 and 9, skipping the blanks. Handle 90 is the
  // parameter list and 91 the body, so a test chooses what the signature holds by what its host
  // returns for 90.
  return Level{
      {ident(1, 0, 5), ident(2, 6, 2), ident(3, 9, 1), group(90), group(91, QM_DELIM_BRACE)},
      "async fn f"};
}

struct Malformed {
  const char* name;
  Level level;
  const char* reason;
};

// The rest of each record is kept valid so that the named reason is the one reported. For example,
// offset 1 plus length 4 ends at 5 in a 3-byte arena, while the "::" record lies fully inside its
// arena and fails only for being two characters long.
std::vector<Malformed> malformed_levels() {
  return {
      {"text past the arena", {{ident(1, 1, 4)}, "abc"}, "text range out of bounds"},
      {"offset past the arena", {{ident(1, kNoText, 1)}, "abc"}, "text range out of bounds"},
      {"length wraps around", {{ident(1, 2, kNoText)}, "abc"}, "text range out of bounds"},
      {"text without an arena", {{ident(1, 0, 3)}, ""}, "text range out of bounds"},
      {"unknown kind", {{record(9, 0, 1, 0, 1)}, "a"}, "unknown token kind"},
      {"unknown delimiter", {{group(1, 7)}, ""}, "unknown group delimiter"},
      {"no handle", {{ident(0, 0, 1)}, "a"}, "no handle"},
      {"empty identifier", {{ident(1, 0, 0)}, "a"}, "no text"},
      {"two-character punctuation",
       {{record(QM_TOKEN_PUNCT, 0, 1, 0, 2)}, "::"},
       "not one character"},
      {"empty literal", {{record(QM_TOKEN_LITERAL, 0, 1, 0, 0)}, "1"}, "no text"},
  };
}

// Looking for the specific reason as well as "malformed" keeps a case from passing on a panic
// raised for some other fault.
void expect_malformed_panic(const Outcome& outcome, const char* reason) {
  EXPECT_EQ(outcome.status, QM_STATUS_PANIC);
  EXPECT_NE(outcome.message.find("malformed"), std::string::npos) << outcome.message;
  EXPECT_NE(outcome.message.find(reason), std::string::npos) << outcome.message;
}

// Null records with a count of 0 are a valid empty stream; the same null pointer with a count
// above 0 is malformed.
const qm_stream kEmpty{nullptr, 0, nullptr, 0};

TEST(ReliabilityMalformedBuffer, BadTopLevelStreamsPanicWithTheReason) {
  // This host has no groups and would fail every `open`, so the fault must be found in the records
  // passed in directly.
  HandMadeHost fake;
  const qm_host host = fake.host();
  for (const Malformed& m : malformed_levels()) {
    SCOPED_TRACE(m.name);
    const qm_stream bad = m.level.stream();
    for (const qm_entry_id entry :
         {QM_ENTRY_MAIN, QM_ENTRY_TEST_RT, QM_ENTRY_SELECT_DECLARE_OUTPUT_ENUM,
          QM_ENTRY_SELECT_CLEAN_PATTERN}) {
      SCOPED_TRACE(entry);
      expect_malformed_panic(call(entry, &host, kEmpty, bad), m.reason);
    }
    // The attribute's arguments are read as carefully as the item.
    const Level item = function_with_groups();
    expect_malformed_panic(call(QM_ENTRY_MAIN_RT, &host, bad, item.stream()), m.reason);
  }
  const qm_stream no_records{nullptr, 3, nullptr, 0};
  expect_malformed_panic(call(QM_ENTRY_TEST, &host, kEmpty, no_records), "records are missing");
}

TEST(ReliabilityMalformedBuffer, BadGroupContentsFromTheHostPanicWithTheReason) {
  for (const Malformed& m : malformed_levels()) {
    SCOPED_TRACE(m.name);
    HandMadeHost fake;
    // Now the top level is well formed and the fault appears only once group 90 is opened:
    // directly by the two select entries, and as the parameter list of `f` by the test entry.
    fake.groups = {{90, m.level}, {91, Level{}}};
    const qm_host host = fake.host();
    const Level one_group{{group(90)}, ""};
    expect_malformed_panic(call(QM_ENTRY_SELECT_CLEAN_PATTERN, &host, kEmpty, one_group.stream()),
                           m.reason);
    expect_malformed_panic(
        call(QM_ENTRY_SELECT_DECLARE_OUTPUT_ENUM, &host, kEmpty, one_group.stream()), m.reason);
    const Level item = function_with_groups();
    expect_malformed_panic(call(QM_ENTRY_TEST, &host, kEmpty, item.stream()), m.reason);
  }
  // A host that claims contents but hands over no records.
  const Level one_group{{group(90)}, ""};
  // The callback needs no state, so it ignores its context, which is null in `lying`.
  struct NoRecords {
    static int open(void*, std::uint32_t, qm_stream* out) {
      *out = qm_stream{nullptr, 2, nullptr, 0};
      return 0;
    }
  };
  const qm_host lying{nullptr, &NoRecords::open, nullptr, nullptr};
  expect_malformed_panic(call(QM_ENTRY_SELECT_CLEAN_PATTERN, &lying, kEmpty, one_group.stream()),
                         "records are missing");
}

TEST(ReliabilityMalformedBuffer, AHostThatCannotOpenAGroupEndsTheExpansion) {
  const Level one_group{{group(90)}, ""};
  HandMadeHost failing;
  failing.status = 5;
  const qm_host refusing = failing.host();
  // Differs from `refusing` in having no callback to call at all; each situation must give its own
  // message.
  const qm_host without_callback{nullptr, nullptr, nullptr, nullptr};
  for (const qm_entry_id entry :
       {QM_ENTRY_SELECT_CLEAN_PATTERN, QM_ENTRY_SELECT_DECLARE_OUTPUT_ENUM}) {
    SCOPED_TRACE(entry);
    const Outcome refused = call(entry, &refusing, kEmpty, one_group.stream());
    EXPECT_EQ(refused.status, QM_STATUS_PANIC);
    EXPECT_NE(refused.message.find("could not hand over the contents of a group"),
              std::string::npos)
        << refused.message;
    const Outcome no_way = call(entry, &without_callback, kEmpty, one_group.stream());
    EXPECT_EQ(no_way.status, QM_STATUS_PANIC);
    EXPECT_NE(no_way.message.find("no way to read a group's contents"), std::string::npos)
        << no_way.message;
  }
}

TEST(ReliabilityMalformedBuffer, AGroupThatHoldsItselfEndsAtTheDepthLimit) {
  // The host hands group 90 back inside itself: an endlessly deep input.
  HandMadeHost cyclic;
  // Each opening of 90 yields another 90, so only the core's own depth limit can end the walk.
  cyclic.groups = {{90, Level{{group(90)}, ""}}, {91, Level{}}};
  const qm_host host = cyclic.host();
  const Level one_group{{group(90)}, ""};
  const Outcome cleaned = call(QM_ENTRY_SELECT_CLEAN_PATTERN, &host, kEmpty, one_group.stream());
  EXPECT_EQ(cleaned.status, QM_STATUS_TOKENS) << cleaned.message;
  EXPECT_EQ(cleaned.records, 1u) << "the input comes back as it came";
  const Level item = function_with_groups();
  // Here 90 is the parameter list. Only the status is checked, because a compile error also comes
  // back as tokens.
  const Outcome rewritten = call(QM_ENTRY_MAIN, &host, kEmpty, item.stream());
  EXPECT_EQ(rewritten.status, QM_STATUS_TOKENS) << rewritten.message;
}

// Reports through its return value, since a failed expectation inside the child process would not
// reach the parent's results.
bool null_host_gets_a_panic() {
  const Level one_group{{group(90)}, ""};
  const Outcome outcome = call(QM_ENTRY_SELECT_CLEAN_PATTERN, nullptr, kEmpty, one_group.stream());
  return outcome.status == QM_STATUS_PANIC && !outcome.message.empty();
}

// Run in a child process: a null host must not bring the compiler down.
TEST(ReliabilityMalformedBuffer, ANullHostIsRefusedWithAPanic) {
  // The child turns the answer into exit code 0 or 1. A crash ends it without a normal exit with
  // code 0, so that fails the test too.
  EXPECT_EXIT(std::exit(null_host_gets_a_panic() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace qm
