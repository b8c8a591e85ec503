#include "TextParsing.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "Diagnostics.h"

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isBlankText(std::string_view text) {
    for (char c : text)
        if (!isBlank(c))
            return false;
    return true;
}

std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string_view nextField(std::string_view& text, char separator) {
    size_t end = text.find(separator);
    std::string_view field = text.substr(0, end);
    if (end == std::string_view::npos)
        text = std::string_view();
    else
        text.remove_prefix(end + 1);
    return field;
}

namespace {

// Skips blanks and a '+' sign, which std::from_chars does not take. Returns the first character
// of the number, or null when none can follow: the end of the text, or a second sign.
char const* numberStart(std::string_view text) {
    char const* p = text.data();
    char const* end = p + text.size();
    while (p != end && isBlank(*p))
        ++p;
    if (p != end && *p == '+') {
        ++p;
        if (p != end && *p == '-')
            return nullptr;
    }
    return p == end ? nullptr : p;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

bool readIntPrefix(std::string_view& text, int& value) {
    char const* p = numberStart(text);
    char const* end = text.data() + text.size();
    if (!p)
        return false;
    int parsed = 0;
    auto [next, error] = std::from_chars(p, end, parsed);
    if (error != std::errc())
        return false;
    value = parsed;
    text.remove_prefix(size_t(next - text.data()));
    return true;
}

namespace {

bool isExponentMark(char c) {
    return c == 'e' || c == 'E';
}

// A stream takes an 'e' after the digits as the start of an exponent and fails when no digit
// follows it ("2100e", "5.e+"); from_chars stops before the 'e' instead. Once the number has its
// exponent, the stream too stops at a further 'e' ("1e0e" reads 1).
bool danglingExponent(char const* number, char const* p, char const* end) {
    if (p == end || !isExponentMark(*p) || std::any_of(number, p, isExponentMark))
        return false;
    ++p;
    if (p != end && (*p == '+' || *p == '-'))
        ++p;
    return p == end || !isDigit(*p);
}

// Whether a number that from_chars found out of range lies below the range rather than above it:
// its magnitude is then far below 1. Only the text tells, as from_chars leaves no value.
bool isBelowOne(char const* p, char const* end) {
    if (p != end && (*p == '-' || *p == '+'))
        ++p;
    long long integerDigits = 0, leadingFractionZeros = 0;
    bool afterPoint = false, significant = false;
    for (; p != end && (isDigit(*p) || *p == '.'); ++p) {
        if (*p == '.') {
            afterPoint = true;
            continue;
        }
        significant = significant || *p != '0';
        if (!afterPoint && significant)
            ++integerDigits;
        else if (afterPoint && !significant)
            ++leadingFractionZeros;
    }
    // The decimal order of the first significant digit.
    long long const order = integerDigits > 0 ? integerDigits - 1 : -(leadingFractionZeros + 1);
    long long exponent = 0;
    if (p != end && isExponentMark(*p)) {
        ++p;
        bool const negative = p != end && *p == '-';
        if (p != end && (*p == '+' || *p == '-'))
            ++p;
        // Far beyond any range already, and the sum below stays well inside a long long.
        long long const limit = 1000000000;
        for (; p != end && isDigit(*p); ++p)
            exponent = std::min(limit, exponent * 10 + (*p - '0'));
        exponent = negative ? -exponent : exponent;
    }
    return order + exponent < 0;
}

template <typename Real>
bool readRealPrefix(std::string_view& text, Real& value) {
    char const* p = numberStart(text);
    char const* end = text.data() + text.size();
    if (!p)
        return false;
    char const* digits = *p == '-' ? p + 1 : p;
    // Streams read neither "inf" nor "nan"; from_chars would.
    if (digits == end || !(isDigit(*digits) || *digits == '.'))
        return false;
    Real parsed = 0;
    auto [next, error] = std::from_chars(p, end, parsed);
    // A stream reads a number too small for the type as a zero of its sign, and fails on one too large.
    if (error == std::errc::result_out_of_range && isBelowOne(p, next))
        parsed = *p == '-' ? -Real(0) : Real(0);
    else if (error != std::errc() || !std::isfinite(parsed))
        return false;
    if (danglingExponent(p, next, end))
        return false;
    value = parsed;
    text.remove_prefix(size_t(next - text.data()));
    return true;
}

template <typename Number, typename Reader>
bool parseWhole(std::string_view field, Number& value, Reader read) {
    Number parsed = 0;
    if (!read(field, parsed) || !isBlankText(field))
        return false;
    value = parsed;
    return true;
}

}  // namespace

bool readFloatPrefix(std::string_view& text, float& value) {
    return readRealPrefix(text, value);
}

bool readDoublePrefix(std::string_view& text, double& value) {
    return readRealPrefix(text, value);
}

bool skipSeparator(std::string_view& text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    if (text.empty())
        return false;
    text.remove_prefix(1);
    return true;
}

bool skipFieldSeparator(std::string_view& text) {
    size_t blanks = 0;
    while (blanks < text.size() && isBlank(text[blanks]))
        ++blanks;
    text.remove_prefix(blanks);
    if (!text.empty() && (blanks == 0 || text.front() == ',' || text.front() == ';' || text.front() == '|')) {
        text.remove_prefix(1);
        return true;
    }
    return blanks > 0;
}

bool parseInt(std::string_view field, int& value) {
    return parseWhole(field, value, readIntPrefix);
}

bool parseFloat(std::string_view field, float& value) {
    return parseWhole(field, value, readFloatPrefix);
}

bool parseDouble(std::string_view field, double& value) {
    return parseWhole(field, value, readDoublePrefix);
}

bool parseNarrowedFloat(std::string_view field, float& value) {
    double parsed = 0.0;
    if (!parseDouble(field, parsed) || std::fabs(parsed) > double(std::numeric_limits<float>::max()))
        return false;
    value = float(parsed);
    return true;
}

void MalformedLines::add(int const& lineNumber) {
    if (numLines++ == 0 || lineNumber < firstLine)
        firstLine = lineNumber;
}

std::string MalformedLines::describe(char const* what) const {
    return std::to_string(numLines) + " " + what + " (first: line " + std::to_string(firstLine) + ")";
}

void MalformedLines::report(char const* path, char const* what, char const* consequence) const {
    if (numLines > 0)
        printMessage("%s in %d line%s of %s (first: line %d); %s.\n", what, numLines,
                     numLines == 1 ? "" : "s", pathForMessage(path).c_str(), firstLine, consequence);
}

void reportSkippedLines(char const* path, std::initializer_list<SkippedLineKind> kinds) {
    std::string parts;
    for (SkippedLineKind const& kind : kinds) {
        if (kind.lines.count() > 0)
            parts += (parts.empty() ? "" : "; ") + kind.lines.describe(kind.what);
    }
    if (!parts.empty())
        printMessage("Lines of %s skipped: %s.\n", pathForMessage(path).c_str(), parts.c_str());
}

bool parseNodeText(std::string_view text, std::vector<int>& ids) {
    ids.clear();
    int current = -1;
    bool const hasId = readIntPrefix(text, current);
    if (hasId) {
        int id = 0;
        std::string_view rest = text;
        while (skipSeparator(rest) && readIntPrefix(rest, id))
            ids.push_back(id);
    }
    // The history was read from the most recent element to the oldest.
    std::reverse(ids.begin(), ids.end());
    ids.push_back(current);
    return hasId;
}

bool isNodeText(std::string_view field) {
    for (;;) {
        size_t const bar = field.find('|');
        int id = 0;
        if (!parseInt(field.substr(0, bar), id))
            return false;
        if (bar == std::string_view::npos)
            return true;
        field.remove_prefix(bar + 1);
    }
}

bool nextCsvField(std::string_view& text, std::string& field) {
    field.clear();
    if (text.empty() || text.front() != '"') {
        field.assign(nextField(text, ','));
        return true;
    }
    text.remove_prefix(1);
    for (;;) {
        size_t quote = text.find('"');
        if (quote == std::string_view::npos) {
            // No closing quote on the line: the rest is the field.
            field.append(text);
            text = std::string_view();
            return false;
        }
        field.append(text.substr(0, quote));
        text.remove_prefix(quote + 1);
        if (text.empty() || text.front() != '"')
            break;
        field += '"';
        text.remove_prefix(1);
    }
    // Text between the closing quote and the next comma belongs to the field, as spreadsheets read it.
    field.append(nextField(text, ','));
    return true;
}

bool splitCsvLine(std::string_view line, std::vector<std::string>& fields) {
    fields.clear();
    bool quotesClosed = true;
    for (;;) {
        quotesClosed = nextCsvField(line, fields.emplace_back()) && quotesClosed;
        // nextField leaves a null view once no separator was left, an empty one after a final comma.
        if (line.data() == nullptr)
            return quotesClosed;
    }
}

std::string csvField(std::string const& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}
