// The signals that end a run, and the standard streams kept taken, set up
// before anything else of the program runs.
#pragma once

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
