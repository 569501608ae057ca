// The two preload passes over a sprite set that knows every code the lists name: which sprites
// get their pictures, with which actions, in which order, and where a full budget stops a pass.

#include "net/PlayerState.h"
#include "rules/SideRecord.h"
#include "rules/SpritePreload.h"
#include "scenario/GameMode.h"
#include "tests/engine/sprites/SpriteSetFixture.h"

#include <algorithm>
#include <set>
#include <string>

namespace {

using namespace sprite_fixture;

// Runs the preload passes on a sprite set built from tiny generated pictures and compares what is
// cached afterwards. The fixture gathers the codes from the preload lists themselves, writes an
// archive with a record and pictures for each, and loads them all. A test then fills a context,
// runs one pass, and builds its expected set from the same lists. Codes are handled as text here,
// unpacked from the lowest byte up: 0x58494841 becomes AHIX.
std::string Text(uint32_t code) {
    std::string text(4, ' ');
    for (int i = 0; i < 4; ++i) text[i] = static_cast<char>((code >> (8 * i)) & 0xFF);
    return text;
}

// Several lists may name the same code; the set keeps it once, so each sprite gets one record and
// comparisons ignore repeats.
void AddCodes(std::set<std::string>& codes, std::span<const SpritePreloadRequest> list) {
    for (const SpritePreloadRequest& request : list) codes.insert(Text(request.code));
}

class SpritePreload : public SpriteSetFixture {
protected:
    void SetUp() override {
        SpriteSetFixture::SetUp();
        std::set<std::string> codes;
        for (int race = 0; race < kPreloadRaceCount; ++race) {
            AddCodes(codes, RaceUnitPreloads(race));
            AddCodes(codes, RaceBuildingPreloads(race));
        }
        for (int race = 0; race < kPreloadHeroRaceCount; ++race) codes.insert(Text(HeroSpriteForRace(race)));
        for (int school = 0; school < kSpellSchoolCount; ++school) {
            for (const SpellEffectPreload& effect : SchoolSpellEffects(school)) codes.insert(Text(effect.code));
        }
        AddCodes(codes, CommonRacePassPreloads());
        AddCodes(codes, SharedBuildingPreloads());
        AddCodes(codes, SpellSchoolPreloads());
        AddCodes(codes, CommonMapPassPreloads());
        // These codes are expected or requested by the tests below, so they are added by hand to
        // make sure the set knows them.
        for (const char* extra : {"EMDV", "EMDQ", "FPB0"}) codes.insert(extra);

        mPicture = RleFile(SolidSheet(8, 2, 4));
        // Every picture is the same, so each costs the same amount and a budget can be counted in
        // pictures.
        mSize = ChargedSize(mPicture);
        // Every sprite has action 0; a few have more, to show which masks reach them.
        for (const std::string& code : codes) {
            // The extra actions let a test tell "not asked for" from "has no picture": a false
            // answer for action 5 means something only if a picture for it exists.
            std::vector<int> actions = {0};
            if (code == "AHGR" || code == "AHBX") actions = {0, 5, 6, 7};
            if (code == "BKP0" || code == "FPB0" || code == "AHHX") actions = {0, 5, 6, 7};
            AddRecord(code.c_str(), MakeRecord(actions));
            for (int a : actions) AddPicture(Name(code.c_str(), kSpriteRunLengthEndings[a]), mPicture);
            // The position in this list is the sprite's index in the set, and Cached relies on
            // that to turn indexes back into codes.
            mCodes.push_back(code);
        }
        OpenArchives();
        std::vector<const char*> names;
        // The pointers are taken only after mCodes is complete, because adding a string could move
        // the earlier ones and leave the pointers dangling.
        for (const std::string& code : mCodes) names.push_back(code.c_str());
        LoadUnits(mSet, names);
    }

    // Codes whose action 0 is cached.
    std::set<std::string> Cached() const {
        std::set<std::string> cached;
        for (size_t i = 0; i < mCodes.size(); ++i) {
            if (mSet.IsCached(static_cast<int16_t>(i), 0)) cached.insert(mCodes[i]);
        }
        return cached;
    }

    // Goes through the set's own code search, so it also works for actions other than 0.
    bool IsCached(const char* code, int16_t action) const {
        return mSet.IsCached(mSet.FindCode(MakeSpriteCode(code)), action);
    }

    // A context with only the local player in play; the tests add whatever else they need.
    static SpritePreloadContext Context(int localPlayer, int16_t localRace) {
        SpritePreloadContext context;
        context.localPlayer = localPlayer;
        context.sideActive[localPlayer] = 1;
        context.sideRaces[localPlayer] = localRace;
        return context;
    }

    std::vector<uint8_t> mPicture;
    int32_t mSize = 0;
    std::vector<std::string> mCodes;
    // The budget is far larger than all the test pictures together; tests about a full budget
    // lower it themselves.
    SpriteSet mSet{kSpriteSetCapacity, 1 << 30};
};

TEST_F(SpritePreload, RacesPassLoadsHeroCommonEffectsAndTheLocalRace) {
    // Race 0 is both the local side's race and the hero's, whose sprite is AHHX.
    SpritePreloadContext context = Context(2, 0);
    context.hero.race = 0;
    ASSERT_TRUE(PreloadSpritesForRaces(mSet, context));

    std::set<std::string> expected = {"AHHX"};
    AddCodes(expected, CommonRacePassPreloads());
    AddCodes(expected, RaceUnitPreloads(0));
    AddCodes(expected, RaceBuildingPreloads(0));
    AddCodes(expected, SharedBuildingPreloads());
    EXPECT_EQ(Cached(), expected);

    // Masks: the hero takes 0-4, 6, 7, 8; a marked unit adds action 6; buildings take 5.
    EXPECT_TRUE(IsCached("AHHX", 6));
    EXPECT_TRUE(IsCached("AHHX", 7));
    // AHHX does have a picture for action 5, so this shows that the hero's mask leaves it out.
    EXPECT_FALSE(IsCached("AHHX", 5));
    EXPECT_TRUE(IsCached("AHGR", 6));
    EXPECT_FALSE(IsCached("AHGR", 7));
    EXPECT_FALSE(IsCached("AHBX", 6));
    EXPECT_TRUE(IsCached("BKP0", 5));
    // The building has a picture for action 6 as well, but its mask does not ask for it.
    EXPECT_FALSE(IsCached("BKP0", 6));
}

TEST_F(SpritePreload, RacesPassSkipsRacesOutsideTheTables) {
    // Race 9 has no unit or building list and hero race 8 has no sprite. The pass skips both,
    // still succeeds, and loads the common and shared lists.
    SpritePreloadContext context = Context(0, 9);
    context.hero.race = 8;
    ASSERT_TRUE(PreloadSpritesForRaces(mSet, context));
    std::set<std::string> expected;
    AddCodes(expected, CommonRacePassPreloads());
    AddCodes(expected, SharedBuildingPreloads());
    EXPECT_EQ(Cached(), expected);
}

TEST_F(SpritePreload, AFullBudgetStopsThePassAtThatRequest) {
    // Room for exactly three pictures.
    mSet.SetBudget(3 * mSize);
    SpritePreloadContext context = Context(0, 0);
    context.hero.race = 1;
    // False tells the caller that the pass ended early; what was loaded before that point stays
    // cached.
    EXPECT_FALSE(PreloadSpritesForRaces(mSet, context));
    // The hero's action 0, then IDLG and IMAP: the third picture leaves no room for another.
    EXPECT_EQ(Cached(), (std::set<std::string>{"ADHX", "IDLG", "IMAP"}));
}

TEST_F(SpritePreload, MapPassLoadsTheMapOtherSidesAndKnownSpells) {
    // The local side has race 0, yet no race 0 list is expected below: this pass serves the other
    // sides.
    SpritePreloadContext context = Context(0, 0);
    context.gameMode = 2;
    context.sideActive[1] = 1;
    context.sideRaces[1] = 3;
    context.sideActive[2] = 1;
    // Two sides share race 3, and its lists are simply expected once.
    context.sideRaces[2] = 3;
    context.sideActive[3] = 0;   // not in play
    context.sideRaces[3] = 5;
    context.sideActive[4] = 1;   // a race outside the tables
    context.sideRaces[4] = 12;
    context.sideActive[6] = 1;   // the neutral side is never visited
    context.sideRaces[6] = 8;
    // The second number is the kind of thing on the map and selects the actions: 1 for a unit, 3
    // for a building, and 2 here for something that is neither.
    context.mapSprites = {{MakeSpriteCode("AHBX"), 1}, {MakeSpriteCode("BKP0"), 3}, {MakeSpriteCode("FPB0"), 2}};
    // A spell's effect is loaded only when its school has a level and its own flag is set. Flags
    // 35 and 36 belong to school 3 and bring EZ18 and EZ09; flag 42 is set too, but its school has
    // no level.
    context.hero.schoolLevels[3] = 2;
    context.hero.spellFlags[35] = 1;   // the school's extra EZ18
    context.hero.spellFlags[36] = 1;
    context.hero.spellFlags[42] = 1;   // school 4 is not learnt
    ASSERT_TRUE(PreloadSpritesForMap(mSet, context));

    std::set<std::string> expected = {"EMDV", "AHBX", "BKP0", "FPB0", "EZ18", "EZ09"};
    AddCodes(expected, RaceUnitPreloads(3));
    AddCodes(expected, RaceBuildingPreloads(3));
    AddCodes(expected, SpellSchoolPreloads());
    AddCodes(expected, CommonMapPassPreloads());
    EXPECT_EQ(Cached(), expected);
    EXPECT_TRUE(IsCached("BKP0", 5));    // building on the map
    // AHBX has a picture for action 5, so the kind given with the map sprite made the difference.
    EXPECT_FALSE(IsCached("AHBX", 5));   // unit on the map
    EXPECT_FALSE(IsCached("FPB0", 5));   // anything else: action 0 only
}

TEST_F(SpritePreload, MapPassExtrasByGameMode) {
    SpritePreloadContext context = Context(0, 0);
    context.gameMode = 3;
    ASSERT_TRUE(PreloadSpritesForMap(mSet, context));
    // Mode 3 brings EMDQ where mode 2 brought EMDV. With no other side and no school learnt, only
    // the common map list joins it.
    std::set<std::string> expected = {"EMDQ"};
    AddCodes(expected, CommonMapPassPreloads());
    EXPECT_EQ(Cached(), expected);

    mSet.SetBudget(0);
    // With no budget at all the pass reports failure.
    EXPECT_FALSE(PreloadSpritesForMap(mSet, context));
}

TEST_F(SpritePreload, ContextComesFromTheGameState) {
    gLocalPlayer = 5;
    gGameMode = 1;
    gSides[5].active = 1;
    gSides[5].race = 7;
    // Copies the global game state into a context, which is what lets the other tests build
    // contexts by hand.
    const SpritePreloadContext context = GatherSpritePreloadContext();
    EXPECT_EQ(context.localPlayer, 5);
    EXPECT_EQ(context.gameMode, 1);
    EXPECT_EQ(context.sideActive[5], 1);
    EXPECT_EQ(context.sideRaces[5], 7);

    // Indexes outside the tables give empty lists or code 0, and the passes rely on this when they
    // skip unknown races.
    EXPECT_TRUE(RaceUnitPreloads(9).empty());
    EXPECT_TRUE(SchoolSpellEffects(-1).empty());
    EXPECT_EQ(HeroSpriteForRace(8), 0u);
    EXPECT_EQ(RacePassImages().size(), 4u);
}

}  // namespace
