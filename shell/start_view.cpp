// The saved view the zoom can start from, read before any display opens.
#include "shell/start_view.h"

#include <cstdio>
#include <optional>
#include <string>

#include "platform/startup.h"

namespace {

std::optional<SavedViewFile>& Loaded() {
  static std::optional<SavedViewFile> view;
  return view;
}

}  // namespace

int LoadStartView(const std::string& path) {
  if (path.empty()) return kPlatformContinue;
  SavedViewFile saved;
  std::string message;
  if (!ReadParamFile(path, saved, message)) {
    std::fprintf(stderr, "quillfathom: %s\n", message.c_str());
    return 2;
  }
  Loaded() = saved;
  return kPlatformContinue;
}

const SavedViewFile* StartView() { return Loaded() ? &*Loaded() : nullptr; }
