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

// Text taken from a file (a node, a name, a field) as a message echoes it, so that it can neither
// drive the terminal nor split or garble the message:
// - control characters (C0, DEL, and C1 U+0080 to U+009F, which some terminals obey as well) and
//   every byte that is no part of valid UTF-8 (a stray continuation byte, a sequence cut short, an
//   overlong form, a surrogate, a code point beyond U+10FFFF) are shown as \xHH per byte, in lower
//   case: ESC as "\x1b", U+009B as "\xc2\x9b";
// - a backslash is shown as "\\", so that a shown "\x1b" always stands for an ESC of the file, never
//   for those four characters, which are shown as "\\x1b";
// - every other character, multibyte ones included, is shown as it is.
// The text is shown whole when it has at most kMessageTextLength characters, else its first
// kMessageTextLength characters and "…" (U+2026), so that one malformed line cannot make a message
// of megabytes. A character is one of the file: a valid UTF-8 sequence, or one invalid byte. It
// counts as one however long its escape, and neither an escape nor a sequence is ever cut.
constexpr size_t kMessageTextLength = 60;
std::string textForMessage(std::string_view text);

// A path as a message shows it: escaped as textForMessage does, for a path may hold text of a file
// (a meta file names the network files), but shortened only beyond kMessagePathLength characters,
// which no path the system opens reaches, as a message about a file must name it whole.
constexpr size_t kMessagePathLength = 4096;
std::string pathForMessage(std::string_view path);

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
