#include "content/kit/ContentKit.h"
#include "content/kit/GameTextSource.h"
#include "content/kit/StartupArchives.h"
#include "engine/archive/ArchiveManager.h"
#include "engine/core/GameText.h"
#include "engine/core/ShellState.h"
#include "platform/fs/PlatformFileSystem.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Every file below root, as sorted paths relative to it.
std::vector<std::string> ListFiles(const std::string& root) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) files.push_back(std::filesystem::relative(entry.path(), root).generic_string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Splits CR LF lines; false when a CR or LF stands alone or the last line has no line end.
bool SplitCrLfLines(const std::string& text, std::vector<std::string>& lines) {
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find("\r\n", start);
        if (end == std::string::npos) return false;
        const std::string line = text.substr(start, end - start);
        if (line.find_first_of("\r\n") != std::string::npos) return false;
        lines.push_back(line);
        start = end + 2;
    }
    return true;
}

// One build of the kit for the whole suite, which runs in one process: it is the costliest thing
// the unit tests do, and slower still under the sanitizers.
class ContentKitTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        sData = new TempFolder;
        sBuilt = BuildContent(sData->Path());
    }
    static void TearDownTestSuite() {
        delete sData;
        sData = nullptr;
    }
    void SetUp() override { ASSERT_EQ(sBuilt, 0); }

    static TempFolder* sData;
    static int sBuilt;
    const TempFolder& mData = *sData;
};

TempFolder* ContentKitTest::sData = nullptr;
int ContentKitTest::sBuilt = -1;

}  // namespace

// Against the standard data folder, which the kit program wrote in a run of its own; its hidden
// files (the build's stamp, the lock of a program run on the folder) are not the kit's.
TEST_F(ContentKitTest, BuildsTheSameBytesOnEveryRun) {
    const std::string standard = GameDataFolder();
    std::vector<std::string> standardFiles = ListFiles(standard);
    std::erase_if(standardFiles, [](const std::string& file) {
        return std::filesystem::path(file).filename().string().starts_with(".");
    });
    const std::vector<std::string> files = ListFiles(mData.Path());
    ASSERT_EQ(standardFiles, files);
    for (const std::string& file : files) {
        EXPECT_EQ(ReadNativeFile(mData.Native(file)), ReadNativeFile(standard + "/" + file)) << file;
    }
    for (const char* expected : {"English/GAME.TXT", "English/Credits.txt", "HeroData.xcr", "CampaignHeroes.xcr"}) {
        EXPECT_TRUE(std::binary_search(files.begin(), files.end(), expected)) << expected;
    }
}

TEST_F(ContentKitTest, EveryStartupArchiveAndHeroStoreOpens) {
    ScopedFileRoots roots(mData.Path());
    ArchiveManager archives;
    ASSERT_TRUE(archives.Init());
    std::vector<const char*> paths(kStartupArchives.begin(), kStartupArchives.end());
    paths.insert(paths.end(), kHeroStores.begin(), kHeroStores.end());
    for (const char* path : paths) {
        EXPECT_GE(archives.OpenArchive(path, false, false), 0) << path << ": error " << archives.GetLastError();
    }
}

TEST_F(ContentKitTest, TheGameReadsEveryGameTextLine) {
    ScopedFileRoots roots(mData.Path());
    ResetShellState();
    ASSERT_TRUE(LoadGameText());
    EXPECT_EQ(gGameTextCount, kGameTextEntryCount);
    for (int32_t n = 0; n < kGameTextEntryCount && n < gGameTextCount; ++n) EXPECT_NE(gGameText[n], nullptr) << n;

    char message[144];
    std::snprintf(message, sizeof message, GetGameText(1274), "English\\Quest.xcr");
    EXPECT_NE(std::strstr(message, "English\\Quest.xcr"), nullptr) << message;
    for (int32_t n : {1273, 1275, 1276, 1277, 1278, 1318, 1319, 1320}) {
        char text[80];
        EXPECT_GT(std::strlen(GetGameText(n, text, 79)), 3u) << n;
    }
    FreeGameText();
}

TEST_F(ContentKitTest, GameTextLinesAreWhatTheReaderExpects) {
    std::vector<std::string> lines;
    ASSERT_TRUE(SplitCrLfLines(mData.Read("English/GAME.TXT"), lines));
    ASSERT_EQ(lines.size(), static_cast<size_t>(kGameTextEntryCount) + 1);
    EXPECT_EQ(lines[0], std::to_string(kGameTextEntryCount));
    for (size_t i = 1; i < lines.size(); ++i) {
        char head[32];
        std::snprintf(head, sizeof head, "[%04d] ", static_cast<int>(i - 1));
        EXPECT_EQ(lines[i].compare(0, 7, head), 0) << lines[i];
        EXPECT_GT(lines[i].size(), 7u) << lines[i];
        EXPECT_LE(lines[i].size() + 2, 254u) << lines[i];
    }
}

TEST_F(ContentKitTest, CreditsRollEndsAfterWholeGroups) {
    ScopedFileRoots roots(mData.Path());
    EXPECT_TRUE(PlatformFileExists("English\\Credits.txt"));
    std::vector<std::string> lines;
    ASSERT_TRUE(SplitCrLfLines(mData.Read("English/Credits.txt"), lines));
    // As the roll reads: a first line "END" stops it; else a group of eight, ending the roll
    // when its fifth line is "END". Nothing may follow the end.
    size_t at = 0;
    bool ended = false;
    int groups = 0;
    while (!ended && at < lines.size()) {
        if (lines[at] == "END") {
            ended = true;
            ++at;
            break;
        }
        ASSERT_LE(at + 8, lines.size()) << "group " << groups << " is cut short";
        EXPECT_FALSE(lines[at].empty()) << "group " << groups << " has no heading";
        ended = lines[at + 4] == "END";
        at += 8;
        ++groups;
    }
    EXPECT_TRUE(ended);
    EXPECT_GT(groups, 0);
    EXPECT_EQ(at, lines.size());
}

TEST(ContentKitFailureTest, ABadFormatLineFailsTheBuild) {
    TempFolder sources;
    TempFolder data;
    sources.Write("text/English/GameText.txt", "1274\tThe file %d is missing.\n");
    sources.Write("text/English/Credits.txt", "Design\nthe Skarnhold team\n");
    EXPECT_EQ(BuildContent(data.Path(), sources.Path()), 1);
    EXPECT_FALSE(data.Exists("English/GAME.TXT"));
}

TEST(ContentKitFailureTest, AMissingOutputFolderIsRefused) {
    TempFolder parent;
    EXPECT_EQ(BuildContent(parent.Native("absent")), 1);
}
