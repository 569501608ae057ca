// The picture cache: which entry is read, the conversions made at load, what a damaged picture
// does, the budget with its eviction order, ageing and preloading.

#include "engine/gfx/GraphicsDevice.h"
#include "tests/engine/sprites/SpriteSetFixture.h"

#include <functional>

namespace {

using namespace sprite_fixture;
using SpriteSetCache = SpriteSetFixture;

// These int16_t values name all nine actions that MakeRecord marks present in the next test, and
// they double as indices into the table of file endings.
constexpr int16_t kAll[] = {0, 1, 2, 3, 4, 5, 6, 7, 8};

// Width is the fingerprint here: a picture read through the wrong ending would still load, but
// with the wrong width. BOTH has a 2-wide bitmap and a 5-wide run-length file for the same action,
// so a width of 5 proves that the run-length entry wins when both exist.
TEST_F(SpriteSetCache, EachActionReadsItsOwnEntryRunLengthFirst) {
    AddRecord("UNIT", MakeRecord({0, 1, 2, 3, 4, 5, 6, 7, 8}));
    // Action a gets a sheet of width a + 1, so the test can tell which entry was read.
    for (int16_t a : kAll) AddPicture(Name("UNIT", kSpriteRunLengthEndings[a]), RleFile(SolidSheet(a + 1, 1, 7)));
    AddRecord("BOTH", MakeRecord({0}));
    AddPicture("BOTH.BMP", BmpFile(2, 2, {1, 2, 3, 4}, {}));
    AddPicture("BOTH.RLE", RleFile(SolidSheet(5, 1, 7)));
    AddRecord("ONLY", MakeRecord({0}));
    AddPicture("ONLYW.BMP", BmpFile(3, 1, {1, 2, 3}, {}));
    OpenArchives();

    SpriteSet set(8, 1 << 20);
    LoadUnits(set, {"UNIT", "BOTH", "ONLY"});
    for (int16_t a : kAll) {
        ASSERT_TRUE(set.EnsurePicture(0, a)) << a;
        EXPECT_EQ(set.GetPicture(0, a)->width, a + 1);
        EXPECT_EQ(set.GetPicture(0, a)->format, kSpriteFormatRunLength);
    }
    ASSERT_TRUE(set.EnsurePicture(1, 0));
    EXPECT_EQ(set.GetPicture(1, 0)->width, 5);
    // ONLY's record marks action 0 present and action 1 absent, while the archive holds only the
    // action 1 bitmap. Loading depends on the picture entry and not on the present flag: action 0
    // fails and action 1 succeeds.
    EXPECT_FALSE(set.EnsurePicture(2, 0));
    ASSERT_TRUE(set.EnsurePicture(2, 1));
    EXPECT_EQ(set.GetPicture(2, 1)->format, kSpriteFormatIndexed);
}

// No record is added for PICT, so the set knows the sprite only by its code, and that is enough to
// find its picture.
TEST_F(SpriteSetCache, IndexedPicturesAreTurnedTopDownWithoutPadding) {
    // Width 3 pads each stored row with one byte.
    AddPicture("PICT.BMP", BmpFile(3, 2, {1, 2, 3, 4, 5, 6}, {{255, 255, 255}, {248, 0, 0}, {0, 252, 0}}));
    OpenArchives();
    SpriteSet set(2, 1 << 20);
    LoadUnits(set, {"PICT"});
    ASSERT_TRUE(set.EnsurePicture(0, 0));
    const SpritePicture& picture = *set.GetPicture(0, 0);
    // The six bytes are contiguous, so row 1 starts at offset 3. Rows kept at their stored width
    // of 4 would put a padding byte there, and rows kept in file order would begin with 4, 5, 6.
    EXPECT_EQ(std::vector<uint8_t>(picture.pixels.get(), picture.pixels.get() + 6),
              (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
    // The charge is 3 * 2 pixel bytes; the palettes are not counted.
    EXPECT_EQ(set.GetBytesInUse(), 6);
    // A bitmap has one colour table, and each palette of the picture receives the same converted
    // copy. For example, red 248 becomes 31 in the top five bits, 0xF800, and green 252 becomes 63
    // in the middle six, 0x07E0.
    for (int p = 0; p < kSpritePaletteCount; ++p) {
        EXPECT_EQ(picture.palettes[p][0], 0xFFFF);   // 5-6-5 without a device
        EXPECT_EQ(picture.palettes[p][1], 0xF800);
        EXPECT_EQ(picture.palettes[p][2], 0x07E0);
    }
}

// Run-length files carry 5-6-5 palettes that must be repacked for a 5-5-5 screen, while bitmap
// colours are packed straight into the screen's layout. Changed entries are spread over palettes
// 0, 3 and 7 to show that the conversion reaches more than the first one.
TEST_F(SpriteSetCache, PalettesFollowTheScreenFormat) {
    SpriteSheetImage sheet = SolidSheet(2, 1, 1);
    sheet.palettes[0][1] = 0xFFFF;
    sheet.palettes[3][2] = 0xF800;
    sheet.palettes[7][3] = 0x07E0;
    sheet.palettes[7][4] = 0x001F;
    AddPicture("RUNS.RLE", RleFile(sheet));
    AddPicture("PICT.BMP", BmpFile(1, 1, {0}, {{255, 255, 255}, {248, 0, 0}, {0, 248, 0}}));
    OpenArchives();

    GraphicsDevice device;   // not started: its pixel layout stays 5-5-5
    ASSERT_TRUE(device.Is555());
    // The layout is taken when a picture loads, so the device has to be in place before
    // EnsurePicture runs.
    gGraphics = &device;
    SpriteSet set(2, 1 << 20);
    LoadUnits(set, {"RUNS", "PICT"});
    const bool loaded = set.EnsurePicture(0, 0) && set.EnsurePicture(1, 0);
    // The result is kept in a variable so that the global is cleared before ASSERT_TRUE, which
    // returns from the test on failure and would otherwise leave the pointer aimed at a destroyed
    // local device.
    gGraphics = nullptr;
    ASSERT_TRUE(loaded);

    const SpritePicture& runs = *set.GetPicture(0, 0);
    EXPECT_EQ(runs.palettes[0][1], 0x7FFF);
    EXPECT_EQ(runs.palettes[3][2], 0x7C00);
    // Full green shrinks from six bits to five: 0x07E0 is 63 << 5 and becomes 31 << 5, which is
    // 0x03E0. Red only moves down one bit, and blue keeps its place.
    EXPECT_EQ(runs.palettes[7][3], 0x03E0);
    EXPECT_EQ(runs.palettes[7][4], 0x001F);
    const SpritePicture& bmp = *set.GetPicture(1, 0);
    EXPECT_EQ(bmp.palettes[5][0], 0x7FFF);
    EXPECT_EQ(bmp.palettes[5][1], 0x7C00);
    EXPECT_EQ(bmp.palettes[5][2], 0x03E0);
}

// Damaged and foreign pictures: none is cached, nothing is charged, the next request tries again.
TEST_F(SpriteSetCache, DamagedPicturesFailCleanly) {
    using Edit = std::function<void(std::vector<uint8_t>&)>;
    const std::vector<uint8_t> rle = RleFile(SolidSheet(300, 3, 9));
    const std::vector<uint8_t> bmp = BmpFile(4, 2, {1, 2, 3, 4, 5, 6, 7, 8}, {});
    struct Case {
        const char* what;
        // Each case refers to one of the two vectors above and does not copy it, because the
        // address is compared later to choose the file ending.
        const std::vector<uint8_t>& base;
        Edit edit;
    };
    // Each edit breaks one property of an otherwise good file, so a failure points at a single
    // check. PutLe takes an offset, a value and a byte count: 0xFFF0 written as two bytes at
    // offset 6 reads as a width of -16. The bitmap offsets are those of the standard headers,
    // where a height of -2 means top-down rows. The cut-off bitmap also has its size field
    // corrected, so that only the missing pixel bytes are wrong.
    const Case cases[] = {
        {"unknown magic", rle, [](auto& b) { b[1] = 'X'; }},
        {"one byte", rle, [](auto& b) { b.resize(1); }},
        {"header cut short", rle, [](auto& b) { b.resize(2000); }},
        {"data size beyond the entry", rle, [](auto& b) { PutLe(b, 2, static_cast<uint32_t>(b.size()), 4); }},
        {"data size of 4 GB", rle, [](auto& b) { PutLe(b, 2, 0xFFFFFFF0u, 4); }},
        {"negative width", rle, [](auto& b) { PutLe(b, 6, 0xFFF0, 2); }},
        {"offset table larger than the data", rle, [](auto& b) { PutLe(b, 8, 30000, 2); }},
        {"row offset outside the data", rle, [](auto& b) { PutLe(b, kRleHeaderSize + 4, 0x7FFFFFFF, 4); }},
        {"bitmap of 24 bits", bmp, [](auto& b) { PutLe(b, 28, 24, 2); }},
        {"bitmap stored top-down", bmp, [](auto& b) { PutLe(b, 22, static_cast<uint32_t>(-2), 4); }},
        {"bitmap with a 124-byte header", bmp, [](auto& b) { PutLe(b, 14, 124, 4); }},
        {"bitmap compressed", bmp, [](auto& b) { PutLe(b, 30, 1, 4); }},
        {"bitmap rows cut short", bmp, [](auto& b) { b.resize(b.size() - 3); PutLe(b, 2, static_cast<uint32_t>(b.size()), 4); }},
        {"bitmap file size beyond the entry", bmp, [](auto& b) { PutLe(b, 2, static_cast<uint32_t>(b.size() + 50), 4); }},
        {"bitmap pixels elsewhere", bmp, [](auto& b) { PutLe(b, 10, 2000, 4); }},
        {"bitmap of width 0", bmp, [](auto& b) { PutLe(b, 18, 0, 4); }},
    };
    std::vector<const char*> codes;
    static const char* kCodes[] = {"D000", "D001", "D002", "D003", "D004", "D005", "D006", "D007",
                                   "D008", "D009", "D010", "D011", "D012", "D013", "D014", "D015"};
    // Codes and cases are paired by index, so a new case needs a new code as well.
    ASSERT_EQ(std::size(kCodes), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        // The edit works on a copy, since the base vectors are shared by many cases.
        std::vector<uint8_t> bytes = cases[i].base;
        cases[i].edit(bytes);
        AddPicture(Name(kCodes[i], &cases[i].base == &rle ? ".RLE" : ".BMP"), bytes);
        codes.push_back(kCodes[i]);
    }
    OpenArchives();
    SpriteSet set(20, 1 << 20);
    LoadUnits(set, codes);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const int16_t sprite = static_cast<int16_t>(i);
        EXPECT_FALSE(set.EnsurePicture(sprite, 0)) << cases[i].what;
        EXPECT_FALSE(set.IsCached(sprite, 0)) << cases[i].what;
        // HitTestFrame loads a picture on demand, so this is a second attempt at the same damaged
        // entry through another path. It has to report a miss.
        EXPECT_FALSE(set.HitTestFrame(sprite, 0, 0, 0, 0, 0, true)) << cases[i].what;
    }
    EXPECT_EQ(set.GetBytesInUse(), 0);
}

// Equal charges let the tests count the budget in whole pictures: 3 * mSize holds exactly three,
// and 8 * mSize holds everything the fixture offers.
class SpriteSetBudget : public SpriteSetFixture {
protected:
    // Four sprites with two actions each, every picture of the same charged size.
    void SetUp() override {
        SpriteSetFixture::SetUp();
        mFile = RleFile(SolidSheet(16, 4, 3));
        // The charge leaves out the file header, so budgets built from the full file size would be
        // slightly too large.
        mSize = ChargedSize(mFile);
        for (const char* code : {"S000", "S001", "S002", "S003"}) {
            AddRecord(code, MakeRecord({0, 1}));
            AddPicture(Name(code, ".RLE"), mFile);
            AddPicture(Name(code, "W.RLE"), mFile);
        }
        OpenArchives();
        LoadUnits(mSet, {"S000", "S001", "S002", "S003"});
    }

    std::vector<uint8_t> mFile;
    int32_t mSize = 0;
    // The set starts with a budget of 0, under which nothing loads, so each test sets its own
    // budget before the first EnsurePicture.
    SpriteSet mSet{8, 0};
};

// Without ageing all idle counts are 0 and only the tie-break decides. Loading order does not
// matter: (1, 1) is loaded first, yet (1, 0) is the first to go.
TEST_F(SpriteSetBudget, EqualIdleCountsEvictTheLowestSpriteThenTheLowestAction) {
    mSet.SetBudget(3 * mSize);
    ASSERT_TRUE(mSet.EnsurePicture(1, 1));
    ASSERT_TRUE(mSet.EnsurePicture(1, 0));
    ASSERT_TRUE(mSet.EnsurePicture(2, 0));
    // Filling the budget to the last byte is allowed; eviction starts with the picture that would
    // exceed it.
    EXPECT_EQ(mSet.GetBytesInUse(), 3 * mSize);

    ASSERT_TRUE(mSet.EnsurePicture(3, 0));
    EXPECT_FALSE(mSet.IsCached(1, 0));   // same sprite as (1, 1), lower action
    EXPECT_TRUE(mSet.IsCached(1, 1));
    EXPECT_TRUE(mSet.IsCached(2, 0));

    // The cache now holds (1, 1), (2, 0) and (3, 0), so the lowest sprite is again 1, this time
    // with action 1.
    ASSERT_TRUE(mSet.EnsurePicture(0, 0));
    EXPECT_FALSE(mSet.IsCached(1, 1));
    EXPECT_TRUE(mSet.IsCached(2, 0));
    EXPECT_EQ(mSet.GetBytesInUse(), 3 * mSize);
}

TEST_F(SpriteSetBudget, TheLongestIdlePictureGoesFirst) {
    mSet.SetBudget(2 * mSize);
    ASSERT_TRUE(mSet.EnsurePicture(0, 0));
    ASSERT_TRUE(mSet.EnsurePicture(1, 0));
    // The first ageing call is due at once, so both counts become 1 without moving the clock.
    mSet.AgePictures();
    ASSERT_TRUE(mSet.EnsurePicture(0, 0));   // used again: its count drops to 0
    EXPECT_EQ(mSet.GetPicture(0, 0)->idleCounter, 0);
    EXPECT_EQ(mSet.GetPicture(1, 0)->idleCounter, 1);

    // On equal counts sprite 0 would be evicted. Here sprite 1 goes, because its count of 1
    // outweighs the lower index.
    ASSERT_TRUE(mSet.EnsurePicture(2, 0));
    EXPECT_TRUE(mSet.IsCached(0, 0));
    EXPECT_FALSE(mSet.IsCached(1, 0));
}

TEST_F(SpriteSetBudget, APictureLargerThanTheBudgetEvictsEverythingAndFails) {
    mSet.SetBudget(2 * mSize);
    ASSERT_TRUE(mSet.EnsurePicture(0, 0));
    ASSERT_TRUE(mSet.EnsurePicture(0, 1));
    // One byte short of a single picture, so even an empty cache cannot take the next one.
    mSet.SetBudget(mSize - 1);
    EXPECT_FALSE(mSet.EnsurePicture(1, 0));
    EXPECT_FALSE(mSet.IsCached(0, 0));
    EXPECT_FALSE(mSet.IsCached(0, 1));
    EXPECT_EQ(mSet.GetBytesInUse(), 0);
}

TEST_F(SpriteSetBudget, NoBudgetLoadsNothing) {
    // A negative budget has to behave like 0. The cache is refilled at the top of each pass, so
    // both values are tested against a loaded picture.
    for (int32_t budget : {0, -9611392}) {
        mSet.SetBudget(mSize);
        ASSERT_TRUE(mSet.EnsurePicture(0, 0));
        mSet.SetBudget(budget);
        EXPECT_FALSE(mSet.EnsurePicture(1, 0)) << budget;
        EXPECT_FALSE(mSet.IsCached(0, 0)) << budget;
        EXPECT_FALSE(mSet.HitTestFrame(2, 0, 0, 0, 0, 0, true)) << budget;
    }
}

TEST_F(SpriteSetBudget, ReleaseEmptiesTheCache) {
    mSet.SetBudget(8 * mSize);
    ASSERT_TRUE(mSet.EnsurePicture(0, 0));
    ASSERT_TRUE(mSet.EnsurePicture(3, 1));
    // Allocate on a set already in use drops its cached pictures and resets the charge along with
    // the tables.
    ASSERT_TRUE(mSet.Allocate(8));
    EXPECT_EQ(mSet.GetBytesInUse(), 0);
    EXPECT_FALSE(mSet.IsCached(0, 0));
    EXPECT_FALSE(mSet.IsCached(3, 1));
}

TEST_F(SpriteSetBudget, AgeingRunsAtMostEveryElevenSeconds) {
    mSet.SetBudget(8 * mSize);
    ASSERT_TRUE(mSet.EnsurePicture(0, 0));
    ASSERT_TRUE(mSet.EnsurePicture(2, 1));
    // A next time of 0 marks ageing as due, whatever the clock reads.
    EXPECT_EQ(mSet.GetNextAgeingTime(), 0u);

    mSet.AgePictures();   // the first call ages at once
    EXPECT_EQ(mSet.GetPicture(0, 0)->idleCounter, 1);
    EXPECT_EQ(mSet.GetPicture(2, 1)->idleCounter, 1);
    EXPECT_EQ(mSet.GetNextAgeingTime(), mClock.NowMs() + kSpriteAgeingIntervalMs);

    // One millisecond before the deadline nothing changes; at the deadline itself the counts rise,
    // so the limit is inclusive.
    mClock.Advance(kSpriteAgeingIntervalMs - 1);
    mSet.AgePictures();
    EXPECT_EQ(mSet.GetPicture(0, 0)->idleCounter, 1);
    mClock.Advance(1);
    mSet.AgePictures();
    EXPECT_EQ(mSet.GetPicture(0, 0)->idleCounter, 2);
    EXPECT_EQ(mSet.GetPicture(2, 1)->idleCounter, 2);
}

TEST_F(SpriteSetBudget, AgeingSurvivesTheClockWrapping) {
    mSet.SetBudget(8 * mSize);
    ASSERT_TRUE(mSet.EnsurePicture(0, 0));
    // The clock is 1000 ms below the largest 32-bit value. With an eleven-second interval the next
    // ageing time wraps to 9999; the clock then reads 3999 after the first advance, which is too
    // early, and 9999 after the second, which is due.
    mClock.Set(0xFFFFFFFFu - 1000);
    mSet.AgePictures();
    mClock.Advance(5000);   // past the wrap, but only 5 s on
    mSet.AgePictures();
    EXPECT_EQ(mSet.GetPicture(0, 0)->idleCounter, 1);
    mClock.Advance(6000);
    mSet.AgePictures();
    EXPECT_EQ(mSet.GetPicture(0, 0)->idleCounter, 2);
}

TEST_F(SpriteSetBudget, PreloadLoadsThePresentActionsOfTheMask) {
    mSet.SetBudget(8 * mSize);
    // Bit n of the mask asks for action n, so 0x1FF asks for actions 0 to 8. The seven that S001
    // lacks do not turn the result to false.
    EXPECT_TRUE(mSet.PreloadActions(MakeSpriteCode("S001"), 0x1FF));
    EXPECT_TRUE(mSet.IsCached(1, 0));
    EXPECT_TRUE(mSet.IsCached(1, 1));
    // A mask of 2 has only bit 1 set, so action 0 stays unloaded although it is present.
    EXPECT_TRUE(mSet.PreloadActions(MakeSpriteCode("S002"), 2));
    EXPECT_FALSE(mSet.IsCached(2, 0));
    EXPECT_TRUE(mSet.IsCached(2, 1));
    // An unknown code has nothing to load and counts as success; the total below stays at three
    // pictures.
    EXPECT_TRUE(mSet.PreloadActions(MakeSpriteCode("NONE"), 0x1FF));
    EXPECT_EQ(mSet.GetBytesInUse(), 3 * mSize);
}

TEST_F(SpriteSetBudget, PreloadStopsWhenTheBudgetHasNoRoomLeft) {
    mSet.SetBudget(3 * mSize);
    // Two of the three places are used, and the remaining room still fits one more picture, so the
    // answer is true.
    EXPECT_TRUE(mSet.PreloadActions(MakeSpriteCode("S000"), 3));
    // The third picture fills the budget: another of its size would not fit.
    EXPECT_FALSE(mSet.PreloadActions(MakeSpriteCode("S001"), 3));
    // A false result means that preloading stopped, not that nothing was loaded: the picture that
    // filled the budget stays cached.
    EXPECT_TRUE(mSet.IsCached(1, 0));
    EXPECT_FALSE(mSet.IsCached(1, 1));
}

}  // namespace
