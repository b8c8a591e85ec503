/*
 * Tests describeUnreachableDisplay, which takes the program's argument count and vector and
 * returns an empty string when the start should go ahead, else a one-line message ending in
 * advice. Each case sets DISPLAY and QT_QPA_PLATFORM through EnvironmentValue, whose destructor
 * puts back the value found at construction, so cases cannot leak into each other or into later
 * tests. The first test covers an unserved, empty or unset display under the X platform; the
 * second covers arguments and platforms that leave the decision to the toolkit.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "DisplayCheck.h"

namespace {
// Sets an environment variable (or removes it, for no value) while it lives.
class EnvironmentValue {
public:
    EnvironmentValue(const char* name, const char* value) : name(name) {
        // The old value is copied into a string because a later setenv may invalidate the memory
        // getenv pointed to.
        if (const char* old = std::getenv(name))
            previous = old;
        set(value);
    }
    // A variable that was unset before is removed again rather than set empty, so unset and empty
    // stay distinct.
    ~EnvironmentValue() { set(previous ? previous->c_str() : nullptr); }
    // Copies are deleted so that only one object restores a variable.
    EnvironmentValue(const EnvironmentValue&) = delete;
    EnvironmentValue& operator=(const EnvironmentValue&) = delete;

private:
    void set(const char* value) {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // Kept as a pointer, not copied, so the name must outlive the object; the tests pass string
    // literals.
    const char* name;
    std::optional<std::string> previous;
};

// Ends in a null pointer, as an argument vector conventionally does, and is passed with count 1.
char* program[] = {const_cast<char*>("moxview"), nullptr};
const char* const kNoServer = ":9999";  // a display number no test machine serves
const std::string kAdvice =
    "; Moxview needs a graphical desktop. Without one, run it in a virtual display: "
    "xvfb-run -a -s \"-screen 0 1600x900x24\" ./scripts/run.sh\n";
}  // namespace

TEST(DisplayCheck, ADisplayWithoutServerIsNamedInOneLine) {
    struct Case {
        const char* display;
        const char* platform;
        std::string expected;
    };
    const std::string noServer = "Cannot connect to the X display \":9999\"" + kAdvice;
    // A null platform means unset; every X spelling gives the same message, and an empty DISPLAY
    // reads like an unset one.
    const Case cases[] = {
        {kNoServer, nullptr, noServer},
        {kNoServer, "", noServer},
        {kNoServer, "xcb", noServer},
        {kNoServer, "xcb:nograb", noServer},
        {nullptr, nullptr, "No X display is set (DISPLAY is empty)" + kAdvice},
        {"", nullptr, "No X display is set (DISPLAY is empty)" + kAdvice},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that each case's values are restored before the next case
        // begins.
        EnvironmentValue display("DISPLAY", c.display);
        EnvironmentValue platform("QT_QPA_PLATFORM", c.platform);
        EXPECT_EQ(describeUnreachableDisplay(1, program), c.expected)
            << "DISPLAY " << (c.display ? c.display : "unset") << ", platform "
            << (c.platform ? c.platform : "unset");
    }
}

// The toolkit's options may name another display or platform, and another platform needs no X
// display: the toolkit decides those starts itself. Other options change nothing.
TEST(DisplayCheck, StartsTheToolkitDecidesAreLeftToIt) {
    EnvironmentValue display("DISPLAY", kNoServer);
    {
        EnvironmentValue platform("QT_QPA_PLATFORM", nullptr);
        const std::vector<std::vector<const char*>> leftToTheToolkit = {
            {"moxview", "-platform", "offscreen"},
            {"moxview", "--platform", "offscreen"},
            {"moxview", "-style", "fusion", "-display", ":0"},
            {"moxview", "--display", ":0"},
        };
        // Each vector has no terminating null pointer; its size alone gives the count.
        for (const auto& arguments : leftToTheToolkit)
            EXPECT_EQ(describeUnreachableDisplay(int(arguments.size()), const_cast<char**>(arguments.data())),
                      "")
                << arguments[1];
        const char* styleOnly[] = {"moxview", "-style", "fusion"};
        // -style alone names neither a display nor a platform, so the unserved display is still
        // reported.
        EXPECT_NE(describeUnreachableDisplay(3, const_cast<char**>(styleOnly)), "");
    }
    // With a platform other than X set, the unserved DISPLAY is not reported.
    for (const char* other : {"offscreen", "wayland"}) {
        EnvironmentValue platform("QT_QPA_PLATFORM", other);
        EXPECT_EQ(describeUnreachableDisplay(1, program), "") << other;
    }
}
