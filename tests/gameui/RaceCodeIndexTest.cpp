// The place of an upgrade code in the local race's list, and 0 for codes outside it or for a race
// outside 0-8.

#include "gameui/RaceCodeIndex.h"

#include "engine/core/FourCharCode.h"
#include "net/PlayerState.h"
#include "rules/SideRecord.h"
#include "tests/support/ScopedGameState.h"

#include <gtest/gtest.h>

#include <set>

namespace {

class RaceCodeIndexTest : public ::testing::Test {
    ScopedGameState mGameState;

protected:
    void SetUp() override {
        ResetGameState();
        gLocalPlayer = 2;
    }
};

TEST_F(RaceCodeIndexTest, CodesGiveTheirPlaceInTheLocalRacesList) {
    struct Case {
        int16_t race;
        const char* code;
        int16_t index;
    };
    const Case cases[] = {
        {0, "BKP1", 0}, {0, "BAE2", 29}, {0, "PGRA", 23}, {1, "PMAS", 23}, {2, "PLKG", 26},
        {3, "PFAN", 28}, {4, "PSPI", 28}, {5, "PSHA", 21}, {6, "PELC", 32}, {7, "RARB", 9},
        {8, "PMR2", 31}, {8, "PMR0", 29},
        // Not in the race's list, or no such race.
        {5, "PGRA", 0}, {0, "XXXX", 0}, {9, "BKP1", 0}, {-1, "BKP1", 0},
    };
    for (const Case& c : cases) {
        gSides[2].race = c.race;
        EXPECT_EQ(GetRaceCodeIndex(MakeFourCharCode(c.code)), c.index) << c.race << " " << c.code;
    }
}

TEST_F(RaceCodeIndexTest, EveryListHoldsItsCodesOnce) {
    const size_t sizes[kRaceCodeListCount] = {30, 26, 27, 29, 29, 22, 33, 33, 32};
    for (int race = 0; race < kRaceCodeListCount; ++race) {
        const auto list = RaceCodeList(race);
        EXPECT_EQ(list.size(), sizes[race]) << race;
        EXPECT_EQ(std::set<uint32_t>(list.begin(), list.end()).size(), list.size()) << race;
    }
    EXPECT_TRUE(RaceCodeList(9).empty());
}

}  // namespace
