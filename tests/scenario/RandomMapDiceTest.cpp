// The random map generator's dice: the sequence every machine shares, the die rule at its edges,
// and the one-time seeding of the shared game dice.

#include "engine/core/GameClock.h"
#include "platform/win/PlatformClock.h"
#include "scenario/RandomMapDice.h"

#include <gtest/gtest.h>

namespace {

// The state that gives r on the next draw: the draw's inverse (25173 is odd, so it has one).
uint16_t StateBefore(uint16_t r) {
    uint32_t inverse = 1;
    for (int i = 0; i < 16; ++i) inverse = inverse * (2 - 25173u * inverse);   // Newton's step mod 2^16
    return static_cast<uint16_t>(((r - 13849u) * inverse) & 0xFFFFu);
}

TEST(RandomMapDice, TheSequenceFromZero) {
    SetMapRandomSeed(0);
    EXPECT_EQ(NextMapRandom(), 13849);
    EXPECT_EQ(NextMapRandom(), 48742);
    EXPECT_EQ(NextMapRandom(), 31223);
}

TEST(RandomMapDice, TheDieRuleAtItsEdges) {
    struct Case {
        uint16_t r;
        int32_t count, sides, bonus, expected;
    };
    const Case cases[] = {
        {65535, 1, 6, 0, 6},   // the top draw is the top face
        {0, 1, 6, 0, 1},       // the bottom draw the bottom face
        {0, 0, 6, 5, 5},       // no dice: the bonus alone, no draw
        {1234, 1, 0, -1, -1},  // no sides: raised to 1, then lowered to 0
        {40000, 1, 4, -1, 2},  // 4 x 40000 / 65535 = 2, + 1 - 1
    };
    for (const Case& c : cases) {
        SetMapRandomSeed(StateBefore(c.r));
        EXPECT_EQ(RollMapDice(c.count, c.sides, c.bonus), c.expected) << c.r << " " << c.count << "d" << c.sides;
        if (c.count <= 0) {
            EXPECT_EQ(gMapRandomState, StateBefore(c.r)) << "a roll without dice drew";
        }
    }
}

TEST(RandomMapDice, SeveralDiceDrawOnceEach) {
    SetMapRandomSeed(0);
    const int32_t sum = RollMapDice(3, 10, 2);
    SetMapRandomSeed(0);
    int32_t expected = 2;
    for (int i = 0; i < 3; ++i) expected += 10 * NextMapRandom() / 65535 + 1;
    EXPECT_EQ(sum, expected);
}

// The map dice leave the shared game dice alone once the start has seeded them (from the game's
// seed, the same on every machine); only an unseeded run takes the clock. The first roll of the
// test program may already have happened, so the check is only that a seeded generator stays.
TEST(RandomMapDice, ASeededGameGeneratorIsNotReseeded) {
    SeedRandom(4321);
    gRandomUnseeded = 0;
    SetPlatformTimeOfDayOverride(99999);
    (void)RollMapDice(2, 6, 0);
    EXPECT_EQ(gRandomSeed, 4321);
    SetPlatformTimeOfDayOverride(-1);
}

}  // namespace
