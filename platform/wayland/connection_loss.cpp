#include "platform/wayland/connection_loss.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <wayland-client-core.h>

#include <atomic>
#include <cerrno>

bool WaylandConnectionBroken(wl_display* display) {
  return display && wl_display_get_error(display) != 0;
}

void ExitOnLostWaylandConnection() {
  // The watch and the program's own reads may both find the loss: one line,
  // and the other waits for the first one's exit.
  static std::atomic_flag said = ATOMIC_FLAG_INIT;
  if (said.test_and_set()) {
    for (;;) pause();
  }
  static const char line[] = "quillfathom: lost the connection to the Wayland compositor\n";
  const ssize_t ignored = write(STDERR_FILENO, line, sizeof line - 1);
  (void)ignored;
  _exit(1);
}

// Only a hang-up wakes the thread: what the compositor sends stays unread
// for the program's own reads.
void WaylandConnectionWatch::Start(wl_display* display) {
  if (thread_.joinable() || !display || pipe2(wake_, O_CLOEXEC) != 0) return;
  const int fd = wl_display_get_fd(display);
  const int wake = wake_[0];
  thread_ = std::thread([fd, wake] {
    pollfd fds[2] = {{fd, POLLRDHUP, 0}, {wake, POLLIN, 0}};
    for (;;) {
      if (poll(fds, 2, -1) < 0 && errno != EINTR) return;
      if (fds[1].revents) return;
      if (fds[0].revents & (POLLRDHUP | POLLHUP | POLLERR)) ExitOnLostWaylandConnection();
    }
  });
}

void WaylandConnectionWatch::Stop() {
  if (thread_.joinable()) {
    const char byte = 0;
    const ssize_t ignored = write(wake_[1], &byte, 1);
    (void)ignored;
    thread_.join();
  }
  for (int& fd : wake_) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
}
