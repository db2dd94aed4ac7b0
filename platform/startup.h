// The platform's part of program start: options, backend, script, signals.
#pragma once

#include <memory>

#include "platform/display.h"
#include "platform/services/options.h"

// Opens /dev/null on any of descriptors 0, 1 and 2 that is closed, so that
// no file the program opens later takes one of their numbers (and gets its
// messages). The very first thing main does.
void EnsureStandardStreams();

// Routes SIGTERM, SIGINT and SIGHUP into the message queue's orderly way
// out (whatever disposition or mask was inherited), and ignores SIGPIPE,
// so that a dead display connection is an error. The first thing main
// does, so that a host's early SIGTERM still ends the run with status 0;
// PlatformStart does it again for callers that start there.
void InstallTerminateSignals();

// PlatformStart's answer when the program should go on running.
constexpr int kPlatformContinue = -1;
// Its answer for --render: no display is open, the signals are routed, and
// RenderRequested() says what to render.
constexpr int kPlatformRender = -2;

// Parses the platform options out of argv (the rest becomes
// CommandLineArguments), answers --help and --version, checks the script,
// opens the display backend (headless with --headless, else the one
// `makeDisplay` makes; without one, headless), seeds the clock readings and
// installs the SIGTERM/SIGINT/SIGHUP handlers. Returns kPlatformContinue,
// kPlatformRender for --render (no display opened, no lock taken),
// or the exit status main should return at once: 0 after --help or
// --version, 2 for a refused option or script, 1 when no display opens.
// A program that runs as one copy at a time (`singleCopy`) and finds
// another copy running opens no display of its own: it is about to end.
// The --render options of the command line, valid after kPlatformRender.
const PlatformOptions::RenderRequest& RenderRequested();
// The --view file of the command line (empty without one), valid once
// PlatformStart has parsed the options.
const std::string& ViewRequested();

// `beforeDisplay`, when given, runs once the options are accepted and before
// any display opens, so that the program can refuse its own input with no
// window shown: it returns kPlatformContinue or the exit status.
int PlatformStart(int argc, char** argv, std::unique_ptr<DisplayBackend> (*makeDisplay)(),
                  bool singleCopy = false, int (*beforeDisplay)() = nullptr);
