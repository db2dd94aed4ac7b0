// The dialog object: a window made from a dialog template, with its
// controls as child windows, the desktop's dialog keyboard and mouse
// handling, and commands routed by control id to the methods a type
// declares for them. A dialog runs modeless as the main window, or modally
// under Application::RunDialog, owned by its parent either way.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/dialogs/dialog_control.h"
#include "platform/dialogs/dialog_template.h"
#include "platform/dialogs/dialog_units.h"
#include "platform/framework/window.h"

class DialogObject;

// A command method: reached by WM_COMMAND from the control with that id.
using CommandMethod = void (DialogObject::*)(Message&);
struct CommandEntry {
  int Id;
  CommandMethod Method;
};
// A derived type's methods enter its command table through this cast.
template <class T>
constexpr CommandMethod AsCommandMethod(void (T::*method)(Message&)) {
  return static_cast<CommandMethod>(method);
}

// Button notification in the high word of WM_COMMAND's lParam.
constexpr WORD BN_CLICKED = 0;
// Check states of CheckDlgButton and IsDlgButtonChecked.
constexpr UINT BST_UNCHECKED = 0;
constexpr UINT BST_CHECKED = 1;

class DialogObject : public WindowObject, private ControlOwner {
 public:
  // `templateName` is looked up when the dialog is created, without regard
  // to case.
  DialogObject(WindowObject* parent, const char* templateName);
  ~DialogObject() override;

  // ---- framework operations ----
  // Loads the template (a missing one: false, Status EM_INVALIDWINDOW),
  // sizes and places the frame (at the template position, in dialog units
  // from the owner's client area, or from the screen's corner without an
  // owner), makes the platform window with its controls and runs
  // PrepareWindow. The dialog stays hidden until shown.
  bool Create() override;
  // Showing also makes the dialog the application's active dialog, so that
  // PreTranslate hands it the keyboard, and gives the focus to its first
  // tab stop.
  void Show(int showCommand) override;
  // The close path: a modal dialog ends as by Cancel; a modeless one closes
  // like any window (ConfirmClose, then Teardown).
  void CloseWindow() override;
  void Dispatch(Message& message) override;
  const char* ClassName() const override;
  bool IsDialog() const override;
  RECT CaptionArea() const override;
  // Routes WM_COMMAND by control id: the type's CommandTable first, then Ok
  // for id 1 and Cancel for id 2.
  void Command(Message& message) override;
  void PaintWindow(HDC paintDC, PAINTSTRUCT& paintInfo) override;

  // ---- dialog operations ----
  // Id 1: modal, ends with 1 once ConfirmClose agrees; modeless, the close
  // path.
  virtual void Ok(Message& message);
  // Id 2: modal, ends with 2 without asking ConfirmClose; modeless, the
  // close path.
  virtual void Cancel(Message& message);
  virtual std::span<const CommandEntry> CommandTable() const;

  // The dialog keyboard (Tab, Shift+Tab, arrows in a group, mnemonics,
  // Enter, Esc, Space) and mouse for messages to the dialog or its
  // controls. True when the message was consumed.
  bool IsDialogMessage(MSG& message);
  // A modal loop runs for this dialog.
  bool IsModal() const;

  // ---- what the dialog manager knows (for its own files and tests) ----
  const DialogTemplate* Template() const { return Template_; }
  const DialogUnits& Units() const { return Units_; }
  // Screen pixels.
  RECT WindowRect() const;
  RECT ClientRect() const;
  const std::vector<std::unique_ptr<DialogControl>>& Controls() const { return Controls_; }
  DialogControl* ControlWithId(int id) const;
  DialogControl* ControlOf(HWND hwnd) const;
  // The control with the focus, or null.
  DialogControl* FocusedControl() const;
  // The push button Enter presses: the focused one, else the template's
  // default push button.
  DialogControl* DefaultButton() const;

 private:
  // What the controls report (ControlOwner).
  void ControlFocused(DialogControl& control) override;
  void FocusChanged() override;
  void PaintControlNow(DialogControl& control, HDC dc) override;

  bool MakeControls();
  // The frame and the controls laid out again in dialog units of the
  // dialog font as it is now (a monitor of another density).
  void FitToUnits();
  void Click(DialogControl& control);
  void CheckInGroup(DialogControl& control);
  void SendCommand(int id, HWND from);
  bool HandleKey(WPARAM key);
  bool HandleMnemonic(WPARAM key);
  void MouseDown(POINT at);
  void MouseUp(POINT at);
  void MouseMove(POINT at);
  void MoveOnScreen(int x, int y);
  void FocusFirst();
  void SaveUnder();
  void RestoreUnder();
  void InvalidateAbove(const RECT& painted);
  void Forget();

  std::string TemplateName_;
  const DialogTemplate* Template_ = nullptr;
  DialogUnits Units_;
  std::vector<std::unique_ptr<DialogControl>> Controls_;
  DialogControl* LastFocus_ = nullptr;  // given the focus back on activation
  DialogControl* Tracking_ = nullptr;  // the button the mouse holds down
  bool TrackingCloseBox_ = false;
  // A drag by the caption: where the press was, and the frame's corner then.
  bool Dragging_ = false;
  POINT DragFrom_{};
  POINT DragCorner_{};
  // The screen pixels the dialog covers, put back when it goes.
  std::vector<uint32_t> Under_;
  RECT UnderRect_{};
};

// The dialog object behind a handle, or null when it is no dialog.
DialogObject* DialogObjectOf(HWND hwnd);

BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
BOOL IsDialogMessage(HWND dialog, MSG* message);
