// The eight entries behind the C interface. Nothing escapes from here: every
// exception becomes a panic result.
#include <cstring>
#include <new>
#include <string>

#include "../host/bridge.h"
#include "../host/host_stream.h"
#include "../host/owned.h"
#include "../host/panic.h"
#include "entry/handlers.h"
#include "select/clean_pattern.h"
#include "select/output_enum.h"

namespace {

using namespace qm;

// The result together with the storage its pointers refer to.
struct OwnedResult : qm_result {
  // The C fields start out zeroed. Once they point into the members below, the object must stay
  // where it is: a short string can keep its characters inside itself, so moving it would leave
  // `message` dangling.
  OwnedResult() : qm_result{} {}
  EncodedStream encoded;
  std::string message_text;
};

HostTokenList run_entry(std::uint32_t entry, const HostConnection& host, const qm_stream& args,
                        const qm_stream& input) {
  // Streams are decoded inside the chosen case, so the two failure entries read neither, and the
  // select entries read `input` but not `args`. Each `_RT` entry shares the code of its plain twin
  // and differs in passing false for multi_thread_enabled.
  switch (entry) {
    case QM_ENTRY_MAIN:
    case QM_ENTRY_MAIN_RT:
      return to_host_stream(entry::expand_main(from_host_stream(host.decode(args)),
                                               from_host_stream(host.decode(input)),
                                               entry == QM_ENTRY_MAIN, host));
    case QM_ENTRY_TEST:
    case QM_ENTRY_TEST_RT:
      return to_host_stream(entry::expand_test(from_host_stream(host.decode(args)),
                                               from_host_stream(host.decode(input)),
                                               entry == QM_ENTRY_TEST, host));
    case QM_ENTRY_MAIN_FAIL:
    case QM_ENTRY_TEST_FAIL:
      return to_host_stream(entry::expand_feature_required(entry == QM_ENTRY_TEST_FAIL));
    case QM_ENTRY_SELECT_DECLARE_OUTPUT_ENUM:
      return select::expand_declare_output_enum(host.decode(input));
    case QM_ENTRY_SELECT_CLEAN_PATTERN: return select::expand_clean_pattern(host.decode(input));
    default: raise_panic("internal error: unknown macro entry " + std::to_string(entry));
  }
}

void set_panic(OwnedResult& owned, std::string message) {
  // Drops any output already encoded, which is why `stream` is reset to null pointers below. The
  // text is moved into place before its address is taken, since the pointer must refer to the
  // stored string.
  owned.encoded = EncodedStream{};
  owned.message_text = std::move(message);
  owned.status = QM_STATUS_PANIC;
  owned.stream = qm_stream{nullptr, 0, nullptr, 0};
  owned.message = owned.message_text.data();
  owned.message_len = owned.message_text.size();
}

// Returned when not even the result can be allocated.
qm_result out_of_memory_result{
    QM_STATUS_PANIC, {nullptr, 0, nullptr, 0}, "the macro ran out of memory", 27};

}  // namespace

extern "C" qm_result* qm_expand(uint32_t entry, const qm_host* host, const qm_stream* args,
                                const qm_stream* input) {
  Owned<OwnedResult> owned;
  // The allocation has a try block of its own because the handlers of the second one write into
  // `*owned`, which does not exist if this fails.
  try {
    owned = Owned<OwnedResult>::make();
  } catch (...) {
    // A static object, so reporting the failure needs no further allocation.
    return &out_of_memory_result;
  }
  try {
    // Stands in for a null `args` or `input`, so either may be left out by the caller; a null host
    // is an error.
    const qm_stream empty{nullptr, 0, nullptr, 0};
    if (host == nullptr) raise_panic("internal error: the macro was called without a host");
    const HostConnection connection(*host);
    HostTokenList output =
        run_entry(entry, connection, args ? *args : empty, input ? *input : empty);
    // The encoded stream is stored in the result first, and the pointers are taken from that
    // stored copy, so they live as long as the result. records_read is asked after run_entry has
    // done its decoding.
    owned->encoded = encode_stream(std::move(output).take(), connection.records_read());
    owned->status = QM_STATUS_TOKENS;
    owned->stream = qm_stream{owned->encoded.records.data(), owned->encoded.records.size(),
                              owned->encoded.text.data(), owned->encoded.text.size()};
  } catch (const Panic& panic) {
    set_panic(*owned, panic.message);
  } catch (const std::bad_alloc&) {
    set_panic(*owned, "the macro ran out of memory");
  } catch (const std::exception& error) {
    set_panic(*owned, std::string("internal error in the macro: ") + error.what());
  } catch (...) {
    set_panic(*owned, "internal error in the macro: unknown exception");
  }
  // Ownership passes to the caller, and the result with its buffers lives until qm_free_result.
  return owned.release();
}

extern "C" void qm_free_result(qm_result* result) {
  // The static result was not allocated, so it must not reach the Owned below, which destroys what
  // it holds on leaving the scope.
  if (result == nullptr || result == &out_of_memory_result) return;
  // Every other result is an OwnedResult made by qm_expand.
  Owned<OwnedResult> owned(static_cast<OwnedResult*>(result));
}
