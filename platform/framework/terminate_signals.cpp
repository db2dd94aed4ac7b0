// Replaced on Windows by windows/terminate_signals.cpp.
// SIGTERM, SIGINT and SIGHUP end a run the orderly way, through the
// message queue's terminate request; descriptors 0-2 are never left free.
#include "platform/framework/terminate_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/framework/terminate_request.h"
#include "platform/services/services.h"

namespace {

void OnTerminateSignal(int signal) {
  NoteTerminateSignal(signal);
  InputTerminateRequest();
}

}  // namespace

void EnsureStandardStreams() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free number: this one, as the lower ones are open.
    const int opened = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) {
      dup2(opened, fd);
      close(opened);
    }
  }
}

void InstallTerminateSignals() {
  struct sigaction action{};
  action.sa_handler = OnTerminateSignal;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a call blocked in the kernel returns with EINTR, so that
  // every wait of the program gives way to the request.
  action.sa_flags = 0;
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
