// The private profile: INI files in the configuration home.
//
// Reading goes line by line and accepts LF and CR LF. Writing one key keeps
// every other line of the file as it was (sections, keys, comments, blank
// lines), writes the whole text into a temporary file in the same directory
// and renames it over the old one, so that an interrupted write leaves
// either the old file or the new one, never a mixture. Lines are written
// with CR LF.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/ansi_case.h"
#include "platform/profile_seam.h"
#include "platform/services.h"
#include "platform/xdg_paths.h"

int (*ProfileRename)(const char* from, const char* to) = ::rename;

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Trimmed(const std::string& text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

// The section a header line names, or false for any other line.
bool SectionName(const std::string& line, std::string& name) {
  const std::string t = Trimmed(line);
  if (t.empty() || t[0] != '[') return false;
  const size_t close = t.find(']');
  if (close == std::string::npos) return false;
  name = Trimmed(t.substr(1, close - 1));
  return true;
}

// The key and value of a key line, or false for a comment or other line.
bool KeyLine(const std::string& line, std::string& key, std::string& value) {
  const std::string t = Trimmed(line);
  if (t.empty() || t[0] == ';' || t[0] == '#' || t[0] == '[') return false;
  const size_t equals = t.find('=');
  if (equals == std::string::npos) return false;
  key = Trimmed(t.substr(0, equals));
  value = Trimmed(t.substr(equals + 1));
  return true;
}

// The lines of the file without their line ends. False when the file
// exists but cannot be read; a missing file is empty.
bool ReadLines(const std::string& path, std::vector<std::string>& lines) {
  lines.clear();
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return errno == ENOENT || errno == ENOTDIR;
  std::string text;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return false;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return true;
}

// Where a section's lines end: the next header, or the end of the file.
size_t SectionEnd(const std::vector<std::string>& lines, size_t header) {
  std::string name;
  for (size_t i = header + 1; i < lines.size(); ++i) {
    if (SectionName(lines[i], name)) return i;
  }
  return lines.size();
}

size_t FindSection(const std::vector<std::string>& lines, const char* section) {
  std::string name;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (SectionName(lines[i], name) && SameAnsiText(name, section)) return i;
  }
  return lines.size();
}

size_t FindKey(const std::vector<std::string>& lines, size_t header, const char* key) {
  const size_t end = SectionEnd(lines, header);
  std::string name, value;
  for (size_t i = header + 1; i < end; ++i) {
    if (KeyLine(lines[i], name, value) && SameAnsiText(name, key)) return i;
  }
  return end;
}

// A decimal number at the start of `text`, saturated to the int range.
bool LeadingInteger(const std::string& text, int& result) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  long long value = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    if (value <= static_cast<long long>(INT_MAX) + 1) value = value * 10 + (text[i] - '0');
  }
  if (negative) value = -value;
  if (value > INT_MAX) value = INT_MAX;
  if (value < INT_MIN) value = INT_MIN;
  result = static_cast<int>(value);
  return true;
}

bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

mode_t NewFileMode(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) == 0) return info.st_mode & 07777;
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// The whole file through a temporary file in its directory.
bool ReplaceFile(const std::string& path, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  const size_t slash = path.find_last_of('/');
  const std::string directory = slash == std::string::npos ? "." : path.substr(0, slash);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string temporary = directory + "/." + base + ".XXXXXX";
  const int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, text) && fchmod(fd, NewFileMode(path)) == 0 && fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  ok = ok && ProfileRename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) ::unlink(temporary.c_str());
  return ok;
}

bool HasLineBreak(const char* text) { return text && std::strpbrk(text, "\r\n") != nullptr; }

}  // namespace

std::string ProfilePath(const char* fileName) {
  const std::string name = fileName ? fileName : "";
  if (!name.empty() && name[0] == '/') return name;
  return ConfigHome() + "/quillfathom/" + name;
}

int GetPrivateProfileInt(const char* section, const char* key, int defaultValue,
                         const char* fileName) {
  if (!section || !key) return defaultValue;
  std::vector<std::string> lines;
  if (!ReadLines(ProfilePath(fileName), lines)) return defaultValue;
  const size_t header = FindSection(lines, section);
  if (header == lines.size()) return defaultValue;
  const size_t line = FindKey(lines, header, key);
  std::string name, value;
  if (line == lines.size() || !KeyLine(lines[line], name, value)) return defaultValue;
  int result = defaultValue;
  return LeadingInteger(value, result) ? result : defaultValue;
}

BOOL WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const char* fileName) {
  // A line break would make lines of its own and change other keys.
  if (!section || !fileName || HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value)) {
    return FALSE;
  }
  const std::string path = ProfilePath(fileName);
  std::vector<std::string> lines;
  if (!ReadLines(path, lines)) return FALSE;
  const size_t header = FindSection(lines, section);
  const bool sectionFound = header < lines.size();

  if (!key) {
    if (!sectionFound) return TRUE;
    lines.erase(lines.begin() + static_cast<long>(header),
                lines.begin() + static_cast<long>(SectionEnd(lines, header)));
  } else if (sectionFound) {
    const size_t end = SectionEnd(lines, header);
    const size_t line = FindKey(lines, header, key);
    if (line < end) {
      if (value) {
        lines[line] = std::string(key) + "=" + value;
      } else {
        lines.erase(lines.begin() + static_cast<long>(line));
      }
    } else if (value) {
      // After the section's last line that is not blank.
      size_t at = end;
      while (at > header + 1 && Trimmed(lines[at - 1]).empty()) --at;
      lines.insert(lines.begin() + static_cast<long>(at), std::string(key) + "=" + value);
    } else {
      return TRUE;
    }
  } else {
    if (!value) return TRUE;
    if (!lines.empty() && !Trimmed(lines.back()).empty()) lines.emplace_back();
    std::string heading = "[";  // built up in steps: gcc 12 misreads "[" + string
    heading += section;
    heading += ']';
    lines.push_back(heading);
    lines.push_back(std::string(key) + "=" + value);
  }

  const size_t slash = path.find_last_of('/');
  if (slash != std::string::npos && slash > 0 && !MakeDirectories(path.substr(0, slash))) {
    return FALSE;
  }
  return ReplaceFile(path, lines) ? TRUE : FALSE;
}
