// LoadGameData and the names file on purpose-made archives.

#include "tests/rules/LoadGameDataFixture.h"

#include "rules/GameDataLoader.h"
#include "rules/TypeLookup.h"

#include <climits>
#include <string>
#include <vector>

namespace {

// Builds one names file line, so "AEIX", "ARM" and "Ab" give "AEIX.ARM Ab>\r\n". A four-letter
// code, the dot, a three-letter extension and the space make nine characters, and the name starts
// right after them.
std::string NamesLine(const char* code, const char* extension, const std::string& name) {
    return std::string(code) + "." + extension + " " + name + ">\r\n";
}

// One line per slot in table order, each naming its code in lower case.
std::string FullNamesFile() {
    auto lower = [](uint32_t code) {
        std::string text = FourCharCodeText(code).c_str();
        // Setting bit 0x20 lowers an ASCII letter and leaves a digit as it is, because digits
        // already have that bit: 'F' (0x46) becomes 'f' (0x66), '5' (0x35) stays '5'.
        for (char& c : text) c = static_cast<char>(c | 0x20);
        return "name " + text;
    };
    std::string file;
    // Names go to slots by line position, so the four loops must keep this order: standard units,
    // heroes, buildings, features. A line too many or too few would shift the names after it.
    for (uint32_t code : kStandardUnitCodes) file += NamesLine(FourCharCodeText(code).c_str(), "ARM", lower(code));
    for (uint32_t code : kHeroUnitCodes) file += NamesLine(FourCharCodeText(code).c_str(), "ARM", lower(code));
    for (uint32_t code : kBuildingCodes) file += NamesLine(FourCharCodeText(code).c_str(), "BUI", lower(code));
    for (uint32_t code : kFeatureCodes) file += NamesLine(FourCharCodeText(code).c_str(), "FEA", lower(code));
    return file;
}

}  // namespace

TEST_F(LoadGameDataFixture, LoadsEveryTableInSlotOrder) {
    WriteGameDataArchive();
    mFolder.Write("English/Names.txt", FullNamesFile());
    ASSERT_TRUE(LoadGameData());

    // The unit count covers the 86 standard units only. The heroes sit behind them in the same
    // table, in slots 86 to 93, and slot 94 is still empty.
    EXPECT_EQ(gUnitTypeCount, 86);
    EXPECT_EQ(gBuildingTypeCount, 80);
    EXPECT_EQ(gFeatureTypeCount, 119);
    EXPECT_EQ(gMissileCodeCount, 16);
    EXPECT_EQ(gItemKindCount, 2);
    for (int i = 0; i < kStandardUnitTypeCount; ++i) EXPECT_EQ(gUnitTypes[i].code, kStandardUnitCodes[static_cast<size_t>(i)]) << i;
    for (int i = 0; i < kHeroTypeCount; ++i) EXPECT_EQ(gUnitTypes[86 + i].code, kHeroUnitCodes[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(gUnitTypes[94].code, 0u);
    for (int i = 0; i < kBuildingTypeCount; ++i) EXPECT_EQ(gBuildingTypes[i].code, kBuildingCodes[static_cast<size_t>(i)]) << i;
    for (int i = 0; i < kFeatureTypeCount; ++i) EXPECT_EQ(gFeatureTypes[i].code, kFeatureCodes[static_cast<size_t>(i)]) << i;
    for (int i = 0; i < kMissileCodeCount; ++i) EXPECT_EQ(gMissileCodes[i], kMissileSpriteCodes[static_cast<size_t>(i)]) << i;

    // These are mostly the last slots of their blocks, so a line skipped or read twice anywhere
    // before them would show up here as a wrong name.
    EXPECT_STREQ(gUnitTypes[0].name, "name aeix");
    EXPECT_STREQ(gUnitTypes[93].name, "name aohx");
    EXPECT_STREQ(gBuildingTypes[79].name, "name bmfl");
    EXPECT_STREQ(gFeatureTypes[118].name, "name fsh5");
    EXPECT_TRUE(ArchiveIsClosed());
}

TEST_F(LoadGameDataFixture, AdjustsFootprintsAndScalesBuildingRanges) {
    // Returns an edit that makes a unit square and puts each anchor point at (anchor, anchor + 1).
    // The two coordinates differ so that an adjustment applied to the wrong axis is noticed.
    auto footprint = [](uint8_t size, int16_t anchor) {
        return [size, anchor](UnitType& t) {
            t.footprintWidth = size;
            t.footprintHeight = size;
            for (FacingPoint& p : t.anchorPoints) p = FacingPoint{anchor, static_cast<int16_t>(anchor + 1)};
        };
    };
    EditUnit("AEIX", footprint(2, 5));
    EditUnit("AKIX", footprint(3, 40));
    EditUnit("AEDX", footprint(1, 7));
    EditUnit("AEBX", footprint(4, 8));
    EditUnit("AHHX", footprint(2, 9));
    // A footprint that is not square must not match either resize case, though one side is 2 and
    // the other is 3.
    EditUnit("AKMX", [](UnitType& t) {
        t.footprintWidth = 2;
        t.footprintHeight = 3;
    });
    // Ranges are multiplied by 4 on loading: 3 gives 12 and -3 gives -12, while 9000 would give
    // 36000, more than a 16-bit signed value holds, and ends at 32767.
    EditBuilding("BKT0", [](BuildingType& t) { t.attack.range = 3; });
    EditBuilding("BKT1", [](BuildingType& t) { t.attack.range = 9000; });
    EditBuilding("BKT2", [](BuildingType& t) { t.attack.range = -3; });
    WriteGameDataArchive();
    ASSERT_TRUE(LoadGameData());

    struct Expected {
        const char* code;
        int width;
        int height;
        int anchorX;
        int anchorY;
    };
    const std::vector<Expected> cases = {
        {"AEIX", 1, 1, 5 + 16, 6 + 12},   // 2 x 2 becomes 1 x 1
        {"AKIX", 2, 2, 40 - 16, 41 - 12}, // 3 x 3 becomes 2 x 2, and is not made 1 x 1 after that
        {"AEDX", 1, 1, 7, 8},             // other footprints are left alone
        {"AEBX", 4, 4, 8, 9},
        {"AHHX", 2, 2, 9, 10},            // heroes load after the adjustment
        {"AKMX", 2, 3, 0, 0},
    };
    for (const Expected& e : cases) {
        const UnitType* type = FindUnitType(MakeFourCharCode(e.code));
        ASSERT_NE(type, nullptr) << e.code;
        EXPECT_EQ(type->footprintWidth, e.width) << e.code;
        EXPECT_EQ(type->footprintHeight, e.height) << e.code;
        for (const FacingPoint& p : type->anchorPoints) {
            EXPECT_EQ(p.x, e.anchorX) << e.code;
            EXPECT_EQ(p.y, e.anchorY) << e.code;
        }
    }
    EXPECT_EQ(FindBuildingType(MakeFourCharCode("BKT0"))->attack.range, 12);
    EXPECT_EQ(FindBuildingType(MakeFourCharCode("BKT1"))->attack.range, SHRT_MAX) << "saturates rather than wraps";
    EXPECT_EQ(FindBuildingType(MakeFourCharCode("BKT2"))->attack.range, -12);
}

// No archive is written in this test, so the load fails before it touches the counts. That differs
// from a failure at a record, after which the counts of unfinished kinds are 0.
TEST_F(LoadGameDataFixture, MissingArchiveLeavesTheCountsAlone) {
    gUnitTypeCount = 5;
    gBuildingTypeCount = 6;
    gFeatureTypeCount = 7;
    EXPECT_FALSE(LoadGameData());
    EXPECT_EQ(gUnitTypeCount, 5);
    EXPECT_EQ(gBuildingTypeCount, 6);
    EXPECT_EQ(gFeatureTypeCount, 7);
}

// Uses no fixture, so the global manager is saved and put back by hand for the tests that follow.
TEST(LoadGameDataWithoutArchives, FailsWithoutAManager) {
    ArchiveManager* saved = gArchives;
    gArchives = nullptr;
    EXPECT_FALSE(LoadGameData());
    EXPECT_FALSE(LoadUnitTypeRecord(0, "AEIX"));
    gArchives = saved;
}

// Each failure stops the load at once, keeps what was read, leaves the counts of unfinished kinds
// at 0 and closes the archive.
TEST_F(LoadGameDataFixture, RecordFailuresStopTheLoadAndCloseTheArchive) {
    enum class Fault { Missing, Corrupt, Short };
    struct Case {
        const char* entry;
        Fault fault;
        // The counts expected after the failed load. The unit count is set once the standard units
        // are in and before the heroes, which is why a missing hero (AOHX) still gives 86.
        int units;
        int buildings;
        int features;
    };
    const std::vector<Case> cases = {
        {"AEIX.ARM", Fault::Corrupt, 0, 0, 0},   {"AKIX.ARM", Fault::Short, 0, 0, 0},
        {"AOHX.ARM", Fault::Missing, 86, 0, 0},  {"BKP2.BUI", Fault::Missing, 86, 0, 0},
        {"BMFL.BUI", Fault::Corrupt, 86, 0, 0},  {"FSH5.FEA", Fault::Short, 86, 80, 0},
        {"FPB0.FEA", Fault::Missing, 86, 80, 0},
    };
    for (const Case& c : cases) {
        // The test framework has already run SetUp once and runs TearDown once more after the
        // loop, so both have to bear being called twice in a row. The pair inside the loop gives
        // each case fresh records.
        SetUp();
        if (c.fault == Fault::Missing) RemoveEntry(c.entry);
        // One byte less than the record size is enough to make the load fail.
        if (c.fault == Fault::Short) ResizeEntry(c.entry, FindEntry(c.entry)->bytes.size() - 1);
        WriteGameDataArchive();
        // Corruption is applied to the archive already written, whereas removing and resizing
        // change the entries before they are written. Moving this line above the write would lose
        // the damage.
        if (c.fault == Fault::Corrupt) CorruptEntry(c.entry);

        EXPECT_FALSE(LoadGameData()) << c.entry;
        EXPECT_EQ(gUnitTypeCount, c.units) << c.entry;
        EXPECT_EQ(gBuildingTypeCount, c.buildings) << c.entry;
        EXPECT_EQ(gFeatureTypeCount, c.features) << c.entry;
        EXPECT_TRUE(ArchiveIsClosed()) << c.entry;
        TearDown();
    }
}

TEST_F(LoadGameDataFixture, RecordsReadBeforeAFailureStay) {
    RemoveEntry("BKP2.BUI");
    WriteGameDataArchive();
    EXPECT_FALSE(LoadGameData());
    // BKP2 belongs in slot 7, so slot 6 holds the last building read and slot 7 is still zero. The
    // heroes were loaded before the buildings and stay as well.
    EXPECT_EQ(gBuildingTypes[6].code, MakeFourCharCode("BKP1"));
    EXPECT_EQ(gBuildingTypes[7].code, 0u);
    EXPECT_EQ(gUnitTypes[93].code, MakeFourCharCode("AOHX"));
}

// Only an entry that is too short is refused; the 8 bytes past the record are ignored.
TEST_F(LoadGameDataFixture, ALongerEntryLoadsItsRecordBytes) {
    ResizeEntry("AEIX.ARM", kUnitTypeRecordSize + 8);
    WriteGameDataArchive();
    EXPECT_TRUE(LoadGameData());
    EXPECT_EQ(gUnitTypes[0].code, MakeFourCharCode("AEIX"));
}

// Failing loads must give their entry handles back: there are only 32.
TEST_F(LoadGameDataFixture, RepeatedFailuresKeepEntryHandlesFree) {
    WriteGameDataArchive();
    CorruptEntry("FPB0.FEA");
    // Forty attempts exceed the 32 handles, but a load that ran out of handles would also return
    // false here. The leak would show in the successful load at the end, after the archive is
    // written again without the damage.
    for (int attempt = 0; attempt < 40; ++attempt) ASSERT_FALSE(LoadGameData()) << attempt;
    WriteGameDataArchive();
    EXPECT_TRUE(LoadGameData());
}

TEST_F(LoadGameDataFixture, RecordLoadersRefuseSlotsOutsideTheirTables) {
    WriteGameDataArchive();
    // The record loaders are called directly here, without LoadGameData to open the archive around
    // them, so the test opens it and closes it at the end.
    const int32_t slot = mArchives.OpenArchive("GameData.xcr", false, false);
    ASSERT_GE(slot, 0);
    // The unit table has 100 slots although only 94 are filled, so 99 is accepted and 100 is not.
    // Buildings have exactly 80 slots, and features have 120, one more than the load fills.
    EXPECT_TRUE(LoadUnitTypeRecord(99, "AEIX"));
    EXPECT_FALSE(LoadUnitTypeRecord(100, "AEIX"));
    EXPECT_FALSE(LoadUnitTypeRecord(-1, "AEIX"));
    EXPECT_FALSE(LoadBuildingTypeRecord(80, "BKT0"));
    EXPECT_TRUE(LoadFeatureTypeRecord(119, "FPB0"));
    EXPECT_FALSE(LoadFeatureTypeRecord(120, "FPB0"));
    // The slot is valid here; the refusal comes from the entry that does not exist.
    EXPECT_FALSE(LoadUnitTypeRecord(0, "NONE"));
    mArchives.CloseArchiveSlot(slot);
}

class TypeNamesTest : public LoadGameDataFixture {
protected:
    // No names file exists at this point and the load still succeeds, so each test starts with
    // records named after their own codes, such as "AEIX".
    void SetUp() override {
        LoadGameDataFixture::SetUp();
        WriteGameDataArchive();
        ASSERT_TRUE(LoadGameData());
    }
};

TEST_F(TypeNamesTest, LinesGiveTheNameAfterTheirPrefix) {
    struct Case {
        std::string line;
        std::string name;
    };
    // The first nine characters are dropped without being checked, as "123456789X" shows. One '>'
    // at the end of the line is removed, an earlier one is kept, and at most 19 characters remain,
    // leaving room for the closing zero.
    const std::vector<Case> cases = {
        {"AEIX.ARM Footman>\r\n", "Footman"},
        {"AEIX.ARM Footman\n", "Footman"},
        {"AEIX.ARM Footman>", "Footman"},
        {"AEIX.ARM Two Words Here>\n", "Two Words Here"},
        {"AEIX.ARM ABCDEFGHIJKLMNOPQRSTUVWXYZ>\n", "ABCDEFGHIJKLMNOPQRS"},
        {"AEIX.ARM ABCDEFGHIJKLMNOPQR>\n", "ABCDEFGHIJKLMNOPQR"},
        {"AEIX.ARM ABCDEFGHIJKLMNOPQRS>\n", "ABCDEFGHIJKLMNOPQRS"},
        {"AEIX.ARM Foot>man>\n", "Foot>man"},
        {"123456789X\n", "X"},
        {"AEIX.ARM \n", "AEIX"},    // no name: the record keeps its own
        {"AEIX.ARM>\n", "AEIX"},
        {"short\n", "AEIX"},
        {"\n", "AEIX"},
    };
    for (const Case& c : cases) {
        // A line without a name leaves the field untouched, so the name from the previous case has
        // to be replaced before each read.
        std::strcpy(gUnitTypes[0].name, "AEIX");
        mFolder.Write("English/Names.txt", c.line);
        EXPECT_TRUE(LoadTypeNames()) << c.line;
        EXPECT_EQ(std::string(gUnitTypes[0].name), c.name) << c.line;
    }
}

TEST_F(TypeNamesTest, ANameFillsItsFieldWithZeros) {
    // Filling the field with 'x' first exposes any byte the loader does not write. The whole field
    // is compared below, since a string comparison would stop at the first zero.
    std::memset(gUnitTypes[0].name, 'x', kTypeNameSize);
    mFolder.Write("English/Names.txt", "AEIX.ARM Ab>\n");
    EXPECT_TRUE(LoadTypeNames());
    const std::vector<char> expected = {'A', 'b', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::vector<char>(gUnitTypes[0].name, gUnitTypes[0].name + kTypeNameSize), expected);
}

TEST_F(TypeNamesTest, AMissingOrShortFileKeepsTheRemainingNames) {
    EXPECT_FALSE(LoadTypeNames());
    EXPECT_STREQ(gUnitTypes[0].name, "AEIX");

    mFolder.Write("English/Names.txt", "AEIX.ARM First>\nAKIX.ARM Second>\n");
    // A file that ends early counts as success; slots without a line, here from unit 2 on, keep
    // their names. Only the missing file returned false.
    EXPECT_TRUE(LoadTypeNames());
    EXPECT_STREQ(gUnitTypes[0].name, "First");
    EXPECT_STREQ(gUnitTypes[1].name, "Second");
    EXPECT_STREQ(gUnitTypes[2].name, "AEDX");
    EXPECT_STREQ(gBuildingTypes[0].name, "BKT0");
}

// A line longer than the read buffer goes on in the next read, which names the next slot.
TEST_F(TypeNamesTest, AnOverlongLineSpillsIntoTheNextSlot) {
    const std::string first = "AEIX.ARM " + std::string(69, 'a');   // 78 characters fill one read
    // The first read ends after 78 characters without a line end. The next read starts at
    // "123456789Spill>", loses nine characters as its prefix and names slot 1 "Spill", so the
    // file's second line names slot 2.
    mFolder.Write("English/Names.txt", first + "123456789Spill>\nAEDX.ARM Third>\n");
    EXPECT_TRUE(LoadTypeNames());
    EXPECT_EQ(std::string(gUnitTypes[0].name), std::string(19, 'a'));
    EXPECT_STREQ(gUnitTypes[1].name, "Spill");
    EXPECT_STREQ(gUnitTypes[2].name, "Third");
}

TEST_F(TypeNamesTest, TheFileFollowsTheLanguageFolder) {
    std::strcpy(gLanguageFolder, "German\\");
    // Both files exist with different names, so reading from the wrong folder gives "English"
    // instead of failing to open.
    mFolder.Write("English/Names.txt", "AEIX.ARM English>\n");
    mFolder.Write("German/Names.txt", "AEIX.ARM Deutsch>\n");
    EXPECT_TRUE(LoadTypeNames());
    EXPECT_STREQ(gUnitTypes[0].name, "Deutsch");
    ResetShellState();
}
