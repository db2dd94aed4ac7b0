// The Size dialog: the stored side shown as the checked radio button, and
// the checked button stored on OK.
#include "config/size_dialog.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "config/size_setting.h"
#include "platform/services/file_io.h"
#include "platform/services/services.h"
#include "platform/framework/window_table.h"
#include "platform/framework/cursor.h"

namespace {

constexpr int kFullScreenButton = 100;
// The size buttons carry their side as control id, smallest first.
constexpr int kSizeButtons[] = {400, 600, 800, 1000};
// The order in which ConfirmClose looks for the checked button.
constexpr int kConfirmOrder[] = {kFullScreenButton, 1000, 800, 600, 400};
constexpr const char* kSaveFailed = "The settings could not be saved: ";
constexpr const char* kSaveFailedCaption = "Quillfathom";

}  // namespace

SizeDialog::SizeDialog(WindowObject* parent) : DialogObject(parent, "Size") {}

void SizeDialog::PrepareWindow() {
  DialogObject::PrepareWindow();
  const int stored = StoredSide();
  if (stored == 0) CheckDlgButton(Handle, kFullScreenButton, BST_CHECKED);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  for (const int side : kSizeButtons) {
    // A side taller than the screen stays disabled, even when stored.
    if (screenHeight >= side) {
      EnableWindow(GetDlgItem(Handle, side), TRUE);
      if (stored == side) CheckDlgButton(Handle, side, BST_CHECKED);
    }
  }
}

bool SizeDialog::ConfirmClose() {
  for (const int id : kConfirmOrder) {
    if (IsDlgButtonChecked(Handle, id) != BST_CHECKED) continue;
    const std::string value = id == kFullScreenButton ? "0" : std::to_string(id);
    if (!WritePrivateProfileString(kSideSection, kSideKey, value.c_str(), kSideFile)) {
      // The dialog closes all the same; the old setting stays in force.
      const std::string text = std::string(kSaveFailed) + OpenErrorText(errno);
      MessageBox(Handle, text.c_str(), kSaveFailedCaption, MB_OK | MB_ICONEXCLAMATION);
    }
    break;
  }
  return true;
}
