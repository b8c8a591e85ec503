// Fast readers for the text data files. A data set reads hundreds of thousands of fields at start,
// so files are read whole and fields are parsed in place instead of through a stream per field.
// The prefix readers accept what reading the same text with operator>> of a std::stringstream
// would accept (leading blanks, an optional sign); the whole-field readers are stricter and accept
// nothing but one number between blanks, so that a malformed field can be reported.
#ifndef MOXVIEW_TEXT_PARSING_H
#define MOXVIEW_TEXT_PARSING_H

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "TextLines.h"

bool isBlank(char c);
bool isBlankText(std::string_view text);
std::string_view trimBlanks(std::string_view text);

// The text up to the next separator; text is advanced past that separator (to its end when
// there is none, and a field read from an empty text is empty).
std::string_view nextField(std::string_view& text, char separator);

// Prefix readers: skip blanks, read one number and advance text past it. On failure text is
// left as it was. An int that overflows, and a real beyond its type's range, do not parse; a real
// too small for its type reads as a zero of its sign.
bool readIntPrefix(std::string_view& text, int& value);
bool readFloatPrefix(std::string_view& text, float& value);
bool readDoublePrefix(std::string_view& text, double& value);
// Skips blanks and one further character, as reading a char from a stream does.
bool skipSeparator(std::string_view& text);
// Skips the separator between two fields of a table line: one character ("12,0.5", "12:0.5"), with
// blanks around it or not, or blanks alone ("12 0.5", "12\t0.5"). After blanks only ',', ';' or '|'
// is taken for a separator, so that the next field is never robbed of its first character. False
// when there is neither.
bool skipFieldSeparator(std::string_view& text);

// Whole-field readers: the field, blanks around it aside, must be exactly one number.
bool parseInt(std::string_view field, int& value);
bool parseFloat(std::string_view field, float& value);
bool parseDouble(std::string_view field, double& value);
// Read as a double, as atof does, then narrowed to float; a value beyond the float range does not parse.
bool parseNarrowedFloat(std::string_view field, float& value);

// Counts the malformed lines of one file, to report them in one line instead of one per line.
class MalformedLines {
public:
    void add(int const& lineNumber);
    int count() const { return numLines; }
    // "N <what> (first: line L)", a part of a file's summary line.
    std::string describe(char const* what) const;
    // Prints "<what> in N lines of <path> (first: line L)." followed by consequence, when any.
    void report(char const* path, char const* what, char const* consequence) const;

private:
    int numLines = 0;
    int firstLine = 0;
};

// One kind of line that a reader left out, and what to call it in the file's summary line.
struct SkippedLineKind {
    MalformedLines const& lines;
    char const* what;
};

// One summary line for the lines of a file that were not used: "Lines of <path> skipped: N <what>
// (first: line L); M <what> (first: line K)." naming only the kinds that occurred; nothing when
// none did.
void reportSkippedLines(char const* path, std::initializer_list<SkippedLineKind> kinds);

enum class FirstLine { data, header };

// Reads a table whole and hands each line, after the header line if there is one, to parseLine,
// which answers false for a malformed line; the malformed lines are reported together at the end
// as MalformedLines::report does. False, with nothing parsed, when the file cannot be opened.
template <typename ParseLine>
bool readTableLines(char const* path, FirstLine firstLine, char const* what, char const* consequence,
                    ParseLine parseLine) {
    std::string text;
    if (!readWholeFile(path, text))
        return false;
    MalformedLines badLines;
    LineReader lines(text);
    std::string_view line;
    if (firstLine == FirstLine::header)
        lines.next(line);
    while (lines.next(line)) {
        if (!parseLine(line))
            badLines.add(lines.lineNumber());
    }
    badLines.report(path, what, consequence);
    return true;
}

// The ids of a node text "current|most recent|...|oldest", oldest first and current last. Any
// non-blank character separates; reading stops at the first id that does not parse, so "40|x"
// gives [40] and "40|7|" gives [7, 40]; a text without a leading id gives [-1] and false.
bool parseNodeText(std::string_view text, std::vector<int>& ids);
// Whether a field is a node text as written: integers separated by "|", each with or without blanks
// around it. Unlike parseNodeText, which reads a node out of what follows, this tells garbage ("abc",
// "17|4x", a byte-order mark before the id) from a node whose places may merely be unknown.
bool isNodeText(std::string_view field);

// Reads one comma-separated field as spreadsheets write them: a field that starts with a double
// quote runs to the closing quote, commas included, and "" inside it stands for one quote. text is
// advanced past the field's comma. False when a quoted field has no closing quote on the line; the
// field then holds the rest of the line.
bool nextCsvField(std::string_view& text, std::string& field);
// All fields of a line read that way; an empty line is one empty field. False when a quoted field
// is not closed.
bool splitCsvLine(std::string_view line, std::vector<std::string>& fields);
// The text as one such field: quoted when it holds a comma, a quote or a line break.
std::string csvField(std::string const& text);

#endif
