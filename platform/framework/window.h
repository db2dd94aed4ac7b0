// Window objects: a C++ object behind each platform window, with hooks the
// derived types override and a message table per type that routes message
// numbers to methods. Everything without an entry goes to DefWindowProc.
#pragma once

#include <span>
#include <string>

#include "platform/device/gdi.h"
#include "platform/framework/messages.h"

constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
constexpr DWORD WS_OVERLAPPEDWINDOW = 0x00CF0000;

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOW = 5;

// Creation attributes left to the framework.
constexpr int16_t CW_USEDEFAULT = INT16_MIN;

// Status values of window and application objects.
constexpr int EM_INVALIDCHILD = -1;
constexpr int EM_INVALIDCLIENT = -2;
constexpr int EM_INVALIDMAINWINDOW = -3;
constexpr int EM_INVALIDMODULE = -4;
constexpr int EM_INVALIDWINDOW = -5;
constexpr int EM_OUTOFMEMORY = -6;

constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;

struct Message {
  HWND Receiver;
  UINT Message;
  WPARAM WParam;
  LPARAM LParam;
  LRESULT Result;
};

struct CreateAttributes {
  const char* Title;
  DWORD Style;
  DWORD ExStyle;
  int16_t X, Y, W, H;
};

// What DescribeClass may change before the class is registered.
struct WindowClassAttributes {
  UINT Style;          // framework: CS_HREDRAW | CS_VREDRAW
  HCURSOR Icon;        // framework: the standard application icon (unused)
  HCURSOR Cursor;      // framework: the arrow
  HBRUSH Background;   // framework: the window colour
  const char* ClassName;
};

struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
};

class WindowObject;
using MessageMethod = void (WindowObject::*)(Message&);
struct MessageEntry {
  UINT Number;
  MessageMethod Method;
};
// A derived type's methods enter a table through this cast.
template <class T>
constexpr MessageMethod AsMessageMethod(void (T::*method)(Message&)) {
  return static_cast<MessageMethod>(method);
}

class WindowObject {
 public:
  WindowObject(WindowObject* parent, const char* title);
  WindowObject(const WindowObject&) = delete;
  WindowObject& operator=(const WindowObject&) = delete;
  // Deleting an object whose platform window still exists destroys that
  // window without running the object's code; a deleted main window or
  // active dialog is taken out of the application object.
  virtual ~WindowObject();

  // The tear-down every window object goes through before it is gone: frees
  // the type's own resources (a derived Teardown first), destroys the platform
  // window, and deletes the object when releaseObject is true. Losing the main
  // window posts quit.
  virtual void Teardown(bool releaseObject);

  // ---- framework operations ----
  // Registers the class (once per ClassName, after DescribeClass), makes the
  // platform window and runs PrepareWindow before it is shown. False when the
  // window could not be made; Status then holds the reason.
  virtual bool Create();
  virtual void Show(int showCommand);
  // A close request: when ConfirmClose agrees, Teardown(true).
  virtual void CloseWindow();
  // Routes a message to the method the type's table declares for its number,
  // else to DefaultProcessing.
  virtual void Dispatch(Message& message);
  virtual void DefaultProcessing(Message& message);
  virtual std::span<const MessageEntry> MessageTable() const;
  virtual const char* ClassName() const;
  virtual void Paint();        // BeginPaint, PaintWindow, EndPaint
  virtual void Destroyed();    // WM_DESTROY: forget the handle; quit if main
  virtual void SetFocusHere();

  // ---- hooks ----
  virtual void DescribeClass(WindowClassAttributes& attributes);
  virtual void PrepareWindow();
  virtual bool ConfirmClose();
  virtual void Enable(bool enabled);
  virtual bool IsDialog() const;
  // The part of the window (relative to its top-left corner) a press on
  // which drags it, the close box left out; none without a caption.
  virtual RECT CaptionArea() const;
  virtual void Command(Message& message);  // WM_COMMAND from a child control
  virtual void PaintWindow(HDC paintDC, PAINTSTRUCT& paintInfo);

  WindowObject* Parent;
  HWND Handle{};
  int Status = 0;
  CreateAttributes Attr;

 private:
  std::string TitleText;  // Attr.Title points here unless changed
};

// The window object behind a platform window, or null (also for a handle
// whose window has been destroyed).
WindowObject* WindowObjectOf(HWND hwnd);
// True while `object` has been constructed and not yet destroyed; lets code
// that ran a nested loop tell whether an object it holds still exists.
bool IsWindowObjectAlive(const WindowObject* object);
// The attributes a class was registered with, or null before its first
// window was created (class names match without regard to case).
const WindowClassAttributes* FindWindowClass(const char* className);

// Default treatment of a message: system keys (Alt+F4 sends WM_SYSCOMMAND
// SC_CLOSE to the top-level window), WM_SYSCOMMAND SC_CLOSE (sends
// WM_CLOSE), WM_CLOSE (CloseWindow of the object), WM_PAINT (validates);
// others 0.
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The paint context is the screen's: windows have no surface of their own.
// BeginPaint validates the window.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint);
void EndPaint(HWND hwnd, const PAINTSTRUCT* paint);
void InvalidateWindow(HWND hwnd);
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);

// Ends the modal loop RunDialog runs for `dialog` with `result`; the loop
// sees it as soon as the message being handled returns.
BOOL EndDialog(HWND dialog, int result);
// Dialog keyboard handling (Tab, Enter, Esc) for Application::PreTranslate:
// the dialog manager installs it; true when the message was consumed.
using DialogMessageHook = bool (*)(WindowObject* dialog, MSG* msg);
void SetDialogMessageHook(DialogMessageHook hook);
