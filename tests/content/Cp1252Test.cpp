/*
 * Table-driven checks of Utf8ToCp1252: well-formed UTF-8 must come out as one byte per character,
 * or the call must return false with an error that holds the cause. Each case gets fresh output
 * strings, so nothing carries over from the case before.
 */
#include "content/kit/Cp1252.h"

#include <gtest/gtest.h>

#include <string>

TEST(Cp1252Test, ConvertsLettersAndPunctuationOfTheCodePage) {
    struct Case {
        const char* utf8;
        const char* cp1252;
    };
    // The euro literal is split after \x80 because a hex escape takes in all the hex digits that
    // follow it, which would swallow the 5.
    const Case cases[] = {
        {"plain ASCII ~`", "plain ASCII ~`"},
        {"Caf\u00e9 \u00c4\u00d6\u00dc \u00f1\u00f9 \u00ff", "Caf\xe9 \xc4\xd6\xdc \xf1\xf9 \xff"},
        {"\u201cquoted\u201d \u2018single\u2019", "\x93quoted\x94 \x91single\x92"},
        {"\u20ac5 \u2013 \u2014 \u2026 \u2122", "\x80" "5 \x96 \x97 \x85 \x99"},
        {"\u0160\u0161\u017d\u017e\u0152\u0153\u0178", "\x8a\x9a\x8e\x9e\x8c\x9c\x9f"},
        {"", ""},
    };
    for (const Case& c : cases) {
        std::string out;
        std::string error;
        ASSERT_TRUE(Utf8ToCp1252(c.utf8, out, error)) << c.utf8 << ": " << error;
        EXPECT_EQ(out, c.cp1252) << c.utf8;
    }
}

TEST(Cp1252Test, RefusesUnmappableAndMalformedText) {
    struct Case {
        const char* utf8;
        const char* errorHolds;
    };
    // C2 81 is well-formed UTF-8 for 0x81, so it is refused by its code point and not as
    // malformed. C0 AF would decode to '/', which has a one-byte form.
    const Case cases[] = {
        {"arrow \u2192", "U+2192"},
        {"Polish \u0141", "U+0141"},
        {"emoji \U0001F600", "U+1F600"},
        {"C1 control \xc2\x81", "U+0081"},
        {"truncated \xc3", "truncated"},
        {"overlong \xc0\xaf", "malformed"},
        {"surrogate \xed\xa0\x80", "malformed"},
        {"stray \xff", "malformed"},
        {"lone continuation \x80", "malformed"},
    };
    for (const Case& c : cases) {
        std::string out;
        std::string error;
        EXPECT_FALSE(Utf8ToCp1252(c.utf8, out, error)) << c.utf8;
        EXPECT_NE(error.find(c.errorHolds), std::string::npos) << c.utf8 << " gave: " << error;
    }
}
