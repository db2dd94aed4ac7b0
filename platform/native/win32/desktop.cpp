/*
 * Win32 messages and plain calls meet here in one shared State. The open calls create windows
 * whose messages reach Procedure, which turns those of interest into DesktopEvents on a queue, and
 * NextEvent dispatches system messages until that queue has something to hand out. Windows are
 * known outside by number, so a message from a window without a number yields no event. Pixels go
 * the other way, through PresentAreas, after an Exposed event or whenever the caller has new ones.
 * Nothing locks the state, and PeekMessageW sees only the calling thread's windows, so opening,
 * polling and closing belong on one thread.
 */
#include "platform/native/win32/desktop.h"

#include <windows.h>
#include <dwmapi.h>

#include <deque>
#include <map>

#include "platform/native/win32/text.h"

namespace {

constexpr wchar_t kOwnClass[] = L"QuillfathomSaver";
constexpr wchar_t kDialogClass[] = L"QuillfathomDialog";
constexpr wchar_t kTitle[] = L"Quillfathom";

// Everything the calls and the window procedure share. A null handle means that the thing does not
// exist at the moment, and the functions test for that before they use it.
struct State {
  HWND own = nullptr;
  // Tells a preview inside a host from the popup; display and density changes and PlaceOwnWindow
  // are ignored for a preview.
  bool child = false;
  HWND parent = nullptr;
  int originX = 0, originY = 0;  // where the screen's 0,0 is in the own window
  // Ordered by number, and numbers only grow, so the last entry is the dialog opened most
  // recently. OpenDialogWindow relies on this to find the owner of the next one.
  std::map<int, HWND> dialogs;
  // Never wound back, not even by CloseDesktop, so an event still queued for a closed dialog
  // cannot be taken for one of a newer dialog.
  int nextDialog = 1;
  std::deque<DesktopEvent> events;
  HANDLE timer = nullptr;
  // Performance counter value at the end of the last wait made without the compositor; 0 until
  // there has been one.
  LARGE_INTEGER lastRefresh{};
  bool pointerHidden = false;
};

State& S() {
  static State state;
  return state;
}

// Gives -1 for a window not recorded yet or already forgotten. Messages sent while CreateWindowExW
// is still running fall in this case, as the handle is stored only after it returns.
int NumberOf(HWND window) {
  State& s = S();
  if (window == s.own) return 0;
  for (const auto& [number, dialog] : s.dialogs) {
    if (dialog == window) return number;
  }
  return -1;
}

// The reverse of NumberOf: null for an unknown number, and also for 0 while there is no own
// window.
HWND WindowOf(int number) {
  State& s = S();
  if (number == 0) return s.own;
  auto it = s.dialogs.find(number);
  return it == s.dialogs.end() ? nullptr : it->second;
}

// Coordinates are unpacked as signed 16-bit values, since a captured pointer or a monitor left of
// the primary gives negative ones: a low word of 0xFFF6 is -10, not 65526. For messages that carry
// no position lParam stays 0, and so do X and Y.
void Push(DesktopEvent::Kind kind, HWND window, LPARAM lParam = 0, int button = 0) {
  DesktopEvent event;
  event.What = kind;
  event.Window = NumberOf(window);
  if (event.Window < 0) return;
  event.X = static_cast<short>(LOWORD(lParam));
  event.Y = static_cast<short>(HIWORD(lParam));
  // Exposed and Close have no pointer position, so they keep the zeros from lParam.
  if (event.Window > 0 && kind != DesktopEvent::Exposed && kind != DesktopEvent::Close) {
    // A dialog may be moving under the pointer (its caption dragged): its
    // client coordinates would count from where it was when the message
    // was made, so the pointer's place on the screen then is what counts.
    const DWORD at = GetMessagePos();
    event.X = static_cast<short>(LOWORD(at));
    event.Y = static_cast<short>(HIWORD(at));
  }
  event.Button = button;
  S().events.push_back(event);
}

void PushKey(DesktopEvent::Kind kind, HWND window, WPARAM key, LPARAM lParam) {
  DesktopEvent event;
  event.What = kind;
  event.Window = NumberOf(window);
  if (event.Window < 0) return;
  event.Key = static_cast<int>(key);
  event.Alt = (lParam & (1 << 29)) != 0;  // the context code: Alt held
  S().events.push_back(event);
}

// Black where the screen is not (the other monitors, a window larger than
// the screen); the screen itself is presented again after an Exposed.
void PaintBlack(HWND window) {
  // BeginPaint also marks the area as painted; without it the system would go on sending WM_PAINT.
  // The Exposed event that follows carries no rectangle, so its receiver cannot tell which part
  // was blackened.
  PAINTSTRUCT paint;
  const HDC context = BeginPaint(window, &paint);
  FillRect(context, &paint.rcPaint, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EndPaint(window, &paint);
}

// Shared by both window classes; NumberOf tells the own window from dialogs. Returning 0 keeps a
// message from DefWindowProcW, while a break passes it on.
LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KEYDOWN:
    // System keys stop here too, so Alt+F4 does not become a WM_CLOSE through DefWindowProcW but
    // arrives as a KeyDown with Alt set.
    case WM_SYSKEYDOWN:
      PushKey(DesktopEvent::KeyDown, window, wParam, lParam);
      return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      PushKey(DesktopEvent::KeyUp, window, wParam, lParam);
      return 0;
    case WM_SYSCHAR:
    case WM_CHAR:
      return 0;  // the framework types its own characters
    case WM_MOUSEMOVE:
      Push(DesktopEvent::MouseMove, window, lParam);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
      const bool down = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
      const int button = (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP)   ? 0
                         : (message == WM_RBUTTONDOWN || message == WM_RBUTTONUP) ? 1
                                                                                  : 2;
      Push(down ? DesktopEvent::ButtonDown : DesktopEvent::ButtonUp, window, lParam, button);
      // A press in a dialog keeps the pointer's messages there until the
      // release, so that a drag off its edge still reaches it.
      if (NumberOf(window) > 0) {
        // Capture is given up on the release of any button, even while another is still held.
        if (down) {
          SetCapture(window);
        } else {
          ReleaseCapture();
        }
      }
      return 0;
    }
    case WM_SETCURSOR:
      // Only the client area hides the pointer. Elsewhere, or when it is visible, DefWindowProcW
      // sets the class's arrow.
      if (S().pointerHidden && LOWORD(lParam) == HTCLIENT) {
        SetCursor(nullptr);
        return TRUE;
      }
      break;
    // Claims the background as erased, because PaintBlack fills the whole update area anyway and a
    // separate erase could flicker.
    case WM_ERASEBKGND:
      return TRUE;
    case WM_PAINT:
      PaintBlack(window);
      Push(DesktopEvent::Exposed, window);
      return 0;
    case WM_CLOSE:
      Push(DesktopEvent::Close, window);
      return 0;  // the program decides
    case WM_DISPLAYCHANGE:
      // The system tells every top-level window of this change, dialogs included; taking it from
      // the own window alone gives one event instead of several.
      if (window == S().own && !S().child) Push(DesktopEvent::DisplayChanged, window);
      return 0;
    case WM_DPICHANGED:
      // The own window keeps its place over the monitors' real pixels,
      // whatever size the system suggests; a change of density comes with
      // the user's scaling, which may come with new monitor rectangles.
      if (window == S().own && !S().child) {
        Push(DesktopEvent::DisplayChanged, window);
        return 0;
      }
      // A dialog's window went onto a monitor of another density: the
      // dialog lays itself out again and its window follows, rather than
      // taking the size the system suggests for the old layout.
      if (NumberOf(window) > 0) {
        DesktopEvent event;
        event.What = DesktopEvent::DensityChanged;
        event.Window = NumberOf(window);
        event.Dpi = HIWORD(wParam);
        S().events.push_back(event);
      }
      return 0;
    case WM_DESTROY:
      if (window == S().own) {
        // Pushed before the handle is cleared: afterwards NumberOf would no longer know the window
        // and the event would be dropped.
        Push(DesktopEvent::Gone, window);
        S().own = nullptr;
      }
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// Called by each function that opens a window; once both classes are registered, later calls
// return at once.
bool RegisterClasses(std::string& error) {
  static bool registered = false;
  if (registered) return true;
  WNDCLASSW own{};
  own.lpfnWndProc = Procedure;
  own.hInstance = GetModuleHandleW(nullptr);
  own.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  own.hIcon = LoadIconW(own.hInstance, MAKEINTRESOURCEW(1));
  own.lpszClassName = kOwnClass;
  WNDCLASSW dialog = own;
  dialog.lpszClassName = kDialogClass;
  if (!RegisterClassW(&own) || !RegisterClassW(&dialog)) {
    error = "cannot register the window classes (error " + std::to_string(GetLastError()) + ")";
    return false;
  }
  registered = true;
  return true;
}

}  // namespace

DesktopRect PrimaryMonitor() {
  DesktopRect r;
  r.width = GetSystemMetrics(SM_CXSCREEN);
  r.height = GetSystemMetrics(SM_CYSCREEN);
  return r;  // the primary monitor's corner is the virtual screen's 0,0
}

int PrimaryDotsPerInch() {
  // The fallback is the system's standard density of 96.
  const UINT dpi = GetDpiForSystem();
  return dpi > 0 ? static_cast<int>(dpi) : USER_DEFAULT_SCREEN_DPI;
}

std::vector<DesktopRect> DesktopMonitors() {
  std::vector<DesktopRect> monitors;
  // The callback captures nothing, as a plain function pointer is needed, so the vector travels
  // through the LPARAM. Returning TRUE continues the enumeration, also past a monitor that cannot
  // be queried. Right and bottom are exclusive: left 1920 and right 4480 make a width of 2560.
  EnumDisplayMonitors(
      nullptr, nullptr,
      [](HMONITOR monitor, HDC, LPRECT, LPARAM list) -> BOOL {
        MONITORINFO info{};
        info.cbSize = sizeof info;
        if (!GetMonitorInfoW(monitor, &info)) return TRUE;
        const RECT& r = info.rcMonitor;
        auto& found = *reinterpret_cast<std::vector<DesktopRect>*>(list);
        const DesktopRect area{r.left, r.top, r.right - r.left, r.bottom - r.top};
        if (info.dwFlags & MONITORINFOF_PRIMARY) {
          found.insert(found.begin(), area);
        } else {
          found.push_back(area);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&monitors));
  return monitors;
}

DesktopRect VirtualScreen() {
  DesktopRect r;
  r.x = GetSystemMetrics(SM_XVIRTUALSCREEN);
  r.y = GetSystemMetrics(SM_YVIRTUALSCREEN);
  r.width = GetSystemMetrics(SM_CXVIRTUALSCREEN);
  r.height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
  if (r.width <= 0 || r.height <= 0) r = PrimaryMonitor();
  return r;
}

bool OpenOwnWindow(const DesktopRect& place, int screenOriginX, int screenOriginY,
                   std::string& error) {
  if (!RegisterClasses(error)) return false;
  State& s = S();
  s.originX = screenOriginX;
  s.originY = screenOriginY;
  // Created without WS_VISIBLE, so nothing shows before ShowOwnWindow.
  s.own = CreateWindowExW(WS_EX_TOPMOST | WS_EX_APPWINDOW, kOwnClass, kTitle, WS_POPUP, place.x,
                          place.y, place.width, place.height, nullptr, nullptr,
                          GetModuleHandleW(nullptr), nullptr);
  if (!s.own) {
    error = "cannot make the window (error " + std::to_string(GetLastError()) + ")";
    return false;
  }
  return true;
}

void ShowOwnWindow() {
  State& s = S();
  if (!s.own) return;
  ShowWindow(s.own, SW_SHOW);
  SetForegroundWindow(s.own);
  SetFocus(s.own);
  // Sends the pending WM_PAINT straight away, so the window is black and its Exposed event is
  // queued before this returns.
  UpdateWindow(s.own);
}

void PlaceOwnWindow(const DesktopRect& place, int screenOriginX, int screenOriginY) {
  State& s = S();
  if (!s.own || s.child) return;
  // The origin is changed before the repaint is asked for, so that the presentation following the
  // Exposed event already uses the new offset.
  s.originX = screenOriginX;
  s.originY = screenOriginY;
  SetWindowPos(s.own, HWND_TOPMOST, place.x, place.y, place.width, place.height, SWP_NOACTIVATE);
  InvalidateRect(s.own, nullptr, FALSE);
}

// The host's window handle comes as a plain number. The size is read once, and is already written
// to width and height when creating the child fails.
bool OpenChildWindow(uint64_t parent, int& width, int& height, std::string& error) {
  if (!RegisterClasses(error)) return false;
  const HWND host = reinterpret_cast<HWND>(static_cast<uintptr_t>(parent));
  RECT client;
  if (!IsWindow(host) || !GetClientRect(host, &client)) {
    error = "no window " + std::to_string(parent);
    return false;
  }
  State& s = S();
  width = client.right - client.left;
  height = client.bottom - client.top;
  s.child = true;
  s.parent = host;
  // WS_DISABLED: the input is the host's; a preview is only looked at.
  s.own = CreateWindowExW(0, kOwnClass, kTitle, WS_CHILD | WS_VISIBLE | WS_DISABLED, 0, 0, width,
                          height, host, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!s.own) {
    error = "cannot make a window in " + std::to_string(parent) + " (error " +
            std::to_string(GetLastError()) + ")";
    return false;
  }
  return true;
}

// Meant for a preview: for the popup the parent stays null and the answer is false. A host that is
// destroyed takes its child window with it, and WM_DESTROY then clears the own handle.
bool ChildAlive() {
  const State& s = S();
  return s.own && IsWindow(s.own) && IsWindow(s.parent);
}

int OpenDialogWindow(const DesktopRect& place, const std::string& utf8Title, uint64_t owner,
                     std::string& error) {
  if (!RegisterClasses(error)) return 0;
  State& s = S();
  // The dialog draws its own frame and caption: the window is only where it
  // shows, listed on the task bar.
  const DWORD style = WS_POPUP | WS_SYSMENU;
  const RECT frame{place.x, place.y, place.x + place.width, place.y + place.height};
  // An owned window stays above its owner, so each new dialog is owned by the latest one, and the
  // first by the caller's window.
  HWND above = s.dialogs.empty() ? reinterpret_cast<HWND>(static_cast<uintptr_t>(owner))
                                 : s.dialogs.rbegin()->second;
  // A stale owner handle would make the creation fail; without one the dialog simply has no owner.
  if (above && !IsWindow(above)) above = nullptr;
  const HWND window = CreateWindowExW(WS_EX_APPWINDOW, kDialogClass, WideFromUtf8(utf8Title).c_str(), style,
                                      frame.left, frame.top, frame.right - frame.left,
                                      frame.bottom - frame.top, above, nullptr,
                                      GetModuleHandleW(nullptr), nullptr);
  if (!window) {
    error = "cannot make a dialog's window (error " + std::to_string(GetLastError()) + ")";
    return 0;
  }
  const int number = s.nextDialog++;
  // Recorded before it is shown, so that the messages ShowWindow and SetFocus cause already find
  // its number.
  s.dialogs[number] = window;
  ShowWindow(window, SW_SHOW);
  SetForegroundWindow(window);
  SetFocus(window);
  return number;
}

void MoveDialogWindow(int number, const DesktopRect& place) {
  const HWND window = WindowOf(number);
  if (!window) return;
  // SWP_NOZORDER makes the system ignore the null window to insert after, so a move leaves the
  // stacking order alone.
  SetWindowPos(window, nullptr, place.x, place.y, place.width, place.height,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void CloseDialogWindow(int number) {
  State& s = S();
  auto it = s.dialogs.find(number);
  if (it == s.dialogs.end()) return;
  const HWND window = it->second;
  // Forgotten before it is destroyed, so messages sent during the destruction produce no events.
  s.dialogs.erase(it);
  DestroyWindow(window);
}

void RaiseDialogWindow(int number) {
  if (const HWND window = WindowOf(number)) {
    SetForegroundWindow(window);
    SetFocus(window);
  }
}

void PresentAreas(int number, const uint32_t* pixels, int screenWidth, int screenHeight,
                  const DesktopRect* areas, int count, int sourceX, int sourceY) {
  const HWND window = WindowOf(number);
  if (!window || !pixels) return;
  const State& s = S();
  // Added to an area's screen position to get its place in the window. In a dialog with sourceX
  // 250, an area at x 300 is drawn at 50; in the own window with originX 1920 it is drawn at 2220.
  const int offsetX = number == 0 ? s.originX : -sourceX;
  const int offsetY = number == 0 ? s.originY : -sourceY;
  const HDC context = GetDC(window);
  for (int i = 0; i < count; ++i) {
    const DesktopRect& a = areas[i];
    // Empty areas, and those reaching above or below the screen's rows, are skipped whole rather
    // than clipped, as their rows would lie outside the pixel buffer.
    if (a.width <= 0 || a.height <= 0 || a.y < 0 || a.y + a.height > screenHeight) continue;
    // A top-down picture of the area's rows, each a whole screen row wide.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = screenWidth;
    info.bmiHeader.biHeight = -a.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // The pointer already starts at the area's first row, so the source y and the first scan line
    // are 0, while a.x is still needed because the rows are full width. 32-bit BI_RGB has blue in
    // the lowest byte, which matches 0x00RRGGBB without conversion.
    SetDIBitsToDevice(context, a.x + offsetX, a.y + offsetY, static_cast<DWORD>(a.width),
                      static_cast<DWORD>(a.height), a.x, 0, 0, static_cast<UINT>(a.height),
                      pixels + static_cast<size_t>(a.y) * screenWidth, &info, DIB_RGB_COLORS);
  }
  ReleaseDC(window, context);
  // GDI may hold drawing calls back in a batch; this sends them on now.
  GdiFlush();
}

void WaitForRefresh() {
  State& s = S();
  BOOL composed = FALSE;
  if (SUCCEEDED(DwmIsCompositionEnabled(&composed)) && composed && SUCCEEDED(DwmFlush())) return;
  // No compositor to wait for: the display's rate from the time of the last
  // refresh, on a waitable timer (Sleep's granularity is too coarse).
  int rate = 0;
  if (const HDC screen = GetDC(nullptr)) {
    rate = GetDeviceCaps(screen, VREFRESH);
    ReleaseDC(nullptr, screen);
  }
  // A driver may report 0 or 1 for the hardware's default rate, which is no number to divide by;
  // 60 stands in for it and for implausibly high values.
  if (rate <= 1 || rate > 500) rate = 60;
  LARGE_INTEGER frequency, now;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&now);
  const LONGLONG period = frequency.QuadPart / rate;
  const LONGLONG due = s.lastRefresh.QuadPart + period - now.QuadPart;
  // No wait on the first call or when a whole period has already passed: a late caller goes on at
  // once, and the next period counts from now instead of catching up.
  if (s.lastRefresh.QuadPart != 0 && due > 0 && due <= period) {
    if (!s.timer) s.timer = CreateWaitableTimerW(nullptr, TRUE, nullptr);
    LARGE_INTEGER wait;
    // With a counter at 10,000,000 a second and 60 Hz, the period is 166,666 ticks; 100,000 ticks
    // after the last refresh 66,666 remain, a wait of about 6.7 ms. The negative sign makes the
    // time relative.
    wait.QuadPart = -(due * 10000000 / frequency.QuadPart);  // relative, 100 ns units
    if (s.timer && SetWaitableTimer(s.timer, &wait, 0, nullptr, nullptr, FALSE)) {
      WaitForSingleObject(s.timer, INFINITE);
    } else {
      Sleep(static_cast<DWORD>(due * 1000 / frequency.QuadPart));
    }
  }
  QueryPerformanceCounter(&s.lastRefresh);
}

bool NextEvent(DesktopEvent& event) {
  State& s = S();
  MSG message;
  // One message may queue no event or several, so dispatching goes on until there is one or the
  // system has no more. TranslateMessage is not called, so key presses make no WM_CHAR here.
  while (s.events.empty() && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    DispatchMessageW(&message);
  }
  if (s.events.empty()) return false;
  event = s.events.front();
  s.events.pop_front();
  return true;
}

// Call it once NextEvent has returned false: MsgWaitForMultipleObjects counts input that arrived
// since the queue was last looked at, so messages left there may not end the wait. A value of -1
// becomes INFINITE.
void WaitForMessage(int milliseconds) {
  if (!S().events.empty()) return;
  MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(milliseconds), QS_ALLINPUT);
}

void CursorPosition(int& x, int& y) {
  POINT p{};
  GetCursorPos(&p);
  x = p.x;
  y = p.y;
}

void WarpCursorTo(int x, int y) { SetCursorPos(x, y); }

void ShowPointer(bool visible) {
  S().pointerHidden = !visible;
  POINT p;
  if (GetCursorPos(&p)) SetCursorPos(p.x, p.y);  // makes the system ask WM_SETCURSOR again
  if (!visible) SetCursor(nullptr);
}

int ShowDesktopMessageBox(int number, const std::string& utf8Text, const std::string& utf8Caption,
                          unsigned style) {
  const HWND owner = number >= 0 ? WindowOf(number) : nullptr;
  const bool hidden = S().pointerHidden;
  // The box runs its own message loop, which still reaches Procedure; the pointer has to be
  // visible over our windows too while someone answers. The previous setting is restored
  // afterwards.
  S().pointerHidden = false;
  const int answer = MessageBoxW(owner, WideFromUtf8(utf8Text).c_str(),
                                 WideFromUtf8(utf8Caption).c_str(), style | MB_SETFOREGROUND);
  S().pointerHidden = hidden;
  return answer;
}

void CloseDesktop() {
  State& s = S();
  for (const auto& [number, dialog] : s.dialogs) DestroyWindow(dialog);
  s.dialogs.clear();
  if (s.own) {
    const HWND own = s.own;
    // Cleared before the destruction, so a deliberate close queues no Gone event, unlike a window
    // destroyed from outside.
    s.own = nullptr;
    DestroyWindow(own);
  }
  if (s.timer) CloseHandle(s.timer);
  s.timer = nullptr;
  // Last, because destroying the windows can still queue events.
  s.events.clear();
}
