// The research price table, the spell pools, the stored layout of the research tables, and the
// free-cell search units are placed with.

#include "rules/FreeCellNear.h"
#include "rules/ResearchCost.h"
#include "rules/ResearchCostTables.h"
#include "rules/ResearchMessage.h"
#include "rules/ResearchState.h"
#include "rules/Side.h"
#include "tests/rules/TechTreeTestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Holds the research tables against literal values, so a changed price, spell pool or stored
// offset fails here, and checks how a free cell is looked for near a point. This object manager
// takes the place of the real search: it notes the arguments it is asked with and returns the
// answer the test has set. That lets the free-cell test see the coordinates after clamping and
// choose between success and failure.
class FullObjectManager : public ObjectManager {
public:
    FreeCell FindFreeCell(int32_t x, int32_t y, int32_t movementClass, const FreeCell*, int32_t, int32_t,
                          const FreeCell*, int32_t size) override {
        asked.push_back({x, y, movementClass, size});
        return answer;
    }
    struct Ask {
        int32_t x, y, movementClass, size;
    };
    std::vector<Ask> asked;
    // A cell of -1, -1 means that no free cell was found; it is the answer until a test sets
    // another.
    FreeCell answer{-1, -1};
};

}  // namespace

using ResearchTablesTest = TechTreeTestWorld;

TEST_F(ResearchTablesTest, PricesComeFromTheTable) {
    struct Case {
        const char* code;
        ResearchCost cost;
    };
    // Rows give the four resource costs, then the time. AHBX and PIBX are refused as research by
    // the message rules, yet the lookup still gives them a price of 100, 100, 0, 0 and a time of
    // 60.
    const std::vector<Case> cases = {
        {"PTHU", {{0, 0, 0, 200}, 60}},       {"PRE0", {{0, 0, 90, 0}, 60}},
        {"PIB0", {{120, 120, 120, 120}, 60}}, {"PIRB", {{250, 0, 250, 0}, 80}},
        {"PMIG", {{250, 0, 250, 0}, 80}},     {"RANI", {{0, 0, 150, 150}, 90}},
        {"PAR1", {{400, 400, 0, 0}, 90}},     {"PARR", {{150, 150, 500, 0}, 120}},
        {"RVIV", {{0, 0, 300, 300}, 150}},    {"PMIT", {{500, 1000, 2000, 0}, 180}},
        {"PBOM", {{1000, 0, 1000, 0}, 180}},  {"PTRA", {{500, 500, 500, 500}, 60}},
        {"AHBX", {{100, 100, 0, 0}, 60}},     {"PIBX", {{100, 100, 0, 0}, 60}},
    };
    for (const Case& c : cases) {
        // Starts from -1 everywhere, so a field the lookup failed to write would not pass for a
        // cost of 0.
        ResearchCost cost{{-1, -1, -1, -1}, -1};
        GetResearchCost(C(c.code), cost);
        for (int r = 0; r < kResourceCount; ++r) EXPECT_EQ(cost.costs[r], c.cost.costs[r]) << c.code << " " << r;
        EXPECT_EQ(cost.time, c.cost.time) << c.code;
    }
    // In this mode PTRA costs 100 of each resource instead of 500, while its time stays 60.
    gGameMode = 3;
    ResearchCost tutorial{};
    GetResearchCost(C("PTRA"), tutorial);
    for (int16_t value : tutorial.costs) EXPECT_EQ(value, 100);
    EXPECT_EQ(tutorial.time, 60);
    GetResearchCost(C("PTHU"), tutorial);
    EXPECT_EQ(tutorial.costs[3], 200) << "only PTRA is cheaper in the tutorial";
}

TEST_F(ResearchTablesTest, EveryResearchOfTheTreeHasItsOwnPrice) {
    int researchCodes = 0;
    for (const TechEntry& entry : gTechTable) {
        const char first = FourCharCodeChar(entry.code, 0);
        // Keeps codes starting with P or R. FindTechEntry returns one entry per code, so comparing
        // addresses skips repeats and counts a code once.
        if ((first != 'P' && first != 'R') || FindTechEntry(entry.code) != &entry) continue;
        ++researchCodes;
        bool listed = false;
        for (const ResearchCostEntry& price : kResearchCostEntries) listed = listed || price.code == entry.code;
        EXPECT_TRUE(listed) << FourCharCodeText(entry.code).c_str();
    }
    // The loop found a price for each distinct code. With equal counts the price table can hold
    // neither a duplicate nor a code outside the tree.
    EXPECT_EQ(researchCodes, kResearchCostEntryCount);
}

TEST_F(ResearchTablesTest, SpellPoolsSplitEachSchool) {
    std::string basic, advanced;
    // Character i stands for slot i, so a failed comparison shows which slot is wrong.
    for (int i = 0; i < kSpellPoolSize; ++i) {
        basic += gSpellResearchPool[static_cast<size_t>(i)] ? '1' : '0';
        advanced += gAdvancedSpellResearchPool[static_cast<size_t>(i)] ? '1' : '0';
    }
    // Slots 0 to 9 are all basic. In each later group of ten the first three are advanced and the
    // other seven basic, so slot 10 is advanced and slot 13 basic. Slots 80 to 82 are advanced,
    // and 83 is in neither pool.
    EXPECT_EQ(basic, "1111111111" "0001111111" "0001111111" "0001111111" "0001111111" "0001111111" "0001111111"
                     "0001111111" "0000");
    EXPECT_EQ(advanced, "0000000000" "1110000000" "1110000000" "1110000000" "1110000000" "1110000000"
                        "1110000000" "1110000000" "1110");
}

TEST_F(ResearchTablesTest, TheResearchBlocksKeepTheirStoredLayout) {
    Side::ApplyResearch(1, C("PRA0"), ResearchRandomChoice{kNoResearchSpell, 0});
    Side::ApplyResearch(1, C("PWAR"), ResearchRandomChoice{kNoResearchSpell, 0});
    Side::ApplyResearch(6, C("PPAL"), ResearchRandomChoice{kNoResearchSpell, 0});
    // Fills the last slot of the last side with a negative value, which tests the end of the block
    // and the sign together.
    gGrantedSpells[6][82] = -2;
    std::vector<uint8_t> block(kResearchBlockSize);
    EncodeResearchBlock(block.data());

    // The counts come first, two bytes per side, so side 1 starts at byte 2 and the seven sides
    // take 14 bytes.
    EXPECT_EQ(block[2], 2) << "side 1 counts two codes";
    // Each side has 200 bytes of finished codes, room for 50 codes of four bytes. Side 1 starts at
    // 14 + 200 = 214, and its codes stand in the order they were applied.
    const size_t done = 14 + 200 * 1;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&block[done]), 8), "PRA0PWAR");
    const size_t upgrades = 14 + 1400;
    const int16_t ahcx = FindUnitTypeIndex(C("AHCX"));
    // Upgrades start at 14 + 1400 = 1414 and take 500 bytes per side, five for each unit type.
    EXPECT_EQ(block[upgrades + 500 * 1 + 5 * static_cast<size_t>(ahcx)], 2) << "combat byte first";
    const size_t sight = upgrades + 3500;
    EXPECT_EQ(block[sight + 2], 2);
    const size_t spells = sight + 14;
    // Sight starts at 1414 + 3500 = 4914 and spells at 4928, with 83 two-byte slots per side. Side
    // 6, slot 82 lies at 4928 + 996 + 164 = 6088, so -2 fills the final two bytes of the 6090 as
    // FE FF.
    EXPECT_EQ(block[spells + 166 * 6 + 2 * 82], 0xFE);
    EXPECT_EQ(block[spells + 166 * 6 + 2 * 82 + 1], 0xFF);
    EXPECT_EQ(spells + 166 * 7, static_cast<size_t>(kResearchBlockSize));

    std::vector<uint8_t> flags(kResearchFlagsSize);
    EncodeResearchFlags(flags.data());
    // Flags are stored flag by flag, one byte per side, so the index is flag times side count plus
    // side.
    EXPECT_EQ(flags[kResearchFlagPPAL * kSideCount + 6], 1);

    // Copied because block is encoded into again after the state has been cleared and decoded.
    const std::vector<uint8_t> saved = block;
    ClearResearchCounts();
    ClearResearchGains();
    DecodeResearchBlock(saved.data());
    DecodeResearchFlags(flags.data());
    EncodeResearchBlock(block.data());
    EXPECT_EQ(block, saved);
    EXPECT_EQ(Side::GetResearchLevel(1, C("PWAR")), 1);
    EXPECT_EQ(gResearchFlags[kResearchFlagPPAL][6], 1);
}

TEST_F(ResearchTablesTest, FreeCellsAreSoughtInsideTheGrid) {
    FullObjectManager manager;
    gObjects = &manager;
    int32_t x = 0, y = 0;
    EXPECT_FALSE(FindFreeCellNear(10, 10, x, y, 1, 2));
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -1);

    manager.answer = FreeCell{63, 0};
    // The point lies outside the grid on both axes: 500 becomes 63 and -20 becomes 0 before the
    // manager is asked.
    EXPECT_TRUE(FindFreeCellNear(500, -20, x, y, 3, 1));
    EXPECT_EQ(x, 63);
    EXPECT_EQ(y, 0);
    ASSERT_EQ(manager.asked.size(), 2u);
    EXPECT_EQ(manager.asked[1].x, 63) << "clamped to the grid's width";
    EXPECT_EQ(manager.asked[1].y, 0);
    EXPECT_EQ(manager.asked[1].movementClass, 3);
    EXPECT_EQ(manager.asked[1].size, 1);

    // Without a grid the search fails, even though the manager would still answer 63, 0.
    gPathGrid = nullptr;
    EXPECT_FALSE(FindFreeCellNear(1, 1, x, y, 0, 1));
    // The manager lives on this stack frame, so the global goes back to the fixture's own before
    // the test returns.
    gObjects = &mObjects;
}
