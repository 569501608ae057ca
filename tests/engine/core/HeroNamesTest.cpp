/*
 * Checks how hero names become file names and which names may serve as a voice folder.
 */
#include "engine/core/HeroNames.h"

#include <gtest/gtest.h>

#include <string>

TEST(HeroNames, SanitiseReplacesEveryUnsafeCharacter) {
    char text[] = "a.b>c<d*e?f|g\\h/i%j;k:l\"m'n o_p";
    SanitiseFileName(text);
    EXPECT_STREQ(text, "a_b_c_d_e_f_g_h_i_j_k_l_m_n o_p");
    std::string name = "Sir.Bob";
    SanitiseFileName(name);
    EXPECT_EQ(name, "Sir_Bob");
    // The cast selects the char pointer overload; null must be accepted.
    SanitiseFileName(static_cast<char*>(nullptr));
}

TEST(HeroNames, VoiceFolderNamesAreOneToNineteenPlainCharacters) {
    for (const char* good : {"Bob", "Sir.Bob", "O'Neil", "a-b_c 9"}) {
        EXPECT_TRUE(IsHeroVoiceFolderName(std::string(good))) << good;
    }
    EXPECT_TRUE(IsHeroVoiceFolderName(std::string(19, 'x')));
    // Dots and blanks are refused only at the ends, as "Sir.Bob" passes above.
    for (const char* bad : {"", ".", "..", ".Bob", "Bob.", " Bob", "Bob ", "a/b", "a\\b", "C:b", "Bob\t", "Bob!", "Ed\xC9"}) {
        EXPECT_FALSE(IsHeroVoiceFolderName(std::string(bad))) << bad;
    }
    EXPECT_FALSE(IsHeroVoiceFolderName(std::string(20, 'x')));
    // The explicit length keeps the embedded zero, without which this would be plain "Bob" and
    // pass.
    EXPECT_FALSE(IsHeroVoiceFolderName(std::string("Bob\0x", 5)));
    // A field without its terminator is refused, not read past.
    const char field[4] = {'A', 'b', 'c', 'd'};
    EXPECT_FALSE(IsHeroVoiceFolderName(field, sizeof field));
    // A terminator in the last byte of the field is enough.
    EXPECT_TRUE(IsHeroVoiceFolderName("Abc\0", 4));
}
