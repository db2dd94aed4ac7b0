// The request to end the run the orderly way (SIGTERM, SIGINT, SIGHUP, a
// played-out headless script): one flag, set from anywhere, signal handlers
// included, and taken by the message queue at its next look.
#pragma once

// Safe to call from a signal handler.
void InputTerminateRequest();
// A terminate request is waiting to be taken: a backend blocked in
// WaitForInput returns when it sees one.
bool InputTerminatePending();
// Takes a terminate request if one is waiting.
bool ConsumeTerminateRequest();
