/*
 * Checks which wave files the theme editor accepts and what browsing for one does to the theme.
 * CheckThemeSound is fed small files built in memory, each differing from a good file in a known
 * way, and BrowseThemeSound is driven through queued file choices. Browsing changes the global
 * gTheme and gLastSoundFolder, so the steps of that test build on each other and their order
 * matters.
 */
#include "tests/themesmith/ThemeTestSupport.h"
#include "themesmith/ThemeRecord.h"
#include "themesmith/ThemeSound.h"
#include "themesmith/ThemeState.h"

#include <cstring>

using ThemeSoundTest = ThemeEditorTest;

TEST_F(ThemeSoundTest, CheckFollowsTheSoundRule) {
    std::string noFormat = MakeWave(1, 22050, 16, 100);
    // Offset 12 holds the id of the first chunk, so renaming it leaves a file of unchanged length
    // without a format chunk.
    std::memcpy(noFormat.data() + 12, "junk", 4);
    std::string notRiff = MakeWave(1, 22050, 16, 100);
    std::memcpy(notRiff.data(), "RIFX", 4);
    std::string notWave = MakeWave(1, 22050, 16, 100);
    std::memcpy(notWave.data() + 8, "AVI ", 4);
    // A chunk of odd size (with its pad byte) before the format chunk is walked past.
    std::string listFirst = MakeWave(1, 22050, 16, 100);
    // The chunk is 4 id bytes, the size 3 in four bytes, "abc" and one pad byte, 12 in all. The
    // explicit length keeps the embedded zeros. A reader that skipped only 3 data bytes would land
    // on the pad and miss the format chunk.
    listFirst.insert(12, std::string("LIST\x03\0\0\0abc\0", 12));
    std::string shortFormat = MakeWave(1, 22050, 16, 100);
    // Byte 16 is the low byte of the format chunk's size, which drops from 16 to 14.
    shortFormat[16] = 14;
    std::string streamed = MakeWave(1, 22050, 16, 100);
    std::memset(streamed.data() + 4, 0xFF, 4);   // a RIFF size past the file's end

    struct Case {
        const char* what;
        std::string bytes;
        SoundProblemKind kind;
    };
    // Files with two problems fix the order of the checks: stereo is reported before a wrong
    // sample size and before excess length. The limit counts the whole file, header included:
    // 417672 bytes pass and 417673 do not.
    const Case cases[] = {
        {"at the size limit", MakeWave(1, 22050, 16, 417672), kSoundAcceptable},
        {"one byte longer", MakeWave(1, 22050, 16, 417673), kSoundTooLong},
        {"stereo 8-bit: channels first", MakeWave(2, 22050, 8, 1000), kSoundNotMono},
        {"44100 per second", MakeWave(1, 44100, 16, 1000), kSoundWrongRate},
        {"8-bit", MakeWave(1, 22050, 8, 1000), kSoundNot16Bit},
        {"long and stereo: channels first", MakeWave(2, 22050, 16, 500000), kSoundNotMono},
        {"not PCM", MakeWave(1, 22050, 16, 1000, 0x11), kSoundNotWave},
        {"not RIFF", notRiff, kSoundNotWave},
        {"RIFF but not WAVE", notWave, kSoundNotWave},
        {"no format chunk", noFormat, kSoundNotWave},
        {"format chunk too short", shortFormat, kSoundNotWave},
        {"a list chunk before the format", listFirst, kSoundAcceptable},
        {"a streamed RIFF size", streamed, kSoundAcceptable},
        {"empty file", "", kSoundNotWave},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CheckThemeSound(Outside("sound.wav", c.bytes)), c.kind) << c.what;
    }
    EXPECT_EQ(CheckThemeSound(""), kSoundInvalidFile);
    EXPECT_EQ(CheckThemeSound(Outside("x.wav", "") + "-missing"), kSoundInvalidFile);
}

TEST_F(ThemeSoundTest, EntryNamesAreLookedUpInTheTemporaryFolder) {
    // A name without a folder fails while the temporary folder lacks the file and passes once it
    // is there.
    EXPECT_EQ(CheckThemeSound("Order1.wav"), kSoundInvalidFile);
    mUser.Write("THEMETEMP/Order1.wav", MakeThemeSound());
    EXPECT_EQ(CheckThemeSound("Order1.wav"), kSoundAcceptable);
}

TEST_F(ThemeSoundTest, BrowseKeepsOnlyAcceptedSoundsAndRemembersTheirFolder) {
    const std::string good = Outside("voices/good.wav", MakeThemeSound());
    const std::string stereo = Outside("voices/stereo.wav", MakeWave(2, 22050, 16, 1000));
    EXPECT_EQ(gLastSoundFolder, gStartFolder);

    mUi.files = {good};
    SoundBrowseResult result = BrowseThemeSound(mUi, kSlotSpell2);
    EXPECT_EQ(result.kind, kSoundAcceptable);
    EXPECT_EQ(gTheme.slots[kSlotSpell2], good);
    // The remembered folder keeps its trailing separator: it is the chosen path with only the file
    // name cut off.
    EXPECT_EQ(gLastSoundFolder, good.substr(0, good.size() - std::strlen("good.wav")));
    EXPECT_EQ(mUi.choices.back().filter, "Wave Files (*.wav)|*.wav|");
    // The dialog still opened in the start folder, because the new folder is remembered only after
    // the choice.
    EXPECT_EQ(mUi.choices.back().startFolder, gStartFolder);

    mUi.files = {stereo};
    result = BrowseThemeSound(mUi, kSlotSpell2);
    EXPECT_EQ(result.kind, kSoundNotMono);
    EXPECT_TRUE(result.showMessage);
    // A refused file does not leave the earlier good sound in place; it empties the slot.
    EXPECT_TRUE(gTheme.slots[kSlotSpell2].empty());
    // The second browse starts where the first file was chosen.
    EXPECT_EQ(mUi.choices.back().startFolder, gLastSoundFolder);

    // Filled again so that the effect of a cancel on an occupied slot can be seen.
    gTheme.slots[kSlotSpell2] = good;
    mUi.files = {std::nullopt};
    result = BrowseThemeSound(mUi, kSlotSpell2);
    EXPECT_EQ(result.kind, kSoundInvalidFile);
    // A cancel returns the same kind as an unreadable file; showMessage is what tells the caller
    // to stay quiet.
    EXPECT_FALSE(result.showMessage);
    EXPECT_TRUE(gTheme.slots[kSlotSpell2].empty());
    // BrowseThemeSound shows nothing itself, not even for the stereo file above; it leaves that to
    // its caller.
    EXPECT_TRUE(mUi.messages.empty());
}

TEST_F(ThemeSoundTest, SoundMessagesAreTheEditorsTexts) {
    EXPECT_STREQ(SoundProblemMessage(kSoundTooLong), "Sound must be shorter then 10 seconds");
    EXPECT_STREQ(SoundProblemMessage(kSoundNotWave), "Sound must be a WAVE file");
    EXPECT_STREQ(SoundProblemMessage(kSoundNotMono), "Sound must be MONO");
    EXPECT_STREQ(SoundProblemMessage(kSoundWrongRate), "Sound must be 22050 kHz/S");
    EXPECT_STREQ(SoundProblemMessage(kSoundNot16Bit), "Sound must be 16-Bit");
    EXPECT_STREQ(SoundProblemMessage(kSoundInvalidFile), "Invalid File");
    // A number without a text of its own still gives a printable string, not null.
    EXPECT_STREQ(SoundProblemMessage(9), "Unknown Error");
}
