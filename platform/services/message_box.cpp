// Message boxes and the beep. The box itself belongs to the display
// backend; without one (before start-up, in tests) it goes to stderr and is
// answered at once with its default button, as headless. In a host's
// window nobody can answer a box: it goes to stderr and is drawn into the
// window until the host ends the run.
#include <cstdio>
#include <string>

#include "platform/display.h"
#include "platform/services/services.h"

namespace {

HostWindowBox hostWindowBox = nullptr;

// Code points of bytes 0x80 ... 0x9F; 0 where code page 1252 has none.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::string AnsiToUtf8(const std::string& ansi) {
  std::string out;
  out.reserve(ansi.size() + ansi.size() / 4);
  for (unsigned char b : ansi) {
    char32_t c = b;
    if (b >= 0x80 && b <= 0x9F) c = kHighControls[b - 0x80] ? kHighControls[b - 0x80] : 0xFFFD;
    AppendUtf8(out, c);
  }
  return out;
}

int MessageBoxDefaultButton(UINT style) {
  static constexpr int kFirst[] = {IDOK, IDOK, 3 /* IDABORT */, IDYES, IDYES, 4 /* IDRETRY */};
  static constexpr int kSecond[] = {IDOK, IDCANCEL, 4 /* IDRETRY */, IDNO, IDNO, IDCANCEL};
  static constexpr int kThird[] = {IDOK, IDCANCEL, 5 /* IDIGNORE */, IDCANCEL, IDNO, IDCANCEL};
  const UINT type = style & MB_TYPEMASK;
  if (type > 5) return IDOK;
  if (style & MB_DEFBUTTON3) return kThird[type];
  if (style & MB_DEFBUTTON2) return kSecond[type];
  return kFirst[type];
}

void PrintMessageBox(const std::string& utf8Text, const std::string& utf8Caption) {
  std::fprintf(stderr, "%s: %s\n", utf8Caption.c_str(), utf8Text.c_str());
  std::fflush(stderr);
}

void SetHostWindowBox(HostWindowBox box) { hostWindowBox = box; }

int MessageBox(HWND, const char* text, const char* caption, UINT style) {
  const std::string utf8Text = AnsiToUtf8(text ? text : "");
  const std::string utf8Caption = AnsiToUtf8(caption ? caption : "");
  // A box that only tells (OK its one button) ends what it reports; one
  // that asks is answered with its default button and the run goes on.
  const bool tellsOnly = (style & MB_TYPEMASK) == MB_OK;
  if (tellsOnly && hostWindowBox && RunsInHostWindow() && CurrentDisplay()) {
    PrintMessageBox(utf8Text, utf8Caption);
    hostWindowBox(text ? text : "", caption ? caption : "");
    return MessageBoxDefaultButton(style);
  }
  if (DisplayBackend* display = CurrentDisplay()) {
    return display->ShowMessageBox(utf8Text, utf8Caption, style);
  }
  PrintMessageBox(utf8Text, utf8Caption);
  return MessageBoxDefaultButton(style);
}

// The desktop's sound has no counterpart here, and a BEL on the terminal
// would only disturb.
void MessageBeep(UINT) {}
