// The alliance table a game start fills from the sides' team words: each side its own ally, and
// the sides of one team other than 0 allies of one another; team 0 is no team.

#include "rules/Alliances.h"
#include "rules/SideRecord.h"
#include "tests/support/ScopedGameState.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

TEST(AlliancesTest, SidesAreTheirOwnAlliesAndThoseOfOneTeamEachOthers) {
    ScopedGameState state;
    // Teams of sides 0-6: 0 and 1 share team 2; 2 and 3 are both team 0 and so no team; 4 and 6
    // share team 5; 5 has a team of its own.
    const std::array<int16_t, kSideCount> teams = {2, 2, 0, 0, 5, 3, 5};
    for (int side = 0; side < kSideCount; ++side) gSides[side].team = teams[side];
    // Whatever a last game left.
    std::memset(gAlliances, 1, sizeof gAlliances);
    AllySidesByTeam();
    struct Pair {
        int a;
        int b;
        bool allied;
    };
    const Pair pairs[] = {
        {0, 0, true}, {0, 1, true},  {1, 0, true},  {2, 2, true},  {2, 3, false}, {3, 2, false}, {0, 2, false},
        {4, 6, true}, {6, 4, true},  {5, 5, true},  {5, 4, false}, {1, 4, false}, {6, 6, true},  {3, 3, true},
    };
    for (const Pair& pair : pairs) {
        EXPECT_EQ(IsAllyOf(pair.a, pair.b), pair.allied) << pair.a << " and " << pair.b;
    }
    // Nothing else is left allied: the seven sides themselves and the two pairs both ways.
    int allied = 0;
    for (const auto& row : gAlliances) {
        for (uint8_t cell : row) allied += cell != 0 ? 1 : 0;
    }
    EXPECT_EQ(allied, kSideCount + 4);
}

}  // namespace
