/*
 * Exercises a file layer with two roots, where a user folder lies in front of a data folder that
 * must stay unchanged. Reads take the user root first and fall back to the data root, and listings
 * merge the two. Updates, new files, copies and renames land in the user root. The tests act
 * through game paths and then look into the native folders to see which side changed.
 */
#include "platform/fs/PlatformFileSystem.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// A data root the game must never change and an empty user root in front of it.
class OverlayTest : public testing::Test {
protected:
    void SetUp() override {
        mData.Write("HeroData.xcr", "0123456789");
        mData.Write("SAVEDGAMES/Game1.KSV", "save one");
        mData.Write("Scenario/a.scn", "data a");
        mData.Write("Scenario/B.scn", "data b");
        mData.Write("Options.dat", "data options");
        PlatformFileRoots roots;
        roots.dataRoot = mData.Path();
        // Nothing is written below this path by the fixture, so at first the game sees the data
        // root alone.
        roots.userRoot = mUser.Native("skarnhold");
        ASSERT_TRUE(mFiles.Configure(roots));
    }

    std::string User(const std::string& relative) const { return mUser.Native("skarnhold/" + relative); }
    std::string UserRead(const std::string& relative) const { return mUser.Read("skarnhold/" + relative); }

    TempFolder mData;
    TempFolder mUser;
    PlatformFileSystem mFiles;
};

TEST_F(OverlayTest, UpdatingADataFileEditsACopyInTheUserRoot) {
    // "r+b" needs the old bytes, so the data file is copied forward before the stream opens.
    // Writing "ab" at offset 2 then turns 0123456789 into 01ab456789 in the copy.
    FILE* file = mFiles.Open("herodata.XCR", "r+b");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(std::fseek(file, 2, SEEK_SET), 0);
    std::fputs("ab", file);
    std::fclose(file);
    EXPECT_EQ(mData.Read("HeroData.xcr"), "0123456789");
    EXPECT_EQ(UserRead("HeroData.xcr"), "01ab456789");
    // The copy takes the spelling from the data root, not the "herodata.XCR" it was opened with.
    EXPECT_EQ(mFiles.FindNative("HERODATA.XCR"), User("HeroData.xcr"));

    // The copy is in front from now on: reads and further updates use it.
    file = mFiles.Open("HeroData.xcr", "ab");
    ASSERT_NE(file, nullptr);
    std::fputs("!", file);
    std::fclose(file);
    EXPECT_EQ(UserRead("HeroData.xcr"), "01ab456789!");
    EXPECT_EQ(mData.Read("HeroData.xcr"), "0123456789");
}

TEST_F(OverlayTest, WritingCreatesInTheUserRootWithoutCopying) {
    FILE* file = mFiles.Open("savedgames\\game1.ksv", "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("new", file);
    std::fclose(file);
    // The folder and the file keep the data root's spelling.
    EXPECT_EQ(mUser.Read("skarnhold/SAVEDGAMES/Game1.KSV"), "new");
    EXPECT_EQ(mData.Read("SAVEDGAMES/Game1.KSV"), "save one");

    // The existing folder keeps its spelling SAVEDGAMES, while the new file keeps the name given
    // by the caller.
    file = mFiles.Open("SavedGames\\Game2.ksv", "ab");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    EXPECT_TRUE(fs::exists(User("SAVEDGAMES/Game2.ksv")));
    EXPECT_FALSE(mData.Exists("SAVEDGAMES/Game2.ksv"));

    ASSERT_TRUE(mFiles.CreateFolder("UserData"));
    EXPECT_TRUE(fs::is_directory(User("UserData")));
    EXPECT_FALSE(mData.Exists("UserData"));
    // The parent exists in neither root, so opening fails and must not create it.
    EXPECT_EQ(mFiles.Open("Nowhere\\x.dat", "wb"), nullptr);
    // A file must not come to hide a data-root folder.
    EXPECT_EQ(mFiles.Open("scenario", "wb"), nullptr);
    EXPECT_FALSE(fs::exists(User("scenario")));
    EXPECT_FALSE(fs::exists(User("Nowhere")));
}

TEST_F(OverlayTest, ListingsMergeBothRoots) {
    mUser.Write("skarnhold/Scenario/A.SCN", "user a");
    mUser.Write("skarnhold/Scenario/c.scn", "user c");
    // a.scn and A.SCN are one name to the game, so they give a single entry, spelled as in the
    // user root. B.scn comes from the data root and c.scn from the user root.
    EXPECT_EQ(mFiles.FindFiles("SCENARIO\\*.scn"), (std::vector<std::string>{"A.SCN", "B.scn", "c.scn"}));
    EXPECT_EQ(mFiles.FindFiles("*.*"),
              (std::vector<std::string>{"HeroData.xcr", "Options.dat", "SAVEDGAMES", "Scenario"}));

    FILE* file = mFiles.Open("scenario\\a.scn", "rb");
    ASSERT_NE(file, nullptr);
    char text[16] = {};
    // Both versions of the file are 6 bytes long, so the text compared below is what shows that
    // the user's file was read.
    ASSERT_EQ(std::fread(text, 1, sizeof(text) - 1, file), 6u);
    std::fclose(file);
    EXPECT_STREQ(text, "user a");
}

TEST_F(OverlayTest, DeletingOnlyReachesTheUserRoot) {
    // With no copy in the user root there is nothing that may be deleted, so the call fails and
    // leaves the data file alone.
    EXPECT_FALSE(mFiles.DeleteFile("Options.dat"));
    EXPECT_TRUE(mData.Exists("Options.dat"));
    EXPECT_FALSE(mFiles.RenameFile("Options.dat", "Renamed.dat"));
    EXPECT_TRUE(mData.Exists("Options.dat"));
    EXPECT_FALSE(mFiles.RemoveFolder("Scenario"));

    FILE* file = mFiles.Open("Options.dat", "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    // Just the empty user copy goes. The data file behind it shows through again, as the last
    // lookup checks.
    EXPECT_TRUE(mFiles.DeleteFile("OPTIONS.DAT"));
    EXPECT_FALSE(fs::exists(User("Options.dat")));
    EXPECT_EQ(mFiles.FindNative("Options.dat"), mData.Native("Options.dat"));
}

TEST_F(OverlayTest, CopyAndRenameWriteIntoTheUserRoot) {
    ASSERT_TRUE(mFiles.CopyFile("Options.dat", "Backup.dat", true));
    EXPECT_EQ(UserRead("Backup.dat"), "data options");
    EXPECT_FALSE(mData.Exists("Backup.dat"));
    // Copying a data file over its own game path puts a copy in front.
    ASSERT_TRUE(mFiles.CopyFile("Options.dat", "options.dat", false));
    EXPECT_EQ(UserRead("Options.dat"), "data options");

    // An archive rewritten through a temporary file replaces the data file's view.
    FILE* file = mFiles.Open("HeroData.tmp", "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("rewritten", file);
    std::fclose(file);
    // The target exists only in the data root. The renamed file takes over that spelling in the
    // user root and hides the data file without touching it.
    ASSERT_TRUE(mFiles.RenameFile("HeroData.tmp", "herodata.xcr"));
    EXPECT_EQ(UserRead("HeroData.xcr"), "rewritten");
    EXPECT_EQ(mData.Read("HeroData.xcr"), "0123456789");
    EXPECT_FALSE(fs::exists(User("HeroData.tmp")));
}

}  // namespace
