/* The C interface between the compiler-facing Rust adapter and the C++ core.
 *
 * One call per expansion: `qm_expand` takes the entry id and the input streams and
 * returns a result that the core owns until `qm_free_result`.
 *
 * A stream crosses one level at a time: an array of records plus one UTF-8 text
 * arena. Input groups cross as handles; the core asks the host for a group's
 * contents through `qm_host.open_group` only when it first enters the group.
 * On the way out, a record whose `handle` is non-zero refers to an input token
 * (or group) by the handle it came with, and the host hands that token back as
 * it came; a record with handle 0 is a token the core made.
 *
 * Output streams carry every level: a group record made by the core lists its
 * children as `child_count` records starting at `child_first`; children always
 * stand after their parent in the array. The top level is every record that no
 * group lists among its children; it comes first, in order, from record 0 up to
 * the first child of any group (all records when no group has children). Each
 * record below the top level is the child of exactly one group.
 */
#ifndef QUOVA_MACROS_BRIDGE_H
#define QUOVA_MACROS_BRIDGE_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum qm_entry_id {
  QM_ENTRY_MAIN = 0,
  QM_ENTRY_MAIN_RT = 1,
  QM_ENTRY_TEST = 2,
  QM_ENTRY_TEST_RT = 3,
  QM_ENTRY_MAIN_FAIL = 4,
  QM_ENTRY_TEST_FAIL = 5,
  QM_ENTRY_SELECT_DECLARE_OUTPUT_ENUM = 6,
  QM_ENTRY_SELECT_CLEAN_PATTERN = 7
};

enum qm_token_kind {
  QM_TOKEN_GROUP = 0,
  QM_TOKEN_IDENT = 1,
  QM_TOKEN_PUNCT = 2,
  QM_TOKEN_LITERAL = 3
};

/* `detail` by kind: group: delimiter (0 parenthesis, 1 brace, 2 bracket, 3 none);
 * identifier: 1 when raw; punctuation: 1 when joint; literal: unused (0). */
enum qm_delimiter {
  QM_DELIM_PARENTHESIS = 0,
  QM_DELIM_BRACE = 1,
  QM_DELIM_BRACKET = 2,
  QM_DELIM_NONE = 3
};

typedef struct qm_record {
  uint8_t kind;
  uint8_t detail;
  uint16_t reserved;
  /* Span indices into the call's span table (0 = call site). For a group `span`
   * is the whole group, `span_open`/`span_close` its delimiters; for other tokens
   * the two are equal to `span`. */
  uint32_t span;
  uint32_t span_open;
  uint32_t span_close;
  /* Input: the host's handle of this token (never 0). Output: the input handle
   * to hand back unchanged, or 0 for a token made by the core. */
  uint32_t handle;
  /* Identifier text (without `r#`), the punctuation character, or the literal's
   * source text, as a range of the stream's text arena. */
  uint32_t text_offset;
  uint32_t text_len;
  /* Output only: children of a group made by the core. */
  uint32_t child_first;
  uint32_t child_count;
} qm_record;

typedef struct qm_stream {
  const qm_record *records;
  size_t count;
  const char *text;
  size_t text_len;
} qm_stream;

/* Fills `out` with the one-level contents of the input group `handle`. The
 * memory stays valid until the expansion call returns. Returns 0 on success;
 * anything else makes the core abandon the expansion with a panic message. */
typedef int (*qm_open_group_fn)(void *context, uint32_t handle, qm_stream *out);

/* Receives a text that the host hands back. The core copies the text before
 * the callback that was given `sink` returns. */
typedef void (*qm_text_sink_fn)(void *sink, const char *text, size_t len);

/* Lower-cases `text` (UTF-8, `len` bytes) exactly as the host's standard
 * library does (`str::to_lowercase`) and hands the result to `write(sink, ...)`
 * once. Returns 0 on success; anything else makes the core abandon the
 * expansion with a panic message. */
typedef int (*qm_lower_case_fn)(void *context, const char *text, size_t len, void *sink,
                                qm_text_sink_fn write);

/* 1 when the compiler accepts `text` (UTF-8, `len` bytes, without any `r#`)
 * as an identifier, as a raw identifier when `raw` is non-zero; 0 when not. */
typedef int (*qm_is_identifier_fn)(void *context, const char *text, size_t len, int raw);

/* What the core asks of the host during one call; `context` goes with every
 * callback. */
typedef struct qm_host {
  void *context;
  qm_open_group_fn open_group;
  qm_lower_case_fn lower_case;
  qm_is_identifier_fn is_identifier;
} qm_host;

enum qm_status { QM_STATUS_TOKENS = 0, QM_STATUS_PANIC = 1 };

typedef struct qm_result {
  uint32_t status;
  qm_stream stream;    /* QM_STATUS_TOKENS: the output, every level */
  const char *message; /* QM_STATUS_PANIC: the panic message, UTF-8 */
  size_t message_len;
} qm_result;

/* `args` is ignored by the function-like entries (pass an empty stream). Never
 * returns NULL and never lets an exception escape. */
qm_result *qm_expand(uint32_t entry, const qm_host *host, const qm_stream *args,
                     const qm_stream *input);

void qm_free_result(qm_result *result);

#ifdef __cplusplus
}

/* The layout that host/adapter/bridge/ffi.rs mirrors, pinned on both sides. */
static_assert(sizeof(qm_record) == 36 && alignof(qm_record) == 4);
static_assert(offsetof(qm_record, kind) == 0 && offsetof(qm_record, detail) == 1 &&
              offsetof(qm_record, reserved) == 2 && offsetof(qm_record, span) == 4 &&
              offsetof(qm_record, span_open) == 8 && offsetof(qm_record, span_close) == 12 &&
              offsetof(qm_record, handle) == 16 && offsetof(qm_record, text_offset) == 20 &&
              offsetof(qm_record, text_len) == 24 && offsetof(qm_record, child_first) == 28 &&
              offsetof(qm_record, child_count) == 32);
static_assert(sizeof(qm_stream) == 4 * sizeof(void *));
static_assert(offsetof(qm_stream, records) == 0 && offsetof(qm_stream, count) == sizeof(void *) &&
              offsetof(qm_stream, text) == 2 * sizeof(void *) &&
              offsetof(qm_stream, text_len) == 3 * sizeof(void *));
static_assert(sizeof(qm_host) == 4 * sizeof(void *));
static_assert(offsetof(qm_host, context) == 0 && offsetof(qm_host, open_group) == sizeof(void *) &&
              offsetof(qm_host, lower_case) == 2 * sizeof(void *) &&
              offsetof(qm_host, is_identifier) == 3 * sizeof(void *));
static_assert(sizeof(qm_result) == 7 * sizeof(void *));
static_assert(offsetof(qm_result, status) == 0 && offsetof(qm_result, stream) == sizeof(void *) &&
              offsetof(qm_result, message) == 5 * sizeof(void *) &&
              offsetof(qm_result, message_len) == 6 * sizeof(void *));
#endif

#endif
