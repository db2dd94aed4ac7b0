// A fresh queue, a small screen and a window type that writes down what
// reaches it, for the tests of the framework.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/framework/application.h"
#include "platform/device/gdi.h"
#include "platform/framework/message_queue.h"
#include "platform/platform_state.h"
#include "platform/framework/script.h"
#include "platform/framework/window.h"
#include "platform/framework/window_table.h"

// Turns what passes through the queue and a window into plain strings, so that a test can compare
// whole sequences at once. FrameworkTest gives each test a fresh platform state, and its
// DrainQueue pumps the queue and returns what it read there. A LoggingWindow writes what is
// dispatched to it, and the hooks it runs, into the vector it was given. Both records use
// Describe, so a message that bypasses the queue shows up only in the window's log.
inline std::string Hex(unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, "%X", value);
  return text;
}

// "WM_KEYDOWN 74" style names of the messages the tests look at.
inline std::string Describe(UINT message, WPARAM wParam) {
  // Stays null for a message not listed below, which is then shown by number.
  const char* name = nullptr;
  switch (message) {
    case WM_NULL: name = "WM_NULL"; break;
    case WM_CREATE: name = "WM_CREATE"; break;
    case WM_DESTROY: name = "WM_DESTROY"; break;
    case WM_SETFOCUS: name = "WM_SETFOCUS"; break;
    case WM_KILLFOCUS: name = "WM_KILLFOCUS"; break;
    case WM_ENABLE: name = "WM_ENABLE"; break;
    case WM_PAINT: name = "WM_PAINT"; break;
    case WM_CLOSE: name = "WM_CLOSE"; break;
    case WM_DISPLAYCHANGE: name = "WM_DISPLAYCHANGE"; break;
    case WM_QUIT: name = "WM_QUIT"; break;
    case WM_KEYDOWN: name = "WM_KEYDOWN"; break;
    case WM_KEYUP: name = "WM_KEYUP"; break;
    case WM_CHAR: name = "WM_CHAR"; break;
    case WM_SYSKEYDOWN: name = "WM_SYSKEYDOWN"; break;
    case WM_SYSKEYUP: name = "WM_SYSKEYUP"; break;
    case WM_SYSCHAR: name = "WM_SYSCHAR"; break;
    case WM_COMMAND: name = "WM_COMMAND"; break;
    case WM_SYSCOMMAND: name = "WM_SYSCOMMAND"; break;
    case WM_MOUSEMOVE: name = "WM_MOUSEMOVE"; break;
    case WM_LBUTTONDOWN: name = "WM_LBUTTONDOWN"; break;
    case WM_LBUTTONUP: name = "WM_LBUTTONUP"; break;
    case WM_RBUTTONDOWN: name = "WM_RBUTTONDOWN"; break;
    case WM_RBUTTONUP: name = "WM_RBUTTONUP"; break;
    case WM_MBUTTONDOWN: name = "WM_MBUTTONDOWN"; break;
    case WM_MBUTTONUP: name = "WM_MBUTTONUP"; break;
    default: break;
  }
  // Key-down 0x74 gives "WM_KEYDOWN 74"; the unlisted 0x113 with wParam 1 gives "0x113 1".
  return (name ? std::string(name) : "0x" + Hex(message)) + " " + Hex(wParam);
}

// A top-level window that logs the messages dispatched to it and the
// framework hooks it runs. Key-downs and mouse moves reach methods through
// the table; everything else takes the default road.
class LoggingWindow : public WindowObject {
 public:
  // The log is kept by reference and written to during teardown as well, so it must outlive the
  // window.
  LoggingWindow(std::vector<std::string>& log, WindowObject* parent = nullptr,
                const char* title = "Test")
      : WindowObject(parent, title), Log(log) {
    Attr.X = 0;
    Attr.Y = 0;
    Attr.W = 320;
    Attr.H = 200;
  }

  std::span<const MessageEntry> MessageTable() const override {
    // Static because the returned span only points at the array.
    static const MessageEntry table[] = {
        {WM_KEYDOWN, AsMessageMethod(&LoggingWindow::KeyDown)},
        {WM_MOUSEMOVE, AsMessageMethod(&LoggingWindow::MouseMoved)},
    };
    return table;
  }
  void Dispatch(Message& message) override {
    // These two have table entries whose methods log them in their own words; a new entry that
    // logs itself needs excluding here too, or it appears twice.
    if (message.Message != WM_KEYDOWN && message.Message != WM_MOUSEMOVE) {
      Log.push_back(Describe(message.Message, message.WParam));
    }
    WindowObject::Dispatch(message);
  }
  void KeyDown(Message& message) { Log.push_back("KeyDown " + Hex(message.WParam)); }
  void MouseMoved(Message& message) {
    // Signed halves keep positions left of or above the origin negative: an LParam of 0x000AFFFF
    // logs "MouseMoved -1,10".
    Log.push_back("MouseMoved " + std::to_string(LOWORD_SIGNED(message.LParam)) + "," +
                  std::to_string(HIWORD_SIGNED(message.LParam)));
  }
  void Teardown(bool releaseObject) override {
    // Logged first, so that no member is touched after the base call.
    Log.push_back(releaseObject ? "Teardown(true)" : "Teardown(false)");
    WindowObject::Teardown(releaseObject);
  }
  void Destroyed() override {
    Log.push_back("Destroyed");
    WindowObject::Destroyed();
  }
  void PrepareWindow() override {
    Log.push_back(IsWindowVisible(Handle) ? "PrepareWindow visible" : "PrepareWindow hidden");
  }
  bool ConfirmClose() override {
    Log.push_back("ConfirmClose");
    return AgreeToClose;
  }
  void PaintWindow(HDC, PAINTSTRUCT&) override { Log.push_back("PaintWindow"); }

  std::vector<std::string>& Log;
  // Set to false to make the window refuse to close.
  bool AgreeToClose = true;
};

class FrameworkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reset comes first so that the size is set on a clean state.
    ResetPlatform();
    SetScreenSize(640, 480);
  }
  void TearDown() override { ResetPlatform(); }

  // Peeks and dispatches until the first idle moment; logs what was read.
  std::vector<std::string> DrainQueue(int limit = 100) {
    std::vector<std::string> read;
    MSG msg;
    // The limit is tested before peeking, so a queue that never empties still ends the loop and
    // the next message stays unread.
    while (limit-- > 0 && PeekMessage(&msg, HWND{}, 0, 0, PM_REMOVE)) {
      read.push_back(Describe(msg.message, msg.wParam));
      // WM_QUIT is noted but not dispatched, and reading goes on after it.
      if (msg.message != WM_QUIT) DispatchMessage(&msg);
    }
    return read;
  }

  std::vector<std::string> Log;
};

using Strings = std::vector<std::string>;
