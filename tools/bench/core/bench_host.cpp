/*
 * Flattens token lists into one array of records per nesting level, then replays them through
 * `qm_expand` as often as asked. The constructor encodes both inputs into the same storage, and
 * `run` lends the core views of the two top levels. When the core wants a group's contents it
 * calls back with a handle, which is looked up to find the level. The levels do not change after
 * construction, so the views stay valid; `run` changes only the counter of opened groups, so one
 * object must not run on two threads at once.
 */
#include "tools/bench/core/bench_host.h"

#include <stdexcept>
#include <utility>

#include "host/host_stream.h"
#include "tests/host/test_host.h"

namespace qm::bench {

namespace {

// Frees the result on every way out of `run`, the throw included, after the outcome's numbers have
// been copied from it.
struct ResultGuard {
  qm_result* result;
  ~ResultGuard() { qm_free_result(result); }
};

}  // namespace

PreparedCall::PreparedCall(const TokenList& args, const TokenList& input) {
  args_level_ = encode(args);
  input_level_ = encode(input);
}

// Encodes `tokens` and, after it, every group below it, each level once; the
// queue of pending groups keeps the walk flat.
std::size_t PreparedCall::encode(const TokenList& tokens) {
  const std::size_t first = levels_.size();
  std::vector<std::pair<std::size_t, const TokenList*>> pending{{first, &tokens}};
  levels_.emplace_back();
  for (std::size_t next = 0; next < pending.size(); ++next) {
    // The pair is copied, not referenced, because adding to `pending` below can move its elements.
    const auto [level_index, list] = pending[next];
    // This reference survives the `emplace_back` calls below because a deque keeps its elements in
    // place when it grows at the end; a vector would not.
    Level& level = levels_[level_index];
    level.records.reserve(list->size());
    for (const TokenItem& token : *list) {
      qm_record record{};
      record.span = record.span_open = record.span_close = token_span(token).index;
      group_levels_.push_back(kNotAGroup);
      // Taken after the push, so handles start at 1 and 0 is never given out. Encoding `f(a) b`
      // first numbers f, the group and b as 1, 2 and 3, then `a` as 4.
      record.handle = static_cast<std::uint32_t>(group_levels_.size());
      std::string text;
      if (const auto* group = as_group(token)) {
        record.kind = QM_TOKEN_GROUP;
        record.detail = delimiter_code(group->delimiter());
        record.span_open = group->span_open().index;
        record.span_close = group->span_close().index;
        // Records the index of the level about to be appended, so this and the `pending` entry
        // must come before `emplace_back`.
        group_levels_.back() = levels_.size();
        pending.emplace_back(levels_.size(), &group->stream());
        levels_.emplace_back();
      } else if (const auto* ident = as_ident(token)) {
        record.kind = QM_TOKEN_IDENT;
        record.detail = ident->is_raw() ? 1 : 0;
        text = ident->text();
      } else if (const auto* punct = as_punct(token)) {
        record.kind = QM_TOKEN_PUNCT;
        record.detail = punct->is_joint() ? 1 : 0;
        text = std::string(1, punct->ch());
      } else {
        record.kind = QM_TOKEN_LITERAL;
        text = as_literal(token)->text();
      }
      record.text_offset = static_cast<std::uint32_t>(level.text.size());
      record.text_len = static_cast<std::uint32_t>(text.size());
      level.text += text;
      level.records.push_back(record);
    }
  }
  return first;
}

qm_stream PreparedCall::stream_of(std::size_t level) const {
  const Level& l = levels_[level];
  return qm_stream{l.records.data(), l.records.size(), l.text.data(), l.text.size()};
}

// A C callback, so the object arrives through `context`. It returns 1 for a handle that is zero,
// out of range or not a group, and counts only successful openings.
int PreparedCall::open_group(void* context, std::uint32_t handle, qm_stream* out) {
  auto* call = static_cast<PreparedCall*>(context);
  if (handle == 0 || handle > call->group_levels_.size() || out == nullptr) return 1;
  const std::size_t level = call->group_levels_[handle - 1];
  if (level == kNotAGroup) return 1;
  ++call->opened_;
  *out = call->stream_of(level);
  return 0;
}

PreparedCall::Outcome PreparedCall::run(qm_entry_id entry) {
  opened_ = 0;
  const qm_host host = testing::make_host(this, &PreparedCall::open_group);
  const qm_stream args = stream_of(args_level_);
  const qm_stream input = stream_of(input_level_);
  const ResultGuard guard{qm_expand(static_cast<std::uint32_t>(entry), &host, &args, &input)};
  if (guard.result == nullptr) throw std::runtime_error("qm_expand returned no result");
  Outcome outcome;
  outcome.panicked = guard.result->status != QM_STATUS_TOKENS;
  outcome.records = guard.result->stream.count;
  outcome.groups_opened = opened_;
  return outcome;
}

}  // namespace qm::bench
