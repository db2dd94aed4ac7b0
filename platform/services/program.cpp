// The running program: its arguments, its end, and the current backend.
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "platform/display.h"
#include "platform/reset_pieces.h"
#include "platform/services/end_by_signal.h"
#include "platform/services/services.h"

namespace {

std::vector<std::string>& Arguments() {
  static auto& arguments = *new std::vector<std::string>;
  return arguments;
}

DisplayBackend* currentDisplay = nullptr;
// Stored in a signal handler.
std::atomic<int> terminateSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);
DisplayHost* currentHost = nullptr;

}  // namespace

void SetCommandLineArguments(const std::vector<std::string>& arguments) {
  std::vector<std::string>& pieces = Arguments();
  pieces.clear();
  for (const std::string& argument : arguments) {
    std::string piece;
    for (char c : argument) {
      if (static_cast<unsigned char>(c) <= 0x20) {
        if (!piece.empty()) pieces.push_back(piece);
        piece.clear();
      } else {
        piece += c;
      }
    }
    if (!piece.empty()) pieces.push_back(piece);
  }
}

const std::vector<std::string>& CommandLineArguments() { return Arguments(); }

DisplayBackend* CurrentDisplay() { return currentDisplay; }

void SetCurrentDisplay(DisplayBackend* display) { currentDisplay = display; }

DisplayHost* CurrentDisplayHost() { return currentHost; }

void SetCurrentDisplayHost(DisplayHost* host) { currentHost = host; }

bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

void NoteTerminateSignal(int signal) { terminateSignal.store(signal); }

void ForgetTerminateSignal() { terminateSignal.store(0); }

void ExitProgram(int exitCode) {
  std::fflush(nullptr);
  if (DisplayBackend* display = currentDisplay) {
    currentDisplay = nullptr;
    display->Close();
  }
  // A host stops its savers with SIGTERM and takes any other end for a
  // crash: in its window the run ends by the signal it was sent.
  if (const int signal = terminateSignal.load(); signal != 0 && RunsInHostWindow()) {
    EndBySignal(signal);
  }
  std::exit(exitCode);
}
