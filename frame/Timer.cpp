#include "Timer.h"

Timer::Timer() {
    start();
}

void Timer::start() {
    gettimeofday(&startTime, nullptr);
}

double Timer::end() {
    timeval now;
    gettimeofday(&now, nullptr);
    // The microseconds are cut to whole milliseconds each on its own, so the result is always whole.
    return double(now.tv_sec - startTime.tv_sec) * 1000.0 + double(now.tv_usec / 1000) -
           double(startTime.tv_usec / 1000);
}
