/*
 * Decodes UTF-8 one character at a time, checks that the sequence is valid and maps the result to
 * a single CP1252 byte. Conversion stops at the first bad character, and nothing is replaced or
 * skipped.
 */
#include "content/kit/Cp1252.h"

#include <array>
#include <cstdint>
#include <cstdio>

namespace {

// Unicode characters of CP1252 bytes 0x80-0x9F; 0 where the code page leaves the byte undefined.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// ASCII and 0xA0-0xFF keep their value; the rest must be in the table, where the index gives the
// byte. U+2122 is at index 25 and becomes 0x99. U+0081 is refused, being in neither.
bool EncodeCodePoint(char32_t code, char& byte) {
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
        byte = static_cast<char>(code);
        return true;
    }
    for (size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] != 0 && kHighControls[i] == code) {
            byte = static_cast<char>(0x80 + i);
            return true;
        }
    }
    return false;
}

std::string Describe(const char* what, char32_t code, size_t position) {
    char text[96];
    std::snprintf(text, sizeof text, "%s U+%04X at byte %zu", what, static_cast<unsigned>(code), position);
    return text;
}

}  // namespace

bool Utf8ToCp1252(std::string_view utf8, std::string& out, std::string& error) {
    out.clear();
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        const size_t start = i;
        const auto lead = static_cast<uint8_t>(utf8[i++]);
        char32_t code = 0;
        int extra = 0;
        if (lead < 0x80) {
            code = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            code = lead & 0x1F;
            extra = 1;
        } else if ((lead & 0xF0) == 0xE0) {
            code = lead & 0x0F;
            extra = 2;
        } else if ((lead & 0xF8) == 0xF0) {
            code = lead & 0x07;
            extra = 3;
        } else {
            error = Describe("malformed UTF-8 byte", lead, start);
            return false;
        }
        // Each following byte adds six bits: E2 82 AC goes from 2 to 0x82 to 0x20AC, which is then
        // written as 0x80.
        for (int k = 0; k < extra; ++k) {
            if (i >= utf8.size() || (static_cast<uint8_t>(utf8[i]) & 0xC0) != 0x80) {
                error = Describe("truncated UTF-8 sequence for", code, start);
                return false;
            }
            code = (code << 6) | (static_cast<uint8_t>(utf8[i++]) & 0x3F);
        }
        // Smallest value allowed for each count of following bytes. It rejects overlong forms: C0
        // AF decodes to 0x2F, below 0x80. Surrogates and values past U+10FFFF fail the same test.
        static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        if (code < kSmallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            error = Describe("malformed UTF-8 sequence for", code, start);
            return false;
        }
        char byte = 0;
        if (!EncodeCodePoint(code, byte)) {
            error = Describe("character not in CP1252:", code, start);
            return false;
        }
        out.push_back(byte);
    }
    return true;
}
