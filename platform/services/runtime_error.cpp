// The run-time error report. The location is the caller's: two 16-bit
// groups that say which check found the failure.
#include "platform/services/runtime_error.h"

#include <cstdio>

#include "platform/services/services.h"

std::string RunTimeErrorText(int number, uint16_t segment, uint16_t offset) {
  char text[64];
  std::snprintf(text, sizeof text, "Runtime error %d at %04X:%04X.", number, segment, offset);
  return text;
}

void RunTimeError(int number, uint16_t segment, uint16_t offset) {
  const std::string text = RunTimeErrorText(number, segment, offset);
  MessageBox(HWND{}, text.c_str(), "Error", MB_ICONHAND | MB_SYSTEMMODAL | MB_OK);
  ExitProgram(number);
}
