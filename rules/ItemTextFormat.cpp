/*
 * Expands a format in one pass into a growing string and cuts it to the caller's buffer at the
 * end. Plain characters are copied, while accepted conversions are rebuilt by Convert from their
 * checked flags and width and the next argument.
 */
#include "rules/ItemTextFormat.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Two digits limit padding to 99 characters. A third digit makes the conversion unacceptable, so
// "%123d" comes out as written.
constexpr size_t kMaxWidthDigits = 2;

bool IsFlag(char c) { return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// One argument through a conversion whose flags and width were checked; the conversion letter
// follows the argument's kind, so a text never meets %d.
std::string Convert(const std::string& flagsAndWidth, const ItemFormatArgument& arg) {
    // The argument decides the letter: "%3s" meeting the number 7 is printed as "%3d", two blanks
    // and a 7.
    const std::string conversion = "%" + flagsAndWidth + (arg.text != nullptr ? "s" : "d");
    auto print = [&](char* buffer, size_t size) {
        return arg.text != nullptr ? std::snprintf(buffer, size, conversion.c_str(), arg.text)
                                   : std::snprintf(buffer, size, conversion.c_str(), static_cast<int>(arg.number));
    };
    // The first pass only measures. An empty result and a printing error both give an empty piece.
    const int length = print(nullptr, 0);
    if (length <= 0) return {};
    // The extra character holds the terminator snprintf writes; the resize below drops it again.
    std::string piece(static_cast<size_t>(length) + 1, '\0');
    print(piece.data(), piece.size());
    piece.resize(static_cast<size_t>(length));
    return piece;
}

}  // namespace

size_t FormatItemText(char* out, size_t outSize, const char* format, std::initializer_list<ItemFormatArgument> args) {
    if (out == nullptr || outSize == 0) return 0;
    std::string result;
    const ItemFormatArgument* next = args.begin();
    const char* p = format != nullptr ? format : "";
    while (*p != '\0') {
        if (*p != '%') {
            result += *p++;
            continue;
        }
        const char* start = p++;
        if (*p == '%') {
            result += '%';
            ++p;
            continue;
        }
        std::string flagsAndWidth;
        while (IsFlag(*p)) flagsAndWidth += *p++;
        size_t digits = 0;
        while (IsDigit(*p) && digits < kMaxWidthDigits) {
            flagsAndWidth += *p++;
            ++digits;
        }
        const char conversion = *p;
        if (IsDigit(conversion) ||
            (conversion != 's' && conversion != 'd' && conversion != 'i' && conversion != 'u')) {
            // Not a conversion we fill: keep the characters as written.
            result.append(start, static_cast<size_t>(p - start));
            // p stays on the character that was refused, so the loop looks at it afresh: it may be
            // plain text, a new percent sign or the end.
            continue;
        }
        ++p;
        // The conversion has already been skipped, so with no argument left it vanishes from the
        // text.
        if (next != args.end()) result += Convert(flagsAndWidth, *next++);
    }
    const size_t length = result.size() < outSize - 1 ? result.size() : outSize - 1;
    std::memcpy(out, result.data(), length);
    out[length] = '\0';
    return length;
}
