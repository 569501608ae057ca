/*
 * Checks the editor's basic state: when a theme counts as filled, how slots map to entry names and
 * paths, and how the temporary folder is made and removed. Those tests use the fixture's separate
 * user and data folders, so they can tell where a file was written. The last test needs no fixture
 * and checks the pictures that are generated in code.
 */
#include "tests/themesmith/ThemeTestSupport.h"
#include "themesmith/ThemeArt.h"
#include "themesmith/ThemeRecord.h"
#include "themesmith/ThemeState.h"

#include <filesystem>

using ThemeStateTest = ThemeEditorTest;

TEST_F(ThemeStateTest, ContentIsAnyNonEmptySlot) {
    EXPECT_FALSE(ThemeHasContent());
    // Slots run from 0 to 14, so this tries both ends and one between. Each is cleared again so
    // that the next is tested alone.
    for (int32_t slot : {0, 13, 14}) {
        gTheme.slots[static_cast<size_t>(slot)] = "x";
        EXPECT_TRUE(ThemeHasContent()) << slot;
        gTheme.slots[static_cast<size_t>(slot)].clear();
    }
    EXPECT_FALSE(ThemeHasContent());
}

TEST_F(ThemeStateTest, EntryNamesFollowTheSlots) {
    EXPECT_STREQ(ThemeSlotEntryName(kSlotSelect4), "Select4.wav");
    EXPECT_STREQ(ThemeSlotEntryName(kSlotOrder1), "Order1.wav");
    EXPECT_STREQ(ThemeSlotEntryName(kSlotSpell3), "Spell3.wav");
    EXPECT_STREQ(ThemeSlotEntryName(kSlotConversion), "Conversion.wav");
    EXPECT_STREQ(ThemeSlotEntryName(kSlotDeathblow), "Deathblow.wav");
    EXPECT_STREQ(ThemeSlotEntryName(kSlotMana), "Mana.wav");
    EXPECT_STREQ(ThemeSlotEntryName(kSlotPicture), "HeroPic.bmp");
    EXPECT_EQ(ThemeSlotEntryName(15), nullptr);
    // Both picture entries lead back to the one picture slot, although the slot itself names only
    // HeroPic.bmp.
    EXPECT_EQ(ThemeSlotOfEntry("HeroPic_Panel.bmp"), kSlotPicture);
    EXPECT_EQ(ThemeSlotOfEntry("Spell1.wav"), kSlotSpell1);
    // The lookup is case-sensitive, and -1 means no slot.
    EXPECT_EQ(ThemeSlotOfEntry("spell1.wav"), -1);
}

TEST_F(ThemeStateTest, QuitRemovesTheTemporaryFolder) {
    mUser.Write("THEMETEMP/Select1.wav", "a");
    mUser.Write("THEMETEMP/HeroPic.bmp", "b");
    RemoveThemeTempFolders();
    EXPECT_FALSE(std::filesystem::exists(UserFile("THEMETEMP")));
    // A folder inside keeps it, and Quit says nothing about it.
    mUser.Write("THEMETEMP/inner/file", "c");
    mUser.Write("THEMETEMP/Mana.wav", "d");
    RemoveThemeTempFolders();
    EXPECT_TRUE(std::filesystem::exists(UserFile("THEMETEMP/inner/file")));
    // Files are removed even when the folder itself has to stay.
    EXPECT_FALSE(std::filesystem::exists(UserFile("THEMETEMP/Mana.wav")));
}

TEST_F(ThemeStateTest, TheTemporaryFolderLivesInTheUserFolder) {
    ASSERT_TRUE(EnterThemeTempFolder());
    EXPECT_TRUE(std::filesystem::is_directory(UserFile("THEMETEMP")));
    EXPECT_FALSE(std::filesystem::exists(DataFile("THEMETEMP")));
    // A bare entry name is placed in the temporary folder, while a full path is returned as it is.
    EXPECT_EQ(ThemeSlotFilePath("Mana.wav"), "C:\\SKARNHOLD\\THEMETEMP\\Mana.wav");
    EXPECT_EQ(ThemeSlotFilePath("Z:\\tmp\\a.wav"), "Z:\\tmp\\a.wav");
}

TEST(ThemeArt, BuiltInPicturesHaveTheirSizes) {
    const ThemeArtPicture main = MakeMainPicture();
    EXPECT_EQ(main.width, 288);
    EXPECT_EQ(main.height, 269);
    // Three bytes per pixel without row padding: 288 * 269 * 3 = 232416.
    EXPECT_EQ(main.rgb.size(), 288u * 269 * 3);
    const ThemeArtPicture play = MakePlayPicture();
    ASSERT_EQ(play.width, 16);
    ASSERT_EQ(play.height, 16);
    EXPECT_TRUE(play.keyed);
    // The corners are transparent, the middle is drawn.
    EXPECT_EQ(play.rgb[0], kArtKeyRed);
    EXPECT_EQ(play.rgb[1], kArtKeyGreen);
    EXPECT_EQ(play.rgb[2], kArtKeyBlue);
    // Row 8, column 7 of a 16-pixel-wide picture: pixel 135, byte 405. A different green byte
    // alone is enough to show that the pixel is not the key colour.
    const size_t middle = (8 * 16 + 7) * 3;
    EXPECT_NE(play.rgb[middle + 1], kArtKeyGreen);
    EXPECT_EQ(MakeProgramIcon().width, 32);
    // Building the picture twice must give the same bytes.
    EXPECT_EQ(MakeMainPicture().rgb, main.rgb);
}
