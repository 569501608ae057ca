/*
 * Checks that a set of files held in memory can stand in for the disk behind the ordinary file
 * layer. The fixture fills a set and hands it to the static Serve, after which lookups, streams,
 * listings and changes made through the layer act on the set and not on the configured folder.
 * Tests change the set directly with Put or through the layer, and compare what the two report.
 * Because the served set is shared static state, each test has to switch it off again before its
 * own set is destroyed.
 */
#include "platform/fs/MemoryFileSet.h"
#include "platform/fs/PlatformFileSystem.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Reads from the current position until fread returns 0. Appending by count keeps zero bytes, and
// the stream stays open for the caller to close.
std::string ReadAll(FILE* file) {
    std::string text;
    char buffer[256];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
    return text;
}

// A file layer whose roots are a real folder, serving a memory set instead for the whole test.
class MemoryFileSetTest : public testing::Test {
protected:
    void SetUp() override {
        mDisk.Write("OnDisk.txt", "disk");
        PlatformFileRoots roots;
        roots.dataRoot = mDisk.Path();
        // The layer gets a valid disk root before the set is served, so there is a disk view to
        // return to when serving stops.
        ASSERT_TRUE(mFiles.Configure(roots));
        mSet.Put("Options.dat", std::string("options"));
        mSet.Put("HeroData\\data.dat", std::string("heroes"));
        // The literal is split after \x1A because the a and f of "after" are hex digits and would
        // be taken into the escape.
        mSet.Put("English/GAME.TXT", std::string("one\r\ntwo\rthree\r\n\x1A" "after"));
        MemoryFileSet::Serve(&mSet);
    }
    // Runs after a failed assertion too, so no later test meets a pointer to this fixture's set.
    void TearDown() override { MemoryFileSet::Serve(nullptr); }

    // Reads the stored bytes straight from the set, past the layer's text translation, so line
    // ends show as they are kept. The marker text tells a missing file from an empty one.
    std::string Contents(const char* gamePath) const {
        std::vector<uint8_t> bytes;
        if (!mSet.Get(gamePath, &bytes)) return "<missing>";
        return std::string(bytes.begin(), bytes.end());
    }

    TempFolder mDisk;
    PlatformFileSystem mFiles;
    MemoryFileSet mSet;
};

TEST_F(MemoryFileSetTest, FindsFilesByGamePathIgnoringCase) {
    struct Case {
        const char* gamePath;
        int64_t size;  // -1: no file
        bool folder;
    };
    // The set is rooted at the game folder, so "C:\" is a folder yet "C:\Options.dat" is not
    // found. A file cannot act as a folder, which rules out "Game.txt\x", and OnDisk.txt stays
    // hidden although it lies in the configured root.
    const Case cases[] = {
        {"Options.dat", 7, false},
        {"OPTIONS.DAT", 7, false},
        {"c:\\skarnhold\\options.dat", 7, false},
        {"Options.dat. ", 7, false},
        {"\\herodata\\DATA.DAT", 6, false},
        {"C:/SKARNHOLD/HeroData/../HeroData/data.dat", 6, false},
        {"HeroData", -1, true},
        {"hERODATA\\", -1, true},
        {"C:\\SKARNHOLD", -1, true},
        {"C:\\", -1, true},
        {"English\\Game.txt\\x", -1, false},
        {"C:\\Options.dat", -1, false},
        {"OnDisk.txt", -1, false},
        {"Missing.dat", -1, false},
        {"", -1, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mFiles.FileSize(c.gamePath), c.size) << c.gamePath;
        EXPECT_EQ(mFiles.IsFolder(c.gamePath), c.folder) << c.gamePath;
        // FileSize gives -1 for folders as well as for missing names, so existence needs both
        // columns.
        EXPECT_EQ(mFiles.Exists(c.gamePath), c.size >= 0 || c.folder) << c.gamePath;
    }
    // Nothing served has a native path, so code reading native paths finds nothing on disk.
    EXPECT_EQ(mFiles.FindNative("Options.dat"), "");
    EXPECT_EQ(mFiles.FindNative("OnDisk.txt"), "");
    EXPECT_EQ(mFiles.CreationNative("New.dat"), "");

    // Relative names now start in HeroData: "DATA.dat" finds the 6 bytes of "heroes", and ".."
    // climbs back to the game folder.
    ASSERT_TRUE(mFiles.SetCurrentFolder("herodata"));
    EXPECT_EQ(mFiles.FileSize("DATA.dat"), 6);
    EXPECT_EQ(mFiles.FileSize("..\\Options.dat"), 7);
    EXPECT_FALSE(mFiles.SetCurrentFolder("Options.dat"));
}

TEST_F(MemoryFileSetTest, ReadsTextAndBinaryStreamsAsTheDiskLayerDoes) {
    FILE* binary = mFiles.Open("English\\GAME.TXT", "rb");
    ASSERT_NE(binary, nullptr);
    EXPECT_EQ(ReadAll(binary), std::string("one\r\ntwo\rthree\r\n\x1A" "after"));
    std::fclose(binary);

    // CR LF reads as LF, a lone CR stays, Ctrl-Z ends the text; positions count what is read.
    FILE* text = mFiles.Open("english\\game.txt", "r");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(ReadAll(text), "one\ntwo\rthree\n");
    ASSERT_EQ(std::fseek(text, 0, SEEK_END), 0);
    // Offsets count translated text: "one\n" is 4 and "two\rthree\n" is 10, together 14. The bytes
    // from Ctrl-Z on are not counted.
    EXPECT_EQ(std::ftell(text), 14);
    // Offset 4 is the t of "two" in translated text; in the stored bytes it would be the LF of the
    // first line end.
    ASSERT_EQ(std::fseek(text, 4, SEEK_SET), 0);
    char line[16];
    ASSERT_NE(std::fgets(line, sizeof line, text), nullptr);
    EXPECT_STREQ(line, "two\rthree\n");
    EXPECT_NE(std::fseek(text, -1, SEEK_SET), 0);
    std::fclose(text);

    // Cleared first so that a value left by an earlier call cannot satisfy the check.
    errno = 0;
    EXPECT_EQ(mFiles.Open("Missing.txt", "r"), nullptr);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(mFiles.Open("HeroData", "rb"), nullptr);
    EXPECT_EQ(errno, EISDIR);
    EXPECT_EQ(mFiles.Open("Options.dat", "x"), nullptr);
    EXPECT_EQ(errno, EINVAL);
}

TEST_F(MemoryFileSetTest, WritesCreateAppendUpdateAndTruncate) {
    FILE* made = mFiles.Open("HeroData\\New.hro", "wb");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(std::fwrite("abcdef", 1, 6, made), 6u);
    ASSERT_EQ(std::fclose(made), 0);
    EXPECT_EQ(Contents("herodata\\new.HRO"), "abcdef");

    FILE* update = mFiles.Open("HeroData\\New.hro", "r+b");
    ASSERT_NE(update, nullptr);
    ASSERT_EQ(std::fseek(update, 2, SEEK_SET), 0);
    // "r+b" overwrites in place and keeps the rest, so "abcdef" becomes "abXYef".
    EXPECT_EQ(std::fwrite("XY", 1, 2, update), 2u);
    // Offset 8 lies two past the 6 bytes, so writing there makes a file of 9 bytes with zeros at 6
    // and 7; cutting to 7 leaves one zero.
    ASSERT_EQ(std::fseek(update, 8, SEEK_SET), 0);
    EXPECT_EQ(std::fwrite("!", 1, 1, update), 1u);
    // The "!" may still wait in the stream's buffer here. The check after closing therefore also
    // proves that a late flush does not grow the file past 7 bytes again.
    ASSERT_TRUE(mFiles.TruncateOpenFile(update, 7));
    ASSERT_EQ(std::fclose(update), 0);
    // The gap written past the end reads as zeros; the cut drops the byte after it.
    EXPECT_EQ(Contents("HeroData\\New.hro"), std::string("abXYef\0", 7));

    FILE* append = mFiles.Open("Options.dat", "a");
    ASSERT_NE(append, nullptr);
    // A text stream stores LF as CR LF, and append mode starts at the end without a seek.
    std::fputs("+more\n", append);
    ASSERT_EQ(std::fclose(append), 0);
    EXPECT_EQ(Contents("Options.dat"), "options+more\r\n");

    // Opening under another spelling replaces the content but keeps the stored name, as the
    // listing below shows.
    FILE* replace = mFiles.Open("OPTIONS.DAT", "w");
    ASSERT_NE(replace, nullptr);
    std::fputs("a\nb", replace);
    ASSERT_EQ(std::fclose(replace), 0);
    EXPECT_EQ(Contents("Options.dat"), "a\r\nb");
    EXPECT_EQ(mFiles.FindFiles("*.dat"), std::vector<std::string>{"Options.dat"});

    // New files need an existing folder and a name the game could create.
    EXPECT_EQ(mFiles.Open("NoFolder\\x.dat", "wb"), nullptr);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(mFiles.Open("Bad?.dat", "wb"), nullptr);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(mFiles.Open("HeroData", "w"), nullptr);
    FILE* disk = std::fopen(mDisk.Native("OnDisk.txt").c_str(), "rb");
    ASSERT_NE(disk, nullptr);
    // This stream comes from plain fopen and belongs to no file of the set, so the layer must
    // refuse to cut it.
    EXPECT_FALSE(mFiles.TruncateOpenFile(disk, 0));
    std::fclose(disk);
}

TEST_F(MemoryFileSetTest, FoldersRenamesCopiesAndListings) {
    EXPECT_TRUE(mFiles.CreateFolder("SavedGames"));
    // Creating a folder that exists in any case counts as success, whereas a file of that name
    // makes it fail.
    EXPECT_TRUE(mFiles.CreateFolder("SAVEDGAMES"));
    EXPECT_FALSE(mFiles.CreateFolder("Missing\\Sub"));
    EXPECT_FALSE(mFiles.CreateFolder("Options.dat"));
    // With true as the last argument an existing target makes the copy fail; with false it is
    // overwritten. Copying a file onto itself fails even then.
    EXPECT_TRUE(mFiles.CopyFile("Options.dat", "SavedGames\\Game1.ksv", true));
    EXPECT_FALSE(mFiles.CopyFile("Options.dat", "savedgames\\GAME1.KSV", true));
    EXPECT_FALSE(mFiles.CopyFile("Options.dat", "options.DAT", false));
    EXPECT_TRUE(mFiles.CopyFile("HeroData\\data.dat", "SavedGames\\game1.ksv", false));
    EXPECT_EQ(Contents("SavedGames\\Game1.ksv"), "heroes");

    EXPECT_TRUE(mFiles.RenameFile("SavedGames\\game1.KSV", "SavedGames\\Game2.ksv"));
    // Source and target are the same file here, so the rename changes just the stored spelling.
    EXPECT_TRUE(mFiles.RenameFile("SavedGames\\game2.ksv", "SavedGames\\GAME2.KSV"));
    EXPECT_EQ(mFiles.FindFiles("SavedGames\\*.*"), std::vector<std::string>{"GAME2.KSV"});
    EXPECT_FALSE(mFiles.RemoveFolder("SavedGames"));
    EXPECT_TRUE(mFiles.RenameFile("SavedGames", "Saves"));
    EXPECT_EQ(Contents("Saves\\Game2.ksv"), "heroes");
    // A folder cannot move into itself, and in the next step a file cannot replace a folder.
    EXPECT_FALSE(mFiles.RenameFile("Saves", "Saves\\Inner"));
    EXPECT_FALSE(mFiles.RenameFile("Saves\\Game2.ksv", "HeroData"));
    EXPECT_TRUE(mFiles.RenameFile("Saves\\Game2.ksv", "HeroData\\data.dat"));
    EXPECT_FALSE(mFiles.Exists("Saves\\Game2.ksv"));
    EXPECT_TRUE(mFiles.RemoveFolder("saves"));
    EXPECT_FALSE(mFiles.RemoveFolder("Saves"));

    mSet.Put("HeroData\\b.hro", std::string("b"));
    mSet.Put("HeroData\\A.hro", std::string("a"));
    mSet.Put("HeroData\\Sub\\c.hro", std::string("c"));
    // Listings are ordered without regard to case, not by the order of the Put calls, and name the
    // direct children without descending into Sub.
    EXPECT_EQ(mFiles.FindFiles("herodata\\*.hro"), (std::vector<std::string>{"A.hro", "b.hro"}));
    EXPECT_EQ(mFiles.FindFiles("HeroData\\*"), (std::vector<std::string>{"A.hro", "b.hro", "data.dat", "Sub"}));
    EXPECT_TRUE(mFiles.FindFiles("Nowhere\\*.*").empty());
    EXPECT_TRUE(mFiles.DeleteFile("HeroData\\A.HRO"));
    EXPECT_FALSE(mFiles.DeleteFile("HeroData\\A.hro"));
    EXPECT_FALSE(mFiles.DeleteFile("HeroData\\Sub"));
    // Folders do not count. Left are Options.dat, GAME.TXT, data.dat, b.hro and c.hro, since A.hro
    // was deleted and Game2.ksv went over data.dat.
    EXPECT_EQ(mSet.FileCount(), 5u);
}

// Put promises the whole path: missing folders are made, a file in the way of one gives way, a
// file put where a folder was replaces it and what it held, and existing folders keep theirs.
TEST_F(MemoryFileSetTest, PutMakesTheWholePath) {
    mSet.Put("Options.dat\\Inner\\deep.txt", std::string("deep"));
    EXPECT_TRUE(mFiles.IsFolder("Options.dat"));
    EXPECT_TRUE(mFiles.IsFolder("options.dat\\inner"));
    EXPECT_EQ(Contents("OPTIONS.DAT\\Inner\\Deep.txt"), "deep");

    mSet.Put("English\\Second.txt", std::string("second"));
    EXPECT_EQ(Contents("English\\GAME.TXT"), "one\r\ntwo\rthree\r\n\x1A" "after");
    EXPECT_EQ(mFiles.FindFiles("English\\*.*"), (std::vector<std::string>{"GAME.TXT", "Second.txt"}));

    mSet.Put("Options.dat", std::string("file again"));
    EXPECT_FALSE(mFiles.IsFolder("Options.dat"));
    EXPECT_FALSE(mFiles.Exists("Options.dat\\Inner"));
    EXPECT_EQ(Contents("Options.dat"), "file again");
    mSet.Put("options.dat\\New\\x.txt", std::string("x"));
    EXPECT_EQ(Contents("Options.dat\\new\\X.TXT"), "x");
    // Left are x.txt, data.dat, GAME.TXT and Second.txt; deep.txt went with the folder that the
    // file replaced.
    EXPECT_EQ(mSet.FileCount(), 4u);
}

TEST_F(MemoryFileSetTest, OpenStreamsKeepTheirBytesAndTheDiskIsNeverTouched) {
    FILE* reading = mFiles.Open("HeroData\\data.dat", "rb");
    ASSERT_NE(reading, nullptr);
    // Deleting removes the name, but the bytes must live on for as long as a stream is open on
    // them.
    ASSERT_TRUE(mFiles.DeleteFile("HeroData\\data.dat"));
    EXPECT_EQ(ReadAll(reading), "heroes");
    std::fclose(reading);

    // Put replaces a file in place: a stream already open on it reads the new bytes.
    FILE* options = mFiles.Open("Options.dat", "rb");
    ASSERT_NE(options, nullptr);
    mSet.Put("Options.dat", std::string("fresh"));
    EXPECT_EQ(ReadAll(options), "fresh");
    std::fclose(options);

    FILE* written = mFiles.Open("Written.txt", "w");
    ASSERT_NE(written, nullptr);
    std::fputs("memory only", written);
    std::fclose(written);
    EXPECT_TRUE(mFiles.CreateFolder("NewFolder"));
    std::vector<std::string> onDisk;
    // Lists the real folder with std::filesystem, because the layer itself would answer from the
    // set.
    for (const auto& entry : fs::directory_iterator(mDisk.Path())) onDisk.push_back(entry.path().filename().string());
    EXPECT_EQ(onDisk, std::vector<std::string>{"OnDisk.txt"});

    // Serving stops with Serve(nullptr) or when the set goes away; the disk is back.
    MemoryFileSet::Serve(nullptr);
    EXPECT_EQ(mFiles.FileSize("OnDisk.txt"), 4);
    EXPECT_FALSE(mFiles.Exists("Written.txt"));
    {
        // This set is destroyed while still being served. It has to withdraw itself, or the layer
        // would go on using a dead object.
        MemoryFileSet other;
        MemoryFileSet::Serve(&other);
        EXPECT_EQ(MemoryFileSet::Served(), &other);
        EXPECT_FALSE(mFiles.Exists("OnDisk.txt"));
    }
    EXPECT_EQ(MemoryFileSet::Served(), nullptr);
    EXPECT_TRUE(mFiles.Exists("OnDisk.txt"));
}

}  // namespace
