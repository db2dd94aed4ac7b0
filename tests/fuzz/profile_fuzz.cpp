// Any text as the private profile file: reading a key never fails, and a
// number written under a plain section and key name reads back as written,
// and writing it once more leaves the file as it was.
#include <fuzzer/FuzzedDataProvider.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/services/services.h"
#include "tests/fuzz/fuzz_scratch.h"
#include "tests/support/whole_file.h"

namespace {

// A name of letters and digits (never empty), from the fuzzer's bytes.
std::string PlainName(FuzzedDataProvider& input) {
  std::string name;
  for (char c : input.ConsumeRandomLengthString(12)) {
    if (std::isalnum(static_cast<unsigned char>(c))) name += c;
  }
  return name.empty() ? "Options" : name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const FuzzScratchFile file("QuilFath.ini");
  FuzzedDataProvider input(data, size);
  const std::string section = PlainName(input);
  const std::string key = PlainName(input);
  const int number = input.ConsumeIntegral<int>();
  const std::string text = input.ConsumeRemainingBytesAsString();
  file.Write(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  const char* path = file.Path().c_str();

  GetPrivateProfileInt(section.c_str(), key.c_str(), -1, path);
  const std::string value = std::to_string(number);
  if (!WritePrivateProfileString(section.c_str(), key.c_str(), value.c_str(), path)) {
    std::abort();  // a plain key in a file that could be read
  }
  const int defaultValue = number == 0 ? 1 : 0;
  if (GetPrivateProfileInt(section.c_str(), key.c_str(), defaultValue, path) != number) {
    std::abort();  // not read back as written
  }
  const std::string written = ReadWholeFile(path);
  WritePrivateProfileString(section.c_str(), key.c_str(), value.c_str(), path);
  if (ReadWholeFile(path) != written) std::abort();  // the same value again changed the file

  // Removing the key and then the section reads and writes the same lines.
  WritePrivateProfileString(section.c_str(), key.c_str(), nullptr, path);
  WritePrivateProfileString(section.c_str(), nullptr, nullptr, path);
  return 0;
}
