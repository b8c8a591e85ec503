// Whole text files and their lines, shared by every reader of the data files, so that they all
// agree on what a line is.
#ifndef MOXVIEW_TEXT_LINES_H
#define MOXVIEW_TEXT_LINES_H

#include <string>
#include <string_view>

// Reads the whole file into text, from after a byte-order mark as open_file leaves it; false, after
// open_file's message, when it cannot be opened.
bool readWholeFile(char const* path, std::string& text);

// Walks a text line by line. A line ends at "\r\n", at "\n" or at a "\r" alone (files saved by old
// Mac programs end their lines so), none of which belongs to the line; a last line without a line
// end still counts, an empty text has no line.
class LineReader {
public:
    explicit LineReader(std::string_view text);
    bool next(std::string_view& line);
    // Number of the line last returned, 1 for the first.
    int lineNumber() const { return number; }

private:
    std::string_view text;
    size_t position = 0;
    // The next '\n' at or after position, or npos: kept between lines, so that a text whose lines
    // all end in a lone '\r' is not searched to its end for every line.
    size_t lineFeed = std::string_view::npos;
    int number = 0;
};

#endif
