// The saved view the zoom can start from, read before any display opens.
#include "shell/start_view.h"

#include <cstdio>
#include <optional>
#include <string>

#include "platform/startup.h"

namespace {

std::optional<SavedView>& Loaded() {
  static std::optional<SavedView> view;
  return view;
}

}  // namespace

int LoadStartView(const std::string& path) {
  if (path.empty()) return kPlatformContinue;
  SavedView saved;
  std::string message;
  if (!SavedViewFiles().Read(path, saved, message)) {
    std::fprintf(stderr, "quillfathom: %s\n", message.c_str());
    return 2;
  }
  Loaded() = std::move(saved);
  return kPlatformContinue;
}

const SavedView* StartView() { return Loaded() ? &*Loaded() : nullptr; }
