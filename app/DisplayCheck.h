// The toolkit ends the whole process with an abort (and advice to reinstall) when it cannot reach
// the X display it is to show the window on. The program entry asks first, so that a start without
// a usable display ends with one line that says what to do.
#ifndef MOXVIEW_DISPLAY_CHECK_H
#define MOXVIEW_DISPLAY_CHECK_H

#include <string>

// The line (with its line end) to print when the X display named by DISPLAY cannot be opened;
// empty when it can, and when the toolkit is told to use another: by its options -platform or
// -display among the arguments, or by QT_QPA_PLATFORM naming a platform other than X.
std::string describeUnreachableDisplay(int argc, char** argv);

#endif
