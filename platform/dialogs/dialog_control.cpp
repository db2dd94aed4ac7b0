// Controls as child windows of their dialog.
#include "platform/dialogs/dialog_control.h"

#include "platform/dialogs/dialog.h"
#include "platform/framework/window_table.h"

DialogControl::DialogControl(DialogObject& dialog, const DialogItemTemplate& item)
    : WindowObject(&dialog, item.Text), Dialog_(dialog), Item_(item), Kind_(KindOf(item)) {
  Attr.Style = item.Style;
}

bool DialogControl::MakeWindow(const RECT& rect) {
  PlatformWindow description;
  description.ClassName = ClassName();
  description.Title = Item_.Text ? Item_.Text : "";
  description.Style = Item_.Style & ~WS_VISIBLE;
  description.Rect = rect;
  description.Parent = Dialog_.Handle;
  description.Id = Item_.Id;
  description.Object = this;
  Handle = CreatePlatformWindow(description);
  if (!Handle) {
    Status = EM_INVALIDCHILD;
    return false;
  }
  Attr.X = rect.left;
  Attr.Y = rect.top;
  Attr.W = static_cast<int16_t>(rect.right - rect.left);
  Attr.H = static_cast<int16_t>(rect.bottom - rect.top);
  if (Item_.Style & WS_VISIBLE) ShowWindow(Handle, SW_SHOW);
  return true;
}

bool DialogControl::IsEnabled() const { return IsWindowEnabled(Handle) != FALSE; }

bool DialogControl::IsVisible() const { return IsWindowVisible(Handle) != FALSE; }

RECT DialogControl::ScreenRect() const {
  RECT r{};
  GetWindowRect(Handle, &r);
  return r;
}

const char* DialogControl::ClassName() const {
  return Item_.Class == ControlClass::Static ? "Static" : "Button";
}

void DialogControl::Dispatch(Message& message) {
  switch (message.Message) {
    case WM_ENABLE:
      InvalidateWindow(Handle);
      break;
    case WM_SETFOCUS:
      Dialog_.ControlFocused(*this);
      break;
    case WM_KILLFOCUS:
      Pushed = false;
      Dialog_.FocusChanged();
      break;
    default:
      break;
  }
  WindowObject::Dispatch(message);
}

void DialogControl::PaintWindow(HDC paintDC, PAINTSTRUCT&) {
  // Until its dialog shows, a control has nothing to draw on.
  if (IsWindowVisible(Dialog_.Handle)) Dialog_.PaintControlNow(*this, paintDC);
}
