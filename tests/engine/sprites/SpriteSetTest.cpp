// Categories, animation records and the geometry queries of the sprite set.

#include "tests/engine/sprites/SpriteSetFixture.h"

#include <cstring>

namespace {

using namespace sprite_fixture;
using SpriteSetRecords = SpriteSetFixture;

// A category's base is the sum of the sizes before it. With these sizes the bases are 0, 94, 174,
// 293, 309, 414 and 416, and the total is 433.
TEST(SpriteSetCategories, ReservationsLayCategoriesOutInOrder) {
    SpriteSet set(kSpriteSetCapacity, 1000);
    const int16_t sizes[kSpriteCategoryCount] = {94, 80, 119, 16, 105, 2, 17};
    for (int16_t c = 0; c < kSpriteCategoryCount; ++c) set.ReserveCategory(c, sizes[c]);

    int16_t base = 0;
    for (int16_t c = 0; c < kSpriteCategoryCount; ++c) {
        EXPECT_EQ(set.GetCategoryBase(c), base) << "category " << c;
        // The offset is not checked against the category's size: offset 3 in category 5, which has
        // 2 entries, gives 417, an index that belongs to category 6.
        EXPECT_EQ(set.GetCategoryIndex(c, 3), base + 3);
        EXPECT_EQ(set.GetIndexInCategory(base), 0);
        EXPECT_EQ(set.GetIndexInCategory(static_cast<int16_t>(base + sizes[c] - 1)), sizes[c] - 1);
        base = static_cast<int16_t>(base + sizes[c]);
    }
    EXPECT_EQ(set.GetCount(), 433);
    // Categories outside 0 to 6 answer 0, which is also a real index, so a caller cannot recognise
    // a bad category from the result.
    EXPECT_EQ(set.GetCategoryIndex(7, 1), 0);
    EXPECT_EQ(set.GetCategoryIndex(-1, 1), 0);
    EXPECT_EQ(set.GetIndexInCategory(-5), 0);
}

TEST(SpriteSetCategories, ReleaseForgetsEverything) {
    SpriteSet set(16, 1000);
    set.ReserveCategory(0, 4);
    set.ReserveCategory(2, 3);
    // Category 3 was never reserved, yet it has a base: 4 entries, none for category 1, then 3
    // more.
    EXPECT_EQ(set.GetCategoryBase(3), 7);
    set.Release();
    EXPECT_EQ(set.GetCapacity(), 0);
    EXPECT_EQ(set.GetCount(), 0);
    EXPECT_EQ(set.GetCategoryBase(3), 0);
    EXPECT_EQ(set.GetCode(0), 0u);
    // Unused slots have code 0, so searching for 0 in a released set must still report that
    // nothing was found.
    EXPECT_EQ(set.FindCode(0), kSpriteNoIndex);
    EXPECT_FALSE(set.EnsurePicture(0, 0));

    // Allocate makes a released set usable again, with zeroed records.
    EXPECT_TRUE(set.Allocate(8));
    EXPECT_EQ(set.GetCapacity(), 8);
    EXPECT_EQ(set.GetRecord(7)->actions[0].present, 0);
}

// ReserveCategory accepts more entries than the tables hold, so the count can be 10 while the
// capacity is 4. Searches and lookups must stop at the smaller of the two: index 6 is below the
// count but has no slot.
TEST(SpriteSetCategories, CountBeyondCapacityNeverReadsPastTheTables) {
    SpriteSet set(4, 1000);
    set.ReserveCategory(0, 10);
    EXPECT_EQ(set.FindCode(MakeSpriteCode("NONE")), kSpriteNoIndex);
    EXPECT_EQ(set.GetCode(6), 0u);
    EXPECT_EQ(set.GetRecord(6), nullptr);
    // Index 4 is the first one outside the tables and 3 the last one inside.
    EXPECT_EQ(set.GetMutableRecord(4), nullptr);
    EXPECT_NE(set.GetMutableRecord(3), nullptr);
}

TEST_F(SpriteSetRecords, ReadsEveryFieldAtItsStoredOffset) {
    // Written byte by byte, so the layout is checked independently of WriteAniRecord.
    std::vector<uint8_t> bytes(kAniRecordSize, 0);
    // Each action takes 26 bytes, so action 3 starts at byte 78.
    uint8_t* a3 = bytes.data() + 3 * 26;
    // Four single bytes are followed by eleven little-endian signed 16-bit values. For example,
    // 0xFE, 0xFF is -2 and 0x20, 0x01 is 0x0120, or 288. The values all differ, so two swapped
    // fields would show.
    const uint8_t action3[26] = {1,    7,    4,    9,    0xFE, 0xFF, 0x10, 0x00, 0x20, 0x01, 0x30, 0x00, 0xFB,
                                 0xFF, 0x05, 0x00, 0x06, 0x00, 0xF9, 0xFF, 0x03, 0x00, 0x02, 0x00, 0x64, 0x00};
    std::memcpy(a3, action3, sizeof action3);
    AddData("UNIT.ANI", bytes);
    OpenArchives();

    SpriteSet set(8, 1000);
    set.ReserveCategory(0, 1);
    set.LoadAni(0, 0, MakeSpriteCode("UNIT"));
    const AniAction& action = set.GetRecord(0)->actions[3];
    EXPECT_EQ(action.present, 1);
    EXPECT_EQ(action.frameCount, 7);
    EXPECT_EQ(action.drawModeA, 4);
    EXPECT_EQ(action.drawModeB, 9);
    EXPECT_EQ(action.hotSpotX, -2);
    EXPECT_EQ(action.hotSpotY, 16);
    EXPECT_EQ(action.frameWidth, 288);
    EXPECT_EQ(action.frameHeight, 48);
    EXPECT_EQ(action.effectOffsetX, -5);
    EXPECT_EQ(action.effectOffsetY, 5);
    EXPECT_EQ(action.markerOffsetX, 6);
    EXPECT_EQ(action.markerOffsetY, -7);
    EXPECT_EQ(action.markerKind, 3);
    EXPECT_EQ(action.extraValue, 2);
    EXPECT_EQ(action.frameTimeMs, 100);

    SpriteFrameBox box;
    // The box is relative to the sprite's position, which the hot spot marks. Left and top are the
    // negated hot spot, 2 and -16; adding the 288 x 48 frame gives right 290 and bottom 32.
    set.GetFrameBox(0, 3, box);
    EXPECT_EQ(box.left, 2);
    EXPECT_EQ(box.top, -16);
    EXPECT_EQ(box.right, 290);
    EXPECT_EQ(box.bottom, 32);
    EXPECT_EQ(set.GetFrameCount(0, 3), 7);
    EXPECT_EQ(set.GetMarkerKind(0, 3), 3);
    SpritePoint marker;
    set.GetMarkerOffset(0, 3, marker);
    EXPECT_EQ(marker.x, 6);
    EXPECT_EQ(marker.y, -7);

    uint8_t written[kAniRecordSize];
    WriteAniRecord(*set.GetRecord(0), written);
    // Comparing the whole record also proves that the writer leaves the eight empty actions as
    // zeros.
    EXPECT_EQ(std::vector<uint8_t>(written, written + kAniRecordSize), bytes);
}

TEST_F(SpriteSetRecords, AbsentActionsAndBadIndicesAnswerZero) {
    AniRecord record = MakeRecord({0});
    // An absent action's other fields must not leak into the answers.
    record.actions[1] = record.actions[0];
    // The copy keeps a frame count of 2 and a real frame size, so the present flag is the only
    // reason for the zero answers.
    record.actions[1].present = 0;
    record.actions[1].markerKind = 5;
    record.actions[1].markerOffsetX = 9;
    AddRecord("UNIT", record);
    OpenArchives();
    SpriteSet set(8, 1000);
    LoadUnits(set, {"UNIT"});

    struct Case {
        int16_t sprite;
        int16_t action;
    };
    // The cases cover two absent actions, then sprite indices on both sides of the capacity of 8,
    // then action indices on both sides of the range 0 to 8.
    for (const Case& c : {Case{0, 1}, Case{0, 8}, Case{-1, 0}, Case{8, 0}, Case{0, 9}, Case{0, -1}}) {
        // The outputs start out non-zero, so a query that returned without writing them would
        // fail. Combining the fields with OR gives 0 only when each of them is 0.
        SpriteFrameBox box{1, 1, 1, 1};
        set.GetFrameBox(c.sprite, c.action, box);
        EXPECT_EQ(box.left | box.top | box.right | box.bottom, 0) << c.sprite << "/" << c.action;
        EXPECT_EQ(set.GetFrameCount(c.sprite, c.action), 0);
        EXPECT_EQ(set.GetMarkerKind(c.sprite, c.action), 0);
        SpritePoint point{4, 4};
        set.GetMarkerOffset(c.sprite, c.action, point);
        EXPECT_EQ(point.x | point.y, 0);
    }
    EXPECT_EQ(set.GetFrameCount(0, 0), 2);
}

TEST_F(SpriteSetRecords, CodesAreFoundByLowestIndexWithinTheCount) {
    AddRecord("AAAA", MakeRecord({0}));
    AddRecord("BBBB", MakeRecord({0}));
    OpenArchives();
    SpriteSet set(6, 1000);
    LoadUnits(set, {"AAAA", "BBBB", "AAAA"});

    EXPECT_EQ(set.FindCode(MakeSpriteCode("AAAA")), 0);
    EXPECT_EQ(set.FindCode(MakeSpriteCode("BBBB")), 1);
    EXPECT_EQ(set.FindCode(MakeSpriteCode("CCCC")), kSpriteNoIndex);
    // Seen as an unsigned 16-bit value, the not-found answer is 0xFFFF, so it cannot be mistaken
    // for index 0.
    EXPECT_EQ(static_cast<uint16_t>(set.FindCode(MakeSpriteCode("CCCC"))), 0xFFFF);
    EXPECT_EQ(set.GetCode(1), MakeSpriteCode("BBBB"));
    EXPECT_EQ(set.GetCode(3), 0u);    // at the count
    EXPECT_EQ(set.GetCode(-1), 0u);

    // A record loaded ahead of its category's reservation is stored, but not searched yet.
    set.LoadAni(1, 0, MakeSpriteCode("BBBB"));
    EXPECT_EQ(set.GetRecord(3)->actions[0].present, 1);
    EXPECT_EQ(set.GetCode(3), 0u);
    // Reserving raises the count to 4 and makes the stored code visible without another load.
    set.ReserveCategory(1, 1);
    EXPECT_EQ(set.GetCode(3), MakeSpriteCode("BBBB"));
}

TEST_F(SpriteSetRecords, LoadOutsideTheCapacityStoresNothing) {
    AddRecord("AAAA", MakeRecord({0}));
    OpenArchives();
    SpriteSet set(2, 1000);
    set.ReserveCategory(0, 2);
    set.LoadAni(0, 2, MakeSpriteCode("AAAA"));
    set.LoadAni(0, -1, MakeSpriteCode("AAAA"));
    // GetCategoryIndex answers 0 for a bad category, so a load that relied on it alone would
    // overwrite sprite 0. The checks below show that slot 0 stays empty.
    set.LoadAni(9, 0, MakeSpriteCode("AAAA"));
    EXPECT_EQ(set.FindCode(MakeSpriteCode("AAAA")), kSpriteNoIndex);
    EXPECT_EQ(set.GetRecord(0)->actions[0].present, 0);
    EXPECT_EQ(set.GetRecord(1)->actions[0].present, 0);
}

// Both sprites begin with the same good record, so what remains afterwards shows how each kind of
// failure is handled.
TEST_F(SpriteSetRecords, MissingRecordKeepsThePreviousOneAndShortRecordClearsIt) {
    AddRecord("GOOD", MakeRecord({0, 2}));
    std::vector<uint8_t> cut = AniBytes(MakeRecord({0}));
    cut.resize(100);
    AddData("CUTS.ANI", cut);
    OpenArchives();
    SpriteSet set(4, 1000);
    LoadUnits(set, {"GOOD", "GOOD"});

    // The new code is stored even though its record is missing, so code and record no longer
    // belong together: the frame count of 2 still comes from GOOD.
    set.LoadAni(0, 0, MakeSpriteCode("MISS"));
    EXPECT_EQ(set.GetCode(0), MakeSpriteCode("MISS"));
    EXPECT_EQ(set.GetFrameCount(0, 2), 2);

    set.LoadAni(0, 1, MakeSpriteCode("CUTS"));
    // The 100 bytes contain action 0 in full, yet it answers 0 too. A short record is cleared as a
    // whole and not read as far as it goes.
    for (int16_t a = 0; a < kSpriteActionCount; ++a) EXPECT_EQ(set.GetFrameCount(1, a), 0);
}

TEST(SpriteSetInterfaceFrames, FixedBoxesOfActionEight) {
    struct Case {
        int16_t frame;
        int16_t extra;
        SpriteSheetBox box;
    };
    const int16_t h = 40;
    // The boxes start below the ordinary frames, at y = frameHeight, and do not depend on the
    // frame width. With h = 40, frame 3 starts at 90 and frame 4 at 180. Only frame 5 varies with
    // extraValue: 22 x 19 for 0 or less, 22 x 47 for 1 and 50 x 47 for 2.
    const Case cases[] = {
        {1, 0, {0, h, 32, 50}},       {2, 0, {33, h, 32, 50}},      {3, 0, {0, h + 50, 90, 90}},
        {4, 0, {0, h + 140, 90, 90}}, {5, -1, {90, h + 50, 22, 19}}, {5, 0, {90, h + 50, 22, 19}},
        {5, 1, {90, h + 50, 22, 47}}, {5, 2, {90, h + 50, 50, 47}},
    };
    for (const Case& c : cases) {
        AniAction action{};
        action.frameHeight = h;
        action.extraValue = c.extra;
        SpriteSheetBox box;
        ASSERT_TRUE(GetInterfaceFrameBox(action, c.frame, box)) << c.frame;
        EXPECT_EQ(box.x, c.box.x) << c.frame << "/" << c.extra;
        EXPECT_EQ(box.y, c.box.y) << c.frame << "/" << c.extra;
        EXPECT_EQ(box.width, c.box.width) << c.frame << "/" << c.extra;
        EXPECT_EQ(box.height, c.box.height) << c.frame << "/" << c.extra;
    }
    SpriteSheetBox box;
    // Only frames 1 to 5 have fixed boxes. For other frames the function returns false, and the
    // caller has to use the ordinary sheet layout.
    EXPECT_FALSE(GetInterfaceFrameBox(AniAction{}, 0, box));
    EXPECT_FALSE(GetInterfaceFrameBox(AniAction{}, 6, box));
}

TEST(SpriteSetNames, EntryNamesFollowTheCodeBytes) {
    char name[kSpriteEntryNameSize];
    MakeSpriteEntryName(MakeSpriteCode("AHBX"), kSpriteRunLengthEndings[1], name);
    EXPECT_STREQ(name, "AHBXW.RLE");
    MakeSpriteEntryName(MakeSpriteCode("AHBX"), kSpriteBmpEndings[8], name);
    EXPECT_STREQ(name, "AHBXI.BMP");
    // Action 0 adds no letter, and a digit in the code is copied like any other character.
    MakeSpriteEntryName(MakeSpriteCode("EMA0"), kSpriteRunLengthEndings[0], name);
    EXPECT_STREQ(name, "EMA0.RLE");
}

}  // namespace
