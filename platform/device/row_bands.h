// Threads that share out the rows of one large piece of pixel work (a
// smooth frame, a fade's blend at 4K) so that it fits a refresh: the
// caller draws band 0, up to kMostRowBands - 1 threads kept for the
// program's life the others, and the call returns when every band is
// done. Started on first use; a frame allocates nothing.
#pragma once

constexpr int kMostRowBands = 4;

// The bands a call may ask for: the cores there are, at most kMostRowBands.
int RowBandThreads();
// work(context, k) for k = 0 ... bands - 1 (at most RowBandThreads()), all
// at once.
void RunRowBands(int bands, void (*work)(void*, int), void* context);
// Ends the threads (a device reset; a forked test child must not inherit
// them). The next call starts them again.
void StopRowBands();
