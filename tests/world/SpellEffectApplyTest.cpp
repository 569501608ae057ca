// What every machine does with a broadcast spell record: each action on a small world, the timed
// effects and their strongest and expiry, the sprites placed for the caster and the targets, the
// sprite mode, the hero's statistics and the point-only record.

#include "map/MissileSprite.h"
#include "map/Scene.h"
#include "map/TimedAnimationSprite.h"
#include "map/UnitSoundEvents.h"
#include "map/WorldEffects.h"
#include "net/SpellEffectMessage.h"
#include "rules/Resources.h"
#include "scenario/GameStatistics.h"
#include "tests/world/TowerTestWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using objecttest::Code;

// One call of the unit sound sink, with the fields in the order of the sink's arguments so that
// HearEvent can brace-initialise it.
struct SoundEvent {
    MapSprite* sprite;
    int32_t on;
    int16_t code;
};
// A global because HearEvent is a plain function with no context argument to reach the fixture
// through. It keeps its contents between tests, so a test clears it before listening.
std::vector<SoundEvent> gHeardEvents;
void HearEvent(MapSprite* sprite, int32_t on, int16_t code) { gHeardEvents.push_back({sprite, on, code}); }
using objecttest::TestUnit;

// RecordFrom puts this in every record. With the clock at 1000 an effect ends at 31000, the 1000 +
// kDuration of the checks.
constexpr int32_t kDuration = 30000;

// Each test stands units on the map with Put, builds a record with RecordFrom, overwrites the
// fields it is about, and hands it to ApplySpellEffectRecord. Results are read from the units, the
// globals and, through Effects, the sprites left in the scene.
class SpellEffectApplyTest : public towertest::TowerTestWorld {
protected:
    void SetUp() override {
        TowerTestWorld::SetUp();
        DefineType(0, "AHSW");
        DefineType(1, "AHGB");
        // The weather action works on this global, so pointing it at the fixture's object lets the
        // test set the state beforehand and read it afterwards.
        gWorldEffects = &mEffects;
        // The statistics are globals that outlive a test. Clearing them here and in TearDown lets
        // a count be checked as an exact number, such as one cast for the hero's player.
        ResetGameStatistics();
        // A start other than 0 separates an end time (31000) from a bare duration (30000).
        SetGameTime(1000);
    }

    void TearDown() override {
        // Effect sprites belong to the scene, which does not free them: detach and free them here
        // before the units go.
        for (TestUnit* unit : mUnits) {
            // The list entries hold pointers to sprites, so the list is emptied before sprites are
            // detached and deleted below.
            unit->TimedEffects().Clear();
            // The loop takes the first child until none is left, so it relies on DetachChild
            // unlinking that child. A unit without a sprite is skipped.
            MapSprite* sprite = unit->GetSprite();
            while (sprite != nullptr && sprite->children != nullptr) (void)sprite->DetachChild(sprite->children);
            // The boost's sprite is the unit's to free, and is freed with the rest below.
            unit->Boost().effectSprite = nullptr;
        }
        // Effects copies the pointers into its own vector first, so the deletes do not disturb a
        // row list that is still being walked.
        for (MapSprite* effect : Effects(0)) delete effect;
        ResetGameStatistics();
        TowerTestWorld::TearDown();
    }

    // Passing 0 hit points makes a dead target. A unit made without Put has to be added to mUnits
    // by its test, or TearDown will not detach its effects.
    TestUnit* Put(int16_t owner, int16_t x, int16_t y, int16_t hitPoints = 20) {
        TestUnit* unit = MakeUnit(owner, 0, 0, x, y);
        unit->Stats().hitPoints = hitPoints;
        unit->GetSprite()->PlaceAtTile(x, y, unit);
        mUnits.push_back(unit);
        return unit;
    }

    // Fills a record as the host broadcasts it. The id, player and cell arrays are parallel: index
    // i describes the same target in each. Targets need a sprite, since their cells are read from
    // it, and their number is not checked against the arrays' size.
    static SpellCastRecord RecordFrom(const Unit& caster, int16_t action, std::vector<const Unit*> targets) {
        SpellCastRecord record;
        record.casterId = static_cast<int16_t>(caster.GetId());
        record.casterPlayer = static_cast<uint8_t>(caster.GetOwner());
        // Zero marks the host's broadcast, as opposed to a routine's own message to the host,
        // which carries 1.
        record.hostFirst = 0;
        record.action = action;
        record.duration = kDuration;
        // An arbitrary key that the shield test expects to find again on the timed effect.
        record.key = 7;
        record.targetCount = static_cast<uint8_t>(targets.size());
        for (size_t i = 0; i < targets.size(); ++i) {
            record.targetIds[i] = static_cast<int16_t>(targets[i]->GetId());
            record.targetPlayers[i] = static_cast<uint8_t>(targets[i]->GetOwner());
            // The cell is where the target stands at this moment. Tests of teleport or of vanished
            // targets write other cells afterwards.
            record.cellX[i] = targets[i]->GetSprite()->tileX;
            record.cellY[i] = targets[i]->GetSprite()->tileY;
        }
        return record;
    }

    // Effect animations filed in the scene, of one code (0 every code).
    std::vector<MapSprite*> Effects(uint32_t code) const {
        // Sprites come out by scene row and then by their order within the row, not in the order
        // they were created.
        std::vector<MapSprite*> found;
        for (int32_t row = 0; row < mScene->RowCount(); ++row) {
            for (MapSprite* s = mScene->RowHead(row); s != nullptr; s = s->rowNext) {
                // The kind is tested as well as the code, so a unit or missile is left out even
                // when its code matches.
                if (s->kind == kSpriteKindTimedAnimation && (code == 0 || s->code == code)) found.push_back(s);
            }
        }
        return found;
    }

    WorldEffects mEffects;
    // Lists the units TearDown must strip of effects. It does not free them; the base TearDown
    // does.
    std::vector<TestUnit*> mUnits;
};

// One row per action: the record's values, and what must hold of the living target and of a dead
// one beside it (which no action but cure touches).
struct ActionCase {
    const char* name;
    int16_t action;
    // Copied into actionValues from index 0; later entries keep the record's defaults.
    std::vector<int16_t> values;
    // Gives both units the same starting state, or is null when the defaults will do.
    std::function<void(Unit&)> prepare;
    std::function<void(const Unit& living, const Unit& dead)> check;
};

// The dead unit is named in the record just like the living one, so its unchanged state shows that
// the action skipped it, not that it was left out of the targets.
TEST_F(SpellEffectApplyTest, EachActionChangesItsLivingTargetsOnly) {
    const std::vector<ActionCase> cases = {
        {"drain mana", kSpellActionDrainMana, {}, [](Unit& u) { u.SetMana(25, 40); },
         [](const Unit& living, const Unit& dead) {
             EXPECT_EQ(living.GetMana(), 0);
             // Both units start with 25 mana. The dead one keeps it although the record names it.
             EXPECT_EQ(dead.GetMana(), 25);
         }},
        {"cure", kSpellActionCure, {}, [](Unit& u) { u.SetPoisoned(true); },
         [](const Unit& living, const Unit& dead) {
             EXPECT_EQ(living.Conditions().poisoned, 0);
             // The exception among the rows: the dead unit is cured too.
             EXPECT_EQ(dead.Conditions().poisoned, 0);
         }},
        {"ethereal form", kSpellActionEthereal, {2, 3, 4}, nullptr,
         [](const Unit& living, const Unit& dead) {
             EXPECT_EQ(living.Bonus().active, 1);
             EXPECT_EQ(living.Bonus().defenceBonus, 2);
             EXPECT_EQ(living.Bonus().speedBonus, 3);
             EXPECT_EQ(living.Bonus().resistanceBonus, 4);
             EXPECT_EQ(living.Bonus().end, 1000 + kDuration);
             EXPECT_EQ(dead.Bonus().active, 0);
         }},
        {"special state 1", kSpellActionSpecialState, {0}, nullptr,
         [](const Unit& living, const Unit& dead) {
             // Value 0 selects the state kept as bit 0 of the condition flags, although the row's
             // name counts it as 1.
             EXPECT_NE(living.Stats().conditionFlags & 1, 0);
             EXPECT_EQ(dead.Stats().conditionFlags & 1, 0);
         }},
        {"special state 4 (poison)", kSpellActionSpecialState, {4}, nullptr,
         [](const Unit& living, const Unit& dead) {
             // Value 4 shows up in the poisoned condition, the field the cure row clears, and not
             // in the flag bit checked for value 0.
             EXPECT_EQ(living.Conditions().poisoned, 1);
             EXPECT_EQ(dead.Conditions().poisoned, 0);
         }},
        {"invisibility", kSpellActionInvisibility, {}, nullptr,
         [](const Unit& living, const Unit& dead) {
             EXPECT_EQ(living.Special().invisible, 1);
             EXPECT_EQ(living.Special().invisibleEnd, 1000 + kDuration);
             EXPECT_EQ(dead.Special().invisible, 0);
         }},
        {"experience", kSpellActionExperience, {50, 30}, [](Unit& u) { u.Stats().experience = 10; },
         [](const Unit& living, const Unit& dead) {
             // Raised to B, by at most A.
             EXPECT_EQ(living.Stats().experience, 30);
             // Adding the full 50 to the starting 10 would give 60, so above it was the limit of
             // 30 that decided. The dead unit keeps its 10.
             EXPECT_EQ(dead.Stats().experience, 10);
         }},
        {"timed boost", kSpellActionTimedBoost, {1}, nullptr,
         [](const Unit& living, const Unit& dead) {
             EXPECT_EQ(living.Boost().active, 1);
             EXPECT_EQ(living.Boost().level, 1);
             EXPECT_EQ(dead.Boost().active, 0);
         }},
        {"missiles", kSpellActionMissiles, {12, 3, 6, 55}, nullptr,
         [this](const Unit&, const Unit&) { EXPECT_EQ(MissileCount(), 1); }},
    };
    for (const ActionCase& row : cases) {
        SCOPED_TRACE(row.name);
        // Every row puts fresh units on the same cells while those of earlier rows remain. The
        // record names units by id, so the earlier ones are not its targets.
        Unit* caster = Put(0, 20, 20);
        Unit* living = Put(1, 22, 20);
        Unit* dead = Put(1, 23, 20, 0);
        if (row.prepare) {
            row.prepare(*living);
            row.prepare(*dead);
        }
        SpellCastRecord record = RecordFrom(*caster, row.action, {living, dead});
        for (size_t i = 0; i < row.values.size(); ++i) record.actionValues[i] = row.values[i];
        ApplySpellEffectRecord(record);
        // Checked before the missiles are deleted, since the last row counts them. Deleting them
        // on each pass keeps one row's missiles out of another's count.
        row.check(*living, *dead);
        while (MapSprite* missile = FirstMissile()) delete missile;
    }
}

// Runs as a machine that is not the host. Each value is the hit points a target is to end with,
// not an amount to add: 17 leaves the fresh unit at 17, where adding it to 5 would have reached
// the maximum of 20.
TEST_F(SpellEffectApplyTest, HealTakesTheHostsHitPointsOnlyWhenNewerThanTheLastUpdate) {
    mSession->SetHost(false);
    Unit* caster = Put(0, 20, 20);
    Unit* fresh = Put(0, 21, 20, 5);
    Unit* stale = Put(0, 22, 20, 5);
    Unit* over = Put(0, 23, 20, 5);
    Unit* under = Put(0, 24, 20, 5);
    fresh->SetHitPointsSequence(400);
    stale->SetHitPointsSequence(600);
    SpellCastRecord record = RecordFrom(*caster, kSpellActionHealAndCure, {fresh, stale, over, under});
    record.actionValues[0] = 17;
    record.actionValues[1] = 90;
    record.actionValues[2] = 90;     // above the maximum of 20
    record.actionValues[3] = -256;   // a heal never kills, whatever a peer sends
    // Lies between the two sequences set above: 500 is newer than 400, so fresh takes its value,
    // and older than 600, so stale keeps its 5.
    record.hostTime = 500;
    // The same action also cures, which is checked on the unit whose update is accepted.
    fresh->SetPoisoned(true);
    ApplySpellEffectRecord(record);
    EXPECT_EQ(fresh->GetHitPoints(), 17);
    // An accepted heal moves the unit's sequence on to the host time of the record.
    EXPECT_EQ(fresh->GetHitPointSequence(), 500);
    EXPECT_EQ(fresh->Conditions().poisoned, 0);
    EXPECT_EQ(stale->GetHitPoints(), 5);
    EXPECT_EQ(over->GetHitPoints(), 20);
    // The value of -256 is raised to 1, just as 90 was lowered to 20 for the unit before.
    EXPECT_EQ(under->GetHitPoints(), 1);
}

TEST_F(SpellEffectApplyTest, TeleportMovesLivingTargetsToTheirCells) {
    Unit* caster = Put(0, 20, 20);
    Unit* target = Put(0, 21, 20);
    SpellCastRecord record = RecordFrom(*caster, kSpellActionTeleport, {target});
    // For this action the cell is the destination, so it replaces the current position RecordFrom
    // filled in.
    record.cellX[0] = 40;
    record.cellY[0] = 33;
    ApplySpellEffectRecord(record);
    EXPECT_EQ(target->GetSprite()->tileX, 40);
    EXPECT_EQ(target->GetSprite()->tileY, 33);
}

// A record from a peer can name any cell: a target sent off the map stays where it stands.
TEST_F(SpellEffectApplyTest, TeleportOffTheMapLeavesTheTargetWhereItStands) {
    Unit* caster = Put(0, 20, 20);
    Unit* target = Put(0, 21, 20);
    // Covers a column and a row below 0 and a column and a row of 64, the first index past the
    // edge. The same target serves all four passes because it must not have moved.
    for (const auto& [x, y] : std::vector<std::pair<int16_t, int16_t>>{{0, -15164}, {-1, 5}, {64, 5}, {5, 64}}) {
        SpellCastRecord record = RecordFrom(*caster, kSpellActionTeleport, {target});
        record.cellX[0] = x;
        record.cellY[0] = y;
        ApplySpellEffectRecord(record);
        EXPECT_EQ(target->GetSprite()->tileX, 21) << x << "," << y;
        EXPECT_EQ(target->GetSprite()->tileY, 20) << x << "," << y;
    }
}

TEST_F(SpellEffectApplyTest, ResourcesGoToTheCastersPlayerAndBonesNearbyAreCleared) {
    Unit* caster = Put(0, 20, 20);
    // Bones are ordinary effect sprites told apart by their code. The far pile stays in the scene
    // until TearDown's sweep deletes it.
    auto* nearBones = new TimedAnimationSprite(SpellSpriteCode("EDT1"), 0, 0, 0, true, -1);
    nearBones->PlaceAtTile(24, 20, nullptr);
    auto* farBones = new TimedAnimationSprite(SpellSpriteCode("EDTH"), 0, 0, 0, true, -1);
    farBones->PlaceAtTile(26, 20, nullptr);
    SpellCastRecord record = RecordFrom(*caster, kSpellActionResources, {});
    // The first value is the reach for clearing bones, the other four are the amounts. With 5, the
    // pile 4 cells away goes and the one 6 cells away stays.
    const int16_t values[] = {5, 11, 12, 13, 14};
    for (int i = 0; i < 5; ++i) record.actionValues[i] = values[i];
    ApplySpellEffectRecord(record);
    // Resource r takes value r + 1, so the amounts run 11, 12, 13, 14. They go to side 0, the
    // caster's owner.
    for (int r = 0; r < kResourceCount; ++r) EXPECT_EQ(gSides[0].resources[r], 11 + r);
    EXPECT_EQ(Effects(SpellSpriteCode("EDT1")).size(), 0u);
    EXPECT_EQ(Effects(SpellSpriteCode("EDTH")).size(), 1u);
}

TEST_F(SpellEffectApplyTest, RaiseDeadHidesCorpsesInTheRadiusSoTheSceneFreesThem) {
    Unit* caster = Put(0, 20, 20);
    Unit* nearCorpse = Put(1, 22, 21, 0);
    Unit* farCorpse = Put(1, 30, 20, 0);
    // Put gave these units 0 hit points; the dead state has to be set separately.
    nearCorpse->SetState(kObjectStateDead);
    farCorpse->SetState(kObjectStateDead);
    // No targets are named: the corpses are found by searching the radius around the caster. One
    // lies 2 columns and 1 row away, inside 4, the other 10 columns away.
    SpellCastRecord record = RecordFrom(*caster, kSpellActionRaiseDead, {});
    record.radius = 4;
    ApplySpellEffectRecord(record);
    EXPECT_TRUE(nearCorpse->IsHidden());
    EXPECT_FALSE(farCorpse->IsHidden());
}

TEST_F(SpellEffectApplyTest, WeatherTurnsDayAndNightAndRain) {
    Unit* caster = Put(0, 20, 20);
    struct Case {
        bool night;
        bool rain;
        int16_t choice;
        int16_t transition;   // 0 none, 1 dusk, 2 dawn
        bool rainAfter;
    };
    const Case cases[] = {
        {true, true, 0, 2, false}, {false, false, 1, 0, true}, {false, true, 2, 1, false},
        {true, false, 3, 0, true}, {true, true, 3, 0, true},   {false, false, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        // A fresh object for each case, so no transition or fading rain carries over from the one
        // before.
        mEffects = WorldEffects{};
        // Night and day are separate flags, so both are set to keep them opposite.
        mEffects.SetNight(c.night);
        mEffects.SetDay(!c.night);
        if (c.rain) mEffects.StartLightRain();
        SpellCastRecord record = RecordFrom(*caster, kSpellActionWeather, {});
        record.actionValues[0] = c.choice;
        ApplySpellEffectRecord(record);
        EXPECT_EQ(mEffects.IsDayNightTransitionRunning(), c.transition != 0);
        // A stopped rain fades out over the next frames.
        EXPECT_EQ(mEffects.IsWeatherActive() && !mEffects.IsWeatherFading(), c.rainAfter);
        // Speed 3: four palette steps of 13 frames, then the new state holds.
        for (int frame = 0; frame < 52; ++frame) mEffects.AdvanceDayNight();
        EXPECT_FALSE(mEffects.IsDayNightTransitionRunning());
        // A dusk must end in night and a dawn in day; without a transition the starting state
        // stays. The first case starts at night, runs a dawn and ends in day.
        EXPECT_EQ(mEffects.IsNight(), c.transition == 1 || (c.transition == 0 && c.night));
    }
}

// The stronger shield is cast later but lasts for less time: it ends at 6000 + 10000 = 16000, the
// weaker at 1000 + 30000 = 31000. The weaker must therefore take over again for the time between.
TEST_F(SpellEffectApplyTest, TimedEffectsOfTwoShieldsTakeTheStrongestAndExpireInTurn) {
    Unit* caster = Put(0, 20, 20);
    Unit* target = Put(0, 21, 20);
    target->Stats().defense = DefenseRows{{5, 5, 5, 0, 0}};
    SpellCastRecord weak = RecordFrom(*caster, kSpellActionTimed, {target});
    weak.timedEffectCount = 1;
    weak.effects[0] = TimedEffectData{24, 2, {}};
    weak.attachedSprite = SpellSpriteCode("EZ03");
    ApplySpellEffectRecord(weak);
    SetGameTime(6000);
    // The copy has the same key, target and kind, yet it must be added beside the first effect and
    // not replace it.
    SpellCastRecord strong = weak;
    strong.effects[0].strength = 4;
    strong.duration = 10000;
    ApplySpellEffectRecord(strong);

    ASSERT_EQ(target->TimedEffects().Count(), 2);
    const TimedEffect* first = target->TimedEffects().Head();
    EXPECT_EQ(first->expiry, 1000 + kDuration);
    EXPECT_EQ(first->key, 7);
    // The owner is the unit that bears the effect, not the one that cast it.
    EXPECT_EQ(first->owner, target);
    ASSERT_NE(first->sprite, nullptr);
    EXPECT_EQ(first->sprite->code, SpellSpriteCode("EZ03"));
    EXPECT_EQ(target->TimedEffects().FindStrongest(24)->strength, 4);
    DefenseRows rows{};
    target->GetDefense(rows, kCurrentValue);
    EXPECT_EQ(rows.rows[0], 8);   // 5 + 4, capped

    // An effect is due at the very moment of its expiry, so passing 16000 removes the strong
    // shield and leaves the weak one.
    ASSERT_TRUE(target->TimedEffects().ExpireDue(16000));
    EXPECT_EQ(target->TimedEffects().FindStrongest(24)->strength, 2);
    target->GetDefense(rows, kCurrentValue);
    // Now 5 + 2, which stays under the cap of 8.
    EXPECT_EQ(rows.rows[0], 7);
    ASSERT_TRUE(target->TimedEffects().ExpireDue(1000 + kDuration));
    EXPECT_TRUE(target->TimedEffects().IsEmpty());
}

TEST_F(SpellEffectApplyTest, SpritesGoToTheCasterTheTargetsAndTheCellOfAVanishedTarget) {
    Unit* caster = Put(0, 20, 20);
    Unit* target = Put(0, 22, 20);
    SpellCastRecord record = RecordFrom(*caster, kSpellActionTimed, {target});
    record.casterSprite = SpellSpriteCode("EZ00");
    record.targetSprite = SpellSpriteCode("EZ08");
    record.spriteMode = 6;
    // Adds a second target by hand. No unit has its id, so the cell in the record is all there is
    // to place its sprite by.
    record.targetCount = 2;
    record.targetIds[1] = 1999;   // no longer exists
    record.targetPlayers[1] = 0;
    record.cellX[1] = 30;
    record.cellY[1] = 31;
    ApplySpellEffectRecord(record);

    const auto atCaster = Effects(SpellSpriteCode("EZ00"));
    ASSERT_EQ(atCaster.size(), 1u);
    EXPECT_EQ(atCaster[0]->tileY, 21);   // drawn in front of the caster
    const auto atTargets = Effects(SpellSpriteCode("EZ08"));
    ASSERT_EQ(atTargets.size(), 2u);
    // "EZ08" is one of the codes drawn behind: one row above its target.
    std::vector<std::pair<int16_t, int16_t>> cells;
    // The cells are gathered and searched because sprites come in scene order, not target order.
    // The expected rows are 20 - 1 = 19 and 31 - 1 = 30.
    for (const MapSprite* s : atTargets) cells.emplace_back(s->tileX, s->tileY);
    EXPECT_NE(std::find(cells.begin(), cells.end(), std::make_pair<int16_t, int16_t>(22, 19)), cells.end());
    EXPECT_NE(std::find(cells.begin(), cells.end(), std::make_pair<int16_t, int16_t>(30, 30)), cells.end());
    // The sprite mode goes onto the target's own sprite and ends with the spell's duration.
    EXPECT_EQ(target->GetSprite()->flashEffect, 6);
    EXPECT_EQ(target->GetSprite()->flashEnd, 1000 + kDuration);
}

TEST_F(SpellEffectApplyTest, AHerosCastIsCountedAndAPointRecordOnlyShowsItsSprite) {
    TestUnit* hero = MakeHero(0, 1);
    hero->GetSprite()->PlaceAtTile(20, 20, hero);
    // The hero was not made through Put, so it is listed here for TearDown to strip its effects.
    mUnits.push_back(hero);
    SpellCastRecord record = RecordFrom(*hero, kSpellActionTimed, {});
    gHeardEvents.clear();
    const UnitSoundEventSink saved = gUnitSoundEventSink;
    gUnitSoundEventSink = HearEvent;
    ApplySpellEffectRecord(record);
    // Put back before the first assertion, because a failing ASSERT leaves the test at once and
    // the sink would stay redirected for the tests after it.
    gUnitSoundEventSink = saved;
    EXPECT_EQ(gHeroSpellsCast[0], 1);
    // The caster's sprite starts its effect loop.
    ASSERT_EQ(gHeardEvents.size(), 1u);
    EXPECT_EQ(gHeardEvents[0].sprite, hero->GetSprite());
    EXPECT_EQ(gHeardEvents[0].on, 1);
    EXPECT_EQ(gHeardEvents[0].code, 10);

    SpellCastRecord point = RecordFrom(*hero, kSpellActionResources, {});
    // Without a caster id this is a point record. The 50 in its resource values must not be paid
    // out, and the hero's count stays at 1.
    point.casterId = -1;
    point.casterSprite = SpellSpriteCode("EZ19");
    point.actionValues[1] = 50;
    point.pointX = 12;
    point.pointY = 14;
    ApplySpellEffectRecord(point);
    EXPECT_EQ(gHeroSpellsCast[0], 1);
    EXPECT_EQ(gSides[0].resources[0], 0);
    const auto shown = Effects(SpellSpriteCode("EZ19"));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->tileX, 12);

    // A point off the map, as a damaged record may carry, shows nothing.
    point.pointX = 67815424;
    point.pointY = -3;
    ApplySpellEffectRecord(point);
    // The one sprite is still that of the first point record.
    EXPECT_EQ(Effects(SpellSpriteCode("EZ19")).size(), 1u);
}

// In a mutation the action values are flags, one for each target. Target 0 still exists with flag
// 0, target 1 is gone with flag 1, and target 2 is gone with its flag left unset. Only target 1
// gets the sprite, at column 30.
TEST_F(SpellEffectApplyTest, AMutationShowsOnlyWhereTheHostMutatedAndAnAttachedSpriteWithoutEffectsPlaysOnce) {
    Unit* caster = Put(0, 20, 20);
    Unit* kept = Put(1, 21, 20);
    SpellCastRecord record = RecordFrom(*caster, kSpellActionMutate, {kept});
    record.targetSprite = SpellSpriteCode("EZ30");
    record.attachedSprite = SpellSpriteCode("EZ31");
    record.targetCount = 3;
    // Targets 1 and 2 are gone; the host mutated 1 (value set) and 2 resisted.
    record.targetIds[1] = 1990;
    record.targetIds[2] = 1991;
    record.targetPlayers[1] = record.targetPlayers[2] = 1;
    record.actionValues[0] = 0;
    record.actionValues[1] = 1;
    record.cellX[1] = 30;
    record.cellY[1] = 30;
    record.cellX[2] = 34;
    record.cellY[2] = 34;
    ApplySpellEffectRecord(record);
    const auto shown = Effects(SpellSpriteCode("EZ30"));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->tileX, 30);
    // The attached sprite named in the record is not shown by a mutation.
    EXPECT_EQ(Effects(SpellSpriteCode("EZ31")).size(), 0u);

    // No timed effect is given, so there is nothing for the attached sprite to last with, and it
    // plays once.
    SpellCastRecord timed = RecordFrom(*caster, kSpellActionTimed, {kept});
    timed.attachedSprite = SpellSpriteCode("EZ31");
    ApplySpellEffectRecord(timed);
    const auto attached = Effects(SpellSpriteCode("EZ31"));
    ASSERT_EQ(attached.size(), 1u);
    // The cast relies on Effects, which returns sprites of the timed animation kind only.
    EXPECT_EQ(static_cast<const TimedAnimationSprite*>(attached[0])->oneShot, 1);
}

}  // namespace
