// SIGTERM and SIGINT (the C runtime's own), and Ctrl+C, Ctrl+Break, the
// console's close, logoff and shutdown end a run the orderly way, through
// the message queue's terminate request. A broken pipe is an error on
// Windows anyway. The C runtime keeps descriptors 0-2 for the standard
// streams even in a program that has none, so no file takes their numbers.
#include "platform/framework/terminate_signals.h"

#include <csignal>

#include "platform/framework/terminate_request.h"
#include "platform/native/win32/process.h"

namespace {

void OnTerminateSignal(int signal) {
  // The C runtime resets the handler before it calls it.
  std::signal(signal, OnTerminateSignal);
  InputTerminateRequest();
}

}  // namespace

void InstallTerminateSignals() {
  for (int signal : {SIGTERM, SIGINT}) std::signal(signal, OnTerminateSignal);
  OnConsoleEnd(InputTerminateRequest);
}

void EnsureStandardStreams() {}
