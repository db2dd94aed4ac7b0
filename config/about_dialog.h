// The About box: the main window of configuration mode. Its Size button
// opens the Size dialog; OK, Esc and Close end the program.
#pragma once

#include <span>

#include "platform/dialogs/dialog.h"

class AboutDialog : public DialogObject {
 public:
  explicit AboutDialog(WindowObject* parent);

  // Command 101: runs a fresh Size dialog modally.
  void OpenSizeDialog(Message& message);

  std::span<const CommandEntry> CommandTable() const override;
};
