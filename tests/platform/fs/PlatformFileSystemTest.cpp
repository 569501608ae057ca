/*
 * Tests the file layer on real temporary folders: game paths with drive letters, either slash and
 * CP1252 names go in, and native paths, streams and listings come out. The game folder on C: maps
 * to the data root, a media drive maps to a second folder, and Z: stands for the native root.
 * Lookups and changes share a virtual current folder and cached listings, so tests mix them and
 * check that later lookups see earlier changes. Many results are also confirmed on disk, past the
 * layer.
 */
#include "platform/fs/PlatformFileSystem.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <thread>

namespace {

namespace fs = std::filesystem;

const char kEdouard[] = "\xC3\x89" "douard";  // "Édouard" as stored on disk

// Gives the exact spellings on disk, sorted because directory_iterator promises no order. A second
// file that differs only in case would show up here.
std::vector<std::string> NativeNames(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class FileSystemTest : public testing::Test {
protected:
    void SetUp() override {
        mData.Write("Options.dat", "options");
        mData.Write("HeroData/data.dat", "heroes");
        mData.Write("SAVEDGAMES/Game1.KSV", "save");
        // These three are separate files only where the file system distinguishes case, which the
        // lookup cases for Clash depend on.
        mData.Write("Clash/readme.txt", "lower");
        mData.Write("Clash/README.TXT", "upper");
        mData.Write("Clash/ReadMe.txt", "mixed");
        mData.Write(std::string("UserData/") + kEdouard + "/Select1.wav", "voice");
        mMedia.Write("VIDEO/Intro.bik", "clip");
        PlatformFileRoots roots;
        // No user root is set, so files written through the layer land in the data root, where the
        // tests look for them.
        roots.dataRoot = mData.Path();
        roots.mediaRoot = mMedia.Path();
        ASSERT_TRUE(mFiles.Configure(roots));
    }

    // Native path relative to the data root, or "" for the expectation "not found".
    std::string InData(const std::string& relative) const { return relative.empty() ? "" : mData.Native(relative); }

    TempFolder mData;
    TempFolder mMedia;
    PlatformFileSystem mFiles;
};

TEST_F(FileSystemTest, LookupMatchesComponentsIgnoringCase) {
    struct Case {
        std::string gamePath;
        std::string expected;  // relative to the data root
    };
    const std::string edouard = std::string("UserData/") + kEdouard + "/Select1.wav";
    // Builds the same folder as a Z: path: "/tmp/a" becomes "Z:\tmp\a", which must lead back to
    // the data root.
    std::string dataAsZ = "Z:" + mData.Path();
    std::replace(dataAsZ.begin(), dataAsZ.end(), '/', '\\');
    // "clash\Readme.Txt" has no exact match, so byte order decides: capitals sort before small
    // letters and README.TXT wins. "data.da" shows that a mere prefix does not match, and
    // "Options.dat\data.dat" that a file cannot hold others.
    const Case cases[] = {
        {"Options.dat", "Options.dat"},
        {"OPTIONS.DAT", "Options.dat"},
        {"c:\\skarnhold\\options.dat", "Options.dat"},
        {"C:/SKARNHOLD/HERODATA/DATA.DAT", "HeroData/data.dat"},
        {"\\HeroData\\data.dat", "HeroData/data.dat"},
        {"SavedGames\\game1.ksv", "SAVEDGAMES/Game1.KSV"},
        // Names that differ only in case: the exact one, else the first in byte order.
        {"Clash\\readme.txt", "Clash/readme.txt"},
        {"Clash\\ReadMe.txt", "Clash/ReadMe.txt"},
        {"Clash\\README.TXT", "Clash/README.TXT"},
        {"clash\\Readme.Txt", "Clash/README.TXT"},
        {"UserData\\\xC9" "douard\\Select1.wav", edouard},
        {"USERDATA\\\xE9" "DOUARD\\SELECT1.WAV", edouard},
        {"Options.dat.", "Options.dat"},
        {"Options.dat  ", "Options.dat"},
        {"HeroData. \\data.dat", "HeroData/data.dat"},
        {"HeroData\\..\\..\\Options.dat", "Options.dat"},
        {dataAsZ + "\\herodata\\DATA.dat", "HeroData/data.dat"},
        {"C:\\Options.dat", ""},
        {"C:\\Windows\\win.ini", ""},
        {"D:\\Options.dat", ""},
        {"Missing\\Options.dat", ""},
        {"Options.dat\\data.dat", ""},
        {"HeroData\\data.da", ""},
        {"\\\\server\\share\\Options.dat", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mFiles.FindNative(c.gamePath.c_str()), InData(c.expected)) << c.gamePath;
    }
    // The fixture names no media drive, so this relies on E being the default letter.
    EXPECT_EQ(mFiles.FindNative("e:\\video\\INTRO.BIK"), mMedia.Native("VIDEO/Intro.bik"));
}

TEST_F(FileSystemTest, RelativePathsFollowTheVirtualCurrentFolder) {
    // The current folder belongs to the layer. The process's own working directory must not move
    // with it.
    const std::string before = fs::current_path().string();
    ASSERT_TRUE(mFiles.SetCurrentFolder("userdata\\\xC9" "DOUARD"));
    EXPECT_EQ(fs::current_path().string(), before);
    // The folder is reported in the spelling the caller used, in CP1252, not as it is spelled on
    // disk.
    EXPECT_EQ(mFiles.CurrentFolder(), "C:\\SKARNHOLD\\userdata\\\xC9" "DOUARD");

    const std::string voice = mData.Native(std::string("UserData/") + kEdouard + "/Select1.wav");
    EXPECT_EQ(mFiles.FindNative("select1.wav"), voice);
    EXPECT_EQ(mFiles.FindNative("..\\..\\Options.dat"), mData.Native("Options.dat"));
    EXPECT_EQ(mFiles.FindNative("\\Options.dat"), mData.Native("Options.dat"));
    // A relative name is looked up in the current folder alone, with no fallback to the game
    // folder.
    EXPECT_EQ(mFiles.FindNative("Options.dat"), "");

    // A failed change, whether to a missing folder or to a file, must leave the current folder as
    // it was.
    EXPECT_FALSE(mFiles.SetCurrentFolder("Nowhere"));
    EXPECT_FALSE(mFiles.SetCurrentFolder("\\Options.dat"));
    EXPECT_EQ(mFiles.CurrentFolder(), "C:\\SKARNHOLD\\userdata\\\xC9" "DOUARD");
    ASSERT_TRUE(mFiles.SetCurrentFolder(".."));
    ASSERT_TRUE(mFiles.SetCurrentFolder(".."));
    EXPECT_EQ(mFiles.CurrentFolder(), kGameRoot);
}

TEST_F(FileSystemTest, MediaDriveNeedsAMediaRoot) {
    PlatformFileRoots roots;
    roots.dataRoot = mData.Path();
    roots.mediaRoot = mMedia.Path();
    // The letter may be given in lower case, and it replaces E instead of adding a second drive.
    roots.mediaDrive = 'd';
    ASSERT_TRUE(mFiles.Configure(roots));
    EXPECT_EQ(mFiles.FindNative("D:\\VIDEO\\Intro.bik"), mMedia.Native("VIDEO/Intro.bik"));
    EXPECT_EQ(mFiles.FindNative("E:\\VIDEO\\Intro.bik"), "");

    // A letter without a folder maps to nothing. Configuring again must also drop the earlier
    // mapping, or D: would still find the clip.
    roots.mediaRoot.clear();
    ASSERT_TRUE(mFiles.Configure(roots));
    EXPECT_EQ(mFiles.FindNative("D:\\VIDEO\\Intro.bik"), "");
    // A data root that is a file and not a folder is refused.
    EXPECT_FALSE(mFiles.Configure(PlatformFileRoots{mData.Native("Options.dat"), "", "", 'E'}));
}

TEST_F(FileSystemTest, CreationReusesAnyCaseAndKeepsNewNames) {
    // CreationNative tells where a new file would go: parts that exist take their spelling from
    // disk, and new parts keep the caller's.
    struct Case {
        const char* gamePath;
        std::string expected;  // relative to the data root, "" for outside every root
    };
    // The parent need not exist for an answer, as "New Folder\x.txt" shows. Wildcards, a colon
    // inside a name and control characters give an empty path, even in a folder part.
    const Case cases[] = {
        {"options.dat", "Options.dat"},
        {"herodata\\NEW.dat", "HeroData/NEW.dat"},
        {"savedgames", "SAVEDGAMES"},
        {"New Folder\\x.txt", "New Folder/x.txt"},
        {"Fresh.dat. ", "Fresh.dat"},
        {"\xC9" "douard.txt", std::string(kEdouard) + ".txt"},
        {"C:\\Other\\x.txt", ""},
        {"Save*.ksv", ""},
        {"New\\a?b\\x.txt", ""},
        {"a:b.txt", ""},
        {"tab\tname", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(mFiles.CreationNative(c.gamePath), InData(c.expected)) << c.gamePath;

    // Writing under another spelling has to reuse Options.dat; otherwise two files would stand for
    // one game name.
    FILE* file = mFiles.Open("options.dat", "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("rewritten", file);
    std::fclose(file);
    EXPECT_EQ(mData.Read("Options.dat"), "rewritten");
    EXPECT_FALSE(mData.Exists("options.dat"));

    // The trailing blank is dropped from the new name, and 0xC9 is stored on disk as the UTF-8
    // bytes C3 89.
    ASSERT_TRUE(mFiles.CreateFolder("UserData\\\xC9" "mile "));
    EXPECT_TRUE(fs::is_directory(mData.Native("UserData/\xC3\x89mile")));
    EXPECT_TRUE(mFiles.CreateFolder("USERDATA\\\xE9MILE"));
    EXPECT_FALSE(mFiles.CreateFolder("Options.dat"));
    EXPECT_FALSE(mFiles.CreateFolder("No\\Such\\Parent"));
    // Opening for writing does not make missing parent folders, although CreationNative would name
    // a path for them.
    EXPECT_EQ(mFiles.Open("No\\Such\\file.txt", "wb"), nullptr);
    EXPECT_EQ(mFiles.Open("Save*.ksv", "wb"), nullptr);
    EXPECT_FALSE(mFiles.CreateFolder("Bad|Folder"));
    EXPECT_FALSE(mFiles.RenameFile("Options.dat", "Options?.dat"));
    // The whole listing proves that the refused calls left nothing behind.
    EXPECT_EQ(NativeNames(mData.Path()),
              (std::vector<std::string>{"Clash", "HeroData", "Options.dat", "SAVEDGAMES", "UserData"}));
}

TEST_F(FileSystemTest, ChangesThroughTheLayerRefreshListings) {
    // Each step looks a name up in the wrong case, which goes through the folder's listing.
    ASSERT_EQ(mFiles.FindNative("HERODATA\\NEW.DAT"), "");
    // The failed lookup above may have left a cached listing without this name. Creating the file
    // has to renew it, or the next lookup would miss the file.
    FILE* file = mFiles.Open("HeroData\\New.dat", "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    EXPECT_EQ(mFiles.FindNative("HERODATA\\NEW.DAT"), mData.Native("HeroData/New.dat"));

    ASSERT_TRUE(mFiles.RenameFile("herodata\\new.dat", "HeroData\\Moved.dat"));
    EXPECT_EQ(mFiles.FindNative("HERODATA\\NEW.DAT"), "");
    EXPECT_EQ(mFiles.FindNative("HERODATA\\MOVED.DAT"), mData.Native("HeroData/Moved.dat"));

    ASSERT_TRUE(mFiles.CopyFile("HERODATA\\MOVED.DAT", "HeroData\\Copy.dat", true));
    // The target exists under another spelling, so with true the copy must fail. In the next step
    // source and target are one file, which fails even when overwriting is allowed.
    EXPECT_FALSE(mFiles.CopyFile("HERODATA\\MOVED.DAT", "herodata\\copy.DAT", true));
    EXPECT_FALSE(mFiles.CopyFile("HERODATA\\MOVED.DAT", "herodata\\moved.DAT", false));
    EXPECT_EQ(mFiles.FindNative("HERODATA\\COPY.DAT"), mData.Native("HeroData/Copy.dat"));

    ASSERT_TRUE(mFiles.DeleteFile("HERODATA\\MOVED.DAT"));
    EXPECT_EQ(mFiles.FindNative("HERODATA\\MOVED.DAT"), "");
    EXPECT_FALSE(mFiles.DeleteFile("HERODATA\\MOVED.DAT"));
    // DeleteFile does not take folders; those go through RemoveFolder, which in turn wants them
    // empty.
    EXPECT_FALSE(mFiles.DeleteFile("HeroData"));

    ASSERT_TRUE(mFiles.CreateFolder("HeroData\\Sub"));
    EXPECT_TRUE(mFiles.IsFolder("HERODATA\\SUB"));
    ASSERT_TRUE(mFiles.RemoveFolder("HERODATA\\SUB"));
    EXPECT_FALSE(mFiles.Exists("HERODATA\\SUB"));
    EXPECT_FALSE(mFiles.RemoveFolder("HeroData"));  // not empty

    // A change made behind the layer's back in a folder already listed is still seen.
    mData.Write("HeroData/outside.dat", "x");
    EXPECT_EQ(mFiles.FindNative("HERODATA\\OUTSIDE.DAT"), mData.Native("HeroData/outside.dat"));
}

TEST_F(FileSystemTest, RenameReplacesTargetsAndChangesCase) {
    // The target name matches Options.dat, so that file is replaced and its spelling stays, with
    // no second entry beside it.
    ASSERT_TRUE(mFiles.RenameFile("HeroData\\data.dat", "OPTIONS.DAT"));
    EXPECT_EQ(NativeNames(mData.Path()), (std::vector<std::string>{"Clash", "HeroData", "Options.dat", "SAVEDGAMES",
                                                                     "UserData"}));
    EXPECT_EQ(mData.Read("Options.dat"), "heroes");

    // When source and target are the same file the new spelling does win, unlike in the
    // replacement above; this is how a name changes its case.
    ASSERT_TRUE(mFiles.RenameFile("options.dat", "OPTIONS.dat"));
    EXPECT_TRUE(mData.Exists("OPTIONS.dat"));
    EXPECT_FALSE(mData.Exists("Options.dat"));
    EXPECT_FALSE(mFiles.RenameFile("Missing.dat", "Other.dat"));
    EXPECT_FALSE(mFiles.RenameFile("OPTIONS.dat", "No\\Such\\x.dat"));
}

TEST_F(FileSystemTest, SizesAndKinds) {
    EXPECT_EQ(mFiles.FileSize("options.DAT"), 7);
    // Folders and missing names both give -1, so a size alone cannot tell them apart.
    EXPECT_EQ(mFiles.FileSize("HeroData"), -1);
    EXPECT_EQ(mFiles.FileSize("Missing"), -1);
    EXPECT_TRUE(mFiles.IsFolder(kGameRoot));
    EXPECT_TRUE(mFiles.IsFolder("Z:\\"));
    EXPECT_FALSE(mFiles.IsFolder("Options.dat"));
    EXPECT_TRUE(mFiles.Exists("SAVEDGAMES"));
    EXPECT_EQ(mFiles.Open("HeroData", "rb"), nullptr);
    EXPECT_EQ(mFiles.Open("Options.dat", "x"), nullptr);
    EXPECT_EQ(mFiles.Open("C:\\Options.dat", "wb"), nullptr);
    // "r+b" updates an existing file and must not create one, which the next line checks on disk.
    EXPECT_EQ(mFiles.Open("Missing.dat", "r+b"), nullptr);
    EXPECT_FALSE(mData.Exists("Missing.dat"));
}

TEST_F(FileSystemTest, FindFilesMatchesTheLastComponent) {
    // Empty files are enough here, since the search looks at names and not at content.
    mData.Write("Scen/a.txt", "");
    mData.Write("Scen/B.TXT", "");
    mData.Write("Scen/noext", "");
    mData.Write("Scen/Map1.SCN", "");
    mData.Write("Scen/map2.scn", "");
    mData.Write("Scen/x.tar.gz", "");
    mData.Write("Scen/Sub/inner.scn", "");
    using Names = std::vector<std::string>;
    // The order ignores case, so B.TXT stands between a.txt and Map1.SCN, and the folder Sub is
    // listed among the files.
    const Names all = {"a.txt", "B.TXT", "Map1.SCN", "map2.scn", "noext", "Sub", "x.tar.gz"};
    struct Case {
        const char* pattern;
        Names expected;
    };
    // Wildcards work in the last component alone: "Sc*\*.*" finds nothing although Scen would fit.
    // A path that ends in a separator has no pattern and also finds nothing, while "x.*" takes in
    // all of "tar.gz".
    const Case cases[] = {
        {"Scen\\*.*", all},
        {"scen\\*", all},
        {"SCEN/*.TXT", {"a.txt", "B.TXT"}},
        {"Scen\\*.scn", {"Map1.SCN", "map2.scn"}},
        {"Scen\\MAP?.SCN", {"Map1.SCN", "map2.scn"}},
        {"Scen\\?.txt", {"a.txt", "B.TXT"}},
        {"Scen\\x.*", {"x.tar.gz"}},
        {"Scen\\NOEXT", {"noext"}},
        {"Scen\\noext. ", {"noext"}},
        {"Scen\\sub", {"Sub"}},
        {"Scen\\Sub\\*.*", {"inner.scn"}},
        {"\\scen\\sub\\*", {"inner.scn"}},
        {"Scen\\*.bik", {}},
        {"Scen\\", {}},
        {"Missing\\*.*", {}},
        {"Sc*\\*.*", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(mFiles.FindFiles(c.pattern), c.expected) << c.pattern;

    ASSERT_TRUE(mFiles.SetCurrentFolder("SCEN\\SUB"));
    EXPECT_EQ(mFiles.FindFiles("*.*"), Names{"inner.scn"});
    // A drive without a separator is relative, so this searches the current folder Scen\Sub and
    // finds inner.scn, not the maps in Scen.
    EXPECT_EQ(mFiles.FindFiles("C:*.SCN"), Names{"inner.scn"});
    EXPECT_EQ(mFiles.FindFiles("..\\*.gz"), Names{"x.tar.gz"});
}

TEST_F(FileSystemTest, NamesFromDiskComeBackInCp1252) {
    mData.Write("Names/\xC3\x89" "douard.hro", "");
    // These three bytes are one character with no CP1252 counterpart, so the listing shows a
    // single "?".
    mData.Write("Names/\xE6\x97\xA5.hro", "");
    const std::vector<std::string> names = mFiles.FindFiles("Names\\*.hro");
    EXPECT_EQ(names, (std::vector<std::string>{"?.hro", "\xC9" "douard.hro"}));
    // A name shown with '?' still opens.
    EXPECT_EQ(mFiles.FindNative("Names\\?.hro"), mData.Native("Names/\xE6\x97\xA5.hro"));
}

TEST_F(FileSystemTest, GamePathOfNativePaths) {
    // GamePath is the way back from native to game form. The data root becomes the game folder,
    // the media root becomes E:, and other absolute paths go under Z: with their names turned into
    // CP1252.
    EXPECT_EQ(mFiles.GamePath(mData.Native("HeroData/data.dat")), "C:\\SKARNHOLD\\HeroData\\data.dat");
    EXPECT_EQ(mFiles.GamePath(mData.Path()), "C:\\SKARNHOLD");
    EXPECT_EQ(mFiles.GamePath(mMedia.Native("VIDEO/Intro.bik")), "E:\\VIDEO\\Intro.bik");
    EXPECT_EQ(mFiles.GamePath("/home/u/\xC3\x89t\xC3\xA9.wav"), "Z:\\home\\u\\\xC9t\xE9.wav");
    EXPECT_EQ(mFiles.GamePath("/"), "Z:\\");
    // A root must match up to a separator. This sibling folder merely begins with the data root's
    // name, so it belongs under Z: and not in the game folder.
    const std::string zPath = mFiles.GamePath(mData.Path() + "-other/x");
    EXPECT_EQ(zPath.substr(0, 3), "Z:\\");
}

TEST_F(FileSystemTest, LookupsFromAnotherThreadWhileFilesChange) {
    // The sound feeder opens files while the main thread writes: the listing cache is shared.
    std::thread reader([this] {
        // data.dat itself does not change, so each lookup has to find it. The wrong case sends the
        // search through the folder's listing, which the other thread keeps making stale.
        for (int i = 0; i < 300; ++i) EXPECT_NE(mFiles.FindNative("HERODATA\\DATA.DAT"), "");
    });
    // Each new file changes HeroData, the very folder the reader is searching.
    for (int i = 0; i < 100; ++i) {
        std::string name = "HeroData\\f" + std::to_string(i) + ".dat";
        FILE* file = mFiles.Open(name.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fclose(file);
    }
    reader.join();
}

TEST(FileSystemShorthandTest, ShorthandsUseTheGlobalInstance) {
    TempFolder data;
    data.Write("Terrain.xcr", "terrain");
    // The shorthands take no file system argument, so the roots they work on have to be in place
    // before the first call and stay until the last.
    ScopedFileRoots scoped(data.Path());
    EXPECT_TRUE(PlatformFileExists("TERRAIN.XCR"));
    EXPECT_EQ(PlatformFileSize("terrain.xcr"), 7);
    ASSERT_TRUE(PlatformCreateFolder("SavedGames"));
    FILE* file = PlatformFopen("savedgames\\Game1.ksv", "wb");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    EXPECT_TRUE(data.Exists("SavedGames/Game1.ksv"));
    EXPECT_TRUE(PlatformDeleteFile("SAVEDGAMES\\GAME1.KSV"));
    EXPECT_FALSE(data.Exists("SavedGames/Game1.ksv"));
}

}  // namespace
