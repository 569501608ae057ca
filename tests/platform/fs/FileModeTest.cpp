// The modes of what the file layer creates: files and folders it makes directly, and the copies
// it makes of data files, all follow the process umask like any other program's new files.

#include "platform/fs/PlatformFileSystem.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// Sets the process umask for one scope.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : mSaved(umask(mask)) {}
    ~ScopedUmask() { umask(mSaved); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t mSaved;
};

unsigned ModeOf(const std::string& native) {
    return static_cast<unsigned>(fs::status(native).permissions() & fs::perms::all);
}

std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A read-only data folder in front of which a user folder takes whatever the game writes.
struct Roots {
    Roots() {
        data.Write("HeroData.xcr", "0123456789");
        data.Write("Scenario/a.scn", "data a");
        // The copies made of a data file must not take its modes.
        fs::permissions(data.Native("HeroData.xcr"), fs::perms::owner_read | fs::perms::group_read);
        PlatformFileRoots roots;
        roots.dataRoot = data.Path();
        roots.userRoot = user.Native("skarnhold");
        configured = files.Configure(roots);
    }
    std::string User(const std::string& relative) const { return user.Native("skarnhold/" + relative); }

    TempFolder data;
    TempFolder user;
    PlatformFileSystem files;
    bool configured = false;
};

}  // namespace

TEST(FileModeTest, NewFilesCopiesAndFoldersFollowTheUmask) {
    for (mode_t mask : {mode_t{022}, mode_t{027}, mode_t{077}, mode_t{0}}) {
        SCOPED_TRACE(testing::Message() << "umask " << std::oct << mask);
        ScopedUmask scoped(mask);
        Roots roots;
        ASSERT_TRUE(roots.configured);
        PlatformFileSystem& files = roots.files;
        const unsigned fileMode = 0666u & ~static_cast<unsigned>(mask);
        const unsigned folderMode = 0777u & ~static_cast<unsigned>(mask);

        // Written anew, in a folder that exists only in the data root, which the write root gains.
        FILE* file = files.Open("Scenario\\b.scn", "wb");
        ASSERT_NE(file, nullptr);
        std::fclose(file);
        EXPECT_EQ(ModeOf(roots.User("Scenario/b.scn")), fileMode);
        EXPECT_EQ(ModeOf(roots.User("Scenario")), folderMode);

        // Updated in place: the user root gets a copy of the data file first.
        file = files.Open("herodata.xcr", "r+b");
        ASSERT_NE(file, nullptr);
        std::fclose(file);
        EXPECT_EQ(ModeOf(roots.User("HeroData.xcr")), fileMode);

        ASSERT_TRUE(files.CopyFile("HeroData.xcr", "Backup.xcr", false));
        EXPECT_EQ(ModeOf(roots.User("Backup.xcr")), fileMode);

        ASSERT_TRUE(files.CreateFolder("Saves"));
        EXPECT_EQ(ModeOf(roots.User("Saves")), folderMode);

        // The copies leave no temporary file behind.
        EXPECT_EQ(NamesIn(roots.User("")),
                  (std::vector<std::string>{"Backup.xcr", "HeroData.xcr", "Saves", "Scenario"}));
    }
}
