#include <gtest/gtest.h>

#include <cmath>

#include "Timer.h"

TEST(Timer, EndGivesWholeMillisecondsSinceTheStart) {
    Timer timer;
    timer.start();
    const double elapsed = timer.end();
    EXPECT_GE(elapsed, 0.0);
    EXPECT_LE(elapsed, 1.0);
    EXPECT_EQ(elapsed, std::floor(elapsed));
}

TEST(Timer, StartRestartsTheWatch) {
    Timer timer;
    // Busy-wait for a few milliseconds of wall clock rather than sleeping, to stay deterministic.
    Timer reference;
    while (reference.end() < 3.0) {
    }
    EXPECT_GE(timer.end(), 2.0);
    timer.start();
    EXPECT_LE(timer.end(), 1.0);
}
