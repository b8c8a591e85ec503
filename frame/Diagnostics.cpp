#include "Diagnostics.h"

#include <cstdarg>
#include <cstdio>
#include <utility>

namespace {

MessageCapture* activeCapture = nullptr;

std::string formatted(const char* format, va_list arguments) {
    va_list measuring;
    va_copy(measuring, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    if (length <= 0)
        return std::string();
    std::string text(size_t(length) + 1, '\0');
    std::vsnprintf(&text[0], text.size(), format, arguments);
    text.pop_back();
    return text;
}

// The lead bytes of one form of well-formed UTF-8 sequence, its length, and the range its second
// byte must lie in; further bytes are any continuation byte. Overlong forms, surrogates and code
// points beyond U+10FFFF have a lead or a second byte outside every form.
struct SequenceForm {
    unsigned char firstLead, lastLead;
    size_t length;
    unsigned char lowestSecond, highestSecond;
};

constexpr SequenceForm kSequenceForms[] = {
    {0xC2, 0xDF, 2, 0x80, 0xBF}, {0xE0, 0xE0, 3, 0xA0, 0xBF}, {0xE1, 0xEC, 3, 0x80, 0xBF},
    {0xED, 0xED, 3, 0x80, 0x9F}, {0xEE, 0xEF, 3, 0x80, 0xBF}, {0xF0, 0xF0, 4, 0x90, 0xBF},
    {0xF1, 0xF3, 4, 0x80, 0xBF}, {0xF4, 0xF4, 4, 0x80, 0x8F},
};

unsigned char byteAt(std::string_view text, size_t k) {
    return static_cast<unsigned char>(text[k]);
}

// The length in bytes of the valid UTF-8 character that starts text, 0 when its first byte starts
// none.
size_t validCharacterLength(std::string_view text) {
    const unsigned char lead = byteAt(text, 0);
    if (lead < 0x80)
        return 1;
    for (const SequenceForm& form : kSequenceForms) {
        if (lead < form.firstLead || lead > form.lastLead)
            continue;
        if (text.size() < form.length || byteAt(text, 1) < form.lowestSecond ||
            byteAt(text, 1) > form.highestSecond)
            return 0;
        for (size_t k = 2; k < form.length; ++k)
            if ((byteAt(text, k) & 0xC0) != 0x80)
                return 0;
        return form.length;
    }
    return 0;
}

// C0 controls and DEL are one byte; C1 controls, U+0080 to U+009F, are 0xC2 0x80 to 0xC2 0x9F.
bool isControlCharacter(std::string_view character) {
    const unsigned char lead = byteAt(character, 0);
    if (character.size() == 1)
        return lead < 0x20 || lead == 0x7F;
    return lead == 0xC2 && byteAt(character, 1) < 0xA0;
}

void appendEscapedBytes(std::string_view bytes, std::string& shown) {
    static const char hexDigits[] = "0123456789abcdef";
    for (size_t k = 0; k < bytes.size(); ++k) {
        shown += "\\x";
        shown += hexDigits[byteAt(bytes, k) >> 4];
        shown += hexDigits[byteAt(bytes, k) & 0xF];
    }
}

// Appends the first character of text as a message shows it; returns its length in text.
size_t appendShownCharacter(std::string_view text, std::string& shown) {
    const size_t length = validCharacterLength(text);
    if (length == 0) {
        appendEscapedBytes(text.substr(0, 1), shown);
        return 1;
    }
    const std::string_view character = text.substr(0, length);
    if (character == "\\")
        shown += "\\\\";
    else if (isControlCharacter(character))
        appendEscapedBytes(character, shown);
    else
        shown += character;
    return length;
}

std::string shownText(std::string_view text, size_t maxCharacters) {
    std::string shown;
    size_t end = 0;
    for (size_t characters = 0; characters < maxCharacters && end < text.size(); ++characters)
        end += appendShownCharacter(text.substr(end), shown);
    if (end < text.size())
        shown += "\xE2\x80\xA6";  // U+2026, the ellipsis
    return shown;
}

}  // namespace

std::string textForMessage(std::string_view text) {
    return shownText(text, kMessageTextLength);
}

std::string pathForMessage(std::string_view path) {
    return shownText(path, kMessagePathLength);
}

std::string formattedText(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::string text = formatted(format, arguments);
    va_end(arguments);
    return text;
}

void printMessage(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const std::string text = formatted(format, arguments);
    va_end(arguments);
    if (activeCapture) {
        activeCapture->text += text;
    } else {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
    }
}

MessageCapture::MessageCapture() : previous(activeCapture) {
    activeCapture = this;
}

MessageCapture::~MessageCapture() {
    activeCapture = previous;
}

std::string MessageCapture::take() {
    return std::exchange(text, std::string());
}
