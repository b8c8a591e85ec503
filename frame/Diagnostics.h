// The one road for the program's messages: progress lines and diagnostics go to standard output
// through printMessage, and a MessageCapture takes them instead while it lives (as the tests do).
#ifndef MOXVIEW_DIAGNOSTICS_H
#define MOXVIEW_DIAGNOSTICS_H

#include <string>
#include <string_view>

// Writes the printf-formatted text as it is, without adding a line end, and flushes it, so that a
// progress text shows before the computation it announces.
void printMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The printf-formatted text as printMessage would print it, for text that goes elsewhere.
std::string formattedText(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Text taken from a file (a node, a name, a field) as a message echoes it: whole when it has at most
// kMessageTextLength characters, else its first kMessageTextLength characters and "…" (U+2026),
// so that one malformed line cannot make a message of megabytes. Characters are UTF-8 sequences,
// never cut; a byte that starts no valid sequence counts as one character.
constexpr size_t kMessageTextLength = 60;
std::string textForMessage(std::string_view text);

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
