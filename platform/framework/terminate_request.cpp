// The terminate request: a flag a signal handler may set.
#include "platform/framework/terminate_request.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t terminateRequested = 0;

}  // namespace

void InputTerminateRequest() { terminateRequested = 1; }

bool InputTerminatePending() { return terminateRequested != 0; }

bool ConsumeTerminateRequest() {
  if (!terminateRequested) return false;
  terminateRequested = 0;
  return true;
}
