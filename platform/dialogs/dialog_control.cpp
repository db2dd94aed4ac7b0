// Controls as child windows of their dialog.
#include "platform/dialogs/dialog_control.h"

#include "platform/framework/window_table.h"

// Makes a control's child window from its template item and turns its events into calls on the
// owning dialog. MakeWindow has to succeed before the state queries mean anything, since they ask
// the platform through Handle. Focus changes go up to the owner, and a paint request goes there
// too, to be drawn by PaintControlNow. The list functions give navigation a snapshot of the
// controls' facts and translate between controls and positions, with kNoControl for none.
DialogControl::DialogControl(WindowObject& dialog, ControlOwner& owner,
                             const DialogItemTemplate& item)
    : WindowObject(&dialog, item.Text), Dialog_(dialog), Owner_(owner), Item_(item),
      Kind_(KindOf(item)) {
  Attr.Style = item.Style;
}

bool DialogControl::MakeWindow(const RECT& rect) {
  PlatformWindow description;
  description.ClassName = ClassName();
  description.Title = Item_.Text ? Item_.Text : "";
  // The window is made hidden and shown only at the end, once Handle and the position are set, so
  // showing never meets a half-filled control.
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

ControlFacts DialogControl::Facts() const {
  ControlFacts facts;
  facts.TabStop = IsTabStop();
  facts.StartsGroup = StartsGroup();
  facts.Enabled = IsEnabled();
  facts.Visible = IsVisible();
  facts.CanTakeFocus = CanTakeFocus();
  facts.Text = Item_.Text ? Item_.Text : "";
  return facts;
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
      Owner_.ControlFocused(*this);
      break;
    case WM_KILLFOCUS:
      // A button that loses the focus while held down must not stay drawn as pressed; the owner's
      // redraw then shows it released.
      Pushed = false;
      Owner_.FocusChanged();
      break;
    default:
      break;
  }
  WindowObject::Dispatch(message);
}

void DialogControl::PaintWindow(HDC paintDC, PAINTSTRUCT&) {
  // Until its dialog shows, a control has nothing to draw on.
  if (IsWindowVisible(Dialog_.Handle)) Owner_.PaintControlNow(*this, paintDC);
}

ControlFactList ControlFactsOf(const ControlList& controls) {
  ControlFactList facts;
  facts.reserve(controls.size());
  // The facts are copies in the same order as the controls, so an index found in one list is good
  // in the other.
  for (const auto& c : controls) facts.push_back(c->Facts());
  return facts;
}

size_t IndexOfControl(const ControlList& controls, const DialogControl* control) {
  for (size_t i = 0; i < controls.size(); ++i) {
    if (controls[i].get() == control) return i;
  }
  return kNoControl;
}

DialogControl* ControlAt(const ControlList& controls, size_t index) {
  return index < controls.size() ? controls[index].get() : nullptr;
}
