// Another thread for an arithmetic's work on the views to come (the deep
// zoom's next reference orbit), lent by whoever may start threads: the
// core never does. One piece of work at a time; the arithmetic starts it
// where it used to begin the slices and waits for it where it would have
// finished them, so that what it computes and when it is taken up are the
// same as on one thread.
#pragma once

class AheadRunner {
 public:
  virtual ~AheadRunner() = default;
  // work(context) on the other thread; returns at once. The work started
  // before has returned (Wait was called since).
  virtual void Start(void (*work)(void*), void* context) = 0;
  // Returns once the work last started has returned; at once when none is
  // running.
  virtual void Wait() = 0;
};
