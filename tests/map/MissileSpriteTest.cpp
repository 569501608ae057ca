// What missiles hit and for how much: heights and sides at each step, resistant targets, splash
// rings, bolts, piercing, a shooter that has gone, and the breath's sound throttle.

#include "tests/map/MissileTestWorld.h"

#include "rules/CombatResolution.h"

#include <gtest/gtest.h>

namespace {

using missiletest::Code;
using missiletest::kAllySide;
using missiletest::kEnemySide;
using missiletest::kShooterSide;
using missiletest::kTall;

// Expected losses are computed through the same GetDefense and ScaleDamageByGrade calls with a
// fixed grade of 2, so the tests state raw damage and stay right whatever armour a unit reports.
// The helpers work on units made by Soldier or Shooter, which start at 100 hit points.
class MissileSpriteTest : public missiletest::MissileWorld {
protected:
    // The raw damage whose scaled value (grade 2, the target's armour) is d.
    static int16_t RawFor(const Unit* target, int16_t kind, int16_t d) {
        DefenseRows rows{};
        target->GetDefense(rows, 1);
        // Scaling is inverted by search: the smallest raw value from 1 to 2999 that gives d wins.
        // Some values of d may never come out for a kind, which is why the table below asks for 41
        // with kind 6.
        for (int16_t raw = 1; raw < 3000; ++raw) {
            if (ScaleDamageByGrade(raw, 2, kind, rows) == d) return raw;
        }
        // The failure is recorded but does not stop the test, so the caller goes on with a raw
        // damage of 0.
        ADD_FAILURE() << "no raw damage scales to " << d;
        return 0;
    }
    static int16_t Scaled(const Unit* target, int16_t kind, int16_t raw) {
        DefenseRows rows{};
        target->GetDefense(rows, 1);
        return ScaleDamageByGrade(raw, 2, kind, rows);
    }
    // Holds only while the unit's full strength is 100; a unit set up with other hit points would
    // give a false loss.
    static int16_t Loss(const Unit* unit) { return static_cast<int16_t>(100 - unit->GetHitPoints()); }
};

TEST_F(MissileSpriteTest, ResistantTargetsKeepAnEighthUnlessTheShootersSideResearchedTheCure) {
    struct Case {
        const char* targetCode;
        int16_t kind;
        int16_t scaled;   // after grade and armour (kind 6 adds 5 to an even scale, so 41 not 40)
        bool cure;
        // An eighth is not simply cut off: 7 costs 1 and 15 costs 2, where truncating division
        // would give 0 and 1. The cure lifts the resistance for kind 0 (40 costs 40) but not for
        // kind 6 (41 still costs 5). AHIX takes the full amount of either kind.
        int16_t loss;
    } const cases[] = {
        {"ADGX", 0, 7, false, 1}, {"ADGX", 0, 40, false, 5}, {"ADGX", 6, 15, false, 2}, {"ADGX", 6, 41, false, 5},
        {"ADGX", 0, 40, true, 40}, {"ADGX", 6, 41, true, 5},  {"AHIX", 0, 40, false, 40}, {"AHIX", 6, 15, false, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.targetCode << " kind " << c.kind << " d " << c.scaled);
        // Written in both directions for each case, because the flag is global and would otherwise
        // carry over from the case before.
        gResearchFlags[kResearchFlagPHUN][kShooterSide] = c.cure ? 1 : 0;
        Unit* shooter = Shooter(2, 2);
        Unit* target = Soldier(kEnemySide, 12, 2);
        target->GetSprite()->code = Code(c.targetCode);
        MissileSprite* arrow = Fire("EMA0", shooter, target, 0, RawFor(target, c.kind, c.scaled), c.kind);
        arrow->HitObject(target, false);
        EXPECT_EQ(Loss(target), c.loss);
        target->SetHitPoints(100, nullptr, 1);
    }
}

TEST_F(MissileSpriteTest, SplashHitsTheTargetThenTheRingsAtThreeQuartersEachSparingOnlyTheShootersSide) {
    Unit* shooter = Shooter(2, 10);
    Unit* target = Soldier(kEnemySide, 14, 10);
    Unit* neighbour = Soldier(kEnemySide, 15, 9);
    Unit* ally = Soldier(kAllySide, 13, 10);
    Unit* own = Soldier(kShooterSide, 14, 11);
    Unit* ring = Soldier(kEnemySide, 16, 10);
    Unit* outside = Soldier(kEnemySide, 17, 10);
    MissileSprite* stone = Fire("EMC1", shooter, target, 0, 40, 0);
    // The stone is put on its last step by hand instead of being flown; the asserts make sure that
    // step lies on the target's tile, from which the rings are counted.
    stone->position = static_cast<int16_t>(stone->stepCount - 1);
    ASSERT_EQ(stone->steps[stone->position].tileX, 14);
    ASSERT_EQ(stone->steps[stone->position].tileY, 10);
    stone->Splash(target);
    EXPECT_EQ(Loss(target), Scaled(target, 0, 40));
    // The reduction applies to the raw damage before each unit's armour: 40, then 30 one tile away
    // (diagonals included), then 22 two tiles away, as 22.5 loses its fraction. Three tiles away
    // nothing is hit.
    EXPECT_EQ(Loss(neighbour), Scaled(neighbour, 0, 30));
    EXPECT_EQ(Loss(ally), Scaled(ally, 0, 30)) << "allies are splashed";
    EXPECT_EQ(Loss(own), 0);
    EXPECT_EQ(Loss(ring), Scaled(ring, 0, 22));
    EXPECT_EQ(Loss(outside), 0);
    // Splash writes the reduced value back into the missile, so damage no longer holds the launch
    // value afterwards.
    EXPECT_EQ(stone->damage, 22);
}

TEST_F(MissileSpriteTest, HighArrowPassesOverGroundUnitsButNotOverTallOnes) {
    for (const bool tall : {false, true}) {
        SCOPED_TRACE(tall);
        Unit* shooter = Shooter(2, 5);
        Unit* target = Soldier(kEnemySide, 8, 5);
        Unit* between = Soldier(kEnemySide, 5, 5);
        if (tall) between->SetAbilityMask(kTall);
        MissileSprite* arrow = Fire("EMA0", shooter, target, 0, 10, 0);
        ASSERT_EQ(arrow->stepCount, 6);
        ASSERT_EQ(arrow->steps[2].tileX, 5);
        // Without this layer over the middle unit's tile, the loss checks would not be testing
        // height at all.
        ASSERT_EQ(arrow->steps[2].layer, 3);
        (void)Fly(arrow);
        // The tall unit takes the whole hit and ends the flight, so the target behind it loses
        // nothing.
        EXPECT_EQ(Loss(between), tall ? Scaled(between, 0, 10) : 0);
        EXPECT_EQ(Loss(target), tall ? 0 : Scaled(target, 0, 10));
        // Missiles go before the world and its sprites because they are tied to the shooter's
        // sprite; the next pass then starts without the earlier units.
        mMissiles.clear();
        ShutDownWorld();
        mUnitSprites.clear();
        BuildWorld(std::vector<std::string>(24, std::string(32, '.')));
    }
}

TEST_F(MissileSpriteTest, OrdinaryMissilesSpareAlliesWhileBoltsStrikeThem) {
    Unit* shooter = Shooter(2, 5);
    Unit* ally = Soldier(kAllySide, 3, 5);
    MissileSprite* arrow = Fire("EMA5", shooter, ally, 0, 10, 0);   // low arc: every step low
    (void)Fly(arrow);
    EXPECT_EQ(Loss(ally), 0);
    MissileSprite* bolt = Fire("EMM1", shooter, ally, 0, 10, 0);
    ASSERT_EQ(bolt->stepCount, kBoltPointCount);
    (void)Fly(bolt);
    EXPECT_TRUE(bolt->boltHitDone);
    // Compared with the raw 10 rather than a Scaled value, since armour must play no part. The
    // same ally serves both shots, so the arrow's zero loss above is what makes this figure the
    // bolt's alone.
    EXPECT_EQ(Loss(ally), 10) << "bolts pass armour and alliances";
}

TEST_F(MissileSpriteTest, PiercingMissileHitsEveryUnitOnItsLine) {
    Unit* shooter = Shooter(2, 5);
    Unit* first = Soldier(kEnemySide, 8, 5);
    Unit* second = Soldier(kEnemySide, 10, 5);
    // Six steps of two tiles each out to the range of 12 tiles, all low.
    MissileSprite* spear = Fire("EMA4", shooter, first, 12, 10, 0);
    // The aim goes to the full range, 2 + 12 = 14, although the unit fired at stands on column 8;
    // otherwise the second unit would lie beyond the end of the flight.
    EXPECT_EQ(spear->targetTileX, 14);
    ASSERT_EQ(spear->stepCount, 6);
    (void)Fly(spear);
    EXPECT_EQ(Loss(first), Scaled(first, 0, 10));
    // The second unit takes the full 10 as well: passing through the first costs the spear no
    // damage.
    EXPECT_EQ(Loss(second), Scaled(second, 0, 10));
    // A missile that stops has its stepCount cut short, so an unchanged count shows that neither
    // hit ended the flight.
    EXPECT_EQ(spear->stepCount, 6) << "it never stopped";
}

TEST_F(MissileSpriteTest, MissileOfAShooterThatHasGoneDealsNoDamage) {
    Unit* shooter = Shooter(2, 5);
    Unit* target = Soldier(kEnemySide, 4, 5);
    MissileSprite* arrow = Fire("EMA5", shooter, target, 0, 10, 0);
    // The shooter's unit still exists here; only the missile's link to its sprite is cleared,
    // which is enough to cancel the damage.
    MissileSprite::ForgetSource(shooter->GetSprite());
    EXPECT_EQ(arrow->source, nullptr);
    (void)Fly(arrow);
    EXPECT_EQ(Loss(target), 0);
    EXPECT_LT(arrow->stepCount, 4) << "the missile still stopped at its target";
}

TEST_F(MissileSpriteTest, BreathSoundsAlternateAtMostOnceInThreeSeconds) {
    Unit* shooter = Shooter(2, 5);
    Unit* target = Soldier(kEnemySide, 4, 5);
    MissileSprite* breath = Fire("EMF1", shooter, target, 0, 0, 0);
    EXPECT_EQ(breath->stepCount, kBreathStepCount);
    EXPECT_EQ(breath->breathFacing, 2);
    EXPECT_EQ(breath->breathEffectCode, Code("EFB2"));
    // The toggle flips only when a sound is due, and the wait runs from the last sound, not the
    // last call. The calls come at 0, 2000, 3500, 3600 and 6700 ms: those at 0, 3500 and 6700 flip
    // it, the others fall within three seconds of a sound.
    const uint8_t toggles[] = {1, 1, 0, 0, 1};
    const int32_t waits[] = {0, 2000, 1500, 100, 3100};
    for (int i = 0; i < 5; ++i) {
        mClock.Advance(waits[i]);
        breath->Breathe(4, 5);
        EXPECT_EQ(gBreathSoundToggle, toggles[i]) << i;
    }
}

TEST_F(MissileSpriteTest, BreathBurnsTheCellThenNeighboursAtTwoThirds) {
    Unit* shooter = Shooter(2, 5);
    Unit* target = Soldier(kEnemySide, 6, 5);
    Unit* neighbour = Soldier(kEnemySide, 7, 5);
    Unit* own = Soldier(kShooterSide, 6, 6);
    Unit* ring = Soldier(kEnemySide, 8, 5);
    MissileSprite* breath = Fire("EMF1", shooter, target, 0, 45, 0);
    (void)Fly(breath);
    EXPECT_TRUE(breath->breathDone);
    EXPECT_EQ(Loss(target), Scaled(target, 0, 45));
    // Two thirds per ring, again on raw damage: 45, 30, 20. The target's loss matches a single
    // burn of 45, so the breath must burn once however many steps Fly takes.
    EXPECT_EQ(Loss(neighbour), Scaled(neighbour, 0, 30));
    EXPECT_EQ(Loss(own), 0);
    EXPECT_EQ(Loss(ring), Scaled(ring, 0, 20));
}

}  // namespace
