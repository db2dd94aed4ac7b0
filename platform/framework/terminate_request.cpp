// The terminate request: a flag a signal handler may set.
#include "platform/framework/terminate_request.h"

#include <atomic>

namespace {

// Set in a signal handler, read on the main thread and by the watcher of a
// message box: a lock-free atomic serves both.
std::atomic<bool> terminateRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

}  // namespace

void InputTerminateRequest() { terminateRequested.store(true); }

bool InputTerminatePending() { return terminateRequested.load(); }

bool ConsumeTerminateRequest() { return terminateRequested.exchange(false); }
