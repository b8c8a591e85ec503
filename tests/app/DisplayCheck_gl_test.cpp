#include <gtest/gtest.h>

#include <cstdlib>

#include "DisplayCheck.h"

// Under the virtual display the tests run in, the display answers.
TEST(DisplayCheck, AServedDisplayPasses) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr);
    char* program[] = {const_cast<char*>("moxview"), nullptr};
    EXPECT_EQ(describeUnreachableDisplay(1, program), "");
}
