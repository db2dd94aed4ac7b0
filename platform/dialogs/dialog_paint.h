// Drawing dialogs in the desktop's classic look: a grey face, raised and
// sunken 3-D edges, a caption bar, and the controls a template can hold.
// Everything is drawn straight onto the screen's context in screen pixels;
// windows have no surface of their own.
#pragma once

#include "platform/device/gdi.h"
#include "platform/dialogs/dialog_template.h"
#include "platform/dialogs/dialog_units.h"

namespace dialog_colours {
constexpr COLORREF kFace = RGB(0xC0, 0xC0, 0xC0);
constexpr COLORREF kShadow = RGB(0x80, 0x80, 0x80);
constexpr COLORREF kHighlight = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF kDarkShadow = RGB(0x00, 0x00, 0x00);
constexpr COLORREF kText = RGB(0x00, 0x00, 0x00);
constexpr COLORREF kGreyText = RGB(0x80, 0x80, 0x80);
constexpr COLORREF kWindow = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF kActiveCaption = RGB(0x00, 0x00, 0x80);
constexpr COLORREF kInactiveCaption = RGB(0x80, 0x80, 0x80);
constexpr COLORREF kActiveCaptionText = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF kInactiveCaptionText = RGB(0xC0, 0xC0, 0xC0);
}  // namespace dialog_colours

// How a control is to look at this moment.
struct ControlLook {
  ControlKind Kind = ControlKind::Static;
  const char* Text = "";
  bool Enabled = true;
  bool Checked = false;  // radio buttons
  bool Pushed = false;   // push buttons held down
  bool Focused = false;
  bool Default = false;  // the push button Enter presses
};

// The frame, caption bar and the empty face of a dialog whose window covers
// `window` (screen pixels).
void PaintDialogFrame(HDC dc, const RECT& window, const char* caption, bool active,
                      const DialogUnits& units);
// A control covering `rect` (screen pixels).
void PaintControl(HDC dc, const RECT& rect, const ControlLook& look, const DialogUnits& units);

// The caption bar (the close box on it), relative to the window's top-left
// corner: where a press starts dragging the dialog.
RECT CaptionBar(int windowWidth, const DialogUnits& units);
// The caption's close box, relative to the window's top-left corner.
RECT CaptionCloseBox(int windowWidth, const DialogUnits& units);
