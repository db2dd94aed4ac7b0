// Reading the mnemonic out of a control's text.
#include "platform/dialogs/dialog_text.h"

#include "platform/services/ansi_case.h"

MnemonicText ParseMnemonic(const char* text) {
  MnemonicText result;
  if (!text) return result;
  for (const char* p = text; *p; ++p) {
    if (*p != '&') {
      result.Shown.push_back(*p);
      continue;
    }
    ++p;
    if (!*p) break;  // a lone "&" at the end marks nothing
    if (*p != '&' && result.Underlined < 0) {
      result.Underlined = static_cast<int>(result.Shown.size());
      result.Key = AnsiUpper(*p);
    }
    result.Shown.push_back(*p);
  }
  return result;
}

int MnemonicVirtualKey(char key) {
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return key;
  return 0;
}
