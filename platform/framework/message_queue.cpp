// The message queue of the program's one thread.
//
// Looking for a message goes through the sources in a fixed order: posted
// messages, then hardware input, then the quit message (once posted, and
// only when nothing else is queued), then a paint request for an invalid
// window, and only when all of these are empty the display backend's
// native input and the next event of the --input script. A look that
// finds nothing at all is an idle moment: PeekMessage says false, and
// GetMessage waits on the backend; when nothing can ever come again (a
// headless run whose script is played out) the run ends the orderly way,
// as if asked to terminate.
#include "platform/framework/message_queue.h"

#include <chrono>
#include <deque>

#include "platform/display.h"
#include "platform/framework/cursor.h"
#include "platform/framework/script.h"
#include "platform/framework/terminate_request.h"
#include "platform/framework/window.h"
#include "platform/framework/window_table.h"
#include "platform/services/services.h"

namespace {

struct Queue {
  std::deque<MSG> Posted;
  std::deque<MSG> Input;
  bool QuitPosted = false;
  int QuitCode = 0;
  // A terminate request is being carried out, one modal loop at a time.
  bool TerminateInProgress = false;
};

TerminateStep terminateStep = nullptr;

Queue& TheQueue() {
  static auto& queue = *new Queue;  // outlives every static object
  return queue;
}

std::chrono::steady_clock::time_point StartTime() {
  static const auto start = std::chrono::steady_clock::now();
  return start;
}

bool Matches(const MSG& m, HWND hwnd, UINT first, UINT last) {
  if (hwnd && !(m.hwnd == hwnd)) return false;
  if (first == 0 && last == 0) return true;
  return m.message >= first && m.message <= last;
}

bool InRange(UINT message, UINT first, UINT last) {
  return (first == 0 && last == 0) || (message >= first && message <= last);
}

bool TakeFrom(std::deque<MSG>& queue, MSG* msg, HWND hwnd, UINT first, UINT last, bool remove) {
  for (auto it = queue.begin(); it != queue.end(); ++it) {
    if (Matches(*it, hwnd, first, last)) {
      *msg = *it;
      if (remove) queue.erase(it);
      return true;
    }
  }
  return false;
}

void TakeTerminateIfAsked() {
  Queue& q = TheQueue();
  if (ConsumeTerminateRequest()) q.TerminateInProgress = true;
  if (!q.TerminateInProgress) return;
  if (!terminateStep) PostQuitMessage(0);
  if (!terminateStep || terminateStep()) q.TerminateInProgress = false;
}

bool FindQueued(MSG* msg, HWND hwnd, UINT first, UINT last, bool remove) {
  Queue& q = TheQueue();
  if (TakeFrom(q.Posted, msg, hwnd, first, last, remove)) return true;
  if (TakeFrom(q.Input, msg, hwnd, first, last, remove)) return true;
  if (q.QuitPosted && !hwnd && InRange(WM_QUIT, first, last)) {
    *msg = MakeMessage(HWND{}, WM_QUIT, static_cast<WPARAM>(q.QuitCode), 0);
    if (remove) q.QuitPosted = false;
    return true;
  }
  if (InRange(WM_PAINT, first, last)) {
    const HWND invalid = FindInvalidWindow(hwnd);
    if (invalid) {
      *msg = MakeMessage(invalid, WM_PAINT, 0, 0);
      return true;
    }
  }
  return false;
}

// One look at every source. False: an idle moment.
bool Look(MSG* msg, HWND hwnd, UINT first, UINT last, bool remove) {
  TakeTerminateIfAsked();
  if (FindQueued(msg, hwnd, first, last, remove)) return true;
  if (DisplayBackend* display = CurrentDisplay()) {
    display->Pump();
    TakeTerminateIfAsked();
    if (FindQueued(msg, hwnd, first, last, remove)) return true;
  }
  for (;;) {
    switch (ScriptAtEmptyQueue()) {
      case ScriptLook::Idle:
      case ScriptLook::Exhausted:
        return false;
      case ScriptLook::Delivered:
        if (FindQueued(msg, hwnd, first, last, remove)) return true;
        break;
    }
  }
}

}  // namespace

MSG MakeMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  MSG m{};
  m.hwnd = hwnd;
  m.message = message;
  m.wParam = wParam;
  m.lParam = lParam;
  m.time = MessageTime();
  GetCursorPos(&m.pt);
  return m;
}

DWORD MessageTime() {
  return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::steady_clock::now() - StartTime())
                                .count());
}

void QueueInputMessage(const MSG& msg) { TheQueue().Input.push_back(msg); }

void QueuePostedMessage(const MSG& msg) { TheQueue().Posted.push_back(msg); }

void SetTerminateStep(TerminateStep step) { terminateStep = step; }

void ResetMessageQueue() {
  Queue& q = TheQueue();
  q = Queue{};
  ConsumeTerminateRequest();
  SetScript({});
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove) {
  MSG scratch;
  if (!msg) msg = &scratch;
  return Look(msg, hwnd, first, last, (remove & PM_REMOVE) != 0) ? TRUE : FALSE;
}

BOOL GetMessage(MSG* msg, HWND hwnd, UINT first, UINT last) {
  MSG scratch;
  if (!msg) msg = &scratch;
  while (!Look(msg, hwnd, first, last, true)) {
    // Idle moments of a script's wait pass without waiting.
    if (ScriptPending()) continue;
    DisplayBackend* display = CurrentDisplay();
    if (!display || !display->WaitForInput()) InputTerminateRequest();
  }
  return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (hwnd && !IsWindow(hwnd)) return FALSE;
  TheQueue().Posted.push_back(MakeMessage(hwnd, message, wParam, lParam));
  return TRUE;
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  PlatformWindow* window = FindPlatformWindow(hwnd);
  if (!window) return 0;
  WindowObject* object = window->Object;
  if (!object) return DefWindowProc(hwnd, message, wParam, lParam);
  Message m{hwnd, message, wParam, lParam, 0};
  object->Dispatch(m);
  return m.Result;
}

void PostQuitMessage(int exitCode) {
  Queue& q = TheQueue();
  q.QuitPosted = true;
  q.QuitCode = exitCode;
}

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg || !msg->hwnd) return 0;
  // A destroyed window's messages are dropped: SendMessage finds nothing.
  return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}
