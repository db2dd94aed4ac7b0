#include "tests/support/temp_folder.h"

#include <stdlib.h>

#include <cerrno>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Gives the owner every right on `folder` and the folders below it, never
// through a link, so that a test that took rights away cannot keep its
// files from being removed.
void OpenUp(const fs::path& folder) {
  std::error_code ignored;
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ignored);
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->symlink_status(ignored).type() == fs::file_type::directory) OpenUp(it->path());
  }
}

}  // namespace

TempFolder::TempFolder(std::string_view prefix, const fs::path& parent) {
  std::string pattern = (parent / (std::string(prefix) + "-XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
  }
  path_ = pattern;
}

TempFolder::~TempFolder() {
  if (kept_) return;
  std::error_code ec;
  fs::remove_all(path_, ec);
  if (!ec) return;
  OpenUp(path_);
  fs::remove_all(path_, ec);
}
