// The demonstration window: it covers the screen, draws a fixed scene
// through the graphics device, reports the keys, moves and clicks it receives
// on stdout, and ends at the first key-down that is not Shift, Ctrl or Alt
// alone. With the argument "box" it first asks a Yes/No question in a
// message box and reports the answer. A display change (the screen made
// anew at another size) draws the scene again.
#pragma once

#include <span>

#include "platform/framework/application.h"
#include "platform/framework/window.h"

// Where the scene puts its solid blocks, so that a test looking at the
// display knows what colour to expect where.
struct DemoBlock {
  int Left, Top, Right, Bottom;
  COLORREF Colour;
};
std::span<const DemoBlock> DemoBlocks();

class DemoWindow : public WindowObject {
 public:
  DemoWindow();

  std::span<const MessageEntry> MessageTable() const override;
  void PaintWindow(HDC paintDC, PAINTSTRUCT& paintInfo) override;

  void KeyDown(Message& message);
  void Mouse(Message& message);
  void DisplayChanged(Message& message);
};

class DemoApp : public Application {
 public:
  void MakeMainWindow() override;
};
