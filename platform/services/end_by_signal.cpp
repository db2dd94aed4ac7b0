// Replaced on Windows by windows/end_by_signal.cpp.
#include "platform/services/end_by_signal.h"

#include <csignal>

void EndBySignal(int signal) {
  std::signal(signal, SIG_DFL);
  // A blocked signal would stay pending after the raise, so it is unblocked first.
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  std::raise(signal);
}
