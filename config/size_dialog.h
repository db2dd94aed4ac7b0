// The Size dialog: chooses the side of the square image (full screen,
// 1000, 800, 600 or 400 pixels) and stores it when OK is pressed.
#pragma once

#include "platform/dialogs/dialog.h"

class SizeDialog : public DialogObject {
 public:
  explicit SizeDialog(WindowObject* parent);

  // Checks the stored choice; enables the sizes the screen is high enough
  // for.
  void PrepareWindow() override;
  // Stores the checked choice, if any; says so in a box when it cannot be
  // stored. Always agrees.
  bool ConfirmClose() override;
};
