#pragma once
// Four-character type codes. A code is stored as a 32-bit value whose bytes, lowest first, read as
// its text, so a code written little-endian into a record shows as "AHHX" in the bytes.

#include <array>
#include <cstddef>
#include <cstdint>

// Characters after a terminating zero count as zero, so short texts give short codes.
constexpr uint32_t MakeFourCharCode(const char* text) {
    uint32_t code = 0;
    for (int i = 0; i < 4; ++i) {
        const char c = text[i];
        if (c == '\0') break;
        code |= static_cast<uint32_t>(static_cast<unsigned char>(c)) << (8 * i);
    }
    return code;
}

// Character 0-3 of the code's text.
constexpr char FourCharCodeChar(uint32_t code, int position) {
    return static_cast<char>((code >> (8 * position)) & 0xFF);
}

// The code as zero-terminated text.
struct FourCharText {
    char text[5];
    constexpr const char* c_str() const { return text; }
};

constexpr FourCharText FourCharCodeText(uint32_t code) {
    return FourCharText{{FourCharCodeChar(code, 0), FourCharCodeChar(code, 1), FourCharCodeChar(code, 2),
                         FourCharCodeChar(code, 3), '\0'}};
}

// A code ending in '0' to '4' is one level of a family; -1 for any other code.
constexpr int FourCharCodeLevel(uint32_t code) {
    const char last = FourCharCodeChar(code, 3);
    return (last >= '0' && last <= '4') ? last - '0' : -1;
}

// Number of blank-separated four-character codes in a list text; -1 when a word is not four long.
constexpr int CountCodeList(const char* text) {
    int count = 0;
    int length = 0;
    for (const char* p = text;; ++p) {
        if (*p == ' ' || *p == '\0') {
            if (length == 4) {
                ++count;
            } else if (length != 0) {
                return -1;
            }
            length = 0;
            if (*p == '\0') return count;
        } else {
            ++length;
        }
    }
}

// The codes of a list text in order. Pair with a static_assert on CountCodeList so that a list
// copied with a missing or extra code does not compile.
template <size_t N>
constexpr std::array<uint32_t, N> ParseCodeList(const char* text) {
    std::array<uint32_t, N> codes{};
    size_t index = 0;
    const char* p = text;
    while (*p != '\0' && index < N) {
        while (*p == ' ') ++p;
        if (*p == '\0') break;
        codes[index++] = MakeFourCharCode(p);
        p += 4;
    }
    return codes;
}
