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

}  // namespace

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
