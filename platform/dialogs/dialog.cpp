// The dialog object: creation from a template, commands by control id, the
// two ways of ending (modal end code, or the window's close path), and
// painting with the dialogs shown above it kept on top.
//
// Input handlers never end the dialog themselves: a button posts its
// command, so whatever deletes the dialog runs from the message loop and
// nothing here touches a deleted object.
#include "platform/dialogs/dialog.h"

#include <algorithm>

#include "platform/dialogs/dialog_control.h"
#include "platform/dialogs/dialog_navigation.h"
#include "platform/dialogs/dialog_paint.h"
#include "platform/framework/application.h"
#include "platform/framework/application_state.h"
#include "platform/framework/cursor.h"
#include "platform/framework/window_table.h"
#include "platform/reset_pieces.h"
#include "platform/services/services.h"

namespace {

// The shown dialogs other than `self`, in the window table's stacking order
// (topmost first); with `onlyAbove`, those above `self` alone, and none when
// `self` is not shown.
std::vector<DialogObject*> OtherShownDialogs(HWND self, bool onlyAbove) {
  // The table lists the topmost window first, so with `onlyAbove` the loop can stop at `self`:
  // what it has gathered by then lies above.
  std::vector<DialogObject*> dialogs;
  bool selfShown = false;
  for (const TopLevelWindowInfo& w : VisibleTopLevelWindows()) {
    if (w.Handle == self) {
      selfShown = true;
      if (onlyAbove) break;
      continue;
    }
    if (DialogObject* dialog = DialogObjectOf(w.Handle)) dialogs.push_back(dialog);
  }
  if (onlyAbove && !selfShown) dialogs.clear();
  return dialogs;
}

// Right and bottom edges are exclusive, so rectangles that only share an edge do not overlap: 0
// ... 10 and 10 ... 20 fail at 10 < 10.
bool Overlap(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool DialogMessageHookOf(WindowObject* window, MSG* message) {
  DialogObject* dialog = dynamic_cast<DialogObject*>(window);
  return dialog && message && dialog->IsDialogMessage(*message);
}

// Whether Shift was down as of the message being handled. The input
// layer's key state is that of the newest input, which may already have
// let Shift go again while a queued Tab waits; every key message of the
// program passes here while a dialog is active.
bool shiftHeld = false;

// Shift pressed or let go while Alt is down arrives as a system key message, so both kinds count;
// otherwise the flag could stick.
void NoteShift(const MSG& message) {
  if (message.wParam != VK_SHIFT) return;
  if (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) shiftHeld = true;
  if (message.message == WM_KEYUP || message.message == WM_SYSKEYUP) shiftHeld = false;
}

// The upper bound is applied first, so `low` wins if the bounds cross. Both must fit in 16 bits,
// or the cast would change the result.
int16_t Clamp16(int value, int low, int high) {
  return static_cast<int16_t>(std::max(low, std::min(value, high)));
}

// A control's rectangle relative to the dialog window's corner.
RECT ItemRect(const DialogItemTemplate& item, const DialogUnits& units) {
  const int left = DialogFrame::ClientLeft() + units.ToPixelsX(item.X);
  const int top = DialogFrame::ClientTop(units) + units.ToPixelsY(item.Y);
  RECT rect;
  // Width and height are converted on their own, not as the difference of two converted edges, so
  // rounding never makes a control's size depend on its position.
  SetRect(&rect, left, top, left + units.ToPixelsX(item.Cx), top + units.ToPixelsY(item.Cy));
  return rect;
}

SIZE FrameSize(const DialogTemplate& dialog, const DialogUnits& units) {
  return SIZE{DialogFrame::WindowWidth(units.ToPixelsX(dialog.Cx)),
              DialogFrame::WindowHeight(units, units.ToPixelsY(dialog.Cy))};
}

}  // namespace

// A null name becomes an empty string, so Create can look it up without a check. Each dialog sets
// the same hook function, so setting it again changes nothing.
DialogObject::DialogObject(WindowObject* parent, const char* templateName)
    : WindowObject(parent, ""), TemplateName_(templateName ? templateName : "") {
  SetDialogMessageHook(&DialogMessageHookOf);
}

// Forget lets go of a capture that a drag still holds. The pixels go back only while the window
// exists; WM_DESTROY restores them for one destroyed earlier.
DialogObject::~DialogObject() {
  Forget();
  if (IsWindow(Handle)) RestoreUnder();
}

// Calling this again once the window exists is harmless. Without a window, a Status other than 0
// makes it fail at once, so a failed dialog is not retried.
bool DialogObject::Create() {
  if (Handle) return true;
  if (Status != 0) return false;
  Template_ = FindDialogTemplate(TemplateName_.c_str());
  if (!Template_) {
    Status = EM_INVALIDWINDOW;
    return false;
  }
  // The units must be known before the base class's Create runs, because WM_CREATE places the
  // controls with them.
  Units_ = MeasureDialogUnits();
  const SIZE frame = FrameSize(*Template_, Units_);
  const int width = frame.cx, height = frame.cy;

  // Template positions count from the owner's client area; a dialog that
  // would leave the screen is moved back onto it, as the desktop does.
  POINT origin{0, 0};
  if (Parent && Parent->Handle) {
    RECT owner{};
    // An owner that is itself a dialog counts from below its drawn caption; any other owner counts
    // from the corner of its window rectangle.
    if (DialogObject* dialog = DialogObjectOf(Parent->Handle)) {
      owner = dialog->ClientRect();
    } else {
      GetWindowRect(Parent->Handle, &owner);
    }
    origin = POINT{owner.left, owner.top};
  }
  const int x = origin.x + Units_.ToPixelsX(Template_->X);
  const int y = origin.y + Units_.ToPixelsY(Template_->Y);
  Attr.Title = Template_->Caption;
  Attr.Style = Template_->Style;
  // On a screen 640 wide, a frame 200 wide keeps its left edge within 0 ... 440. For a frame wider
  // than the screen the bound becomes 0, so its left edge stays in view.
  Attr.X = Clamp16(x, 0, std::max(0, GetSystemMetrics(SM_CXSCREEN) - width));
  Attr.Y = Clamp16(y, 0, std::max(0, GetSystemMetrics(SM_CYSCREEN) - height));
  Attr.W = static_cast<int16_t>(width);
  Attr.H = static_cast<int16_t>(height);

  if (!WindowObject::Create()) return false;
  // WM_CREATE reports its failure through Status, not through the result of the base class's
  // Create, so the window already exists here and has to be destroyed.
  if (Status != 0) {  // a control could not be made
    DestroyWindow(Handle);
    return false;
  }
  return true;
}

// Controls_ keeps the template's order: FitToUnits pairs controls with items by index, and
// MouseDown takes later ones as lying on top. The first failure stops the loop.
bool DialogObject::MakeControls() {
  for (const DialogItemTemplate& item : Template_->Items) {
    auto control = std::make_unique<DialogControl>(*this, static_cast<ControlOwner&>(*this), item);
    if (!control->MakeWindow(ItemRect(item, Units_))) return false;
    Controls_.push_back(std::move(control));
  }
  return true;
}

// The corner stays where it is, unless the larger frame would leave the
// screen.
void DialogObject::FitToUnits() {
  if (!Template_) return;
  Units_ = MeasureDialogUnits();
  const SIZE frame = FrameSize(*Template_, Units_);
  const RECT window = WindowRect();
  const bool shown = IsWindowVisible(Handle) != FALSE;
  // The saved pixels belong to the old rectangle, so they go back before the window moves or
  // changes size; those of the new one are saved afterwards.
  if (shown) RestoreUnder();
  MoveWindow(Handle, Clamp16(window.left, 0, std::max(0, GetSystemMetrics(SM_CXSCREEN) - frame.cx)),
             Clamp16(window.top, 0, std::max(0, GetSystemMetrics(SM_CYSCREEN) - frame.cy)),
             frame.cx, frame.cy, TRUE);
  for (size_t i = 0; i < Controls_.size() && i < Template_->Items.size(); ++i) {
    const RECT r = ItemRect(Template_->Items[i], Units_);
    MoveWindow(Controls_[i]->Handle, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
  }
  if (shown) SaveUnder();
}

void DialogObject::Show(int showCommand) {
  if (showCommand == SW_HIDE) {
    WindowObject::Show(showCommand);
    RestoreUnder();
    Forget();
    return;
  }
  // Only a dialog not yet visible saves what lies under it; for a visible one this would save the
  // dialog's own pixels.
  if (!IsWindowVisible(Handle)) {
    SaveUnder();
    Forget();
  }
  if (Application* app = TheApplication()) app->SetActiveDialog(this);
  // Showing activates the window, whose WM_SETFOCUS passes the focus on.
  WindowObject::Show(showCommand);
}

// Closing a modal dialog runs as the IDCANCEL command, so a derived dialog's table entry for that
// id is honoured. Any other dialog takes the base class's close path.
void DialogObject::CloseWindow() {
  if (IsModal()) {
    Message cancel{Handle, WM_COMMAND, static_cast<WPARAM>(IDCANCEL), 0, 0};
    Command(cancel);
    return;
  }
  WindowObject::CloseWindow();
}

// The cases that return keep their message from the base class. WM_DESTROY breaks out instead, so
// the base class still handles it once the pixels and the capture are given back.
void DialogObject::Dispatch(Message& message) {
  switch (message.Message) {
    case WM_CREATE:
      if (!MakeControls()) Status = EM_INVALIDCHILD;
      return;
    case WM_SETFOCUS:
      FocusFirst();
      return;
    case WM_ENABLE:
      InvalidateWindow(Handle);  // the caption shows whether the dialog is active
      return;
    case WM_DPICHANGED:
      FitToUnits();
      return;
    case WM_DESTROY:
      RestoreUnder();
      Forget();
      break;
    default:
      break;
  }
  WindowObject::Dispatch(message);
}

const char* DialogObject::ClassName() const { return "QuillfathomDialog"; }

bool DialogObject::IsDialog() const { return true; }

// The part of the caption left of the close box, relative to the window's corner; empty before a
// template is found.
RECT DialogObject::CaptionArea() const {
  if (!Template_) return RECT{};
  const RECT window = WindowRect();
  const int width = window.right - window.left;
  RECT bar = CaptionBar(width, Units_);
  // The close box sits at the bar's right end.
  bar.right = std::max(bar.left, CaptionCloseBox(width, Units_).left);
  return bar;
}

// The dialog's own table is searched first and its first match wins, so an entry for IDOK or
// IDCANCEL replaces the handling below. Nothing touches the dialog after the method returns, as it
// may have ended it.
void DialogObject::Command(Message& message) {
  for (const CommandEntry& entry : CommandTable()) {
    if (static_cast<WPARAM>(entry.Id) == message.WParam) {
      (this->*entry.Method)(message);
      return;
    }
  }
  if (message.WParam == IDOK) {
    Ok(message);
  } else if (message.WParam == IDCANCEL) {
    Cancel(message);
  } else {
    DefaultProcessing(message);
  }
}

// ConfirmClose can refuse, and the modal dialog then stays open; Cancel does not ask it.
void DialogObject::Ok(Message&) {
  if (!IsModal()) {
    WindowObject::CloseWindow();
  } else if (ConfirmClose()) {
    EndDialog(Handle, IDOK);
  }
}

// The modal case must not go through this class's CloseWindow, which would come back here by way
// of Command.
void DialogObject::Cancel(Message&) {
  if (IsModal()) {
    EndDialog(Handle, IDCANCEL);
  } else {
    WindowObject::CloseWindow();
  }
}

// A derived dialog returns its own entries. The span owns nothing, so they must live at least as
// long as Command uses them.
std::span<const CommandEntry> DialogObject::CommandTable() const { return {}; }

// A modal dialog answers false while another modal one is open inside it, and true again once it
// is the innermost.
bool DialogObject::IsModal() const { return Handle && InnermostModalDialog() == Handle; }

RECT DialogObject::WindowRect() const {
  RECT r{};
  GetWindowRect(Handle, &r);
  return r;
}

// In screen coordinates: the window's rectangle moved in by the frame, with the caption's height
// taken off the top as well.
RECT DialogObject::ClientRect() const {
  RECT r = WindowRect();
  r.left = static_cast<int16_t>(r.left + DialogFrame::ClientLeft());
  r.top = static_cast<int16_t>(r.top + DialogFrame::ClientTop(Units_));
  r.right = static_cast<int16_t>(r.right - DialogFrame::kBorder);
  r.bottom = static_cast<int16_t>(r.bottom - DialogFrame::kBorder);
  return r;
}

// With duplicate ids the first control in template order is found.
DialogControl* DialogObject::ControlWithId(int id) const {
  for (const auto& c : Controls_) {
    if (c->Id() == id) return c.get();
  }
  return nullptr;
}

DialogControl* DialogObject::ControlOf(HWND hwnd) const {
  // GetFocus may give a null handle, which must not match a control that has no window.
  if (!hwnd) return nullptr;
  for (const auto& c : Controls_) {
    if (c->Handle == hwnd) return c.get();
  }
  return nullptr;
}

DialogControl* DialogObject::FocusedControl() const { return ControlOf(GetFocus()); }

// A focused push button comes before the template's default one. HandleKey and PaintControlNow
// both ask here, so the heavy border marks the button that Return would press.
DialogControl* DialogObject::DefaultButton() const {
  DialogControl* focused = FocusedControl();
  if (focused && focused->IsPushButton()) return focused;
  for (const auto& c : Controls_) {
    if (c->Kind() == ControlKind::DefPushButton) return c.get();
  }
  return nullptr;
}

// LastFocus_ points into Controls_ without owning the control; FocusFirst uses it to give the
// focus back when the dialog is activated again.
void DialogObject::ControlFocused(DialogControl& control) {
  LastFocus_ = &control;
  FocusChanged();
}

void DialogObject::FocusChanged() {
  // The focus rectangle and the default button's heavy border both move.
  for (const auto& c : Controls_) {
    if (c->IsButton()) InvalidateWindow(c->Handle);
  }
}

// The control that last had the focus gets it back if it can still take it; otherwise the search
// for a tab stop starts without a current control. If none is found, the focus stays where it is.
void DialogObject::FocusFirst() {
  DialogControl* target = LastFocus_;
  if (!target || !target->CanTakeFocus()) {
    target = ControlAt(Controls_, NextTabStop(ControlFactsOf(Controls_), kNoControl, false));
  }
  if (target) SetFocus(target->Handle);
}

// ---- input ----

bool DialogObject::IsDialogMessage(MSG& message) {
  // Shift is noted before any message is turned away, so the flag stays right for keys that go to
  // other windows too.
  NoteShift(message);
  if (!Handle || !message.hwnd) return false;
  if (message.hwnd != Handle && !ControlOf(message.hwnd)) return false;
  switch (message.message) {
    case WM_KEYDOWN:
      return HandleKey(message.wParam);
    case WM_SYSKEYDOWN:
      // Alt with a mnemonic; every other system key (Alt+F4) gets the
      // default treatment.
      return (message.lParam & KF_ALTDOWN_BIT) && message.wParam != VK_MENU &&
             HandleMnemonic(message.wParam);
    case WM_LBUTTONDOWN:
      // The mouse handlers work in screen coordinates, so message.pt serves whether the message
      // was for the dialog or for one of its controls.
      MouseDown(message.pt);
      return true;
    case WM_LBUTTONUP:
      MouseUp(message.pt);
      return true;
    case WM_MOUSEMOVE:
      MouseMove(message.pt);
      return true;
    default:
      return false;
  }
}

// Every path returns true: a plain key press counts as handled even when it does nothing.
bool DialogObject::HandleKey(WPARAM key) {
  DialogControl* focus = FocusedControl();
  const size_t focusIndex = IndexOfControl(Controls_, focus);
  switch (key) {
    case VK_TAB:
      if (DialogControl* next =
              ControlAt(Controls_, NextTabStop(ControlFactsOf(Controls_), focusIndex, shiftHeld))) {
        SetFocus(next->Handle);
      }
      return true;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
      if (!focus) return true;
      const bool backward = key == VK_LEFT || key == VK_UP;
      DialogControl* next =
          ControlAt(Controls_, NextInGroup(ControlFactsOf(Controls_), focusIndex, backward));
      // If the search comes back to the focused control, nothing moves, and a radio button is
      // neither chosen nor announced a second time.
      if (next && next != focus) {
        SetFocus(next->Handle);
        // Moving onto an automatic radio button chooses it.
        if (next->Kind() == ControlKind::AutoRadioButton) Click(*next);
      }
      return true;
    }
    case VK_RETURN:
      // A disabled default button swallows Return; IDOK is sent only when there is no default
      // button at all.
      if (DialogControl* button = DefaultButton()) {
        if (button->IsEnabled()) SendCommand(button->Id(), button->Handle);
      } else {
        SendCommand(IDOK, HWND{});
      }
      return true;
    case VK_ESCAPE:
      SendCommand(IDCANCEL, HWND{});
      return true;
    case VK_SPACE:
      if (focus && focus->IsButton()) Click(*focus);
      return true;
    default:
      // A mnemonic works without Alt too. The result is dropped, since the key counts as handled
      // either way.
      HandleMnemonic(key);
      return true;
  }
}

// A button with the mnemonic is focused and clicked; any other control passes the focus on to the
// one FocusTargetAfter finds. True means that a control matched, even if no focus moved.
bool DialogObject::HandleMnemonic(WPARAM key) {
  const ControlFactList facts = ControlFactsOf(Controls_);
  const size_t index = FindMnemonic(facts, IndexOfControl(Controls_, FocusedControl()), key);
  DialogControl* control = ControlAt(Controls_, index);
  if (!control) return false;
  if (control->IsButton()) {
    SetFocus(control->Handle);
    Click(*control);
  } else if (DialogControl* next = ControlAt(Controls_, FocusTargetAfter(facts, index))) {
    SetFocus(next->Handle);
  }
  return true;
}

// The radio buttons change at once while the command is only posted, so its handler already finds
// the new choice.
void DialogObject::Click(DialogControl& control) {
  if (!control.IsEnabled()) return;
  if (control.Kind() == ControlKind::AutoRadioButton) CheckInGroup(control);
  SendCommand(control.Id(), control.Handle);
}

void DialogObject::CheckInGroup(DialogControl& control) {
  const size_t index = IndexOfControl(Controls_, &control);
  if (index == kNoControl) return;
  const GroupRange group = GroupOf(ControlFactsOf(Controls_), index);
  // The range excludes group.Last. Other kinds of control in the group are left alone, and only
  // buttons whose state changes are redrawn.
  for (size_t i = group.First; i < group.Last; ++i) {
    DialogControl& other = *Controls_[i];
    const bool checked = (&other == &control);
    if (other.Kind() == ControlKind::AutoRadioButton && other.Checked != checked) {
      other.Checked = checked;
      InvalidateWindow(other.Handle);
    }
  }
}

// The low word of lParam holds just the low 16 bits of the sender's handle, or 0 without a sender;
// Command goes by the id in wParam.
void DialogObject::SendCommand(int id, HWND from) {
  PostMessage(Handle, WM_COMMAND, static_cast<WPARAM>(id),
              MAKELPARAM(static_cast<int>(from.value & 0xFFFF), BN_CLICKED));
}

void DialogObject::MouseDown(POINT at) {
  // An earlier press whose release never arrived must not carry over into this one.
  Forget();
  if (!IsWindowEnabled(Handle)) return;
  // Later controls lie above earlier ones (radio buttons above their box).
  for (auto it = Controls_.rbegin(); it != Controls_.rend(); ++it) {
    DialogControl& c = **it;
    if (!c.IsVisible() || !Contains(c.ScreenRect(), at)) continue;
    // The topmost visible control under the pointer ends the search even when it is disabled or no
    // button, so nothing beneath it is pressed.
    if (c.IsButton() && c.IsEnabled()) {
      Tracking_ = &c;
      c.Pushed = c.IsPushButton();
      SetFocus(c.Handle);
      InvalidateWindow(c.Handle);
    }
    return;
  }
  const RECT window = WindowRect();
  const int width = window.right - window.left;
  // The caption's rectangles count from the window's corner: with the window at (100, 50), a press
  // at (110, 55) becomes (10, 5).
  const POINT relative{static_cast<int16_t>(at.x - window.left),
                       static_cast<int16_t>(at.y - window.top)};
  // The close box is tested before the bar, so pressing it never starts a drag.
  TrackingCloseBox_ = Contains(CaptionCloseBox(width, Units_), relative);
  if (!TrackingCloseBox_ && Contains(CaptionBar(width, Units_), relative)) {
    // The caption is drawn here, not by a window manager, so the drag is
    // the dialog's own; the capture keeps it when the pointer outruns it.
    Dragging_ = true;
    DragFrom_ = at;
    DragCorner_ = POINT{window.left, window.top};
    SetCapture(Handle);
  }
}

void DialogObject::MouseUp(POINT at) {
  if (Dragging_) {
    // The last position is applied while Dragging_ is still set, as MouseMove would not move the
    // window without it.
    MouseMove(at);
    Dragging_ = false;
    ReleaseCapture();
    return;
  }
  if (TrackingCloseBox_) {
    TrackingCloseBox_ = false;
    const RECT window = WindowRect();
    const RECT box = CaptionCloseBox(window.right - window.left, Units_);
    const POINT relative{static_cast<int16_t>(at.x - window.left),
                         static_cast<int16_t>(at.y - window.top)};
    if (Contains(box, relative)) PostMessage(Handle, WM_SYSCOMMAND, SC_CLOSE, 0);
    return;
  }
  DialogControl* control = Tracking_;
  Tracking_ = nullptr;
  if (!control) return;
  control->Pushed = false;
  InvalidateWindow(control->Handle);
  // A release elsewhere cancels the press, so sliding off a button before letting go does nothing.
  if (Contains(control->ScreenRect(), at)) Click(*control);
}

void DialogObject::MouseMove(POINT at) {
  if (Dragging_) {
    // Each move is worked out from where the drag began, so clamping at a screen edge adds up no
    // error: corner 100, press at 110 and pointer at 150 give 140.
    MoveOnScreen(DragCorner_.x + at.x - DragFrom_.x, DragCorner_.y + at.y - DragFrom_.y);
    return;
  }
  // A held push button lifts when the pointer slides off and sinks again when it returns; it is
  // redrawn only on such a change.
  if (!Tracking_ || !Tracking_->IsPushButton()) return;
  const bool inside = Contains(Tracking_->ScreenRect(), at);
  if (inside != Tracking_->Pushed) {
    Tracking_->Pushed = inside;
    InvalidateWindow(Tracking_->Handle);
  }
}

// ---- painting ----

void DialogObject::PaintWindow(HDC paintDC, PAINTSTRUCT&) {
  if (!Template_) return;
  const RECT window = WindowRect();
  PaintDialogFrame(paintDC, window, Template_->Caption, IsWindowEnabled(Handle) != FALSE,
                   Units_);
  for (const auto& c : Controls_) {
    if (!c->IsVisible()) continue;
    PaintControlNow(*c, paintDC);
    // The control has just been painted with the frame, so its own pending paint is cancelled.
    ValidateWindow(c->Handle);
  }
  InvalidateAbove(window);
}

void DialogObject::PaintControlNow(DialogControl& control, HDC dc) {
  ControlLook look;
  look.Kind = control.Kind();
  look.Text = control.Text();
  look.Enabled = control.IsEnabled();
  look.Checked = control.Checked;
  look.Pushed = control.Pushed;
  look.Focused = GetFocus() == control.Handle;
  // This follows the focus, which is why FocusChanged redraws all the buttons and not just the two
  // involved.
  look.Default = control.IsPushButton() && DefaultButton() == &control;
  const RECT rect = control.ScreenRect();
  PaintControl(dc, rect, look, Units_);
  InvalidateAbove(rect);
}

// Each dialog redrawn this way does the same for those above it from PaintWindow, so the
// repainting works upwards and ends at the topmost.
void DialogObject::InvalidateAbove(const RECT& painted) {
  for (DialogObject* above : OtherShownDialogs(Handle, /*onlyAbove=*/true)) {
    if (Overlap(painted, above->WindowRect())) InvalidateWindow(above->Handle);
  }
}

// Keeps the pixels row by row. Whatever the dialog has already drawn there would be saved too, so
// callers restore the old place before moving and save only a hidden dialog on showing it.
void DialogObject::SaveUnder() {
  Under_.clear();
  const int screenWidth = ScreenPixelWidth(), screenHeight = ScreenPixelHeight();
  const uint32_t* pixels = ScreenPixels();
  RECT r = WindowRect();
  r.left = Clamp16(r.left, 0, screenWidth);
  // Bounding the right edge below by the clamped left one leaves an empty rectangle, never a
  // negative width, for a window wholly off the screen.
  r.right = Clamp16(r.right, r.left, screenWidth);
  r.top = Clamp16(r.top, 0, screenHeight);
  r.bottom = Clamp16(r.bottom, r.top, screenHeight);
  // Set even when there are no pixels to save, because RestoreUnder also uses it to find the other
  // dialogs to redraw.
  UnderRect_ = r;
  if (!pixels) return;
  for (int y = r.top; y < r.bottom; ++y) {
    const uint32_t* row = pixels + static_cast<size_t>(y) * screenWidth;
    Under_.insert(Under_.end(), row + r.left, row + r.right);
  }
}

void DialogObject::RestoreUnder() {
  const RECT r = UnderRect_;
  const int width = r.right - r.left;
  // The pixels go back only if the copy is complete and its area still fits the screen; after a
  // change to a smaller screen they are simply dropped.
  if (!Under_.empty() && width > 0 &&
      Under_.size() == static_cast<size_t>(width) * static_cast<size_t>(r.bottom - r.top) &&
      r.right <= ScreenPixelWidth() && r.bottom <= ScreenPixelHeight()) {
    HDC dc = GetDC(HWND{});
    size_t i = 0;
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x, ++i) {
        // A saved pixel has red in bits 16 to 23, while a COLORREF has it in the low byte, so
        // 0x102030 is taken apart into RGB(0x10, 0x20, 0x30).
        const uint32_t p = Under_[i];
        SetPixel(dc, x, y, RGB(static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8),
                               static_cast<BYTE>(p)));
      }
    }
    ReleaseDC(HWND{}, dc);
  }
  // Emptied so that a second call, as when a hidden dialog is destroyed, cannot draw old pixels
  // over newer ones.
  Under_.clear();
  // Whatever else was shown there draws itself again.
  for (DialogObject* other : OtherShownDialogs(Handle, /*onlyAbove=*/false)) {
    if (Overlap(r, other->WindowRect())) InvalidateWindow(other->Handle);
  }
}

// Drops a press or drag in progress without a click. The capture is released only if this dialog
// holds it, so another window's is left alone.
void DialogObject::Forget() {
  Tracking_ = nullptr;
  TrackingCloseBox_ = false;
  if (Dragging_ && GetCapture() == Handle) ReleaseCapture();
  Dragging_ = false;
}

// The frame stays wholly on the screen, as where a dialog opens; what it
// covered comes back and what it now covers is kept for later.
void DialogObject::MoveOnScreen(int x, int y) {
  const RECT window = WindowRect();
  const int width = window.right - window.left, height = window.bottom - window.top;
  x = Clamp16(x, 0, std::max(0, GetSystemMetrics(SM_CXSCREEN) - width));
  y = Clamp16(y, 0, std::max(0, GetSystemMetrics(SM_CYSCREEN) - height));
  if (x == window.left && y == window.top) return;
  // Where the old and new places overlap, SaveUnder has to find the restored background and not
  // this dialog's own pixels.
  RestoreUnder();
  MoveWindow(Handle, x, y, width, height, TRUE);
  SaveUnder();
}

// ---- the desktop's calls ----

DialogObject* DialogObjectOf(HWND hwnd) {
  // The cast gives null for a window object of another kind, so callers can use this as the test
  // for a dialog.
  return dynamic_cast<DialogObject*>(WindowObjectOf(hwnd));
}

// Sets this one button alone: unlike Click, it neither clears the rest of a radio group nor posts
// a command. Any value other than BST_CHECKED clears the button.
BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  DialogControl* control = dynamic_cast<DialogControl*>(WindowObjectOf(GetDlgItem(dialog, id)));
  if (!control || !control->IsButton()) return FALSE;
  const bool checked = check == BST_CHECKED;
  if (control->Checked != checked) {
    control->Checked = checked;
    InvalidateWindow(control->Handle);
  }
  return TRUE;
}

// A control that is not found reads as unchecked, the same as a cleared one.
UINT IsDlgButtonChecked(HWND dialog, int id) {
  DialogControl* control = dynamic_cast<DialogControl*>(WindowObjectOf(GetDlgItem(dialog, id)));
  return (control && control->Checked) ? BST_CHECKED : BST_UNCHECKED;
}

BOOL IsDialogMessage(HWND dialog, MSG* message) {
  DialogObject* object = DialogObjectOf(dialog);
  return (object && message && object->IsDialogMessage(*message)) ? TRUE : FALSE;
}

// The flag is shared by all dialogs and outlives each of them; left set, it would send the next
// Tab backwards.
void ResetDialogKeyState() { shiftHeld = false; }
