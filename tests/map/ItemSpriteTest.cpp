// Item sprites: the frame that picks the item, the editor's pile count beside it, and the bytes of
// the scenario record "ITMH" and the saved chunk "SDSI".

#include "tests/map/MapFixture.h"

#include "engine/core/LittleEndian.h"
#include "map/ItemSprite.h"
#include "map/TimedAnimationSprite.h"
#include "scenario/GameWorldState.h"
#include "world/MapItem.h"

namespace maptest {
namespace {

// Takes over the file and closes it. The size comes from the current position, so call this
// straight after the last write, with no seek in between; a file left at its start would yield no
// bytes.
std::vector<uint8_t> Bytes(FILE* file) {
    std::vector<uint8_t> bytes(static_cast<size_t>(std::ftell(file)));
    std::rewind(file);
    EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), file), bytes.size());
    std::fclose(file);
    return bytes;
}

// Owns one sprite and its item through raw pointers that a test may free early, provided it also
// nulls them, since TearDown deletes whatever they still hold.
class ItemSpriteTest : public MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        // The item sheet and the digits are found by code, wherever their category puts them.
        AddSprite("IMAP", 2, 16, 16, 100);
        AddSprite("ERNX", 5, 8, 10, 60);
        BuildMap(64, 64);
        BuildSpriteSet({}, {"IMAP", "ERNX"});
    }
    void TearDown() override {
        if (mSprite != nullptr) {
            // The sprite leaves the scene before it is deleted, and all of this comes before the
            // base TearDown.
            mSprite->LeaveScene();
            // Children never filed in the scene are nobody else's to free.
            mSprite->DeleteChildren();
            delete mSprite;
        }
        delete mItem;
        MapFixture::TearDown();
    }

    // A pile of count items (a single item when single) at tile (5, 6), drawn with frame 1.
    void MakePile(int16_t count, uint8_t single) {
        MapItemRecord record{};
        record.entryCount = count;
        record.singleEntry = single;
        record.tileX = 5;
        record.tileY = 6;
        record.ownerValue = 77;
        record.entries[0].type = 3;
        record.entries[0].worth = 250;
        // The sprite comes first because the item's constructor takes it; PlaceAtTile then gives
        // the sprite its item, closing the link both ways. Both pointers are overwritten unfreed,
        // so a test making a second pile must release the first.
        mSprite = new ItemSprite(MakeSpriteCode("IMAP"), 0, 0, 1, 901);
        mItem = new MapItem(record, mSprite, 4000);
        mSprite->PlaceAtTile(5, 6, mItem);
    }

    // Reads the palette of picture 0 whichever frame is being checked. The index is the sheet's
    // base plus the frame: IMAP starts at 100, so frame 1 shows 101.
    uint16_t Colour(const char* code, int32_t index) {
        const int16_t sprite = mSprites->FindCode(MakeSpriteCode(code));
        EXPECT_TRUE(mSprites->EnsurePicture(sprite, 0));
        return mSprites->GetPicture(sprite, 0)->palettes[0][index];
    }

    ItemSprite* mSprite = nullptr;
    MapItem* mItem = nullptr;
};

TEST_F(ItemSpriteTest, TheFrameChoosesTheItemAndNeverCycles) {
    MakePile(1, 1);
    EXPECT_EQ(mSprite->kind, kSpriteKindItem);
    EXPECT_EQ(mSprite->spriteCategory, kSpriteCategoryItems);
    EXPECT_EQ(mSprite->spriteIndex, mSprites->FindCode(MakeSpriteCode("IMAP")));
    EXPECT_EQ(mSprite->animating, 0);
    // Two widely spaced times, so a frame that cycled on a timer would have the chance to move off
    // 1.
    for (int32_t now : {100, 100000}) EXPECT_TRUE(mSprite->Animate(now));
    EXPECT_EQ(mSprite->frame, 1);
    EXPECT_EQ(mSprite->OwnerItem(), mItem);

    StartDevice();
    gInGame = 1;
    mSprite->seen = 0;
    FillBack(0);
    mSprite->Draw(nullptr);
    EXPECT_EQ(mSprite->seen, 1) << "drawing marks the pile seen";
    EXPECT_EQ(BackPixel(5 * 32 + 16, 6 * 24 + 12 - 8), Colour("IMAP", 101)) << "frame 1's picture";

    // Wholly outside the clip: nothing drawn, still unseen.
    const ViewRect away{600, 400, 700, 440};
    // The draw above left this at 1; without the reset the clipped draw could not be told from one
    // that marks the pile.
    mSprite->seen = 0;
    mSprite->Draw(&away);
    EXPECT_EQ(mSprite->seen, 0);
}

TEST_F(ItemSpriteTest, APileUnderFogIsDrawnOnceItsTileWasSeenAndAnswersHitsOnItsPicture) {
    StartDevice();
    gInGame = 1;
    PatchyFog fog;
    gFogOfWar = &fog;
    MakePile(1, 1);
    mSprite->visible = 0;
    mSprite->seen = 0;
    const auto visibilityPass = [this] {
        // The checks look only at the state after all four calls over the whole 64 by 64 map, so
        // they say nothing about what a single call achieves.
        for (int i = 0; i < 4; ++i) mScene->UpdateSpriteVisibility(0, 0, 63, 63);
    };
    const int32_t x = 5 * 32 + 16;
    const int32_t y = 6 * 24 + 4;
    visibilityPass();
    FillBack(0);
    mScene->DrawSprites(nullptr);
    EXPECT_EQ(BackPixel(x, y), 0) << "never seen";

    fog.ShowRect(5, 6, 5, 6);
    visibilityPass();
    EXPECT_EQ(mSprite->visible, 1);
    // The tile drops out of view again. Nothing was drawn while it was visible, so the pile's
    // being remembered cannot depend on an earlier Draw.
    fog.visible.clear();
    visibilityPass();
    EXPECT_EQ(mSprite->visible, 0);
    FillBack(0);
    mScene->DrawSprites(nullptr);
    EXPECT_EQ(BackPixel(x, y), Colour("IMAP", 101)) << "remembered where it was seen";

    // Hit coordinates are relative to the picture, not the map: the pile stands at x = 176, yet 8
    // is inside and 20 is past the 16-pixel width. The pile answers although visible is 0.
    EXPECT_TRUE(mSprite->HitTest(8, 8)) << "inside the picture";
    EXPECT_FALSE(mSprite->HitTest(20, 8)) << "past its width";
}

TEST_F(ItemSpriteTest, OnlyTheEditorShowsAPilesCountBesideIt) {
    StartDevice();
    // The sampled pixel is (156, 121), up and left of the tile centre (176, 156). At 20 pixels
    // aside it is clear of the 16-pixel item picture, so only a digit can colour it.
    const int32_t digitX = 5 * 32 + 16 - 20;
    const int32_t digitY = 6 * 24 + 12 - 30 - 5;
    struct Case {
        uint8_t inGame;
        int16_t count;
        uint8_t single;
        bool digit;
    } cases[] = {
        {0, 3, 0, true},    // a pile of three in the editor
        {1, 3, 0, false},   // the same pile during play
        {0, 1, 1, false},   // a single item is no pile
        {0, 7, 0, false},   // a count with no glyph
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.inGame} << " " << c.count << " " << int{c.single});
        MakePile(c.count, c.single);
        gInGame = c.inGame;
        FillBack(0);
        mSprite->Draw(nullptr);
        if (c.digit) {
            // The digit's frame is the count itself: three gives index 63. The sheet has frames 0
            // to 4, which is why a count of 7 draws nothing.
            EXPECT_EQ(BackPixel(digitX, digitY), Colour("ERNX", 60 + c.count));
        } else {
            EXPECT_EQ(BackPixel(digitX, digitY), 0);
        }
        EXPECT_EQ(BackPixel(5 * 32 + 16, 6 * 24 + 4), Colour("IMAP", 101));
        mSprite->LeaveScene();
        delete mSprite;
        delete mItem;
        // Nulled so that TearDown does not free the last case's pile a second time.
        mSprite = nullptr;
        mItem = nullptr;
    }
}

TEST_F(ItemSpriteTest, TheRecordAndTheSavedChunkCarryThePictureAndTheOwnersRecord) {
    MakePile(2, 0);
    mItem->Record().hidden = 1;
    mSprite->flashEffect = 3;
    mSprite->flashEnd = 8888;
    mSprite->messageSerial = 12;
    mSprite->hiddenWithParent = 1;
    auto* loop = new TimedAnimationSprite(MakeSpriteCode("ERNX"), 0, 0, 0, false, 61);
    loop->SetPosition(300, 200, nullptr);
    auto* once = new TimedAnimationSprite(MakeSpriteCode("ERNX"), 0, 0, 0, true, 62);
    // The one-shot child goes in ahead of the looping one, so skipping it must not end the walk
    // over the children. Both are freed by DeleteChildren in TearDown.
    mSprite->AttachChild(once);
    mSprite->AttachChild(loop);
    uint8_t record[kMapItemRecordSize];
    // Encoded after hidden is set, so the byte comparison below covers that change too.
    mItem->Record().Encode(record);

    FILE* scenario = std::tmpfile();
    mSprite->WriteRecord(scenario);
    const std::vector<uint8_t> itmh = Bytes(scenario);
    ASSERT_EQ(itmh.size(), 704u);
    EXPECT_EQ(std::memcmp(itmh.data(), "ITMH", 4), 0);
    // The length counts its own 8-byte header: 8 + 696 bytes of body.
    EXPECT_EQ(LoadU32(itmh.data() + 4), 704u);

    FILE* saved = std::tmpfile();
    ASSERT_TRUE(mSprite->Save(saved));
    const std::vector<uint8_t> sdsi = Bytes(saved);
    ASSERT_EQ(sdsi.size(), 720u + 28u) << "the looping child alone";
    EXPECT_EQ(std::memcmp(sdsi.data(), "SDSI", 4), 0);
    // The chunk's length stops at 720 and leaves out the 28-byte child, which follows as a chunk
    // of its own.
    EXPECT_EQ(LoadU32(sdsi.data() + 4), 720u);

    // Both forms begin with the same 696 bytes: 24 of picture and position, then the item's
    // record. The position is in pixels, so tile (5, 6) reads back as (176, 156).
    for (const uint8_t* body : {itmh.data() + 8, sdsi.data() + 8}) {
        EXPECT_EQ(LoadU32(body), MakeSpriteCode("IMAP"));
        EXPECT_EQ(LoadI32(body + 4), 0);
        EXPECT_EQ(LoadI32(body + 8), 0);
        EXPECT_EQ(LoadI32(body + 12), 1);
        EXPECT_EQ(LoadI32(body + 16), 5 * 32 + 16);
        EXPECT_EQ(LoadI32(body + 20), 6 * 24 + 12);
        EXPECT_EQ(std::memcmp(body + 24, record, sizeof record), 0);
        EXPECT_EQ(LoadI16(body + 24 + 656), 2);
        EXPECT_EQ(body[24 + 658], 1);
    }
    const uint8_t* body = sdsi.data() + 8;
    // From here on the fields exist only in the saved chunk, whose body runs to 712 bytes.
    EXPECT_EQ(LoadI32(body + 696), 901);
    EXPECT_EQ(body[700], 1);
    EXPECT_EQ(body[701], 0);
    EXPECT_EQ(LoadI16(body + 702), 3);
    EXPECT_EQ(LoadI32(body + 704), 8888);
    EXPECT_EQ(LoadI16(body + 708), 12);
    EXPECT_EQ(LoadU16(body + 710), 0);
    const uint8_t* child = sdsi.data() + 720;
    EXPECT_EQ(std::memcmp(child, "SDIE", 4), 0);
    EXPECT_EQ(LoadI32(child + 8), 300);
    // 61 is the looping child's number; 62 here would mean the one-shot had been saved instead.
    EXPECT_EQ(LoadI32(child + 20), 61);

    FILE* full = std::fopen("/dev/full", "wb");
    if (full != nullptr) {
        // Unbuffered, so the full device refuses the write inside Save; with a buffer the error
        // might surface only at fclose. Where the device does not exist, the check is skipped.
        std::setvbuf(full, nullptr, _IONBF, 0);
        EXPECT_FALSE(mSprite->Save(full));
        std::fclose(full);
    }
}

TEST_F(ItemSpriteTest, ASpriteWithoutAnItemWritesAnEmptyRecord) {
    ItemSprite bare(MakeSpriteCode("IMAP"), 0, 0, 0, 5);
    EXPECT_EQ(bare.OwnerItem(), nullptr);
    uint8_t body[kItemScenarioBodySize];
    // The filler proves that the encoder writes the zeros itself. The first 24 bytes are left out
    // of the check because they hold the sprite's own fields, such as its code.
    std::memset(body, 0xAB, sizeof body);
    bare.EncodeScenarioBody(body);
    for (size_t i = 24; i < sizeof body; ++i) ASSERT_EQ(body[i], 0) << i;
}

}  // namespace
}  // namespace maptest
