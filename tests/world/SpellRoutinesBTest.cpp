// The effect routines of spells 43-84 and the corpse harvest: what each sends to the host, read
// back from the bytes of the sent message at the record's offsets; the routines that act first
// (teleport cells, the harvest's rolls, the next-spell bonus, the transmute panel) as their own
// cases.
#include "engine/core/GameClock.h"
#include "engine/sprites/SpriteSet.h"
#include "heroes/data/PlayerHeroState.h"
#include "map/MapPopup.h"
#include "map/UnitSprite.h"
#include "map/WorldEffects.h"
#include "net/SpellEffectMessage.h"
#include "rules/RuleLookups.h"
#include "rules/SideRecord.h"
#include "scenario/GameWorldState.h"
#include "tests/map/MapTestSupport.h"
#include "tests/net/UnitMessageWorld.h"
#include "tests/world/SpellRecordCapture.h"
#include "world/InterfaceHooks.h"
#include "world/MapItem.h"
#include "world/ObjectManager.h"
#include "world/PathGrid.h"
#include "world/PlayerHeroes.h"
#include "world/Spell.h"
#include "world/SpellTable.h"

#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace spelltest;

// Casts spells straight from their Spell routines in a small test world and compares the message
// each leaves in mSent with expected values. The fixture builds side 0's hero caster and makes the
// session a client before capture starts. Rows() supplies a table that one test casts row by row,
// while the other tests read offsets of the captured message themselves. Tests with random results
// seed the generator, draw their expected values, seed it again and then cast, so both sides must
// draw in the same order. Much of the state is global, and TearDown has to put it back after each
// test.
class TransmuteHooks : public InterfaceHooks {
public:
    // A concrete popup with an empty Draw, so that a real MapPopup can be handed out without any
    // rendering.
    class Panel : public MapPopup {
    public:
        void Draw(int32_t, int32_t, int32_t, int32_t) override {}
    };
    // Copies the arguments for the test to read and counts the call. The title is copied into a
    // std::string, so it does not depend on how long the caller's text lives, but panelTitle must
    // not be null. The new Panel is not remembered here, so this class never frees it.
    MapPopup* CreateTransmutePanel(const char* panelTitle, int16_t panelRate, int16_t panelOption) override {
        title = panelTitle;
        rate = panelRate;
        option = panelOption;
        ++opened;
        return new Panel;
    }
    // Ignores its argument and only counts. The Transmute test expects one refresh for each panel
    // opened.
    void RefreshPanel(int16_t) override { ++refreshed; }
    std::string title;
    int16_t rate = 0;
    int16_t option = 0;
    int opened = 0;
    int refreshed = 0;
};

class SpellRoutinesBTest : public SpellRecordCapture<nettest::UnitMessageWorld> {
protected:
    void SetUp() override {
        // The base world comes first, because the code below copies a walker row out of gUnitTypes
        // and spawns a unit.
        UnitMessageWorld::SetUp();
        // The summoned codes, each one army place, after the walker rows.
        int16_t row = pathtest::kFlier2 + 1;
        for (const char* code : {"AASP", "AAIM", "AAEY", "AAEA", "AADE", "AHIX", "ADSX", "AUIX", "ABIX", "AMIX",
                                 "AOIX", "AEIX", "AWIX", "AKIX", "AUBX", "AADR", "AUXX", "AAEE"}) {
            // The whole walker row is copied before the code and cost are set; in the other order
            // the copy would overwrite them. The 18 codes fill rows kFlier2 + 1 to kFlier2 + 18.
            UnitType& type = gUnitTypes[row++];
            type = gUnitTypes[pathtest::kWalker1];
            type.code = MakeSpriteCode(code);
            type.populationCost = 1;
        }
        // After the loop row stands one past the last row written, kFlier2 + 19, which is the
        // count and not an index.
        gUnitTypeCount = row;
        for (int p = 0; p < kSideCount; ++p) {
            gSides[p] = SideRecord{};
            gNextSpellBonus[p] = 0;
        }
        for (PlayerHeroState& state : gPlayerHeroStates) state = PlayerHeroState{};
        // Seeded draws only: the first roll of an unseeded generator takes the time of day.
        gRandomUnseeded = 0;
        mCaster = Spawn(0, 3, 3);
        ASSERT_NE(mCaster, nullptr);
        mCaster->Stats().heroFlag = 1;
        // Summons take HeroBonus() off their starting experience while this pointer is set and the
        // hero has hit points. The portal test removes each condition in turn and then sees the
        // full value.
        gPlayerHeroes[0] = mCaster;
        // GetCommandRadius must return this value for the caster; the table test asserts that
        // before it trusts any row with a radius.
        gPlayerHeroStates[0].commandRadius = kCommandRadius;
        gPlayerHeroStates[0].summoning = kSummoning;
        // After the spawn, which counts the armies again.
        for (int p = 0; p < kSideCount; ++p) {
            gArmyCount[p] = 0;
            // Fifty places with none taken keep the army test from refusing a summon. The Spectral
            // Horde test lowers the limit to 3 to reach the refusal.
            gArmyLimit[p] = 50;
        }
        // A client sends its records to the host and runs nothing of them itself, so the world
        // stays as the routines found it (no summons placed, no caster moved).
        mSession.SetHost(false);
        gNetSession = &mSession;
        StartCapture(mSession);
    }
    // Undoes SetUp and whatever a test body changed in the globals listed here. gComputerPlayer is
    // not among them, so a test that sets it has to clear it itself.
    void TearDown() override {
        StopCapture(mSession);
        gNetSession = nullptr;
        // The hooks and the world effects are locals of a test body and no longer exist when
        // TearDown runs, so both globals are cleared before the popup is closed.
        SetInterfaceHooks(nullptr);
        gWorldEffects = nullptr;
        // GoogleTest runs TearDown even after a fatal failure in SetUp, so the map is tested
        // before it is used.
        if (gMap != nullptr) gMap->ClosePopup();
        for (Unit*& hero : gPlayerHeroes) hero = nullptr;
        for (PlayerHeroState& state : gPlayerHeroStates) state = PlayerHeroState{};
        for (int p = 0; p < kSideCount; ++p) {
            gSides[p] = SideRecord{};
            gNextSpellBonus[p] = 0;
            gArmyLimit[p] = 0;
        }
        // Each extra sprite leaves its scene row before its unique_ptr is destroyed, or the row
        // would keep a dangling pointer. The sprites go before the units because a fallen sprite's
        // owner points at one of those units, and the base TearDown runs last because gScene is
        // still needed here.
        for (auto& sprite : mExtraSprites) gScene->RemoveFromRow(sprite.get());
        mExtraSprites.clear();
        mExtraUnits.clear();
        UnitMessageWorld::TearDown();
    }

    // A scene sprite at a cell: a bone ("EDT1", "EDT2", "EDTH") or a fallen unit's sprite.
    MapSprite* AddSprite(const char* code, uint8_t kind, int32_t x, int32_t y) {
        mExtraSprites.push_back(std::make_unique<maptest::TestSprite>(MakeSpriteCode(code), kind));
        MapSprite* sprite = mExtraSprites.back().get();
        sprite->tileX = static_cast<int16_t>(x);
        sprite->tileY = static_cast<int16_t>(y);
        gScene->InsertInRow(sprite);
        return sprite;
    }
    // Builds what the harvest takes for a fallen unit: a unit sprite in the die action, with an
    // owner. The owner is held in mExtraUnits so that the sprite's pointer stays good until
    // TearDown. With hidden set the harvest must pass over it.
    void AddFallen(int32_t x, int32_t y, bool hidden = false) {
        MapSprite* sprite = AddSprite("AHSW", kSpriteKindUnit, x, y);
        sprite->action = kUnitActionDie;
        mExtraUnits.push_back(std::make_unique<Unit>(-1, 1, UnitStats{}));
        mExtraUnits.back()->SetHidden(hidden);
        sprite->SetOwner(mExtraUnits.back().get());
    }

    // Around the caster at (3, 3) this radius runs past the low edges of the map, so Blink's range
    // is cut there: 3 - 12 = -9 becomes 1.
    static constexpr int16_t kCommandRadius = 12;
    NetSession mSession{kSkarnholdApplicationGuid};
    std::vector<std::unique_ptr<maptest::TestSprite>> mExtraSprites;
    std::vector<std::unique_ptr<Unit>> mExtraUnits;
};

// The cell every cast of this range at a cell is given.
constexpr Cell kCastCell{15, 7};

// Turns a routine that takes a cell into a plain Cast of caster and level, fixed on kCastCell. The
// spelltest:: prefix must stay: an unqualified call would find this one-parameter function first
// and not match the three arguments.
Cast AtCell(bool (*routine)(Unit*, int16_t, int16_t, int16_t, int32_t)) {
    return spelltest::AtCell(routine, kCastCell.x, kCastCell.y);
}

// Builds a mask from bit numbers, which must lie in 0 to 31 because a larger shift is undefined.
// Bits({14, 23, 30}) gives 0x40804000. A repeated number changes nothing and an empty list gives
// 0.
constexpr uint32_t Bits(std::initializer_list<int> bits) {
    uint32_t mask = 0;
    for (int bit : bits) mask |= uint32_t{1} << bit;
    return mask;
}


// Picks the value for a level, which must be 0, 1 or 2, since operator[] checks no bounds. Callers
// write At<int16_t> or At<uint8_t> where an int result would be a narrowing conversion, which a
// braced initializer rejects.
template <typename T>
T At(int16_t level, T l0, T l1, T l2) {
    return std::array<T, 3>{l0, l1, l2}[level];
}

// Lists the expected record of 27 spells at levels 0 to 2 and of one ability, 82 rows in all.
// Fields a row does not name keep the defaults of Row. Designated initializers must follow the
// order in which Row declares its members, so a new field has to go in at its proper place.
std::vector<Row> Rows() {
    std::vector<Row> rows;
    for (int16_t l = 0; l <= 2; ++l) {
        // Written in seconds and stored in milliseconds: level 1 gives 420 * 1000 = 420000.
        const int32_t golemMs = At(l, 240, 420, 600) * 1000;
        const int32_t m60 = At(l, 60, 120, 180) * 1000;
        rows.push_back({.name = "Charm", .cast = Spell::CastCharm, .level = l, .key = 45, .sound = 43,
                        .targetCount = kSelf, .effects = 1, .kind = 11, .strength = 2 + 2 * l, .attached = "EZ39",
                        .atCaster = "EZ20", .durationMs = At(l, 120, 240, 360) * 1000});
        // The three golems differ in key and building code alone; sound, sprite, action and
        // duration are the same. Action 7 makes the table test expect the cast's cell in the
        // record.
        rows.push_back({.name = "ClayGolem", .cast = AtCell(Spell::CastClayGolem), .level = l, .key = 46,
                        .sound = 24, .atTarget = "EZ35", .durationMs = golemMs, .action = 7, .code = "BWGC"});
        rows.push_back({.name = "StoneGolem", .cast = AtCell(Spell::CastStoneGolem), .level = l, .key = 49,
                        .sound = 24, .atTarget = "EZ35", .durationMs = golemMs, .action = 7, .code = "BWGS"});
        rows.push_back({.name = "IronGolem", .cast = AtCell(Spell::CastIronGolem), .level = l, .key = 51,
                        .sound = 24, .atTarget = "EZ35", .durationMs = golemMs, .action = 7, .code = "BWGI"});
        rows.push_back({.name = "CircleOfPower", .cast = AtCell(Spell::CastCircleOfPower), .level = l, .key = 54,
                        .sound = 42, .atTarget = "EZ36", .durationMs = m60, .action = 7, .code = "BMCP"});
        rows.push_back({.name = "Acquire", .cast = Spell::CastAcquire, .level = l, .key = 48, .sound = 46,
                        .atTarget = "EZ20"});
        // In the summon rows b is the starting experience before the hero's share is taken off,
        // which cancels marks. Level 1 lists 10, and the record holds 10 - HeroBonus() as long as
        // side 0's hero lives.
        rows.push_back({.name = "SummonSpriteGreater", .cast = AtCell(Spell::CastSummonSpriteGreater), .level = l,
                        .key = 53, .sound = 5, .atTarget = "EZ34", .action = 6, .a = 1, .b = At<int16_t>(l, 0, 10, 20),
                        .code = "AASP", .count = 1, .cancels = true});
        rows.push_back({.name = "SummonImp", .cast = AtCell(Spell::CastSummonImp), .level = l, .key = 57,
                        .sound = 38, .atTarget = "EZ34", .action = 6, .a = 1, .b = At<int16_t>(l, 0, 10, 20),
                        .code = "AAIM", .count = 1, .cancels = true});
        rows.push_back({.name = "Windcall", .cast = AtCell(Spell::CastWindcall), .level = l, .key = 60, .sound = 32,
                        .atTarget = "EZ34", .action = 6, .a = 1, .b = At<int16_t>(l, 0, 10, 20), .code = "AAEA",
                        .count = 1, .cancels = true});
        rows.push_back({.name = "Daemongate", .cast = AtCell(Spell::CastDaemongate), .level = l, .key = 62,
                        .sound = 21, .atTarget = "EZ35", .action = 6, .a = 1, .b = At<int16_t>(l, 0, 10, 20),
                        .code = "AADE", .count = 1, .cancels = true});
        rows.push_back({.name = "CallShadow", .cast = AtCell(Spell::CastCallShadow), .level = l, .key = 70,
                        .sound = 16, .atTarget = "EZ08", .action = 6, .a = 1, .b = At<int16_t>(l, 0, 10, 20),
                        .code = "AUXX", .count = 1, .cancels = true});
        // The level lengthens this summon's stay, 30, 60 or 90 seconds, while its starting
        // experience remains 0, unlike the summons above, which gain experience and list no
        // duration.
        rows.push_back({.name = "EyeOfOros", .cast = AtCell(Spell::CastEyeOfOros), .level = l, .key = 58,
                        .sound = 37, .atTarget = "EZ34", .durationMs = At(l, 30, 60, 90) * 1000, .action = 6,
                        .a = 1, .b = 0, .code = "AAEY", .count = 1, .cancels = true});
        // Climbs in steps of 20 where the other summons with experience climb by 10, so level 2
        // already lists the 40 that the portal test expects at level 3.
        rows.push_back({.name = "Stonecall", .cast = AtCell(Spell::CastStonecall), .level = l, .key = 82,
                        .sound = 32, .atTarget = "EZ34", .action = 6, .a = 1, .b = At<int16_t>(l, 0, 20, 40),
                        .code = "AAEE", .count = 1, .cancels = true});
        // Sent as action 24, not the 6 of the other single summons, so it has a duration as well
        // as a count of one.
        rows.push_back({.name = "Dragonfear", .cast = AtCell(Spell::CastDragonfear), .level = l, .key = 68,
                        .sound = 44, .atTarget = "EZ34", .durationMs = At(l, 120, 180, 240) * 1000, .action = 24,
                        .a = 1, .b = 0, .code = "AADR", .count = 1, .cancels = true});
        rows.push_back({.name = "PhantomSteed", .cast = Spell::CastPhantomSteed, .level = l, .key = 55, .sound = 34,
                        .radius = kCR, .side = kFriend, .objects = kUnits, .hitPoints = kLiving,
                        .required = Bits({17}), .atCaster = "EZ37", .durationMs = m60, .action = 12,
                        .a = At<int16_t>(l, 2, 3, 4), .b = At<int16_t>(l, 2, 4, 6), .c = At<int16_t>(l, 1, 2, 3)});
        // Carries the same a, b and c as PhantomSteed but reaches the caster alone, so it needs no
        // radius, side or flag filter.
        rows.push_back({.name = "Shadowform", .cast = Spell::CastShadowform, .level = l, .key = 63, .sound = 22,
                        .targetCount = kSelf, .atCaster = "EZ00", .durationMs = m60, .action = 12,
                        .a = At<int16_t>(l, 2, 3, 4), .b = At<int16_t>(l, 2, 4, 6), .c = At<int16_t>(l, 1, 2, 3)});
        rows.push_back({.name = "Banish", .cast = Spell::CastBanish, .level = l, .key = 61, .sound = 30,
                        .radius = kCR, .side = kEnemy, .objects = kUnits, .hitPoints = kLiving,
                        .required = Bits({13}), .atCaster = "EZ37", .atTarget = "EZ37", .action = 23,
                        .a = At<int16_t>(l, 1, 3, 10)});
        // The radius grows by half of kCR per level. With kCR at 12 it would be 12, 18 and 24; the
        // integer division drops the half of an odd value.
        const uint8_t fearRadius = At<uint8_t>(l, kCR, kCR + kCR / 2, 2 * kCR);
        rows.push_back({.name = "Scare", .cast = Spell::CastScare, .level = l, .key = 64, .sound = 31,
                        .radius = fearRadius, .side = kEnemy, .objects = kUnits, .hitPoints = kLiving,
                        .excluded = Bits({2}), .atCaster = "EZ00", .action = 13, .a = 0});
        // Shares Scare's radius and target filter; what tells the two records apart is the key,
        // the sound and a, 3 here and 0 there.
        rows.push_back({.name = "Awe", .cast = Spell::CastAwe, .level = l, .key = 66, .sound = 43,
                        .radius = fearRadius, .side = kEnemy, .objects = kUnits, .hitPoints = kLiving,
                        .excluded = Bits({2}), .atCaster = "EZ00", .action = 13, .a = 3});
        // The level changes who is reached and not just how long: level 0 covers the caster for 60
        // seconds, while levels 1 and 2 send the same area record of 120 seconds, with the caster
        // included explicitly.
        if (l == 0) {
            rows.push_back({.name = "Invisibility", .cast = Spell::CastInvisibility, .level = l, .key = 69,
                            .sound = 40, .targetCount = kSelf, .atCaster = "EZ00", .durationMs = 60000,
                            .action = 14});
        } else {
            rows.push_back({.name = "Invisibility", .cast = Spell::CastInvisibility, .level = l, .key = 69,
                            .sound = 40, .radius = kCR, .side = kFriend, .objects = kUnits, .includeCaster = 1,
                            .hitPoints = kLiving, .excluded = Bits({14, 23, 30}), .atCaster = "EZ00",
                            .durationMs = 120000, .action = 14});
        }
        rows.push_back({.name = "Stoneskin", .cast = Spell::CastStoneskin, .level = l, .key = 73, .sound = 33,
                        .targetCount = kSelf, .effects = 1, .kind = 24, .strength = 2 + l, .atCaster = "EZ20",
                        .durationMs = m60, .spriteMode = 6});
        // The row expects no effect or action, because the bonus itself is written on the casting
        // machine and has its own test.
        rows.push_back({.name = "GemOfWisdom", .cast = Spell::CastGemOfWisdom, .level = l, .key = 74, .sound = 13,
                        .atCaster = "EZ20"});
        // The strength falls as the level rises, 75, 66, 50, while the duration grows, so the
        // descending numbers are intended here.
        rows.push_back({.name = "Dig", .cast = Spell::CastDig, .level = l, .key = 75, .sound = 42,
                        .targetCount = kSelf, .effects = 1, .kind = 63, .strength = At(l, 75, 66, 50),
                        .attached = "EZ39", .atCaster = "EZ20", .durationMs = At(l, 120, 240, 360) * 1000});
        rows.push_back({.name = "Earthpower", .cast = Spell::CastEarthpower, .level = l, .key = 76, .sound = 24,
                        .radius = 255, .side = kFriend, .objects = kSpellObjectsBuildings,
                        .hitPoints = kSpellHitPointsWounded, .atCaster = "EZ00", .atTarget = "EZ00", .action = 2,
                        .a = At<int16_t>(l, 200, 400, 800)});
        // Strength stays at 5 for all levels; only the duration grows.
        rows.push_back({.name = "ResistMagic", .cast = Spell::CastResistMagic, .level = l, .key = 77, .sound = 36,
                        .targetCount = kSelf, .effects = 1, .kind = 81, .strength = 5, .atCaster = "EZ20",
                        .durationMs = m60, .spriteMode = 7});
        // The radius appears twice, as the search radius and again in c, and both must change
        // together.
        rows.push_back({.name = "Doomstones", .cast = Spell::CastDoomstones, .level = l, .key = 78, .sound = 27,
                        .radius = kCR, .side = kEnemy, .objects = kSpellObjectsAll, .hitPoints = kLiving,
                        .action = 16, .a = At<int16_t>(l, 20, 40, 60), .b = 1, .c = kCR});
        rows.push_back({.name = "ResistMissile", .cast = Spell::CastResistMissile, .level = l, .key = 80,
                        .sound = 39, .targetCount = kSelf, .effects = 1, .kind = 82, .strength = 1,
                        .attached = "EZ40", .durationMs = m60});
    }
    // The abilities ignore the level and key their effects 255.
    rows.push_back({.name = "ManaDrain", .cast = [](Unit* caster, int16_t) { return Spell::CastManaDrain(caster); },
                    .level = 0, .key = 255, .sound = 4, .radius = 8, .side = kEnemy, .objects = kUnits,
                    .hitPoints = kLiving, .atCaster = "EZ15", .atTarget = "EZ15", .action = 1});
    return rows;
}

TEST_F(SpellRoutinesBTest, EveryRowSendsItsRecordToTheHost) {
    ASSERT_EQ(mCaster->GetCommandRadius(kCurrentValue), kCommandRadius);
    for (const Row& row : Rows()) {
        SCOPED_TRACE(std::string(row.name) + " level " + std::to_string(row.level));
        // Cleared for each row so that the size check below proves one message per cast, not a
        // running total.
        mSent.clear();
        ASSERT_TRUE(row.cast(mCaster, row.level));
        ASSERT_EQ(mSent.size(), 1u);
        // The summons, spell buildings and illusions of this range all go to the cast's cell.
        const bool atCell = row.action == 6 || row.action == 7 || row.action == 24;
        CheckRecord(mSent[0], row, *mCaster, HeroBonus(), atCell, kCastCell);
    }
}

// Side 1's unit is not run by this client, so its casts must be refused, and so must a null
// caster. Both have to return false before anything is sent or changed.
TEST_F(SpellRoutinesBTest, CastersRunElsewhereOrMissingSendNothing) {
    Unit* remote = Spawn(1, 8, 8);
    ASSERT_NE(remote, nullptr);
    const std::vector<Cast> casts = {
        Spell::CastCharm, Spell::CastBanish, Spell::CastGemOfWisdom, Spell::CastTransform, Spell::CastMutate,
        AtCell(Spell::CastSpectralHorde), AtCell(Spell::CastClayGolem), AtCell(Spell::CastSummonImp),
        [](Unit* caster, int16_t) { return Spell::CastBlink(caster); },
        [](Unit* caster, int16_t) { return Spell::CastHomePortal(caster); },
        [](Unit* caster, int16_t) { return Spell::CastLightDarkness(caster); },
        [](Unit* caster, int16_t) { return Spell::CastManaDrain(caster); },
        Spell::CastVolley, Spell::CastHarvestCorpses, Spell::CastTransmute, Spell::CastRuneItem};
    for (size_t i = 0; i < casts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(casts[i](remote, 1));
        EXPECT_FALSE(casts[i](nullptr, 1));
    }
    EXPECT_TRUE(mSent.empty());
    // Gem of Wisdom writes its bonus directly on the casting machine, so an empty mSent would not
    // reveal a refused cast that had still set it.
    EXPECT_EQ(gNextSpellBonus[1], 0);
}

// A summon at a portal (level 3) starts the Summoning school's own at 40, any other at 20.
TEST_F(SpellRoutinesBTest, PortalSummonsOfTheSummoningSchoolStartAtForty) {
    struct Case {
        bool (*cast)(Unit*, int16_t, int16_t, int16_t, int32_t);
        int16_t experience;
    };
    const std::vector<Case> cases = {{Spell::CastSummonSpriteGreater, 40}, {Spell::CastSummonImp, 40},
                                     {Spell::CastWindcall, 40},           {Spell::CastDaemongate, 40},
                                     {Spell::CastCallShadow, 20},         {Spell::CastStonecall, 40}};
    for (const Case& c : cases) {
        mSent.clear();
        ASSERT_TRUE(c.cast(mCaster, 3, 15, 7, 0));
        ASSERT_EQ(mSent.size(), 1u);
        // The record holds the starting experience less the hero's bonus, so a Summoning spell is
        // expected at 40 - HeroBonus().
        EXPECT_EQ(mSent[0].Value(1), c.experience - HeroBonus());
    }
    // Without a living hero nothing is cancelled.
    mCaster->Stats().hitPoints = 0;
    mSent.clear();
    ASSERT_TRUE(Spell::CastSummonImp(mCaster, 1, 15, 7, 0));
    mCaster->Stats().hitPoints = 10;
    gPlayerHeroes[0] = nullptr;
    ASSERT_TRUE(Spell::CastEyeOfOros(mCaster, 1, 15, 7, 0));
    ASSERT_EQ(mSent.size(), 2u);
    EXPECT_EQ(mSent[0].Value(1), 10);
    EXPECT_EQ(mSent[1].Value(1), 0);
}

TEST_F(SpellRoutinesBTest, SpectralHordeTakesItsIllusionFromTheRaceAndAsksOncePerCast) {
    // Race 9 and the out-of-range -1 both give AUBX.
    const std::vector<std::pair<int16_t, const char*>> races = {
        {0, "AHIX"}, {1, "ADSX"}, {2, "AUIX"}, {3, "ABIX"}, {4, "AMIX"}, {5, "AOIX"},
        {6, "AEIX"}, {7, "AWIX"}, {8, "AKIX"}, {9, "AUBX"}, {-1, "AUBX"}};
    for (const auto& [race, code] : races) {
        SCOPED_TRACE(race);
        gSides[0].race = race;
        for (int16_t level = 0; level <= 2; ++level) {
            mSent.clear();
            ASSERT_TRUE(Spell::CastSpectralHorde(mCaster, level, 15, 7, 0));
            ASSERT_EQ(mSent.size(), 1u);
            const Sent& s = mSent[0];
            EXPECT_EQ(s.U32(297), MakeSpriteCode(code));
            EXPECT_EQ(s.I16(149), kSpellActionIllusions);
            // Levels 0, 1 and 2 ask for 4, 6 and 8 illusions, lasting 120, 180 and 240 seconds.
            const int16_t count = static_cast<int16_t>(2 * level + 4);
            EXPECT_EQ(s.Value(0), count);
            // The illusions start at 0 experience, so the hero's bonus leaves a negative number.
            EXPECT_EQ(s.Value(1), -HeroBonus());
            EXPECT_EQ(s.I32(137), (120 + 60 * level) * 1000);
            for (int i = 0; i < count; ++i) {
                EXPECT_EQ(s.CellX(i), 15);
                EXPECT_EQ(s.CellY(i), 7);
            }
            EXPECT_EQ(s.CellX(count), 0) << "no cell beyond the count";
        }
    }
    // The army test asks for one place: a single free place still sends the whole request (the
    // host stops at the limit), a full army sends nothing.
    gSides[0].race = 2;
    // Two of three places are taken, so one is free although level 2 asks for 8.
    gArmyLimit[0] = 3;
    gArmyCount[0] = 2;
    mSent.clear();
    EXPECT_TRUE(Spell::CastSpectralHorde(mCaster, 2, 15, 7, 0));
    ASSERT_EQ(mSent.size(), 1u);
    EXPECT_EQ(mSent[0].Value(0), 8);
    gArmyCount[0] = 3;
    EXPECT_FALSE(Spell::CastSpectralHorde(mCaster, 2, 15, 7, 0));
    EXPECT_FALSE(Spell::CastDragonfear(mCaster, 2, 15, 7, 0));
    EXPECT_FALSE(Spell::CastSummonImp(mCaster, 2, 15, 7, 0));
    EXPECT_TRUE(Spell::CastClayGolem(mCaster, 2, 15, 7, 0)) << "buildings take no army place";
    // One message from the horde cast that went through and one from the golem; the three refusals
    // added none.
    EXPECT_EQ(mSent.size(), 2u);
}

// Blink rolls x, then y, uniformly within the command radius kept one cell inside the map; the
// free cell nearest the roll is where the caster goes.
TEST_F(SpellRoutinesBTest, BlinkGoesToTheFreeCellNearestARollWithinTheRadius) {
    const int16_t cx = mCaster->GetSprite()->GetTileColumn();
    const int16_t cy = mCaster->GetSprite()->GetTileRow();
    // The caster stands at (3, 3), so x runs from max(1, -9) = 1 to at most 15.
    const int32_t x0 = std::max(1, cx - kCommandRadius);
    const int32_t x1 = std::min(gMap->WidthInTiles() - 2, cx + kCommandRadius);
    const int32_t y0 = std::max(1, cy - kCommandRadius);
    const int32_t y1 = std::min(gMap->HeightInTiles() - 2, cy + kCommandRadius);
    bool lowX = false;
    bool highX = false;
    for (int32_t seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE(seed);
        SeedRandom(seed);
        // RollDice(1, n, 0) gives 1 to n, so adding x0 - 1 moves the roll onto x0 to x1. With x0 =
        // 1 and x1 = 15 a roll of 15 lands on 15. The x roll has to come before the y roll, as in
        // the routine.
        const int32_t rx = x0 - 1 + RollDice(1, static_cast<int16_t>(x1 - x0 + 1), 0);
        const int32_t ry = y0 - 1 + RollDice(1, static_cast<int16_t>(y1 - y0 + 1), 0);
        // The same seed again makes the routine draw the two numbers just predicted.
        SeedRandom(seed);
        mSent.clear();
        ASSERT_TRUE(Spell::CastBlink(mCaster));
        ASSERT_EQ(mSent.size(), 1u);
        const Sent& s = mSent[0];
        EXPECT_EQ(s.U8(6), 56);
        EXPECT_EQ(s.U8(7), 39);
        EXPECT_EQ(s.U8(5), 1);
        EXPECT_EQ(s.I16(37), mCaster->GetId());
        EXPECT_EQ(s.I16(149), kSpellActionTeleport);
        EXPECT_EQ(s.U32(145), MakeSpriteCode("EZ34"));
        // Searching after the cast is valid because a client does not move the caster, so the
        // occupied cells are still those the routine saw.
        const FreeCell expected = gObjects->FindFreeCell(rx, ry, 0, nullptr, 0, 0, nullptr, 1);
        EXPECT_EQ(s.CellX(0), expected.x);
        EXPECT_EQ(s.CellY(0), expected.y);
        lowX = lowX || rx == x0;
        highX = highX || rx == x1;
    }
    EXPECT_TRUE(lowX && highX) << "both ends of the range are rolled";
}

TEST_F(SpellRoutinesBTest, HomePortalGoesToTheFreeCellNearestTheSidesStart) {
    struct Case {
        int16_t startX;
        int16_t startY;
    };
    // Open grass, the wall at (10, 4), the caster's own cell.
    for (const Case& c : std::vector<Case>{{15, 7}, {10, 4}, {3, 3}}) {
        SCOPED_TRACE(std::to_string(c.startX) + "," + std::to_string(c.startY));
        gSides[0].startX = c.startX;
        gSides[0].startY = c.startY;
        mSent.clear();
        ASSERT_TRUE(Spell::CastHomePortal(mCaster));
        ASSERT_EQ(mSent.size(), 1u);
        const FreeCell expected = gObjects->FindFreeCell(c.startX, c.startY, 0, nullptr, 0, 0, nullptr, 1);
        EXPECT_EQ(mSent[0].U8(6), 59);
        EXPECT_EQ(mSent[0].U8(7), 38);
        EXPECT_EQ(mSent[0].I16(149), kSpellActionTeleport);
        EXPECT_EQ(mSent[0].CellX(0), expected.x);
        EXPECT_EQ(mSent[0].CellY(0), expected.y);
        // The expected cell comes from the same search the routine is compared with, so this check
        // adds an outside fact: the wall cell is never the answer.
        if (c.startX == 10) {
            EXPECT_FALSE(expected.x == 10 && expected.y == 4) << "never into the wall";
        }
    }
}

TEST_F(SpellRoutinesBTest, LightDarknessSwapsDayAndNightAndKeepsTheRain) {
    WorldEffects effects;
    gWorldEffects = &effects;
    struct Case {
        bool night;
        bool rain;
        int16_t weather;
    };
    // The weather value is 0 when it is night now and 2 when it is day, plus 1 for rain. Day with
    // rain gives 2 + 1 = 3.
    for (const Case& c : std::vector<Case>{{true, false, 0}, {true, true, 1}, {false, false, 2}, {false, true, 3}}) {
        SCOPED_TRACE(std::to_string(c.night) + std::to_string(c.rain));
        // Afresh each time: a stopped rain still falls while it fades.
        effects = WorldEffects{};
        effects.SetNight(c.night);
        effects.SetDay(!c.night);
        if (c.rain) effects.StartLightRain();
        mSent.clear();
        ASSERT_TRUE(Spell::CastLightDarkness(mCaster));
        ASSERT_EQ(mSent.size(), 1u);
        EXPECT_EQ(mSent[0].U8(6), 65);
        EXPECT_EQ(mSent[0].U8(7), 17);
        EXPECT_EQ(mSent[0].I16(149), kSpellActionWeather);
        EXPECT_EQ(mSent[0].Value(0), c.weather);
        EXPECT_EQ(mSent[0].U32(141), MakeSpriteCode("EZ19"));
    }
}

// The random values are drawn on the casting machine: Transform's entry 2dN - 2 within 0-19 and
// Mutate's resistance threshold from the caster's school-7 chance.
TEST_F(SpellRoutinesBTest, TransformRollsItsEntryAndMutateTakesTheCastersChance) {
    for (int16_t level = 0; level <= 2; ++level) {
        const int32_t sides = 9 + level;
        for (int32_t seed = 1; seed <= 40; ++seed) {
            SeedRandom(seed);
            const int32_t roll = RollDice(1, static_cast<int16_t>(sides), 0);
            const int32_t roll2 = RollDice(1, static_cast<int16_t>(sides), 0);
            SeedRandom(seed);
            mSent.clear();
            ASSERT_TRUE(Spell::CastTransform(mCaster, level));
            ASSERT_EQ(mSent.size(), 1u);
            const Sent& s = mSent[0];
            // Two dice of 9, 10 or 11 sides less 2 give 0-16, 0-18 or 0-20. The cap at 19
            // therefore matters at level 2 alone, when both dice show 11.
            EXPECT_EQ(s.Value(0), std::min(19, roll + roll2 - 2));
            EXPECT_EQ(s.Value(1), 5 + 5 * level);
            EXPECT_EQ(s.I16(149), kSpellActionTransform);
            EXPECT_EQ(s.U8(8), kCR);
            EXPECT_EQ(s.U8(9), kFriend);
            EXPECT_EQ(s.U32(305), Bits({14, 21, 23, 30, 31}));
            EXPECT_EQ(s.U32(309), Bits({28, 29}));
            EXPECT_EQ(s.U32(141), MakeSpriteCode("EZ00"));
        }
        mSent.clear();
        ASSERT_TRUE(Spell::CastMutate(mCaster, level));
        ASSERT_EQ(mSent.size(), 1u);
        // The level shifts the caster's chance by -4, 0 or +4.
        EXPECT_EQ(mSent[0].Value(0), mCaster->GetSpellSuccessChance(7) + 4 * level - 4);
        EXPECT_EQ(mSent[0].I16(149), kSpellActionMutate);
        EXPECT_EQ(mSent[0].U8(9), kEnemy);
        EXPECT_EQ(mSent[0].U32(305), Bits({14, 23}));
        EXPECT_EQ(mSent[0].U32(145), MakeSpriteCode("EZ12"));
    }
}

TEST_F(SpellRoutinesBTest, VolleyReachesAtLeastTenCellsAndHitsByLevel) {
    Unit* archer = Spawn(0, 6, 6);
    ASSERT_NE(archer, nullptr);
    struct Case {
        int16_t range;
        int16_t level;
        int16_t radius;
        int16_t damage;
    };
    // The radius is the larger of 10 and the archer's range, and the damage is 50 plus 2 per level
    // of the archer: level 7 gives 50 + 14 = 64. The cast level stays at 2 throughout and has no
    // part in either.
    for (const Case& c : std::vector<Case>{{0, 0, 10, 50}, {4, 3, 10, 56}, {10, 1, 10, 52}, {14, 7, 14, 64}}) {
        SCOPED_TRACE(c.range);
        archer->Stats().attack.range = c.range;
        archer->Stats().level = c.level;
        AttackValues attack{};
        archer->GetAttackValues(attack, kCurrentValue);
        // Makes sure nothing else adds to the range, since the expected radius is worked out from
        // the bare number.
        ASSERT_EQ(attack.range, c.range);
        mSent.clear();
        ASSERT_TRUE(Spell::CastVolley(archer, 2));
        ASSERT_EQ(mSent.size(), 1u);
        const Sent& s = mSent[0];
        EXPECT_EQ(s.U8(6), 255);
        EXPECT_EQ(s.U8(7), 5);
        EXPECT_EQ(s.U8(8), c.radius);
        EXPECT_EQ(s.U8(9), kEnemy);
        EXPECT_EQ(s.U8(10), kSpellObjectsAll);
        EXPECT_EQ(s.U8(12), kLiving);
        EXPECT_EQ(s.I16(149), kSpellActionMissiles);
        EXPECT_EQ(s.Value(0), c.damage);
        EXPECT_EQ(s.Value(1), 0);
        EXPECT_EQ(s.Value(2), c.radius);
    }
}

TEST_F(SpellRoutinesBTest, GemOfWisdomSetsTheNextSpellBonusHere) {
    for (int16_t level = 0; level <= 2; ++level) {
        mSent.clear();
        ASSERT_TRUE(Spell::CastGemOfWisdom(mCaster, level));
        // Levels 0, 1 and 2 give 20, 30 and 40. The bonus is set here even though this machine is
        // a client.
        EXPECT_EQ(gNextSpellBonus[0], 20 + 10 * level);
        ASSERT_EQ(mSent.size(), 1u);
        EXPECT_EQ(mSent[0].U8(5), 0) << "the record only shows and sounds";
        EXPECT_EQ(mSent[0].I16(149), kSpellActionTimed);
    }
    EXPECT_EQ(gNextSpellBonus[1], 0);
}

// The harvest counts bones and fallen units within 6 cells (squared distance at most 36) and
// rolls for each: bones 1d20 of the first resource, fallen units 1d6 for the resource and 1d20.
TEST_F(SpellRoutinesBTest, HarvestCorpsesRollsForEveryBoneAndFallenUnitInReach) {
    WorldEffects effects;
    gWorldEffects = &effects;
    // Caster at (3, 3): in reach (6, 0 away and less), out of reach (a 7th cell, or 6 and 1).
    AddSprite("EDT1", kSpriteKindTimedAnimation, 9, 3);
    AddSprite("EDTH", kSpriteKindTimedAnimation, 3, 3);
    AddSprite("EDT2", kSpriteKindTimedAnimation, 10, 3);          // 7 cells
    AddSprite("EDT2", kSpriteKindTimedAnimation, 9, 4);           // 37
    AddSprite("EZ00", kSpriteKindTimedAnimation, 4, 4);           // no bone
    // Offset (2, 4) gives 4 + 16 = 20, well inside; the next one lies straight down at exactly 36,
    // the last distance that counts.
    AddFallen(5, 7);
    AddFallen(3, 9);
    AddFallen(4, 4, true);                                        // hidden
    AddSprite("AHSW", kSpriteKindUnit, 2, 2)->action = kUnitActionStand;  // not fallen
    const int bones = 2;
    const int fallen = 2;

    for (int32_t seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE(seed);
        SeedRandom(seed);
        int16_t expected[4] = {};
        // All bones are rolled before any fallen unit, and each unit rolls its resource before its
        // amount. Another order would draw the same seeded numbers for different purposes and
        // change the sums.
        for (int i = 0; i < bones; ++i) expected[0] += static_cast<int16_t>(RollDice(1, 20, 0));
        for (int i = 0; i < fallen; ++i) {
            const int32_t roll = RollDice(1, 6, 0);
            // One die shares out the resources unevenly: 1-2 give resource 0, 3-4 resource 1, 5
            // resource 2 and 6 resource 3.
            const int resource = roll <= 2 ? 0 : roll <= 4 ? 1 : roll == 5 ? 2 : 3;
            expected[resource] += static_cast<int16_t>(RollDice(1, 20, 0));
        }
        SeedRandom(seed);
        mSent.clear();
        ASSERT_TRUE(Spell::CastHarvestCorpses(mCaster, 2));
        ASSERT_EQ(mSent.size(), 1u);
        const Sent& s = mSent[0];
        EXPECT_EQ(s.I16(149), kSpellActionResources);
        EXPECT_EQ(s.Value(0), 7);
        for (int r = 0; r < 4; ++r) EXPECT_EQ(s.Value(1 + r), expected[r]) << "resource " << r;
        EXPECT_EQ(s.U8(6), 255);
        EXPECT_EQ(s.U8(7), 6);
        EXPECT_EQ(s.U32(141), MakeSpriteCode("EZ44"));
    }
    EXPECT_TRUE(effects.IsMessageBoxShown()) << "the local player reads the harvest";

    // Another player's harvest on this machine is not shown here; nothing in reach gives zeros.
    WorldEffects quiet;
    gWorldEffects = &quiet;
    // From (17, 1) the nearest remains at (10, 3) are 49 + 4 = 53 away in squared distance, beyond
    // 36, so the harvest finds nothing.
    Unit* other = Spawn(1, 17, 1);
    ASSERT_NE(other, nullptr);
    // Computer players run on the host.
    mSession.SetHost(true);
    gComputerPlayer[1] = 1;
    mSent.clear();
    ASSERT_TRUE(Spell::CastHarvestCorpses(other, 0));
    // Put back at once, because TearDown does not reset this flag or the host setting.
    gComputerPlayer[1] = 0;
    mSession.SetHost(false);
    EXPECT_FALSE(quiet.IsMessageBoxShown());
    ASSERT_EQ(mSent.size(), 1u);
    for (int r = 0; r < 4; ++r) EXPECT_EQ(mSent[0].Value(1 + r), 0);
}

TEST_F(SpellRoutinesBTest, TransmuteOpensTheLocalPlayersPanelAndSendsNothing) {
    TransmuteHooks hooks;
    SetInterfaceHooks(&hooks);
    for (int16_t level = 0; level <= 2; ++level) {
        // Closes the panel of the previous level, so that the non-null popup below must come from
        // this cast.
        gMap->ClosePopup();
        EXPECT_TRUE(Spell::CastTransmute(mCaster, level));
        // Gives 50, 70 and 90 for levels 0, 1 and 2.
        EXPECT_EQ(hooks.rate, 50 + 20 * level);
        EXPECT_EQ(hooks.option, 1);
        EXPECT_EQ(hooks.title, gSpellTable[44].name);
        EXPECT_NE(gMap->Popup(), nullptr);
    }
    EXPECT_EQ(hooks.opened, 3);
    EXPECT_EQ(hooks.refreshed, 3);
    // A computer player's caster on this machine opens nothing here.
    Unit* computer = Spawn(1, 17, 1);
    ASSERT_NE(computer, nullptr);
    // Being host with side 1 as a computer player lets this caster run here, so the refusal is due
    // to the player not being the local one.
    mSession.SetHost(true);
    gComputerPlayer[1] = 1;
    gMap->ClosePopup();
    EXPECT_FALSE(Spell::CastTransmute(computer, 0));
    gComputerPlayer[1] = 0;
    mSession.SetHost(false);
    EXPECT_EQ(hooks.opened, 3);
    EXPECT_TRUE(mSent.empty());
}

// Rune Item's place: the caster's pile while it has room, else the neighbours east, west, south,
// north and the diagonals, each through its nearest free cell.
TEST_F(SpellRoutinesBTest, RuneItemJoinsAPileWithRoomOrStartsOneNextToTheCaster) {
    struct Pile {
        int32_t x;
        int32_t y;
        int16_t items;
    };
    struct Case {
        const char* what;
        std::vector<Pile> piles;
        int32_t x;
        int32_t y;
        bool joins;
    };
    // A pile of 3 still has room and one of 4 is full. Each case fills one more place in the
    // search order, so the expected cell moves from the caster's own to east, west and then south.
    const std::vector<Case> cases = {
        {"no pile: a new one east", {}, 4, 3, false},
        {"the caster's pile has room", {{3, 3, 2}}, 3, 3, true},
        {"the caster's pile is full: east", {{3, 3, 4}}, 4, 3, false},
        {"east is full too: west", {{3, 3, 4}, {4, 3, 4}}, 2, 3, false},
        {"east has room", {{3, 3, 4}, {4, 3, 3}}, 4, 3, true},
        {"east and west full: south", {{3, 3, 4}, {4, 3, 4}, {2, 3, 4}}, 3, 4, false},
    };
    // Counts on across the cases, so no two piles share an id.
    int32_t nextId = 12500;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::unique_ptr<MapItem>> piles;
        for (const Pile& p : c.piles) {
            MapItemRecord record{};
            record.entryCount = p.items;
            piles.push_back(std::make_unique<MapItem>(record, nullptr, nextId++));
            // The cell holds a raw pointer to a pile owned by the local vector.
            gPathGrid->CellAt(p.x, p.y, kGroundLayer)->itemPile = piles.back().get();
        }
        const RuneItemPlace place = FindRuneItemPlace(*mCaster);
        EXPECT_EQ(place.x, c.x);
        EXPECT_EQ(place.y, c.y);
        EXPECT_EQ(place.pile != nullptr, c.joins);
        if (c.joins) {
            EXPECT_EQ(place.pile, gPathGrid->CellAt(c.x, c.y, kGroundLayer)->itemPile);
        }
        // The cells must let go of the piles before the vector destroys them at the end of the
        // pass; otherwise the next case would find dangling pointers. The checks above are
        // EXPECTs, which do not leave the test early, so this line is reached even when one fails.
        for (const Pile& p : c.piles) gPathGrid->CellAt(p.x, p.y, kGroundLayer)->itemPile = nullptr;
    }
    EXPECT_FALSE(Spell::CastRuneItem(mCaster, 0)) << "with no item chosen nothing is laid down";
    EXPECT_TRUE(mSent.empty());
}

}  // namespace
