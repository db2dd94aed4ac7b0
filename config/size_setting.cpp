/*
 * Answers each setting from a value held in memory for this run, falling back to the profile file.
 */
#include "config/size_setting.h"

#include "platform/services/services.h"

namespace {

std::optional<int>& RunSide() {
  static std::optional<int> side;
  return side;
}

std::optional<bool>& RunDeep() {
  static std::optional<bool> deep;
  return deep;
}

}  // namespace

int SideSetting() {
  // Tests presence, not value: a run side of 0 still overrides the file.
  if (RunSide()) return *RunSide();
  return GetPrivateProfileInt(kSideSection, kSideKey, kDefaultSide, kSideFile);
}

void SetRunSide(std::optional<int> side) { RunSide() = side; }

bool DeepSetting() {
  if (RunDeep()) return *RunDeep();
  // Any nonzero number stored, even -1, reads as true.
  return GetPrivateProfileInt(kSideSection, kDeepKey, kDefaultDeep, kSideFile) != 0;
}

void SetRunDeep(std::optional<bool> deep) { RunDeep() = deep; }
