// The window object: the C++ object behind a platform window, its class
// registration, creation, dispatch by message number and its end.
//
// A handler may end the object it runs on (a close request, the saver's own
// end triggers), so nothing here touches `this` after calling out to a
// handler, a hook or the default procedure.
#include <map>
#include <string>
#include <unordered_set>

#include "platform/framework/application.h"
#include "platform/framework/cursor.h"
#include "platform/framework/window.h"
#include "platform/framework/window_table.h"
#include "platform/reset_pieces.h"
#include "platform/services/ansi_case.h"
#include "platform/services/services.h"

namespace {

// Name owns the text that Attributes.ClassName points to once the class is stored. A copied record
// still points at the source's Name, so the pointer has to be set again after each copy.
struct RegisteredClass {
  std::string Name;
  WindowClassAttributes Attributes{};
};

// Registration and lookup both build their key here, so "Panel" and "PANEL" meet in one entry; a
// null name becomes the empty key.
std::string Folded(const char* name) {
  std::string folded = name ? name : "";
  for (char& c : folded) c = AnsiUpper(c);
  return folded;
}

// Never destroyed, like the live set below. Map entries do not move when others are added, so the
// pointers FindWindowClass hands out last until ForgetWindowClasses.
std::map<std::string, RegisteredClass>& Classes() {
  static auto& classes = *new std::map<std::string, RegisteredClass>;
  return classes;
}

std::unordered_set<const WindowObject*>& LiveObjects() {
  // Objects may still be deleted while static objects are destroyed at
  // exit, so this one never is.
  static auto& live = *new std::unordered_set<const WindowObject*>;
  return live;
}

// The standard application icon: a handle of its own, never drawn.
constexpr HCURSOR kApplicationIcon{2};

void RegisterClassOnce(WindowObject& window) {
  const std::string key = Folded(window.ClassName());
  // The first window of a class fixes its attributes; later windows with the same folded name
  // never reach DescribeClass.
  if (Classes().count(key)) return;
  RegisteredClass entry;
  entry.Name = window.ClassName() ? window.ClassName() : "";
  entry.Attributes.Style = CS_HREDRAW | CS_VREDRAW;
  entry.Attributes.Icon = kApplicationIcon;
  entry.Attributes.Cursor = LoadCursor(nullptr, IDC_ARROW);
  entry.Attributes.Background = GetStockObject(WHITE_BRUSH);  // the window colour
  entry.Attributes.ClassName = nullptr;
  window.DescribeClass(entry.Attributes);
  RegisteredClass& stored = Classes()[key];
  stored = entry;
  // Set last, and from the stored copy: entry.Name dies when this function returns, and whatever
  // DescribeClass put in ClassName is overwritten.
  stored.Attributes.ClassName = stored.Name.c_str();
}

int16_t Or(int16_t value, int16_t fallback) { return value == CW_USEDEFAULT ? fallback : value; }

}  // namespace

// Makes only the C++ object; the platform window comes with Create. A child starts visible with an
// empty rectangle at 0, 0, while a window without a parent gets defaults that Create turns into
// the full screen.
WindowObject::WindowObject(WindowObject* parent, const char* title)
    : Parent(parent), TitleText(title ? title : "") {
  Attr.Title = TitleText.c_str();
  Attr.Style = parent ? (WS_CHILD | WS_VISIBLE) : WS_OVERLAPPEDWINDOW;
  Attr.ExStyle = 0;
  Attr.X = parent ? 0 : CW_USEDEFAULT;
  Attr.Y = parent ? 0 : CW_USEDEFAULT;
  Attr.W = parent ? 0 : CW_USEDEFAULT;
  Attr.H = parent ? 0 : CW_USEDEFAULT;
  LiveObjects().insert(this);
}

WindowObject::~WindowObject() {
  // Taken out first, so that code run by the messages below already sees the object as no longer
  // alive.
  LiveObjects().erase(this);
  // After a Teardown the handle is null and finds nothing, so this branch is skipped.
  if (PlatformWindow* w = FindPlatformWindow(Handle)) {
    // Deleted without Teardown: the window goes, but nothing of the
    // deleted object may run any more.
    w->Object = nullptr;
    DestroyWindow(Handle);
    Application* app = TheApplication();
    // With Object cleared, DestroyWindow cannot call Destroyed, which would otherwise post the
    // quit for a main window.
    if (app && app->MainWindow == this) PostQuitMessage(0);
  }
  if (Application* app = TheApplication()) {
    if (app->MainWindow == this) app->MainWindow = nullptr;
    if (app->ActiveDialog == this) app->ActiveDialog = nullptr;
  }
}

// DestroyWindow comes back through Destroyed, which clears Handle, so the destructor finds no
// window to destroy again. After Teardown(true) the caller must not touch the object.
void WindowObject::Teardown(bool releaseObject) {
  if (Handle) DestroyWindow(Handle);
  if (releaseObject) delete this;
}

bool WindowObject::Create() {
  if (Handle) return true;
  // A Status left by an earlier failure blocks any further attempt until it is reset to 0.
  if (Status != 0) return false;
  PlatformWindow description;
  if (Parent) {
    // The parent's platform window must exist first, because the child's record refers to it by
    // handle.
    if (!Parent->Handle) {
      Status = EM_INVALIDWINDOW;
      return false;
    }
    description.Parent = Parent->Handle;
  }
  RegisterClassOnce(*this);
  description.ClassName = ClassName() ? ClassName() : "";
  description.Title = Attr.Title ? Attr.Title : "";
  description.Style = Attr.Style & ~WS_VISIBLE;
  const int16_t x = Or(Attr.X, 0);
  const int16_t y = Or(Attr.Y, 0);
  const int16_t w = Or(Attr.W, static_cast<int16_t>(GetSystemMetrics(SM_CXSCREEN)));
  const int16_t h = Or(Attr.H, static_cast<int16_t>(GetSystemMetrics(SM_CYSCREEN)));
  // The record holds edges, not sizes: x = 10 with w = 100 gives right = 110.
  description.Rect = RECT{x, y, static_cast<int16_t>(x + w), static_cast<int16_t>(y + h)};
  description.Object = this;
  // Handle is set before WM_CREATE goes out, so handlers and PrepareWindow can already use it.
  Handle = CreatePlatformWindow(description);
  if (!Handle) {
    Status = EM_INVALIDWINDOW;
    return false;
  }
  // A handler or PrepareWindow may delete this object, so the check after them uses the local copy
  // and reads no member until the window is known to exist.
  const HWND hwnd = Handle;
  SendMessage(hwnd, WM_CREATE, 0, 0);
  PrepareWindow();
  if (!IsWindow(hwnd)) return false;
  if (Attr.Style & WS_VISIBLE) Show(SW_SHOW);
  return true;
}

void WindowObject::Show(int showCommand) { ShowWindow(Handle, showCommand); }

// A main window needs the application's consent as well as its own ConfirmClose; either refusal
// leaves everything as it was. On consent the object is deleted before this returns.
void WindowObject::CloseWindow() {
  Application* app = TheApplication();
  if (app && app->MainWindow == this && !app->CanClose()) return;
  if (ConfirmClose()) Teardown(true);
}

// The table is searched first and its first match wins, so an entry for WM_PAINT or WM_COMMAND
// replaces the built-in route to Paint or Command.
void WindowObject::Dispatch(Message& message) {
  for (const MessageEntry& entry : MessageTable()) {
    if (entry.Number == message.Message) {
      (this->*entry.Method)(message);
      return;
    }
  }
  switch (message.Message) {
    case WM_PAINT:
      Paint();
      return;
    case WM_COMMAND:
      Command(message);
      return;
    default:
      DefaultProcessing(message);
  }
}

void WindowObject::DefaultProcessing(Message& message) {
  message.Result = DefWindowProc(message.Receiver, message.Message, message.WParam, message.LParam);
}

std::span<const MessageEntry> WindowObject::MessageTable() const { return {}; }

const char* WindowObject::ClassName() const { return "QuillfathomWindow"; }

void WindowObject::Paint() {
  // PaintWindow may end the object, so EndPaint works from this copy. BeginPaint validates before
  // the painting, so an invalidation made during PaintWindow survives and brings another paint.
  const HWND hwnd = Handle;
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(hwnd, &paint);
  PaintWindow(dc, paint);
  EndPaint(hwnd, &paint);
}

// Called by DestroyWindow once the record is gone, so the handle is already stale here.
void WindowObject::Destroyed() {
  Handle = HWND{};
  Application* app = TheApplication();
  if (app && app->MainWindow == this) PostQuitMessage(0);
}

void WindowObject::SetFocusHere() { SetFocus(Handle); }

void WindowObject::DescribeClass(WindowClassAttributes&) {}

void WindowObject::PrepareWindow() {}

bool WindowObject::ConfirmClose() { return true; }

void WindowObject::Enable(bool enabled) { EnableWindow(Handle, enabled ? TRUE : FALSE); }

bool WindowObject::IsDialog() const { return false; }

RECT WindowObject::CaptionArea() const { return RECT{}; }

void WindowObject::Command(Message& message) { DefaultProcessing(message); }

void WindowObject::PaintWindow(HDC, PAINTSTRUCT&) {}

WindowObject* WindowObjectOf(HWND hwnd) {
  PlatformWindow* w = FindPlatformWindow(hwnd);
  return w ? w->Object : nullptr;
}

// Looks up the address without dereferencing it, so a pointer to a deleted object may be passed.
bool IsWindowObjectAlive(const WindowObject* object) {
  return object && LiveObjects().count(object) != 0;
}

const WindowClassAttributes* FindWindowClass(const char* className) {
  auto it = Classes().find(Folded(className));
  return it == Classes().end() ? nullptr : &it->second.Attributes;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
  ValidateWindow(hwnd);
  HDC dc = GetDC(HWND{});
  if (paint) {
    paint->hdc = dc;
    paint->fErase = FALSE;
    RECT client{};
    GetClientRect(hwnd, &client);
    // The paint rectangle is the whole client area; no smaller damaged region is tracked.
    paint->rcPaint = client;
  }
  return dc;
}

void EndPaint(HWND, const PAINTSTRUCT* paint) {
  if (paint && paint->hdc) ReleaseDC(HWND{}, paint->hdc);
}

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SYSKEYDOWN:
      if (wParam == VK_F4 && (lParam & KF_ALTDOWN_BIT)) {
        // Alt+F4 pressed in a child control thus closes its top-level window: WM_SYSCOMMAND there
        // becomes WM_CLOSE, which ends in CloseWindow.
        SendMessage(GetTopLevelWindow(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
      }
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits are masked off before the comparison, so SC_CLOSE + 3 still counts as a
      // close.
      if ((wParam & 0xFFF0) == SC_CLOSE) SendMessage(hwnd, WM_CLOSE, 0, 0);
      return 0;
    case WM_CLOSE:
      if (WindowObject* object = WindowObjectOf(hwnd)) {
        object->CloseWindow();
      } else {
        DestroyWindow(hwnd);
      }
      return 0;
    case WM_PAINT:
      // Without this an unpainted window would stay invalid and FindInvalidWindow would keep
      // returning it.
      ValidateWindow(hwnd);
      return 0;
    default:
      return 0;
  }
}

// The next Create of each class runs DescribeClass afresh; pointers obtained from FindWindowClass
// before this call are dead.
void ForgetWindowClasses() { Classes().clear(); }
