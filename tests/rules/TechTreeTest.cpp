// The technology tree: its fixed slots, the requirement data of every race, the owned counts with
// the level rule, the requirement test, and the stored layout of the table.

#include "rules/Side.h"
#include "rules/TechTree.h"
#include "rules/TechTreeTables.h"
#include "tests/rules/TechTreeTestWorld.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

// Gives -1 for an unknown code, which can't be mistaken for slot 0.
int SlotOf(const char* code) {
    const TechEntry* entry = FindTechEntry(C(code));
    return entry != nullptr ? entry->slot : -1;
}

// A zero code ends a race's list early; a list that fills its whole array ends with the array.
std::vector<uint32_t> Requirements(const TechEntry& entry, int race) {
    std::vector<uint32_t> codes;
    for (uint32_t code : entry.requirements[race]) {
        if (code == 0) break;
        codes.push_back(code);
    }
    return codes;
}

}  // namespace

using TechTreeTest = TechTreeTestWorld;

TEST_F(TechTreeTest, EverySlotHasItsFixedCodeAndNumber) {
    for (int i = 0; i < kTechSlotCount; ++i) EXPECT_EQ(gTechTable[i].slot, i);
    // The samples sit on the borders where the first letter changes: 83 to 84 goes from A to B,
    // 155 to 156 from B to R, and 161 to 162 from R to P.
    const std::vector<std::pair<int, const char*>> fixed = {
        {0, "AHBX"}, {83, "ASWC"}, {84, "BKP0"}, {155, "BWE2"}, {156, "RCIE"},
        {161, "RMOR"}, {162, "PAR0"}, {262, "PRG0"}, {273, "PWSP"}, {283, "PDAR"}};
    for (const auto& [slot, code] : fixed) EXPECT_EQ(gTechTable[slot].code, C(code)) << slot;
    for (int i = kFixedTechSlotCount; i < kTechSlotCount; ++i) EXPECT_EQ(gTechTable[i].code, 0u) << i;

    // The eight codes that stand twice are always found in their lower slot.
    EXPECT_EQ(SlotOf("PRG0"), 172);
    EXPECT_EQ(SlotOf("PELC"), 175);
    EXPECT_EQ(SlotOf("PME0"), 198);
    EXPECT_EQ(SlotOf("PWSP"), 201);
    // Code 0 is not an unknown code to the lookup. The slots past the fixed ones hold 0, so it
    // finds one of them, whereas ZZZZ gives nullptr.
    EXPECT_EQ(FindTechEntry(0)->slot, 284);
    EXPECT_EQ(FindTechEntry(C("ZZZZ")), nullptr);
}

TEST_F(TechTreeTest, EachRaceHasItsItemsInItsTree) {
    const std::array<int, kRaceCount> items = {60, 54, 54, 53, 58, 51, 65, 66, 64};
    for (int race = 0; race < kRaceCount; ++race) {
        int inTree = 0;
        // Adding the flags counts the items only because each flag is 0 or 1.
        for (const TechEntry& entry : gTechTable) inTree += entry.inTree[race];
        EXPECT_EQ(inTree, items[race]) << "race " << race;
    }
    // These slots repeat codes that are found lower down, as 262 repeats the PRG0 of slot 172. A
    // flag here would count such an item twice for its race.
    for (int slot : {262, 263, 264, 265, 270, 271, 272, 273}) {
        for (int race = 0; race < kRaceCount; ++race) EXPECT_EQ(gTechTable[slot].inTree[race], 0) << slot;
    }
}

TEST_F(TechTreeTest, RequirementsAndPrioritiesAreWrittenPerRace) {
    struct Case {
        int race;
        const char* code;
        std::vector<const char*> requirements;
        int priority;
    };
    // PSPR has no requirements and priority 0 for race 0, the same values as a code the race
    // doesn't list. Only inTree tells the two apart, which is why it is checked for each case.
    const std::vector<Case> cases = {
        {0, "PRGU", {"BKP4", "PPGU"}, 50}, {0, "AHMX", {"BPAC"}, 50},      {0, "PSPR", {}, 0},
        {0, "PFLA", {}, 100},              {0, "BKP0", {}, 50},            {1, "PMIT", {"PWE1", "PAR1"}, 95},
        {1, "AAEG", {"BAE0"}, 50},         {1, "PMAS", {}, 20},            {2, "BAGR", {"PBUR"}, 50},
        {2, "PFAL", {"PTOR"}, 50},         {3, "PRA2", {"PRA1"}, 0},       {3, "AADR", {"BKH4"}, 50},
        {4, "PFAR", {"PRA2"}, 0},          {4, "ASCA", {"PRSA"}, 50},      {5, "BWTP", {"PSHA"}, 50},
        {5, "AOGX", {"PGIA"}, 50},         {6, "AEAX", {"AEBX", "PWSP"}, 70}, {6, "AEDX", {"RANI", "RVIV"}, 50},
        {7, "PBOM", {"PFLE", "PBOW"}, 90}, {7, "AWJX", {"RCIE", "RARB"}, 50}, {8, "AKJX", {"RMAN", "RMOR"}, 50},
        {8, "PDAR", {}, 95},               {8, "BAGR", {"PBUR"}, 50},
    };
    for (const Case& c : cases) {
        const TechEntry* entry = FindTechEntry(C(c.code));
        ASSERT_NE(entry, nullptr) << c.code;
        std::vector<uint32_t> expected;
        for (const char* code : c.requirements) expected.push_back(C(code));
        // Comparing vectors checks the order as well: PRGU must give BKP4 before PPGU.
        EXPECT_EQ(Requirements(*entry, c.race), expected) << c.code << " race " << c.race;
        EXPECT_EQ(entry->inTree[c.race], 1) << c.code << " race " << c.race;
        EXPECT_EQ(entry->priority[c.race], c.priority) << c.code << " race " << c.race;
    }
    // A race that does not list a code keeps its fields empty.
    const TechEntry* aeax = FindTechEntry(C("AEAX"));
    EXPECT_EQ(aeax->inTree[0], 0);
    EXPECT_TRUE(Requirements(*aeax, 0).empty());
    EXPECT_EQ(aeax->priority[0], 0);
}

TEST_F(TechTreeTest, RebuildingClearsTheCountsAndWritesTheSameData) {
    // This also raises BKP0 through the level rule, so the zero expected below shows that the
    // clear took the count away.
    Side::AddBuilding(0, C("BKP2"));
    ClearTechTree();
    EXPECT_EQ(Owned(0, "BKP0"), 0);
    EXPECT_EQ(Requirements(*FindTechEntry(C("PRGU")), 0).size(), 2u) << "requirements survive a clear";
    // A clear alone leaves every race without this item although its requirements are still there,
    // so a usable tree needs BuildTechTree afterwards.
    EXPECT_EQ(FindTechEntry(C("PRGU"))->inTree[0], 0);
    ASSERT_TRUE(BuildTechTree());
    EXPECT_EQ(FindTechEntry(C("PRGU"))->inTree[0], 1);
}

TEST_F(TechTreeTest, ABuildingCountsForEveryLowerLevelOfItsFamily) {
    // The final 3 is the level: the counts of BKP3, BKP2, BKP1 and BKP0 each go up by one, and
    // BKP4 is untouched.
    Side::AddBuilding(2, C("BKP3"));
    for (const char* code : {"BKP0", "BKP1", "BKP2", "BKP3"}) EXPECT_EQ(Owned(2, code), 1) << code;
    EXPECT_EQ(Owned(2, "BKP4"), 0);
    EXPECT_EQ(Owned(1, "BKP0"), 0) << "other sides keep their counts";
    // Removal has to walk the same levels as adding, or the lower ones would keep a count for a
    // building that is gone.
    Side::RemoveBuilding(2, C("BKP3"));
    for (const char* code : {"BKP0", "BKP1", "BKP2", "BKP3"}) EXPECT_EQ(Owned(2, code), 0) << code;

    // Built low and upgraded twice ends like one built at the top level.
    Side::AddBuilding(3, C("BKP0"));
    // An upgrade uses AddTechCount, which raises the one code it is given. AddBuilding with BKP1
    // would count BKP0 a second time, and side 3 would end with more than side 4.
    Side::AddTechCount(3, C("BKP1"));
    Side::AddTechCount(3, C("BKP2"));
    Side::AddBuilding(4, C("BKP2"));
    for (const char* code : {"BKP0", "BKP1", "BKP2", "BKP3"}) EXPECT_EQ(Owned(3, code), Owned(4, code)) << code;

    // The rule looks at the last character alone.
    Side::AddBuilding(0, C("BWG2"));
    EXPECT_EQ(Owned(0, "BWG0"), 1);
    EXPECT_EQ(Owned(0, "BWG1"), 1);
    EXPECT_EQ(Owned(0, "BWG2"), 1);

    // BABA ends in a letter, so it has no lower levels and each call simply adds one.
    Side::AddBuilding(0, C("BABA"));
    Side::AddBuilding(0, C("BABA"));
    EXPECT_EQ(Owned(0, "BABA"), 2);
    Side::RemoveBuilding(0, C("BABA"));
    EXPECT_EQ(Owned(0, "BABA"), 1);
}

TEST_F(TechTreeTest, CountsStayWithinTheirByte) {
    // Taking from zero must stay at zero; a wrapping byte would show 255 owned.
    Side::RemoveTechCount(0, C("BPSM"));
    EXPECT_EQ(Owned(0, "BPSM"), 0);
    // 300 additions stop at 255. A wrapping byte would end at 300 - 256 = 44.
    for (int i = 0; i < 300; ++i) Side::AddTechCount(0, C("BPSM"));
    EXPECT_EQ(Owned(0, "BPSM"), 255);

    // Codes without an entry and sides outside 0-6 change nothing.
    Side::AddTechCount(0, C("ZZZ1"));
    Side::AddBuilding(7, C("BKP0"));
    Side::AddBuilding(-1, C("BKP0"));
    EXPECT_FALSE(Side::HasBuilding(7, C("BKP0")));
    EXPECT_FALSE(Side::HasBuilding(0, C("ZZZ1")));
    // Checking all seven sides shows that the calls for sides 7 and -1 did not land in a
    // neighbouring side's count.
    for (int side = 0; side < kSideCount; ++side) EXPECT_EQ(Owned(static_cast<int16_t>(side), "BKP0"), 0);
}

TEST_F(TechTreeTest, UpperDuplicateSlotsNeverCount) {
    // Counting goes through the lookup, which finds the lower slot: PRG0 lands in 172 and not 262,
    // PME2 in 200 and not 272.
    Side::AddTechCount(0, C("PRG0"));
    Side::AddTechCount(0, C("PME2"));
    EXPECT_EQ(gTechTable[172].owned[0], 1);
    EXPECT_EQ(gTechTable[200].owned[0], 1);
    EXPECT_EQ(gTechTable[262].owned[0], 0);
    EXPECT_EQ(gTechTable[272].owned[0], 0);
}

TEST_F(TechTreeTest, RequirementTestNeedsEveryCodeOfTheRace) {
    struct Case {
        int16_t race;
        std::vector<const char*> owned;
        const char* code;
        bool meets;
    };
    const std::vector<Case> cases = {
        {0, {}, "BKP0", true},
        {0, {}, "BKT0", true},           // an empty list passes, in the race's tree or not
        {0, {}, "AHMX", false},
        {0, {"BPAC"}, "AHMX", true},
        {0, {"BKP4"}, "AHGW", true},     // BKP4 counts for BKP3
        {0, {"BKP4"}, "PRGU", false},
        {0, {"BKP4", "PPGU"}, "PRGU", true},
        {1, {"PWE1"}, "PMIT", false},
        {1, {"PWE1", "PAR1"}, "PMIT", true},
        {6, {"PWSP", "BKT4"}, "AEAX", false},   // AEBX is a unit and is never counted
        {6, {}, "ZZZZ", false},
    };
    // The unit is made once, outside the loop, and rebuilding the tree doesn't remove it. The AEAX
    // case therefore runs with an AEBX on the map and still fails.
    AddUnit(0, "AEBX");
    for (const Case& c : cases) {
        // A rebuild starts the counts from zero, so nothing owned in one case can satisfy the
        // next.
        ASSERT_TRUE(BuildTechTree());
        Race(0, c.race);
        // Codes beginning with P go through AddBuilding as well, since the level rule only looks
        // at the last character. PPGU ends in a letter and is counted alone.
        for (const char* code : c.owned) Side::AddBuilding(0, C(code));
        EXPECT_EQ(Side::MeetsRequirements(0, C(c.code)), c.meets) << c.code << " race " << c.race;
    }
    EXPECT_FALSE(Side::MeetsRequirements(7, C("BKP0")));
    // Trees exist for races 0 to 8, so 9 is the first number past them. BKP0 needs nothing and
    // passes for race 0, so the failure comes from the race.
    Race(0, 9);
    EXPECT_FALSE(Side::MeetsRequirements(0, C("BKP0"))) << "a race without a tree meets nothing";
}

TEST_F(TechTreeTest, TheTableKeepsItsStoredLayout) {
    Side::AddBuilding(5, C("BKP1"));
    std::vector<uint8_t> bytes(kTechTableSize);
    EncodeTechTable(bytes.data());

    const int prgu = SlotOf("PRGU");
    const uint8_t* entry = bytes.data() + kTechEntrySize * prgu;
    // Race 0's list opens the entry, with its codes packed in reading order and no gap between
    // them.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(entry), 8), "BKP4PPGU");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(entry + 160), 4), "PRGU");
    // The slot is stored low byte first. One byte would not do: slot 262 is 6 + 1 * 256.
    EXPECT_EQ(entry[164] | entry[165] << 8, prgu);
    EXPECT_EQ(entry[144], 1) << "in the Human tree";
    EXPECT_EQ(entry[166], 50) << "Human priority";
    const uint8_t* keep = bytes.data() + kTechEntrySize * SlotOf("BKP1");
    // The nine race flags fill bytes 144 to 152, so the seven side counts run from 153 to 159,
    // right up to the code at 160. Side 5 is byte 158.
    EXPECT_EQ(keep[153 + 5], 1) << "side 5 owns one";

    std::vector<uint8_t> saved = bytes;
    ClearTechTree();
    // With the live table wiped, whatever the checks below find must have come from the saved
    // bytes.
    std::memset(gTechTable, 0, sizeof gTechTable);
    DecodeTechTable(saved.data());
    // Only BKP1 was added; BKP0 got its count from the level rule, and that count has to come back
    // from the bytes too.
    EXPECT_EQ(Owned(5, "BKP0"), 1);
    EncodeTechTable(bytes.data());
    EXPECT_EQ(bytes, saved);
}
