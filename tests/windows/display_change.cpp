// display_change: sets the primary monitor's mode to WIDTHxHEIGHT, as the
// display settings page does, for the tests of display changes under Wine
// (whose virtual desktop takes the new size for real). The system tells
// every window (WM_DISPLAYCHANGE). Prints the virtual screen's size then;
// status 1 when the mode was refused.
//   display_change WIDTHxHEIGHT
#include <windows.h>

#include <cstdio>

int main(int argc, char** argv) {
  int width = 0, height = 0;
  if (argc != 2 || std::sscanf(argv[1], "%dx%d", &width, &height) != 2) {
    std::fprintf(stderr, "usage: display_change WIDTHxHEIGHT\n");
    return 2;
  }
  // The current mode but for its size: its depth and rate too are asked.
  DEVMODEW mode{};
  mode.dmSize = sizeof mode;
  EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode);
  mode.dmPelsWidth = static_cast<DWORD>(width);
  mode.dmPelsHeight = static_cast<DWORD>(height);
  mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL | DM_DISPLAYFREQUENCY;
  const LONG result = ChangeDisplaySettingsExW(nullptr, &mode, nullptr, 0, nullptr);
  std::printf("%ldx%ld %ld\n", static_cast<long>(GetSystemMetrics(SM_CXVIRTUALSCREEN)),
              static_cast<long>(GetSystemMetrics(SM_CYVIRTUALSCREEN)), static_cast<long>(result));
  return result == DISP_CHANGE_SUCCESSFUL ? 0 : 1;
}
