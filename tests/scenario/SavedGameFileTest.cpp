// The ".KSV" layout of a saved game and the checks made before a saved game is loaded.

#include "engine/core/LittleEndian.h"
#include "heroes/data/HeroRecord.h"
#include "scenario/SavedGame.h"
#include "scenario/SavedGameFile.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// 13 is odd, so the bytes repeat only after 256, and a shifted or lost byte shows up in the
// comparison.
std::string Pattern(size_t length) {
    std::string bytes(length, '\0');
    for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>(i * 13 + 5);
    return bytes;
}

// The plain form of a saved game with a hero of that experience.
std::string PlainGame(int16_t experience) {
    // Layout: the header, an 8-byte chunk head with tag and length, then the game state with the
    // hero inside it. Offsets 38, 14 and 24 of the header come back as heroGame, campaignScenario
    // and campaignChapter; the chunk length counts its own head, hence the + 8.
    std::vector<uint8_t> plain(kSavedGameHeaderSize + 8 + kGameStateBlockSize, 0);
    plain[38] = 1;
    StoreI16(plain.data() + 14, 3);
    StoreI16(plain.data() + 24, 2);
    StoreU32(plain.data() + kSavedGameHeaderSize, kGameStateChunkTag);
    StoreU32(plain.data() + kSavedGameHeaderSize + 4, kGameStateBlockSize + 8);
    HeroRecord hero = {};
    std::strcpy(hero.name, "Rook");
    hero.experience = experience;
    hero.Encode(plain.data() + kSavedGameHeaderSize + 8 + kGameStateHeroOffset);
    return std::string(plain.begin(), plain.end());
}

}  // namespace

TEST(SavedGameFile, BlocksAreStoredBehindTheirChecksumsAndComeBack) {
    TempFolder folder;
    ScopedFileRoots roots(folder.Path());
    struct Case {
        size_t plain;
        size_t ksv;
    };
    // Each started block of 2048 bytes carries 4 more for its checksum: 2049 bytes make 2052 + 1 +
    // 4 = 2057, and an empty file stays empty.
    const Case cases[] = {{0, 0}, {1, 5}, {2048, 2052}, {2049, 2057}, {4096, 2 * 2052}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plain);
        const std::string plain = Pattern(c.plain);
        folder.Write("plain.bin", plain);
        ASSERT_TRUE(EncodeSavedGameFile("plain.bin", "game.KSV"));
        const std::string ksv = folder.Read("game.KSV");
        EXPECT_EQ(ksv.size(), c.ksv);
        if (c.plain >= 64) {
            EXPECT_EQ(ksv.find(plain.substr(0, 64)), std::string::npos);
        }
        ASSERT_TRUE(DecodeSavedGameFile("game.KSV", "back.bin"));
        EXPECT_EQ(folder.Read("back.bin"), plain);
    }

    // One changed byte of the second block stops the decoding there.
    folder.Write("plain.bin", Pattern(5000));
    ASSERT_TRUE(EncodeSavedGameFile("plain.bin", "game.KSV"));
    std::string ksv = folder.Read("game.KSV");
    // 2052 steps over the first stored block, 4 over the second one's checksum, 100 into its data.
    // The first block has been written by then, so back.bin is left with 2048 bytes after the
    // failure.
    ksv[2052 + 4 + 100] ^= 1;
    folder.Write("game.KSV", ksv);
    EXPECT_FALSE(DecodeSavedGameFile("game.KSV", "back.bin"));
    EXPECT_EQ(folder.Read("back.bin"), Pattern(2048));
    // Cut inside a block, the short block fails its checksum.
    folder.Write("game.KSV", ksv.substr(0, 1000));
    EXPECT_FALSE(DecodeSavedGameFile("game.KSV", "back.bin"));
    EXPECT_FALSE(DecodeSavedGameFile("missing.KSV", "back.bin"));
}

TEST(SavedGameFile, TheHeadIsCheckedAndTheDecodedCopyRemoved) {
    TempFolder folder;
    ScopedFileRoots roots(folder.Path());
    folder.Write("plain.bin", PlainGame(77));
    SavedGameHead head{};
    ASSERT_TRUE(ReadSavedGameHead("plain.bin", &head));
    EXPECT_EQ(head.hero.experience, 77);
    EXPECT_STREQ(head.hero.name, "Rook");
    EXPECT_EQ(head.header.campaignChapter, 2);
    EXPECT_EQ(head.header.campaignScenario, 3);
    EXPECT_EQ(head.header.heroGame, 1);

    struct Case {
        const char* what;
        std::string plain;
    };
    std::string wrongTag = PlainGame(1);
    wrongTag[kSavedGameHeaderSize] = 'X';
    std::string wrongLength = PlainGame(1);
    wrongLength[kSavedGameHeaderSize + 4] ^= 1;
    const size_t heroAt = kSavedGameHeaderSize + 8 + kGameStateHeroOffset;
    // The whole state block has to be there: a copy that ends right after the hero record, or one
    // byte early, is refused although the hero itself is complete in it.
    const Case damaged[] = {{"short", PlainGame(1).substr(0, 40 + 8 + 1000)},
                            {"cut inside the hero copy", PlainGame(1).substr(0, heroAt + 100)},
                            {"cut after the hero copy", PlainGame(1).substr(0, heroAt + kHeroRecordSize)},
                            {"one byte short", PlainGame(1).substr(0, PlainGame(1).size() - 1)},
                            {"wrong tag", wrongTag},
                            {"wrong length", wrongLength}};
    for (const Case& c : damaged) {
        SCOPED_TRACE(c.what);
        folder.Write("plain.bin", c.plain);
        EXPECT_FALSE(ReadSavedGameHead("plain.bin", &head));
        // The damage is done to the plain form and then encoded, so every block checksum matches
        // and it is the check of the head that refuses the file.
        ASSERT_TRUE(EncodeSavedGameFile("plain.bin", "game.KSV"));
        EXPECT_EQ(LoadGame("game.KSV", 0), LoadGameResult::kUnreadable);
        EXPECT_FALSE(folder.Exists("SavedGames/System.tmp"));
    }
    folder.Write("plain.bin", PlainGame(5));
    ASSERT_TRUE(EncodeSavedGameFile("plain.bin", "game.KSV"));
    // This head is sound, so the refusal is a different one, and the decoded copy must be gone
    // after it as well.
    EXPECT_EQ(LoadGame("game.KSV", 0), LoadGameResult::kNotPlayable);
    EXPECT_FALSE(folder.Exists("SavedGames/System.tmp"));
}
