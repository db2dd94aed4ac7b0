// Control texts with their mnemonic: "&" marks the next character as the
// control's key and is not shown; "&&" shows one "&".
#pragma once

#include <string>

struct MnemonicText {
  std::string Shown;
  int Underlined = -1;  // index into Shown, or -1
  char Key = 0;         // the marked character in upper case, or 0
};

MnemonicText ParseMnemonic(const char* text);

// The virtual-key code a key press must have to match mnemonic `key`
// (letters and digits are their own upper-case codes), or 0.
int MnemonicVirtualKey(char key);
