// The end of a run by the signal that asked for it, as a host expects.
#pragma once

// Ends the process by `signal` with the signal's default action; returns
// only where there is none to take.
void EndBySignal(int signal);
