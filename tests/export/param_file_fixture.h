// A scratch directory per test, and the file helpers the parameter file
// tests share.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "export/param_file.h"
#include "tests/support/temp_folder.h"
#include "tests/support/whole_file.h"

class ScratchDirectory : public ::testing::Test {
 protected:
  std::string PathOf(const std::string& name) const { return directory_ + "/" + name; }

  std::string WrittenText(const ParamRecord& record) {
    const std::string path = PathOf("QFath01.TVR");
    WriteParamFile(path, record);
    return ReadWholeFile(path);
  }

  TempFolder folder_{"quill-export"};
  std::string directory_ = folder_.Path();
};

// The lines of the file as the desktop writes them: CR LF between lines,
// nothing after the last.
inline std::string JoinLines(std::initializer_list<const char*> lines) {
  std::string text;
  bool first = true;
  for (const char* line : lines) {
    if (!first) text += "\r\n";
    text += line;
    first = false;
  }
  return text;
}
