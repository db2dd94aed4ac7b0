// Replaces desktop/desktop_display.cpp on Windows, where one backend shows
// the saver, its previews and its settings alike: the Win32 one.
#include "platform/desktop/desktop_display.h"

std::unique_ptr<DisplayBackend> MakeDesktopDisplay(bool /*settings*/) { return MakeWin32Display(); }
