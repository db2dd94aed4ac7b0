// Dialog units and the frame around a dialog's client area. A dialog unit is
// a quarter of the dialog font's average character width across and an
// eighth of its character height down, so a template keeps its proportions
// whatever the font measures.
#pragma once

#include "platform/device/gdi.h"
#include "platform/win_types.h"

// The font dialogs and their controls are drawn in.
constexpr FontKind kDialogFont = FontKind::Dialog;

struct DialogUnits {
  int AverageCharWidth = 0;  // pixels
  int CharHeight = 0;        // pixels

  int ToPixelsX(int units) const { return units * AverageCharWidth / 4; }
  int ToPixelsY(int units) const { return units * CharHeight / 8; }
};

// The base units of the dialog font, measured as the desktop measures them:
// the width of the 52 letters A-Z, a-z, halved per letter and rounded.
DialogUnits MeasureDialogUnits();

// The frame a modal-frame dialog draws around its client area: a raised
// border on every side and a caption bar with a gap below it.
struct DialogFrame {
  static constexpr int kBorder = 3;
  static constexpr int kCaptionGap = 1;

  static int CaptionHeight(const DialogUnits& units) { return units.CharHeight + 5; }
  // From the window's top-left corner to the client area's.
  static int ClientLeft() { return kBorder; }
  static int ClientTop(const DialogUnits& units) {
    return kBorder + CaptionHeight(units) + kCaptionGap;
  }
  static int WindowWidth(int clientWidth) { return clientWidth + 2 * kBorder; }
  static int WindowHeight(const DialogUnits& units, int clientHeight) {
    return ClientTop(units) + clientHeight + kBorder;
  }
};
