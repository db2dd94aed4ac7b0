// A control of a dialog: a child window made from one template item. It
// keeps the state the desktop's button and static controls keep (check
// mark, pushed look) and paints itself through its dialog; input reaches it
// through the dialog's IsDialogMessage.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/dialogs/dialog_navigation.h"
#include "platform/dialogs/dialog_template.h"
#include "platform/framework/window.h"

class DialogControl;

// What a control tells the window it belongs to (the dialog object): the
// control knows its dialog through this and nothing more.
class ControlOwner {
 public:
  virtual void ControlFocused(DialogControl& control) = 0;
  virtual void FocusChanged() = 0;
  virtual void PaintControlNow(DialogControl& control, HDC dc) = 0;

 protected:
  ~ControlOwner() = default;
};

class DialogControl : public WindowObject {
 public:
  // `dialog` is the window the control is a child of; `owner` hears from it.
  DialogControl(WindowObject& dialog, ControlOwner& owner, const DialogItemTemplate& item);

  // Makes the child window at `rect` (relative to the dialog window's
  // top-left corner) and shows it when the item's style says so.
  bool MakeWindow(const RECT& rect);

  int Id() const { return Item_.Id; }
  ControlKind Kind() const { return Kind_; }
  DWORD Style() const { return Item_.Style; }
  const char* Text() const { return Item_.Text; }
  const DialogItemTemplate& Item() const { return Item_; }

  bool IsEnabled() const;
  bool IsVisible() const;
  bool IsPushButton() const {
    return Kind_ == ControlKind::PushButton || Kind_ == ControlKind::DefPushButton;
  }
  bool IsButton() const { return IsPushButton() || Kind_ == ControlKind::AutoRadioButton; }
  // Buttons take the focus; statics and group boxes never do.
  bool CanTakeFocus() const { return IsButton() && IsEnabled() && IsVisible(); }
  bool IsTabStop() const { return (Item_.Style & WS_TABSTOP) != 0; }
  bool StartsGroup() const { return (Item_.Style & WS_GROUP) != 0; }
  RECT ScreenRect() const;
  // What navigation knows of it.
  ControlFacts Facts() const;

  bool Checked = false;
  bool Pushed = false;

  const char* ClassName() const override;
  void Dispatch(Message& message) override;
  void PaintWindow(HDC paintDC, PAINTSTRUCT& paintInfo) override;

 private:
  WindowObject& Dialog_;
  ControlOwner& Owner_;
  const DialogItemTemplate& Item_;
  ControlKind Kind_;
};

// A dialog's controls in template order.
using ControlList = std::vector<std::unique_ptr<DialogControl>>;
ControlFactList ControlFactsOf(const ControlList& controls);
// The position of `control` in the list, or kNoControl.
size_t IndexOfControl(const ControlList& controls, const DialogControl* control);
// The control at `index`, or null (kNoControl, or past the end).
DialogControl* ControlAt(const ControlList& controls, size_t index);
