#ifndef MOXVIEW_TIMER_H
#define MOXVIEW_TIMER_H

#include <sys/time.h>

// Stopwatch over the wall clock, in whole milliseconds.
class Timer {
public:
    Timer();
    void start();
    // Milliseconds since the construction or the last start().
    double end();

private:
    timeval startTime;
};

#endif
