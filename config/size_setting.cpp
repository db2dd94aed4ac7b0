// The stored settings, read from the profile as they stand.
#include "config/size_setting.h"

#include "platform/services/services.h"

namespace {

bool StoredSwitch(const char* key, int absent) {
  return GetPrivateProfileInt(kSideSection, key, absent, kSideFile) != 0;
}

}  // namespace

int StoredSide() { return GetPrivateProfileInt(kSideSection, kSideKey, kDefaultSide, kSideFile); }

bool StoredDeep() { return StoredSwitch(kDeepKey, kDefaultDeep); }

bool StoredEveryMonitor() { return StoredSwitch(kEveryMonitorKey, kDefaultEveryMonitor); }

bool StoredSmooth() { return StoredSwitch(kSmoothKey, kDefaultSmooth); }
