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

// The length in bytes of the UTF-8 character that starts text, 1 for a byte that starts none.
size_t characterLength(std::string_view text) {
    const unsigned char lead = static_cast<unsigned char>(text.front());
    const size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF8 ? 4 : 1;
    if (length > text.size())
        return 1;
    for (size_t k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(text[k]) & 0xC0) != 0x80)
            return 1;
    return length;
}

}  // namespace

std::string textForMessage(std::string_view text) {
    size_t end = 0;
    for (size_t characters = 0; characters < kMessageTextLength && end < text.size(); ++characters)
        end += characterLength(text.substr(end));
    if (end == text.size())
        return std::string(text);
    return std::string(text.substr(0, end)) + "\xE2\x80\xA6";  // U+2026, the ellipsis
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
