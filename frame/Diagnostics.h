// The one road for the program's messages: progress lines and diagnostics go to standard output
// through printMessage, and a MessageCapture takes them instead while it lives (as the tests do).
#ifndef MOXVIEW_DIAGNOSTICS_H
#define MOXVIEW_DIAGNOSTICS_H

#include <string>

// Writes the printf-formatted text as it is, without adding a line end, and flushes it, so that a
// progress text shows before the computation it announces.
void printMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Collects the messages printed while it lives, in place of standard output. Captures nest: the
// newest one takes the messages, and the one before takes them again when it goes.
class MessageCapture {
public:
    MessageCapture();
    ~MessageCapture();
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

    // The messages since the capture began or since the last take, which are then forgotten.
    std::string take();

private:
    friend void printMessage(const char* format, ...);
    MessageCapture* previous;
    std::string text;
};

#endif
