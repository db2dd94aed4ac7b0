// The Windows host's command line: which of its commands each argument list
// is, and which are refused.
#include <gtest/gtest.h>

#include "platform/services/host_command_line.h"

namespace {

struct HostCase {
  std::vector<std::string> Arguments;
  bool Accepted;
  HostCommand::Kind What = HostCommand::Settings;
  uint64_t Window = 0;
};

const HostCase kCases[] = {
    {{}, true, HostCommand::Settings},
    {{"/c"}, true, HostCommand::Settings},
    {{"-C:987"}, true, HostCommand::Settings, 987},
    {{"/c:4294967295"}, true, HostCommand::Settings, 4294967295u},
    {{"/s"}, true, HostCommand::Saver},
    {{"-S", "ignored"}, true, HostCommand::Saver},
    {{"/p", "1234"}, true, HostCommand::Preview, 1234},
    {{"-L", "7"}, true, HostCommand::Preview, 7},
    {{"/P", "4294967295"}, true, HostCommand::Preview, 4294967295u},
    {{"/a"}, true, HostCommand::Password},
    {{"-A", "5"}, true, HostCommand::Password},
    // Anything else runs the saver, as before.
    {{"/x"}, true, HostCommand::Saver},
    {{"saver"}, true, HostCommand::Saver},
    {{"/p1234"}, true, HostCommand::Saver},
    // A preview needs its window; a settings window must be a number.
    {{"/p"}, false},
    {{"/p", "0"}, false},
    {{"/p", "-5"}, false},
    {{"/p", "+5"}, false},
    {{"/l", "0x10"}, false},
    {{"/p", "12 "}, false},
    {{"/p", "4294967296"}, false},
    {{"/c:"}, false},
    {{"/c:abc"}, false},
    {{"/c987"}, false},
};

TEST(HostCommandLine, EachArgumentListIsOneCommandOrRefused) {
  for (const HostCase& c : kCases) {
    std::string joined;
    for (const std::string& a : c.Arguments) joined += "[" + a + "]";
    SCOPED_TRACE(joined);
    HostCommand command;
    std::string error;
    ASSERT_EQ(ParseHostCommand(c.Arguments, command, error), c.Accepted) << error;
    if (!c.Accepted) {
      EXPECT_FALSE(error.empty());
      continue;
    }
    EXPECT_EQ(command.What, c.What);
    EXPECT_EQ(command.Window, c.Window);
  }
}

}  // namespace
