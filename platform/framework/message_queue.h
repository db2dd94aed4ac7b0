// The inside of the message queue, for the input calls and the tests.
#pragma once

#include "platform/framework/messages.h"

// Queues a message of the hardware input stream (after posted messages).
void QueueInputMessage(const MSG& msg);
// A message stamped with the time and the cursor position.
MSG MakeMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Milliseconds since the queue started, the time stamp of messages.
DWORD MessageTime();
// Queues a message already made, after the posted ones.
void QueuePostedMessage(const MSG& msg);
// The orderly way out after a terminate request is application policy: the
// queue calls this step at each look until it answers true (done). Without
// one the queue just posts the quit message.
using TerminateStep = bool (*)();
void SetTerminateStep(TerminateStep step);
// Empties both queues and forgets a posted quit, a pending terminate
// request and the script: a fresh queue for each test.
void ResetMessageQueue();
