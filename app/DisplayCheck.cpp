/*
 * Decides, before the toolkit starts, whether the program can reach an X display, and builds the
 * one line to print when it cannot. The cheap checks come first: a -platform or -display option,
 * or a QT_QPA_PLATFORM naming another platform, returns an empty string before any connection is
 * tried. Only then is the display opened, and it is closed again at once.
 */
#include "DisplayCheck.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <cstring>

namespace {

// QT_QPA_PLATFORM holds a platform name, optionally followed by ":" and its options.
bool toolkitUsesX() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform == nullptr || platform[0] == '\0')
        return true;
    // "xcb" and "xcb:opts" count as X; "xcbx" and "wayland" do not.
    return std::strncmp(platform, "xcb", 3) == 0 && (platform[3] == '\0' || platform[3] == ':');
}

// The toolkit's own options take one dash or two.
bool namesPlatformOrDisplay(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        // Dropping one dash turns "--display" into "-display", so both spellings match.
        const char* option = std::strncmp(argv[i], "--", 2) == 0 ? argv[i] + 1 : argv[i];
        if (std::strcmp(option, "-platform") == 0 || std::strcmp(option, "-display") == 0)
            return true;
    }
    return false;
}

bool canOpenDisplay() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    XCloseDisplay(display);
    return true;
}

}  // namespace

std::string describeUnreachableDisplay(int argc, char** argv) {
    if (namesPlatformOrDisplay(argc, argv) || !toolkitUsesX() || canOpenDisplay())
        return std::string();
    const char* name = std::getenv("DISPLAY");
    const std::string what = name == nullptr || name[0] == '\0'
                                 ? std::string("No X display is set (DISPLAY is empty)")
                                 : "Cannot connect to the X display \"" + std::string(name) + "\"";
    return what +
           "; Moxview needs a graphical desktop. Without one, run it in a virtual display: "
           "xvfb-run -a -s \"-screen 0 1600x900x24\" ./scripts/run.sh\n";
}
