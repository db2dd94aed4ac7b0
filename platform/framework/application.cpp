// The application object: start-up through its hooks, the default message
// loop, the error box, and modal dialogs.
#include "platform/framework/application.h"

#include <cstdio>
#include <map>
#include <vector>

#include "platform/framework/application_state.h"
#include "platform/framework/input.h"
#include "platform/framework/message_queue.h"
#include "platform/framework/window_table.h"
#include "platform/reset_pieces.h"
#include "platform/services/services.h"

namespace {

Application* theApplication = nullptr;
DialogMessageHook dialogMessageHook = nullptr;
HWND terminatedDialog{};  // the modal loop a terminate request last ended

std::vector<HWND>& ModalDialogs() {
  static auto& dialogs = *new std::vector<HWND>;  // outlives every static object
  return dialogs;
}

std::map<uint32_t, int>& EndCodes() {
  static auto& codes = *new std::map<uint32_t, int>;
  return codes;
}

// The orderly way out after SIGTERM and its kind: modal loops are ended
// first (as Cancel would), the innermost one at a time; outside all of them
// the main window is asked to close and the quit message follows. Done
// (true) once the quit message is posted.
bool ContinueTerminate() {
  const HWND modal = InnermostModalDialog();
  if (modal) {
    if (!(modal == terminatedDialog)) {
      terminatedDialog = modal;
      EndDialog(modal, IDCANCEL);
      // Wakes the modal loop so that it sees its end code.
      QueuePostedMessage(MakeMessage(modal, WM_NULL, 0, 0));
    }
    return false;
  }
  terminatedDialog = HWND{};
  Application* app = TheApplication();
  if (app && app->MainWindow && app->MainWindow->Handle) {
    QueuePostedMessage(MakeMessage(app->MainWindow->Handle, WM_CLOSE, 0, 0));
  }
  PostQuitMessage(0);
  return true;
}

}  // namespace

Application* TheApplication() { return theApplication; }

Application::Application() {
  theApplication = this;
  SetTerminateStep(&ContinueTerminate);
}

Application::~Application() {
  if (theApplication == this) theApplication = nullptr;
}

void Application::Start(const char* name) {
  Name = name ? name : "";
  InitApplication();
  if (Status == 0) InitInstance();
}

void Application::InitApplication() {}

void Application::InitInstance() {
  MakeMainWindow();
  WindowObject* window = MainWindow;
  if (!window) {
    Status = EM_INVALIDMAINWINDOW;
    return;
  }
  if (!window->Create()) {
    Status = window->Status != 0 ? window->Status : EM_INVALIDWINDOW;
    // The object goes; its destructor takes it out of MainWindow.
    if (IsWindowObjectAlive(window)) window->Teardown(true);
    MainWindow = nullptr;
    return;
  }
  window->Show(SW_SHOWNORMAL);
}

void Application::MakeMainWindow() {}

void Application::Run() {
  if (Status == 0) {
    PumpMessages();
  } else {
    Error(Status);
  }
}

void Application::PumpMessages() {
  MSG msg{};
  while (GetMessage(&msg, HWND{}, 0, 0)) {
    if (!PreTranslate(msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  Status = static_cast<int16_t>(msg.wParam);
}

bool Application::PreTranslate(MSG& msg) {
  if (!ActiveDialog || !dialogMessageHook || !IsWindowObjectAlive(ActiveDialog)) return false;
  return dialogMessageHook(ActiveDialog, &msg);
}

bool Application::CanClose() { return true; }

void Application::Error(int errorCode) {
  char text[64];
  std::snprintf(text, sizeof text, "Error code = %d. Continue?", errorCode);
  if (MessageBox(HWND{}, text, "Application Error", MB_YESNO | MB_ICONHAND) == IDNO) {
    PostQuitMessage(0);
  }
}

int Application::RunDialog(WindowObject* dialog) {
  if (!dialog) return EM_INVALIDWINDOW;
  WindowObject* owner = dialog->Parent;
  WindowObject* previousDialog = ActiveDialog;
  if (!dialog->Create()) {
    const int status = dialog->Status != 0 ? dialog->Status : EM_INVALIDWINDOW;
    if (IsWindowObjectAlive(dialog)) dialog->Teardown(true);
    Error(status);
    return status < 0 ? status : -status;
  }
  const HWND dialogHandle = dialog->Handle;
  const HWND ownerHandle = owner ? owner->Handle : HWND{};
  const bool ownerWasEnabled = IsWindowEnabled(ownerHandle) != FALSE;
  if (ownerHandle && ownerWasEnabled) owner->Enable(false);
  SetActiveDialog(dialog);
  PushModalDialog(dialogHandle);
  dialog->Show(SW_SHOW);

  int result = IDCANCEL;
  MSG msg{};
  for (;;) {
    if (TakeDialogEndCode(dialogHandle, &result)) break;
    if (!IsWindow(dialogHandle)) break;  // closed without an end code: Cancel
    if (!GetMessage(&msg, HWND{}, 0, 0)) {
      // The quit message belongs to the loop outside.
      PostQuitMessage(static_cast<int16_t>(msg.wParam));
      break;
    }
    if (!PreTranslate(msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  PopModalDialog();
  TakeDialogEndCode(dialogHandle, nullptr);

  // The owner is enabled again before the dialog goes, so that it becomes
  // the active window once more.
  const bool ownerAlive = IsWindowObjectAlive(owner) && IsWindow(ownerHandle);
  if (ownerAlive && ownerWasEnabled) owner->Enable(true);
  SetActiveDialog(IsWindowObjectAlive(previousDialog) ? previousDialog : nullptr);
  if (IsWindowObjectAlive(dialog)) dialog->Teardown(true);
  if (ownerAlive) SetActiveWindow(ownerHandle);
  return result;
}

WindowObject* Application::MakeWindow(WindowObject* window) {
  if (!window) return nullptr;
  if (window->Create()) return window;
  const int status = window->Status != 0 ? window->Status : EM_INVALIDWINDOW;
  if (IsWindowObjectAlive(window)) window->Teardown(true);
  Error(status);
  return nullptr;
}

void Application::SetActiveDialog(WindowObject* dialog) { ActiveDialog = dialog; }

void Application::Idle() {}

void Application::Finish() {}

void Application::Reserved() {}

BOOL EndDialog(HWND dialog, int result) {
  if (!IsWindow(dialog)) return FALSE;
  EndCodes()[dialog.value] = result;
  return TRUE;
}

bool TakeDialogEndCode(HWND dialog, int* result) {
  auto it = EndCodes().find(dialog.value);
  if (it == EndCodes().end()) return false;
  if (result) *result = it->second;
  EndCodes().erase(it);
  return true;
}

HWND InnermostModalDialog() {
  for (auto it = ModalDialogs().rbegin(); it != ModalDialogs().rend(); ++it) {
    if (IsWindow(*it)) return *it;
  }
  return HWND{};
}

void PushModalDialog(HWND dialog) { ModalDialogs().push_back(dialog); }

void PopModalDialog() {
  if (!ModalDialogs().empty()) ModalDialogs().pop_back();
}

void SetDialogMessageHook(DialogMessageHook hook) { dialogMessageHook = hook; }

void ResetApplicationState() {
  ModalDialogs().clear();
  EndCodes().clear();
  dialogMessageHook = nullptr;
  terminatedDialog = HWND{};
}
