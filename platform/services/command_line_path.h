// A path as the command line hands it over.
#pragma once

#include <string>

// A leading "~/" is the home folder, as a shell would have made it: a host
// that hands over a file chooser's path leaves it to us. On Windows every
// '\\' becomes '/'.
std::string CommandLinePath(const char* argument);
