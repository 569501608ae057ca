// LoadGameData with a sprite set on the content kit's data: the categories it reserves, the
// animation records it registers (moved for resized units), the sprites it preloads, and the
// game sounds it asks the sound layer for.

#include "engine/archive/ArchiveManager.h"
#include "engine/core/ShellState.h"
#include "engine/sprites/SpriteSet.h"
#include "net/PlayerState.h"
#include "rules/GameDataLoader.h"
#include "rules/SideRecord.h"
#include "rules/TypeCodeTables.h"
#include "scenario/GameWorldState.h"
#include "tests/rules/LoadGameDataFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace {

// The defaulted comparison lets a test compare the whole list of calls at once, which checks their
// number as well as their arguments.
struct SoundsCall {
    uint8_t editorSet;
    uint8_t reload;
    bool operator==(const SoundsCall&) const = default;
};

std::vector<SoundsCall> gSoundsCalls;

// Notes the arguments and reports success without loading any sound, so the tests need no sound
// data.
bool RecordGameSounds(uint8_t editorSet, uint8_t reload) {
    gSoundsCalls.push_back({editorSet, reload});
    return true;
}

constexpr int32_t kLargeSpriteBudget = 64 * 1024 * 1024;

std::string CodeText(uint32_t code) { return FourCharCodeText(code).c_str(); }

// Installs a fresh sprite set and a recording sound hook, and puts back what it found.
class SessionGlobals {
public:
    // The old gInGame is saved in the initializer list, before the body overwrites it. Without
    // sprites mSprites stays empty and gSprites becomes null, which is how a load without a sprite
    // set is tested.
    explicit SessionGlobals(bool withSprites, uint8_t inGame) : mSavedInGame(gInGame) {
        if (withSprites) mSprites = std::make_unique<SpriteSet>(kSpriteSetCapacity, kLargeSpriteBudget);
        gSprites = mSprites.get();
        gSoundsCalls.clear();
        gLoadGameSoundsHook = RecordGameSounds;
        gInGame = inGame;
    }
    ~SessionGlobals() {
        // Cleared in the destructor body, before the member mSprites is destroyed, so the global
        // never points at a deleted set. The hook also becomes null, and gInGame gets its saved
        // value back.
        gSprites = nullptr;
        gLoadGameSoundsHook = nullptr;
        gInGame = mSavedInGame;
    }
    // A copy would clear the globals when it went away, while the first object was still in use.
    SessionGlobals(const SessionGlobals&) = delete;
    SessionGlobals& operator=(const SessionGlobals&) = delete;

    // Valid only for a session made with sprites, as it dereferences the pointer without a check.
    SpriteSet& Sprites() { return *mSprites; }

private:
    std::unique_ptr<SpriteSet> mSprites;
    uint8_t mSavedInGame;
};

class KitGameDataWiring : public ::testing::Test {
protected:
    void SetUp() override {
        // Checked first so that an unbuilt data folder is reported with its remedy. A fatal
        // failure in SetUp also keeps the test body from running.
        ASSERT_FALSE(ReadNativeFile(GameDataFolder() + "/GameData.xcr").empty())
            << GameDataFolder() << " has no GameData.xcr; build the gamedata target";
        ResetTypeTables();
        ResetShellState();
        mRoots = std::make_unique<ScopedFileRoots>(GameDataFolder(), mUser.Path());
        ASSERT_TRUE(mArchives.Init());
        gArchives = &mArchives;
    }
    void TearDown() override {
        // The global is cleared here because mArchives is a member and goes away with the fixture
        // right after.
        gArchives = nullptr;
        ResetTypeTables();
    }

    // The record as the archive stores it, before any footprint adjustment.
    AniRecord StoredAni(uint32_t code) {
        AniRecord record{};
        const std::string name = CodeText(code) + ".ANI";
        const int32_t handle = mArchives.OpenEntry(kGameDataArchive, name.c_str());
        // The zeroed record returned here has no action 0, so the caller that asserts on that
        // action stops there.
        if (handle < 0) {
            ADD_FAILURE() << "no entry " << name;
            return record;
        }
        uint8_t bytes[kAniRecordSize];
        EXPECT_EQ(mArchives.ReadEntry(handle, bytes, kAniRecordSize), kAniRecordSize) << name;
        mArchives.CloseEntry(handle);
        EXPECT_TRUE(ReadAniRecord(bytes, sizeof bytes, record)) << name;
        return record;
    }

    // Reads the unit straight from the archive, bypassing the loaded table, where footprints are
    // already adjusted. The archive must be open, so calls belong inside WithArchiveOpen. If the
    // entry can't be opened, a zeroed buffer is decoded after the failure is noted.
    UnitType StoredUnit(uint32_t code) {
        uint8_t bytes[kUnitTypeRecordSize] = {};
        const std::string name = CodeText(code) + ".ARM";
        const int32_t handle = mArchives.OpenEntry(kGameDataArchive, name.c_str());
        EXPECT_GE(handle, 0) << name;
        if (handle >= 0) {
            EXPECT_EQ(mArchives.ReadEntry(handle, bytes, kUnitTypeRecordSize), kUnitTypeRecordSize) << name;
            mArchives.CloseEntry(handle);
        }
        return DecodeUnitType(bytes);
    }

    // Runs fn with "GameData.xcr" open again, as the loader leaves it closed.
    template <typename Fn>
    void WithArchiveOpen(Fn fn) {
        // A failed assertion here returns from this helper without running fn. One inside fn
        // leaves only fn, so the archive is still closed afterwards.
        const int32_t slot = mArchives.OpenArchive(kGameDataArchive, false, false);
        ASSERT_GE(slot, 0);
        fn();
        mArchives.CloseArchiveSlot(slot);
    }

    // Members are destroyed in reverse order, so the scratch folder outlives the file roots made
    // from its path.
    TempFolder mUser;
    std::unique_ptr<ScopedFileRoots> mRoots;
    ArchiveManager mArchives;
};

// Compares raw bytes, so a changed field anywhere in the record is noticed without listing the
// fields.
bool SameRecord(const AniRecord& a, const AniRecord& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

TEST_F(KitGameDataWiring, ReservesTheCategoriesAndRegistersEveryRecord) {
    SessionGlobals session(true, 1);
    ASSERT_TRUE(LoadGameData());
    SpriteSet& sprites = session.Sprites();

    // Each base is the sum of the blocks before it: 86 units and 8 heroes give 94, 80 buildings
    // give 174, 119 features give 293 and 16 missiles give 309. Blocks of 105 and 2 follow, so the
    // last category starts at 416 with nothing in it.
    const int16_t bases[kSpriteCategoryCount] = {0, 94, 174, 293, 309, 414, 416};
    for (int16_t c = 0; c < kSpriteCategoryCount; ++c) EXPECT_EQ(sprites.GetCategoryBase(c), bases[c]) << c;
    EXPECT_EQ(sprites.GetCount(), 416) << "the editor markers are the editor's to reserve";

    struct Block {
        const char* what;
        int16_t category;
        int16_t firstEntry;
        std::span<const uint32_t> codes;
    };
    // The unit category appears twice because its entries from 86 on come from the hero sprite
    // list, which has its own order.
    const std::vector<Block> blocks = {
        {"units", kSpriteCategoryUnits, 0, kStandardUnitCodes},
        {"heroes, in sprite order", kSpriteCategoryUnits, 86, kHeroSpriteCodes},
        {"buildings", kSpriteCategoryBuildings, 0, kBuildingCodes},
        {"features", kSpriteCategoryFeatures, 0, kFeatureCodes},
        {"missiles", kSpriteCategoryMissiles, 0, kMissileSpriteCodes},
        {"effects", kSpriteCategoryEffects, 0, kEffectSpriteCodes},
        {"items", kSpriteCategoryItems, 0, kItemSpriteCodes},
    };
    WithArchiveOpen([&] {
        for (const Block& block : blocks) {
            for (size_t i = 0; i < block.codes.size(); ++i) {
                const uint32_t code = block.codes[i];
                const int16_t index = sprites.GetCategoryIndex(block.category, static_cast<int16_t>(block.firstEntry + i));
                // Looked up both ways, from index to code and from code to index. A code
                // registered a second time at a lower or higher index could pass one check and
                // fail the other.
                EXPECT_EQ(sprites.GetCode(index), code) << block.what << " " << i;
                EXPECT_EQ(sprites.FindCode(code), index) << CodeText(code);

                const AniRecord stored = StoredAni(code);
                ASSERT_NE(stored.actions[0].present, 0) << CodeText(code) << ": the kit stores action 0 of every sprite";
                // Only standard units are resized. Heroes and the other categories get an empty
                // UnitType, so their records must match the archive byte for byte.
                const UnitType unit = block.category == kSpriteCategoryUnits && block.firstEntry == 0 ? StoredUnit(code) : UnitType{};
                const bool resized = (unit.footprintWidth == 2 && unit.footprintHeight == 2) ||
                                     (unit.footprintWidth == 3 && unit.footprintHeight == 3);
                // Records of resized units differ on purpose and are compared field by field in
                // ResizedUnitsMoveTheirMapActionPoints.
                if (!resized) {
                    EXPECT_TRUE(SameRecord(*sprites.GetRecord(index), stored)) << CodeText(code);
                }
            }
        }
    });
    // Sprite 93 is AKHX, while unit type slot 93 is AOHX, so a hero's type slot can't serve as its
    // sprite index.
    EXPECT_EQ(sprites.FindCode(MakeSpriteCode("AEHX")), 86);
    EXPECT_EQ(sprites.FindCode(MakeSpriteCode("AKHX")), 93);
    EXPECT_EQ(sprites.FindCode(MakeSpriteCode("AHHX")), 87) << "the hero type slot order is not the sprite order";
}

// A unit stored 2 x 2 moves its map action points by (16, 12), one stored 3 x 3 by (16, 24);
// absent actions and the interface pictures stay as stored.
TEST_F(KitGameDataWiring, ResizedUnitsMoveTheirMapActionPoints) {
    SessionGlobals session(true, 1);
    ASSERT_TRUE(LoadGameData());
    SpriteSet& sprites = session.Sprites();

    // Counts how often each resize case occurs. Without units of both sizes the loop would pass
    // while checking no moved point.
    int twoByTwo = 0;
    int threeByThree = 0;
    WithArchiveOpen([&] {
        for (int slot = 0; slot < kStandardUnitTypeCount; ++slot) {
            const uint32_t code = kStandardUnitCodes[static_cast<size_t>(slot)];
            // The size has to come from the archive: after loading, a 2 x 2 unit reads 1 x 1 and a
            // 3 x 3 unit reads 2 x 2.
            const UnitType unit = StoredUnit(code);
            int16_t dx = 0;
            int16_t dy = 0;
            if (unit.footprintWidth == 2 && unit.footprintHeight == 2) {
                dx = 16;
                dy = 12;
                ++twoByTwo;
            } else if (unit.footprintWidth == 3 && unit.footprintHeight == 3) {
                // The shift for 3 x 3 is not the one its unit record gets: there the anchor points
                // move by (-16, -12), while the sprite points move by (16, 24).
                dx = 16;
                dy = 24;
                ++threeByThree;
            }
            const AniRecord stored = StoredAni(code);
            // The slot doubles as sprite index because the unit category starts at 0 and its first
            // 86 entries follow the standard unit order.
            const AniRecord& loaded = *sprites.GetRecord(static_cast<int16_t>(slot));
            for (int a = 0; a < kSpriteActionCount; ++a) {
                const AniAction& s = stored.actions[a];
                const AniAction& l = loaded.actions[a];
                // For an action that is absent, or the interface one, both shifts are 0, so the
                // checks below demand the stored values unchanged.
                const bool moves = s.present != 0 && a != kSpriteInterfaceAction;
                const int mx = moves ? dx : 0;
                const int my = moves ? dy : 0;
                const std::string where = CodeText(code) + " action " + std::to_string(a);
                EXPECT_EQ(l.hotSpotX, s.hotSpotX + mx) << where;
                EXPECT_EQ(l.hotSpotY, s.hotSpotY + my) << where;
                EXPECT_EQ(l.effectOffsetX, s.effectOffsetX + mx) << where;
                EXPECT_EQ(l.effectOffsetY, s.effectOffsetY + my) << where;
                EXPECT_EQ(l.markerOffsetX, s.markerOffsetX + mx) << where;
                EXPECT_EQ(l.markerOffsetY, s.markerOffsetY + my) << where;
                // The move changes positions only; frame size and count must come through as
                // stored.
                EXPECT_EQ(l.frameWidth, s.frameWidth) << where;
                EXPECT_EQ(l.frameCount, s.frameCount) << where;
            }
        }
    });
    EXPECT_GT(twoByTwo, 0) << "the kit should hold 2 x 2 units";
    EXPECT_GT(threeByThree, 0) << "the kit should hold 3 x 3 units";
}

// The preload runs after the sprites are registered, so it can find the local race's sprites.
TEST_F(KitGameDataWiring, PreloadsTheLocalRaceFromTheRegisteredSprites) {
    // The preload happens inside LoadGameData, so this archive has to be open before that call.
    // The same holds for the race set below.
    ASSERT_GE(mArchives.OpenArchive("English\\GamePicts.xcr", false, true), 0);
    const SideRecord savedSide = gSides[gLocalPlayer];
    gSides[gLocalPlayer].race = 0;
    SessionGlobals session(true, 1);
    ASSERT_TRUE(LoadGameData());
    SpriteSet& sprites = session.Sprites();
    for (const char* code : {"IDLG", "EMA0", "AHBX", "BKP0", "BASH"}) {
        EXPECT_TRUE(sprites.IsCached(sprites.FindCode(MakeSpriteCode(code)), 0)) << code;
    }
    // The set must hold AOBX as a registered sprite but not its picture, which shows that the
    // preload picks by race and doesn't load everything.
    EXPECT_FALSE(sprites.IsCached(sprites.FindCode(MakeSpriteCode("AOBX")), 0)) << "another race's unit";
    gSides[gLocalPlayer] = savedSide;
}

// The editor set leaves out the movement sounds: it is asked for whenever the world is not built
// for play. The sounds do not depend on a sprite set.
TEST_F(KitGameDataWiring, AsksForTheGameSoundsOnceWithTheEditorSetOutsidePlay) {
    struct Case {
        uint8_t inGame;
        bool withSprites;
        uint8_t editorSet;
    };
    // Only the value 1 counts as play: both 0 and 2 ask for the editor set. The last case has no
    // sprite set and still expects the call.
    const std::vector<Case> cases = {{1, true, 0}, {0, true, 1}, {2, true, 1}, {1, false, 0}};
    for (const Case& c : cases) {
        ResetTypeTables();
        // The session ends with each pass and the next one clears the recorded calls, so the list
        // compared below belongs to this case alone.
        SessionGlobals session(c.withSprites, c.inGame);
        ASSERT_TRUE(LoadGameData()) << int{c.inGame};
        // A list of exactly one element also proves that the load asks once, with reload 0.
        EXPECT_EQ(gSoundsCalls, (std::vector<SoundsCall>{{c.editorSet, 0}})) << int{c.inGame} << " " << c.withSprites;
    }
}

// A building record missing stops the load after the unit sprites: no later category is
// reserved, the sounds are not loaded and the archive is closed.
TEST_F(LoadGameDataFixture, AFailedLoadStopsBeforeTheLaterSpritesAndTheSounds) {
    RemoveEntry("BKP2.BUI");
    WriteGameDataArchive();
    SessionGlobals session(true, 1);
    EXPECT_FALSE(LoadGameData());
    SpriteSet& sprites = session.Sprites();
    // 94 is the 86 standard units plus 8 heroes. The features' base equals that count, where a
    // full load gives 174, and the hero sprites at 86 to 93 show that they were registered before
    // the buildings began.
    EXPECT_EQ(sprites.GetCount(), 94);
    EXPECT_EQ(sprites.GetCategoryBase(kSpriteCategoryFeatures), 94) << "no building entries reserved";
    EXPECT_EQ(sprites.GetCode(86), MakeSpriteCode("AEHX"));
    EXPECT_EQ(sprites.GetCode(93), MakeSpriteCode("AKHX"));
    EXPECT_TRUE(gSoundsCalls.empty());
    EXPECT_TRUE(ArchiveIsClosed());
}
