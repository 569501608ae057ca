// The kit's sprites: the source table covers every sprite code, every record and picture it writes
// loads in the game's sprite set, the art carries what the game relies on (team colours, shadows,
// the interface layout), and drawn sheets replace generated ones.

#include "content/kit/ContentBuild.h"
#include "content/kit/ContentKit.h"
#include "content/kit/SpriteArtTables.h"
#include "content/kit/SpritePalette.h"
#include "content/kit/SpriteWriter.h"
#include "engine/archive/ArchiveManager.h"
#include "engine/core/FourCharCode.h"
#include "engine/sprites/RleCodec.h"
#include "engine/sprites/SpriteSet.h"
#include "rules/TypeCodeTables.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

// Reads and parses the kit's real source table with a build of its own, so a test can call this
// without the fixture. The checks are EXPECT because ASSERT cannot be used in a function that
// returns a value; after a failure the caller still gets whatever rows were parsed.
std::vector<SpriteSource> KitSources() {
    ContentBuild build(ContentSourceFolder());
    std::string text;
    EXPECT_TRUE(build.ReadSource(kSpriteTableSource, text));
    std::vector<SpriteSource> sources;
    std::vector<std::string> problems;
    EXPECT_TRUE(ParseSpriteSources(text, sources, problems)) << (problems.empty() ? "" : problems[0]);
    return sources;
}

// The kit's sprites written once into a data folder, opened as the game opens them.
class KitSprites : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, since writing all sprites for each test would
    // repeat the same work. The folder comes first because the file roots are built from its path.
    // If WriteSprites fails, the && skips WriteArchives, and sWritten then stops each test in
    // SetUp.
    static void SetUpTestSuite() {
        sFolder = new TempFolder();
        sRoots = new ScopedFileRoots(sFolder->Path());
        ContentBuild build(ContentSourceFolder());
        build.Archives().Declare(kSpriteRecordArchive);
        build.Archives().Declare(kSpritePictureArchive);
        sWritten = WriteSprites(build) && build.WriteArchives();
        for (const std::string& error : build.Errors()) ADD_FAILURE() << error;
    }
    // Runs in reverse order of creation: the roots go while the folder they were built from still
    // exists.
    static void TearDownTestSuite() {
        delete sRoots;
        delete sFolder;
        sRoots = nullptr;
        sFolder = nullptr;
    }

    // GoogleTest makes a new fixture object for each test, so mArchives starts fresh while the
    // written files are shared. A failed ASSERT here keeps the test body from running, but
    // TearDown still runs.
    void SetUp() override {
        ASSERT_TRUE(sWritten);
        ASSERT_TRUE(mArchives.Init());
        gArchives = &mArchives;
        ASSERT_GE(mArchives.OpenArchive(kSpriteRecordArchive, false, false), 0);
        ASSERT_GE(mArchives.OpenArchive(kSpritePictureArchive, false, true), 0);
    }
    // mArchives dies with the fixture object, so the global pointer must be cleared before then or
    // it would dangle into the next test.
    void TearDown() override { gArchives = nullptr; }

    // The whole picture entry of an action, decoded.
    SpriteSheetImage Decode(const std::string& code, int16_t action) {
        // The entry name is the sprite code plus the ending for the action. The action indexes the
        // table unchecked, so callers must pass a valid action number.
        const std::string name = code + kSpriteRunLengthEndings[action];
        SpriteSheetImage sheet;
        const int32_t handle = mArchives.OpenEntry("GamePicts.xcr", name.c_str());
        EXPECT_GE(handle, 0) << name;
        // EXPECT does not stop the function, so a missing entry has to return the empty sheet
        // here, before the handle is used for a size or a read.
        if (handle < 0) return sheet;
        std::vector<uint8_t> bytes(static_cast<size_t>(mArchives.GetEntrySize(handle)));
        EXPECT_EQ(mArchives.ReadEntry(handle, bytes.data(), static_cast<int32_t>(bytes.size())),
                  static_cast<int32_t>(bytes.size()));
        mArchives.CloseEntry(handle);
        EXPECT_TRUE(RleCodec::DecodeFile(bytes.data(), bytes.size(), sheet)) << name;
        return sheet;
    }

    // Static because the suite set-up and tear-down are static and have no fixture object to work
    // on.
    static TempFolder* sFolder;
    static ScopedFileRoots* sRoots;
    static bool sWritten;
    ArchiveManager mArchives;
};

TempFolder* KitSprites::sFolder = nullptr;
ScopedFileRoots* KitSprites::sRoots = nullptr;
bool KitSprites::sWritten = false;

TEST_F(KitSprites, EverySpriteLoadsInTheGame) {
    const std::vector<SpriteSource> sources = KitSources();
    SpriteSet set(kSpriteSetCapacity, 1 << 30);
    for (int16_t category = 0; category < kSpriteCategoryCount; ++category) {
        // Entries are numbered from 0 within each category, in table order. After the inner loop
        // the counter equals the number of sprites loaded, which is what ReserveCategory receives.
        int16_t entry = 0;
        for (const SpriteSource& source : sources) {
            if (source.category != category) continue;
            set.LoadAni(category, entry++, MakeFourCharCode(source.code.c_str()));
        }
        set.ReserveCategory(category, entry);
    }
    // An exact count, so adding or removing a table row means changing this number too. A row
    // whose category lies outside the loop's range is never loaded and shows up here as a
    // shortfall.
    ASSERT_EQ(set.GetCount(), 433);

    for (const SpriteSource& source : sources) {
        const int16_t sprite = set.FindCode(MakeFourCharCode(source.code.c_str()));
        ASSERT_GE(sprite, 0) << source.code;
        // Action 0 is the one action each sprite must have; the hit test at the end of the loop
        // reads its frame size. Other actions may be absent and are skipped.
        ASSERT_EQ(set.GetRecord(sprite)->actions[0].present, 1) << source.code;
        for (int16_t a = 0; a < kSpriteActionCount; ++a) {
            const AniAction* action = set.GetAction(sprite, a);
            if (action == nullptr) continue;
            ASSERT_TRUE(set.EnsurePicture(sprite, a)) << source.code << " action " << a;
            const SpritePicture& picture = *set.GetPicture(sprite, a);
            EXPECT_GE(action->frameCount, 1) << source.code;
            if (a == kSpriteInterfaceAction) {
                // Frames 1 to 5 lie in fixed boxes below the first row.
                EXPECT_GE(picture.width, 140) << source.code;
                EXPECT_GE(picture.height, action->frameHeight + 230) << source.code;
                continue;
            }
            // Frames lie side by side, so four frames of 48 pixels need a picture at least 192
            // wide. The height check asks for one row only, because not every sprite has to have
            // several facings.
            EXPECT_GE(picture.width, action->frameCount * action->frameWidth) << source.code << " action " << a;
            EXPECT_GE(picture.height, action->frameHeight) << source.code << " action " << a;
        }
        // Something is drawn in the first frame, and a point outside it is not.
        const AniAction& first = set.GetRecord(sprite)->actions[0];
        // Samples every second pixel both ways, 576 points for a 48 x 48 frame, and stops at the
        // first hit. Art drawn only on odd rows or columns would be missed.
        bool drawn = false;
        for (int32_t y = 0; y < first.frameHeight && !drawn; y += 2) {
            for (int32_t x = 0; x < first.frameWidth && !drawn; x += 2) {
                drawn = set.HitTestFrame(sprite, 0, 0, 0, x, y, false);
            }
        }
        EXPECT_TRUE(drawn) << source.code;
        // Valid columns run from 0 to frameWidth - 1, so x = frameWidth is the first column past
        // the right edge.
        EXPECT_FALSE(set.HitTestFrame(sprite, 0, 0, 0, first.frameWidth, 0, true)) << source.code;
    }
}

TEST_F(KitSprites, UnitsCarryTheirActionsTeamColoursAndShadows) {
    for (const char* code : {"AHBX", "AHCX", "AAPE", "ASWM", "AHHX", "AWJX"}) {
        // Each code gets its own small set with one reserved entry in category 0, so the sprite
        // under test has index 0 in all the calls below.
        SpriteSet set(4, 1 << 30);
        set.ReserveCategory(0, 1);
        set.LoadAni(0, 0, MakeFourCharCode(code));
        for (int16_t a : {0, 1, 2, 3, 4, 6, 7}) {
            const AniAction* action = set.GetAction(0, a);
            ASSERT_NE(action, nullptr) << code << " action " << a;
            EXPECT_EQ(action->drawModeA, 1);   // shadows darken the ground
            const SpriteSheetImage sheet = Decode(code, a);
            EXPECT_TRUE(sheet.shadows) << code;
            // Exact, unlike the loading test: one row per facing, so frames 48 high give a sheet
            // of 384.
            EXPECT_EQ(sheet.height, 8 * action->frameHeight) << code << ": eight facings";
            // Palette indexes 224 to 238, both ends included, count as team colour. A single such
            // pixel in the whole sheet is enough.
            const bool team = std::any_of(sheet.pixels.begin(), sheet.pixels.end(),
                                          [](uint8_t v) { return v >= 224 && v <= 238; });
            EXPECT_TRUE(team) << code << " action " << a;
        }
        const SpriteSheetImage stand = Decode(code, 0);
        // The shadows flag was checked above for each action; this also asks for at least one real
        // shadow pixel in the standing sheet.
        EXPECT_NE(std::find(stand.pixels.begin(), stand.pixels.end(), kSheetShadow), stand.pixels.end()) << code;

        const AniAction* icons = set.GetAction(0, kSpriteInterfaceAction);
        ASSERT_NE(icons, nullptr) << code;
        EXPECT_EQ(icons->frameCount, 6);
        const SpriteSheetImage sheet = Decode(code, kSpriteInterfaceAction);
        EXPECT_GE(sheet.width, 140);
        EXPECT_GE(sheet.height, icons->frameHeight + 230);
    }
}

TEST_F(KitSprites, BuildingsHaveRuinsConstructionAndIcons) {
    // Goes through the game's own list of building codes, not the source table, so a building the
    // table lacks fails here as well.
    for (uint32_t code : kBuildingCodes) {
        SpriteSet set(2, 1 << 30);
        set.ReserveCategory(0, 1);
        set.LoadAni(0, 0, code);
        const std::string text = FourCharCodeText(code).c_str();
        EXPECT_NE(set.GetAction(0, 3), nullptr) << text;
        // Actions 3 and 8 only have to exist, while action 5 must have exactly three frames.
        EXPECT_EQ(set.GetFrameCount(0, 5), 3) << text;
        EXPECT_NE(set.GetAction(0, 8), nullptr) << text;
        EXPECT_GE(set.GetMarkerKind(0, 0), 2) << text;
    }
}

TEST(KitSpriteTable, CoversEveryCodeOnce) {
    const std::vector<SpriteSource> sources = KitSources();
    std::vector<std::string> errors;
    EXPECT_TRUE(CheckSpriteSources(sources, errors)) << (errors.empty() ? "" : errors[0]);

    // Four separate faults are put into a copy of a good table: a missing code, a repeated code, a
    // wrong category and an unknown code. Each must give exactly one error, hence the 4 below.
    std::vector<SpriteSource> broken = sources;
    broken.erase(broken.begin());      // a unit code goes missing
    // The standard requires push_back to work with a reference to the vector's own element, even
    // when it reallocates.
    broken.push_back(broken.back());   // a code twice
    broken.back().line = 999;
    // After the erase, index 0 is the table's former second row.
    broken[0].category = 3;            // wrong category
    SpriteSource stranger = broken[1];
    stranger.code = "ZZZZ";
    broken.push_back(stranger);
    // Cleared so that the count below covers the second check alone.
    errors.clear();
    EXPECT_FALSE(CheckSpriteSources(broken, errors));
    EXPECT_EQ(errors.size(), 4u);
}

TEST(KitSpriteTable, BadRowsAreReported) {
    // One good row, then seven rows with one fault each: a three-letter code, category 9, a size
    // without x, zero frames, an unknown hue, a sheet path with a .. step, and a missing last
    // column. The good row shows that - is accepted for frames and facings.
    const std::string text =
        "code\tcategory\tlook\tframe\tframes\tfacings\thue\tsource\n"
        "AHBX\t0\tworker\t48x48\t-\t-\tblue\tgenerated\n"
        "AHB\t0\tworker\t48x48\t-\t-\tblue\tgenerated\n"
        "AHBX\t9\tworker\t48x48\t-\t-\tblue\tgenerated\n"
        "AHBX\t0\tworker\t48by48\t-\t-\tblue\tgenerated\n"
        "AHBX\t0\tworker\t48x48\t0\t-\tblue\tgenerated\n"
        "AHBX\t0\tworker\t48x48\t-\t-\tmauve\tgenerated\n"
        "AHBX\t0\tworker\t48x48\t-\t-\tblue\tsheets/../secret\n"
        "AHBX\t0\tworker\t48x48\t-\t-\tblue\n";
    std::vector<SpriteSource> sources;
    std::vector<std::string> problems;
    EXPECT_FALSE(ParseSpriteSources(text, sources, problems));
    // A bad row does not end the parse: the good row is still delivered and all seven faults are
    // reported in one pass.
    EXPECT_EQ(sources.size(), 1u);
    EXPECT_EQ(problems.size(), 7u);
}

SpriteArtBook KitArtBook() {
    ContentBuild build(ContentSourceFolder());
    SpriteArtBook book;
    std::vector<std::string> errors;
    EXPECT_TRUE(ReadSpriteArtTables(build, book, errors)) << (errors.empty() ? "" : errors[0]);
    return book;
}

// Generates and encodes the same row twice from one art book and compares the bytes, which catches
// anything that varies between runs, such as unseeded randomness or uninitialised memory.
TEST(KitSpriteArt, SameSourceSameBytes) {
    const std::vector<SpriteSource> sources = KitSources();
    const SpriteArtBook book = KitArtBook();
    for (const char* code : {"AHDX", "BKT2", "FPM3", "EZ07", "IDLG", "EEE4"}) {
        const auto it = std::find_if(sources.begin(), sources.end(), [&](const SpriteSource& s) { return s.code == code; });
        ASSERT_NE(it, sources.end()) << code;
        GeneratedSprite first;
        GeneratedSprite second;
        std::string problem;
        ASSERT_TRUE(GenerateSprite(*it, book, first, problem)) << problem;
        ASSERT_TRUE(GenerateSprite(*it, book, second, problem)) << problem;
        const SpriteEntries a = EncodeSprite(*it, first);
        const SpriteEntries b = EncodeSprite(*it, second);
        EXPECT_EQ(a.record, b.record) << code;
        // Must be ASSERT, since the loop indexes both lists by the length of the first.
        ASSERT_EQ(a.pictures.size(), b.pictures.size());
        for (size_t i = 0; i < a.pictures.size(); ++i) EXPECT_EQ(a.pictures[i], b.pictures[i]) << code;
    }
    auto feature = std::find_if(sources.begin(), sources.end(), [](const SpriteSource& s) { return s.category == 2; });
    ASSERT_NE(feature, sources.end());
    SpriteSource unknown = *feature;
    unknown.look = "teapot";
    GeneratedSprite sprite;
    std::string problem;
    EXPECT_FALSE(GenerateSprite(unknown, book, sprite, problem));
    EXPECT_NE(problem.find("teapot"), std::string::npos);

    // Relies on the first table row being a unit, so that the changed code is looked up in the
    // unit art table. The message must name that table.
    SpriteSource stranger = sources.front();
    stranger.code = "AZZZ";   // a unit code without a row in the art table
    EXPECT_FALSE(GenerateSprite(stranger, book, sprite, problem));
    EXPECT_NE(problem.find("unit-art.tsv"), std::string::npos);
}

// An 8-bit bottom-up BMP of the given top-down pixels, with a grey palette.
std::string Bmp(int32_t width, int32_t height, const std::vector<uint8_t>& pixels) {
    // BMP rows are padded to a multiple of 4 bytes: a width of 50 gives 53 & ~3 = 52, and 96 stays
    // 96.
    const int32_t stride = (width + 3) & ~3;
    // 14 bytes of file header and 40 of info header make 54, followed by 256 palette entries of 4
    // bytes.
    const size_t size = 54 + 1024 + static_cast<size_t>(stride) * height;
    // The zero fill also sets the header fields not written below, among them compression, where 0
    // means uncompressed, and it supplies the row padding.
    std::string out(size, '\0');
    // Writes the low byte first, as BMP requires: 1078 is 0x0436 and is stored as 36 04 00 00.
    auto put = [&](size_t at, uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    out[0] = 'B';
    out[1] = 'M';
    put(2, static_cast<uint32_t>(size), 4);
    put(10, 1078, 4);
    put(14, 40, 4);
    put(18, static_cast<uint32_t>(width), 4);
    put(22, static_cast<uint32_t>(height), 4);
    put(26, 1, 2);
    put(28, 8, 2);
    // Multiplying by 0x010101 copies the index into blue, green and red and leaves the fourth byte
    // 0.
    for (int i = 0; i < 256; ++i) put(54 + 4 * i, static_cast<uint32_t>(i * 0x010101), 4);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            // A positive height means the bottom row is stored first, so y = 0 goes to the last
            // row of the file.
            out[54 + 1024 + static_cast<size_t>(height - 1 - y) * stride + x] =
                static_cast<char>(pixels[static_cast<size_t>(y) * width + x]);
        }
    }
    return out;
}

TEST(KitSpriteSheets, DrawnSheetsReplaceGeneratedActions) {
    TempFolder sources;
    // Two 48 x 48 frames by eight facings, with a shadow pixel, for the standing action only.
    std::vector<uint8_t> pixels(96 * 384, 255);
    // Both marks sit in the top row, so a sheet read upside down would fail the pixel comparison
    // below.
    pixels[10] = 7;
    pixels[11] = 250;
    sources.Write("data/sprites/sheets/AHBX.bmp", Bmp(96, 384, pixels));
    // 50 pixels is not a whole number of 48-pixel frames, and 48 high holds one facing, not eight.
    sources.Write("data/sprites/sheets/BADW.bmp", Bmp(50, 48, std::vector<uint8_t>(50 * 48, 1)));

    // This build reads the temporary folder with the drawn sheets, while KitArtBook below still
    // reads the kit's own art tables.
    ContentBuild build(sources.Path());
    SpriteSource source;
    source.code = "AHBX";
    source.look = "unit";
    source.frameWidth = 48;
    source.frameHeight = 48;
    source.sheets = "sheets/AHBX";
    GeneratedSprite sprite;
    std::string problem;
    ASSERT_TRUE(GenerateSprite(source, KitArtBook(), sprite, problem)) << problem;
    // Copied before ApplySpriteSheets, which changes the sprite in place.
    const SpriteSheetImage generatedWalk = sprite.sheets[1];
    std::vector<std::string> errors;
    ASSERT_TRUE(ApplySpriteSheets(build, source, sprite, errors)) << (errors.empty() ? "" : errors[0]);
    // Only the standing action has a drawn file; the absent files of the other actions must not be
    // recorded as build errors.
    EXPECT_TRUE(build.Errors().empty());
    // The count comes from the drawn sheet: 96 pixels across at 48 per frame gives 2.
    EXPECT_EQ(sprite.record.actions[0].frameCount, 2);
    EXPECT_EQ(sprite.sheets[0].pixels, pixels);
    EXPECT_TRUE(sprite.sheets[0].shadows);
    EXPECT_EQ(sprite.sheets[0].palettes[0][255], 0xFFFF);
    EXPECT_LT(sprite.sheets[0].palettes[3][255], sprite.sheets[0].palettes[0][255]);   // night is darker
    // Action 1 has no drawn file, so its generated picture must survive untouched.
    EXPECT_EQ(sprite.sheets[1].pixels, generatedWalk.pixels);

    source.sheets = "sheets/BAD";
    EXPECT_FALSE(ApplySpriteSheets(build, source, sprite, errors));
    // Calling back() on an empty vector is undefined, so the test has to stop here if nothing was
    // reported.
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("BADW.bmp"), std::string::npos);
}

}  // namespace
