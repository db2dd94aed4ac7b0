// preview_host: a window standing in for the screen-saver page's preview, a
// client area of 152 x 112, for the preview tests under Wine. It prints its
// handle as an unsigned decimal, then answers lines on stdin:
//   child   -> "child WxH other" (its first child: size, and whether another
//              process made it), or "none"
//   close   -> destroys the window, prints "closed" and ends
#include <windows.h>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

constexpr UINT kAsk = WM_APP + 1;
constexpr UINT kClose = WM_APP + 2;

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kAsk: {
      const HWND child = GetWindow(window, GW_CHILD);
      RECT r{};
      DWORD process = 0;
      if (!child || !GetClientRect(child, &r)) {
        std::printf("none\n");
      } else {
        GetWindowThreadProcessId(child, &process);
        std::printf("child %ldx%ld %s\n", r.right - r.left, r.bottom - r.top,
                    process != GetCurrentProcessId() ? "other" : "own");
      }
      std::fflush(stdout);
      return 0;
    }
    case kClose:
      DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

DWORD WINAPI ReadCommands(void* window) {
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line == "child") SendMessageW(static_cast<HWND>(window), kAsk, 0, 0);
    if (line == "close") {
      SendMessageW(static_cast<HWND>(window), kClose, 0, 0);
      break;
    }
  }
  return 0;
}

}  // namespace

int main() {
  WNDCLASSW type{};
  type.lpfnWndProc = Procedure;
  type.hInstance = GetModuleHandleW(nullptr);
  type.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
  type.lpszClassName = L"PreviewHost";
  RegisterClassW(&type);
  RECT frame{0, 0, 152, 112};
  AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
  const HWND window = CreateWindowW(L"PreviewHost", L"Preview", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                    40, 40, frame.right - frame.left, frame.bottom - frame.top,
                                    nullptr, nullptr, type.hInstance, nullptr);
  if (!window) return 1;
  std::printf("%llu\n", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(window)));
  std::fflush(stdout);
  CloseHandle(CreateThread(nullptr, 0, ReadCommands, window, 0, nullptr));
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  std::printf("closed\n");
  std::fflush(stdout);
  return 0;
}
