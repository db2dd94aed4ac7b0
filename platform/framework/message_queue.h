// The inside of the message queue, for the input calls and the tests.
#pragma once

#include "platform/framework/messages.h"

// Queues a message of the hardware input stream (after posted messages).
void QueueInputMessage(const MSG& msg);
// A message stamped with the time and the cursor position.
MSG MakeMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Milliseconds since the queue started, the time stamp of messages.
DWORD MessageTime();
// Takes a terminate request (InputTerminateRequest) if one is waiting.
bool ConsumeTerminateRequest();
// Empties both queues and forgets a posted quit, a pending terminate
// request and the script: a fresh queue for each test.
void ResetMessageQueue();
