#include "config/size_setting.h"

#include "platform/services/services.h"

namespace {

std::optional<int>& RunSide() {
  static std::optional<int> side;
  return side;
}

}  // namespace

int SideSetting() {
  if (RunSide()) return *RunSide();
  return GetPrivateProfileInt(kSideSection, kSideKey, kDefaultSide, kSideFile);
}

void SetRunSide(std::optional<int> side) { RunSide() = side; }
