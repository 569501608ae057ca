// The saved-game reader of features and item piles: what an "SDSF" or "SDSI" chunk and its
// "SDIE" effects rebuild, and every damaged or out-of-range chunk refused before anything is made.

#include "tests/map/MapFixture.h"

#include "engine/core/LittleEndian.h"
#include "map/FeatureSprite.h"
#include "map/ItemSprite.h"
#include "map/TimedAnimationSprite.h"
#include "scenario/SavedGameMapObjects.h"
#include "world/MapFeature.h"
#include "world/MapItem.h"
#include "world/PathGrid.h"

#include <functional>

namespace maptest {
namespace {

// Saves the sprite to a temporary file and reads it back. The write position after Save is the
// length of what was written, so it is taken before the rewind, which is also needed to turn from
// writing to reading.
std::vector<uint8_t> Saved(MapSprite& sprite) {
    FILE* file = std::tmpfile();
    EXPECT_TRUE(sprite.Save(file));
    std::vector<uint8_t> bytes(static_cast<size_t>(std::ftell(file)));
    std::rewind(file);
    EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), file), bytes.size());
    std::fclose(file);
    return bytes;
}

// A file of the bytes after the first chunk's head.
FILE* AfterHead(const std::vector<uint8_t>& bytes) {
    // Leaves the position at the first body byte, because the readers take the head's length as an
    // argument. The vector must hold at least 8 bytes, or the unsigned subtraction wraps. The
    // caller closes the file.
    FILE* file = std::tmpfile();
    std::fwrite(bytes.data() + 8, 1, bytes.size() - 8, file);
    std::rewind(file);
    return file;
}

class SavedMapObjectsTest : public MapFixture {
protected:
    // The grid is created from gMap, so the map has to be built first. ASSERT_TRUE returns on
    // failure, so gPathGrid is set only to a grid that was created.
    void SetUp() override {
        MapFixture::SetUp();
        AddSprite("FTRB", 3, 16, 16, 20);
        AddSprite("IMAP", 2, 16, 16, 100);
        AddSprite("ELOP", 3, 16, 16, 40);
        BuildMap(64, 64);
        BuildSpriteSet({"FTRB"}, {"IMAP", "ELOP"});
        ASSERT_TRUE(mGrid.Create(gMap, 64, 64));
        gPathGrid = &mGrid;
    }
    // The global pointer goes before the grid's cells do, so nothing can reach freed cells through
    // it while the base fixture tears down.
    void TearDown() override {
        gPathGrid = nullptr;
        mGrid.Free();
        MapFixture::TearDown();
    }

    // The chunks of a pile of two at tile (7, 9) with one looping effect, and the head of a chunk
    // that follows.
    std::vector<uint8_t> PileChunks() {
        MapItemRecord record{};
        record.entryCount = 2;
        record.tileX = 7;
        record.tileY = 9;
        record.entries[1].worth = 40;
        ItemSprite sprite(MakeSpriteCode("IMAP"), 0, 3, 1, 700);
        MapItem item(record, &sprite, 4001);
        // Item and sprite refer to each other: the item got the sprite in its constructor, and the
        // sprite gets its owner here.
        sprite.SetOwner(&item);
        // The centre of tile (7, 9) with tiles of 32 by 24 pixels: (240, 228).
        sprite.pixelX = 7 * 32 + 16;
        sprite.pixelY = 9 * 24 + 12;
        sprite.seen = 1;
        auto* loop = new TimedAnimationSprite(MakeSpriteCode("ELOP"), 0, 0, 0, false, 701);
        loop->pixelX = 230;
        loop->pixelY = 210;
        loop->alwaysLit = 1;
        sprite.AttachChild(loop);
        std::vector<uint8_t> bytes = Saved(sprite);
        // The loop is taken out of the child list before it is deleted, so the sprite keeps no
        // pointer to freed memory.
        sprite.DetachChild(loop);
        delete loop;
        // The item is declared after the sprite and so destroyed first; clearing the owner keeps
        // the sprite from pointing at it in between.
        sprite.SetOwner(nullptr);
        // The explicit count of 8 keeps the zero bytes; without it the string would end after the
        // \x10. The result is a four-letter tag and the length 16, low byte first.
        for (char c : std::string("SDAA\x10\0\0\0", 8)) bytes.push_back(static_cast<uint8_t>(c));
        return bytes;
    }

    // A feature with two looping effects, which must come back in their order.
    std::vector<uint8_t> FeatureChunks() {
        FeatureSprite sprite(MakeSpriteCode("FTRB"), 0, 2, 2, 800);
        sprite.pixelX = 100;
        sprite.pixelY = 90;
        TimedAnimationSprite* loops[2];
        for (int i = 0; i < 2; ++i) {
            // The two effects differ in serial (801, 802) and in alwaysLit (0, 1), so a swap would
            // show in the saved bytes.
            loops[i] = new TimedAnimationSprite(MakeSpriteCode("ELOP"), 0, 0, 0, false, 801 + i);
            loops[i]->pixelX = 100;
            loops[i]->pixelY = 90;
            loops[i]->alwaysLit = static_cast<uint8_t>(i);
            sprite.AttachChild(loops[i]);
        }
        std::vector<uint8_t> bytes = Saved(sprite);
        for (TimedAnimationSprite* loop : loops) {
            sprite.DetachChild(loop);
            delete loop;
        }
        return bytes;
    }

    PathGrid mGrid;
};

TEST_F(SavedMapObjectsTest, APileComesBackWithItsRecordItsCellAndItsLoopingEffect) {
    const std::vector<uint8_t> bytes = PileChunks();
    // Checking alone builds nothing, so a whole file can be checked before anything is made.
    FILE* checked = AfterHead(bytes);
    SavedMapObjectChunks chunks;
    // The length 720 counts the 8 head bytes: the reader takes 712 more for the pile, and the
    // effect's head follows at offset 720.
    ASSERT_TRUE(ReadSavedItemChunks(checked, 720, chunks));
    std::fclose(checked);
    EXPECT_EQ(chunks.childCount, 1);
    EXPECT_EQ(mGrid.CellAt(7, 9, kGroundLayer)->itemPile, nullptr);

    // The check has read through the first file, so building starts from a fresh one.
    FILE* file = AfterHead(bytes);
    MapItem* item = nullptr;
    SavedMapObjectTail tail;
    ASSERT_EQ(ReadSavedItem(file, 720, &item, tail), SavedMapObjectResult::kBuilt);
    std::fclose(file);
    ASSERT_NE(item, nullptr);
    // The reader has to read one head too many to learn that no further effect follows, so it
    // passes that head on in the tail.
    EXPECT_EQ(std::memcmp(tail.nextHead, "SDAA", 4), 0) << "the next chunk's head is handed back";
    EXPECT_FALSE(tail.atEnd);
    EXPECT_EQ(item->Record().entryCount, 2);
    EXPECT_EQ(item->Record().entries[1].worth, 40);
    EXPECT_EQ(item->GetOwner(), kMapItemOwner);
    EXPECT_EQ(mGrid.CellAt(7, 9, kGroundLayer)->itemPile, item);
    auto* sprite = static_cast<ItemSprite*>(item->GetSprite());
    EXPECT_EQ(sprite->facing, 3);
    EXPECT_EQ(sprite->frame, 1);
    EXPECT_EQ(sprite->serial, 700);
    EXPECT_EQ(sprite->tileX, 7);
    EXPECT_EQ(sprite->pixelY, 9 * 24 + 12);
    EXPECT_EQ(sprite->OwnerItem(), item);
    ASSERT_NE(sprite->children, nullptr);
    auto* effect = static_cast<TimedAnimationSprite*>(sprite->children);
    EXPECT_EQ(effect->oneShot, 0);
    EXPECT_EQ(effect->alwaysLit, 1);
    EXPECT_EQ(effect->serial, 701);
    EXPECT_EQ(effect->pixelX, 230);

    // Saved again, the chunks are the same bytes but for the seen flag, which starts again unset.
    std::vector<uint8_t> expected(bytes.begin(), bytes.end() - 8);
    // Here 701 is the body offset of the seen flag, set to 1 in PileChunks; that the effect's
    // serial is also 701 is chance.
    expected[8 + 701] = 0;
    EXPECT_EQ(Saved(*sprite), expected);

    // These chunks passed the check while the cell was empty. Building looks at the cell again, so
    // a check made earlier does not let two piles share it.
    EXPECT_EQ(BuildSavedMapObject(chunks), nullptr) << "the cell holds a pile now";
    // A second pile for the same cell is refused; freeing the first clears the cell.
    FILE* twice = AfterHead(bytes);
    MapItem* second = nullptr;
    EXPECT_EQ(ReadSavedItem(twice, 720, &second, tail), SavedMapObjectResult::kDamaged);
    std::fclose(twice);
    EXPECT_EQ(second, nullptr);
    // The sprite is taken out of the scene's lists before the object is freed.
    sprite->LeaveScene();
    FreeSavedMapObject(item);
    EXPECT_EQ(mGrid.CellAt(7, 9, kGroundLayer)->itemPile, nullptr);
}

TEST_F(SavedMapObjectsTest, AFeatureComesBackAsTheNeutralPlayersAtTheEndOfTheFile) {
    const std::vector<uint8_t> bytes = FeatureChunks();
    FILE* file = AfterHead(bytes);
    MapFeature* feature = nullptr;
    SavedMapObjectTail tail;
    ASSERT_EQ(ReadSavedFeature(file, 48, &feature, tail), SavedMapObjectResult::kBuilt);
    std::fclose(file);
    ASSERT_NE(feature, nullptr);
    EXPECT_TRUE(tail.atEnd);
    // Player 6 is the neutral player; the feature chunk built here sets no owner.
    EXPECT_EQ(feature->GetOwner(), 6);
    EXPECT_EQ(feature->GetKind(), kObjectKindFeature);
    MapSprite* sprite = feature->GetSprite();
    EXPECT_EQ(sprite->code, MakeSpriteCode("FTRB"));
    EXPECT_EQ(sprite->facing, 2);
    EXPECT_EQ(sprite->serial, 800);
    EXPECT_EQ(sprite->pixelX, 100);
    EXPECT_EQ(sprite->GetOwner(), feature);
    ASSERT_NE(sprite->children, nullptr);
    // 802 was attached last and heads the list. Attaching puts the newest first, so the reader has
    // to take care not to turn the order round.
    EXPECT_EQ(sprite->children->serial, 802) << "the list is in the order it was saved from";
    EXPECT_EQ(Saved(*sprite), bytes) << "saved again, the effects keep their order";
    sprite->LeaveScene();
    FreeSavedMapObject(feature);
}

// Each case patches a fresh copy of valid chunks in one place, so a refusal can only come from
// that patch.
TEST_F(SavedMapObjectsTest, DamagedChunksBuildNothing) {
    using Patch = std::function<void(std::vector<uint8_t>&)>;
    // Offsets from the start of the chunk (head included).
    const auto i32 = [](size_t at, int32_t value) {
        return Patch([at, value](std::vector<uint8_t>& b) { StoreI32(b.data() + at, value); });
    };
    const auto i16 = [](size_t at, int16_t value) {
        return Patch([at, value](std::vector<uint8_t>& b) { StoreI16(b.data() + at, value); });
    };
    // The pile's record starts 24 bytes into the body, after the 8 head bytes. Its entry count is
    // then at 32 + 656 = 688.
    constexpr size_t kRecord = 8 + 24;
    struct Case {
        const char* what;
        Patch patch;
        // The length goes to the reader separately from the bytes, which is why the wrong head
        // length case needs no patch.
        uint32_t headLength = 720;
    } items[] = {
        {"five entries", i16(kRecord + 656, 5)},
        {"a negative count", i16(kRecord + 656, -1)},
        {"tile x past the map", i32(kRecord + 660, 64)},
        {"tile y above the map", i32(kRecord + 664, -1)},
        {"tile x past every map", i32(kRecord + 660, 300)},
        {"hidden flag 2", [](std::vector<uint8_t>& b) { b[kRecord + 658] = 2; }},
        {"action 9", i32(8 + 4, 9)},
        {"facing 8", i32(8 + 8, 8)},
        {"frame -1", i32(8 + 12, -1)},
        {"pixel x off the map", i32(8 + 16, 64 * 32)},
        {"a negative serial", i32(8 + 696, -1)},
        {"a code the sprite set lacks", i32(8, static_cast<int32_t>(MakeSpriteCode("IZZZ")))},
        {"a wrong head length", [](std::vector<uint8_t>&) {}, 719},
        {"an effect of a wrong length", i32(720 + 4, 27)},
        {"an effect off the map", i32(728, 40000)},
        {"a truncated effect", [](std::vector<uint8_t>& b) { b.resize(740); }},
        {"a truncated body", [](std::vector<uint8_t>& b) { b.resize(400); }},
    };
    for (const Case& c : items) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = PileChunks();
        c.patch(bytes);
        FILE* file = AfterHead(bytes);
        MapItem* item = nullptr;
        SavedMapObjectTail tail;
        EXPECT_EQ(ReadSavedItem(file, c.headLength, &item, tail), SavedMapObjectResult::kDamaged);
        std::fclose(file);
        EXPECT_EQ(item, nullptr);
        // A refusal must leave the grid as it was, not only return no item.
        EXPECT_EQ(mGrid.CellAt(7, 9, kGroundLayer)->itemPile, nullptr);
    }
    // IMAP is in the sprite set but in its second list, so it is refused as a feature's code.
    // Pixel y 64 * 24 = 1536 is the first row below the map.
    struct FeatureCase {
        const char* what;
        Patch patch;
    } features[] = {
        {"a code outside the feature table", i32(8, static_cast<int32_t>(MakeSpriteCode("IMAP")))},
        {"pixel y off the map", i32(8 + 20, 64 * 24)},
        {"a negative serial", i32(8 + 24, -5)},
        {"facing -1", i32(8 + 8, -1)},
    };
    for (const FeatureCase& c : features) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = FeatureChunks();
        c.patch(bytes);
        FILE* file = AfterHead(bytes);
        MapFeature* feature = nullptr;
        SavedMapObjectTail tail;
        EXPECT_EQ(ReadSavedFeature(file, 48, &feature, tail), SavedMapObjectResult::kDamaged);
        std::fclose(file);
        EXPECT_EQ(feature, nullptr);
    }
}

}  // namespace
}  // namespace maptest
