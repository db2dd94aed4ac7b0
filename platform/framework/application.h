// The application object: makes the main window through a hook, runs a
// message loop through another, and keeps a status.
#pragma once

#include "platform/framework/messages.h"
#include "platform/framework/window.h"

class Application {
 public:
  Application();
  virtual ~Application();

  // ---- start-up, then the hooks, in table order ----
  // Start(name) is the framework's constructor: it records the name and runs
  // InitApplication and InitInstance. InitInstance calls MakeMainWindow, then
  // creates and shows MainWindow; a missing or failed window sets Status.
  void Start(const char* name);
  virtual void InitApplication();
  virtual void InitInstance();
  virtual void MakeMainWindow();
  // PumpMessages when Status is 0, else the error box for Status.
  virtual void Run();
  // Default: GetMessage until WM_QUIT; PreTranslate, TranslateMessage,
  // DispatchMessage. Status := the quit message's wParam.
  virtual void PumpMessages();
  // Shows the message to the active modeless dialog; true when consumed.
  virtual bool PreTranslate(MSG& msg);
  virtual bool CanClose();
  virtual void Error(int errorCode);
  // Runs the dialog modally, its owner disabled meanwhile, deletes it, and
  // returns its end code (or a negative status when it could not be made).
  virtual int RunDialog(WindowObject* dialog);
  virtual WindowObject* MakeWindow(WindowObject* window);
  virtual void SetActiveDialog(WindowObject* dialog);
  virtual void Idle();
  virtual void Finish();
  virtual void Reserved();

  const char* Name = "";
  int Status = 0;
  WindowObject* MainWindow = nullptr;
  WindowObject* ActiveDialog = nullptr;
};

// The one application object of the program.
Application* TheApplication();
