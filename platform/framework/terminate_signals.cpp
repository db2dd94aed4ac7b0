// SIGTERM, SIGINT and SIGHUP end a run the orderly way, through the
// message queue's terminate request.
#include <csignal>

#include "platform/framework/terminate_request.h"
#include "platform/startup.h"

namespace {

void OnTerminateSignal(int) { InputTerminateRequest(); }

}  // namespace

void InstallTerminateSignals() {
  struct sigaction action{};
  action.sa_handler = OnTerminateSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  // Also over a disposition inherited as ignored: the host's SIGTERM must
  // end the run whatever started us.
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
  // Blocked on the way in (by a parent), they would never arrive.
  sigset_t set;
  sigemptyset(&set);
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&set, signal);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  // A write to a display connection whose server died must come back as an
  // error, which ends the run the display's way (one line, status 1), not
  // kill the program outright.
  signal(SIGPIPE, SIG_IGN);
}
