// The private profile: INI files in the configuration home.
//
// Reading goes line by line and accepts LF and CR LF. Writing one key keeps
// every other line of the file as it was (sections, keys, comments, blank
// lines) and hands the whole text to the store (profile_store.h), which
// puts it in place at once, so that an interrupted write leaves either the
// old file or the new one, never a mixture. Lines are written with CR LF.
// A byte-order mark at the start is read past and written back.
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/services/ansi_case.h"
#include "platform/services/file_io.h"
#include "platform/services/profile_store.h"
#include "platform/services/services.h"
#include "platform/services/xdg_paths.h"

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

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

// The lines of the file without their line ends, and whether a UTF-8
// byte-order mark came before them. False when the file exists but cannot
// be read (errno says why); a missing file is empty.
bool ReadLines(const std::string& path, std::vector<std::string>& lines, bool* marked = nullptr) {
  lines.clear();
  // Opened without waiting: a FIFO in its place must not hold the saver.
  const HFILE file = _lopen(path.c_str(), OF_READ);
  if (file == HFILE_ERROR) return errno == ENOENT || errno == ENOTDIR;
  std::string text;
  char buffer[4096];
  UINT n;
  errno = 0;
  while ((n = _lread(file, buffer, sizeof buffer)) > 0 && n != static_cast<UINT>(-1)) {
    text.append(buffer, n);
  }
  const bool failed = n == static_cast<UINT>(-1);
  const int why = errno;
  _lclose(file);
  if (failed) {
    errno = why != 0 ? why : EIO;
    return false;
  }
  const bool mark = text.compare(0, 3, kByteOrderMark) == 0;
  if (marked) *marked = mark;
  size_t start = mark ? 3 : 0;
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

// The whole file through a temporary file in its directory; errno says why
// when it fails, and the old file is then as it was.
bool ReplaceFile(const std::string& path, const std::vector<std::string>& lines, bool marked) {
  std::string text = marked ? kByteOrderMark : "";
  for (const std::string& line : lines) text += line + "\r\n";
  return ReplaceProfileText(path, text);
}

bool HasLineBreak(const char* text) { return text && std::strpbrk(text, "\r\n") != nullptr; }

}  // namespace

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
    errno = EINVAL;
    return FALSE;
  }
  const std::string named = ProfilePath(fileName);
  const std::string path = WrittenPath(named);
  if (path.empty()) return FALSE;
  std::vector<std::string> lines;
  bool marked = false;
  if (!ReadLines(path, lines, &marked)) return FALSE;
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

  const size_t slash = named.find_last_of('/');
  if (slash != std::string::npos && slash > 0 && !MakeDirectories(named.substr(0, slash))) {
    return FALSE;
  }
  return ReplaceFile(path, lines, marked) ? TRUE : FALSE;
}
