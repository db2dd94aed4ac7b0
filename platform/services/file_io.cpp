// Small-file reading over POSIX descriptors and movable memory blocks kept
// in a table of their own. Only descriptors this file opened may be read or
// closed through it, so a stale handle can never touch someone else's file.
#include "platform/services/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <set>

#include "platform/services/open_modes.h"

namespace {

std::set<int>& OpenFiles() {
  static std::set<int> files;
  return files;
}

bool IsOurs(HFILE file) { return OpenFiles().count(file) != 0; }

struct Block {
  std::unique_ptr<BYTE[]> data;
  int locks = 0;
};

struct BlockTable {
  std::map<uint32_t, Block> blocks;
  uint32_t nextId = 1;
  size_t limit = SIZE_MAX;
};

BlockTable& Blocks() {
  static BlockTable table;
  return table;
}

Block* Find(HGLOBAL handle) {
  auto& blocks = Blocks().blocks;
  auto it = blocks.find(handle.value);
  return it == blocks.end() ? nullptr : &it->second;
}

}  // namespace

HFILE _lopen(const char* path, int mode) {
  if (!path || mode != OF_READ) return HFILE_ERROR;
  int fd;
  do {
    fd = ::open(path, kOpenToRead);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return HFILE_ERROR;
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    errno = kNotOrdinaryFile;
    return HFILE_ERROR;
  }
  OpenFiles().insert(fd);
  return fd;
}

std::string OpenErrorText(int error) {
  return error == kNotOrdinaryFile ? "not an ordinary file" : std::strerror(error);
}

UINT _lread(HFILE file, void* buffer, UINT count) {
  if (!IsOurs(file) || (!buffer && count != 0)) return static_cast<UINT>(-1);
  // A read may stop early without the file having ended; only the end of the
  // file makes the count short.
  size_t done = 0;
  auto* out = static_cast<BYTE*>(buffer);
  while (done < count) {
    const ssize_t got = ::read(file, out + done, count - done);
    if (got < 0) {
      if (errno == EINTR) continue;
      return static_cast<UINT>(-1);
    }
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return static_cast<UINT>(done);
}

LONG _llseek(HFILE file, LONG offset, int origin) {
  if (!IsOurs(file)) return -1;
  int whence;
  switch (origin) {
    case FILE_BEGIN: whence = SEEK_SET; break;
    case FILE_CURRENT: whence = SEEK_CUR; break;
    case FILE_END: whence = SEEK_END; break;
    default: return -1;
  }
  const off_t at = ::lseek(file, offset, whence);
  if (at < 0 || at > INT32_MAX) return -1;
  return static_cast<LONG>(at);
}

HFILE _lclose(HFILE file) {
  if (!IsOurs(file)) return HFILE_ERROR;
  OpenFiles().erase(file);
  return ::close(file) == 0 ? 0 : HFILE_ERROR;
}

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes) {
  BlockTable& table = Blocks();
  if (bytes > table.limit) return {};
  Block block;
  // One spare byte, so that even an empty block has an address of its own.
  block.data.reset(new (std::nothrow) BYTE[size_t{bytes} + 1]);
  if (!block.data) return {};
  if (flags & GMEM_ZEROINIT) std::memset(block.data.get(), 0, size_t{bytes} + 1);
  const uint32_t id = table.nextId++;
  table.blocks.emplace(id, std::move(block));
  return HGLOBAL{id};
}

void* GlobalLock(HGLOBAL handle) {
  Block* block = Find(handle);
  if (!block) return nullptr;
  ++block->locks;
  return block->data.get();
}

BOOL GlobalUnlock(HGLOBAL handle) {
  Block* block = Find(handle);
  if (!block || block->locks == 0) return FALSE;
  --block->locks;
  return block->locks > 0 ? TRUE : FALSE;
}

HGLOBAL GlobalFree(HGLOBAL handle) {
  if (Blocks().blocks.erase(handle.value) == 0) return handle;
  return {};
}

FileIoCounts CountFileIo() {
  FileIoCounts counts;
  counts.openFiles = OpenFiles().size();
  for (const auto& [id, block] : Blocks().blocks) {
    ++counts.liveBlocks;
    if (block.locks > 0) ++counts.lockedBlocks;
  }
  return counts;
}

void SetGlobalAllocLimit(size_t bytes) { Blocks().limit = bytes; }
