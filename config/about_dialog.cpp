// The About box and its one command.
#include "config/about_dialog.h"

#include "config/size_dialog.h"
#include "platform/framework/application.h"

namespace {

constexpr int kSizeButton = 101;

const CommandEntry kAboutCommands[] = {
    {kSizeButton, AsCommandMethod(&AboutDialog::OpenSizeDialog)},
};

}  // namespace

AboutDialog::AboutDialog(WindowObject* parent) : DialogObject(parent, "About") {}

void AboutDialog::OpenSizeDialog(Message&) {
  // The end code tells nothing the About box needs: the dialog has stored
  // the choice itself.
  TheApplication()->RunDialog(new SizeDialog(this));
}

std::span<const CommandEntry> AboutDialog::CommandTable() const { return kAboutCommands; }
