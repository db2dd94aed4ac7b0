// A control of a dialog: a child window made from one template item. It
// keeps the state the desktop's button and static controls keep (check
// mark, pushed look) and paints itself through its dialog; input reaches it
// through the dialog's IsDialogMessage.
#pragma once

#include <string>

#include "platform/dialogs/dialog_template.h"
#include "platform/framework/window.h"

class DialogObject;

class DialogControl : public WindowObject {
 public:
  DialogControl(DialogObject& dialog, const DialogItemTemplate& item);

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

  bool Checked = false;
  bool Pushed = false;

  const char* ClassName() const override;
  void Dispatch(Message& message) override;
  void PaintWindow(HDC paintDC, PAINTSTRUCT& paintInfo) override;

 private:
  DialogObject& Dialog_;
  const DialogItemTemplate& Item_;
  ControlKind Kind_;
};
