// The advisor's availability tracking: the race lists, the silent first check, what counts as
// newly available, and the announcements the technology tree plays for the local side.

#include "rules/Side.h"
#include "rules/TechAvailability.h"
#include "tests/rules/TechTreeTestWorld.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int16_t kNewUnits = 22;
constexpr int16_t kNewBuildings = 23;
constexpr int16_t kNewBoth = 24;

int TrackedCount(uint32_t (TechAvailability::*tracked)(int) const, int slots) {
    int count = 0;
    while (count < slots && (gTechAvailability.*tracked)(count) != kEndOfTrackedList) ++count;
    return count;
}

int SlotOfBuilding(const char* code) {
    for (int i = 0; i < kTrackedBuildingSlots; ++i) {
        if (gTechAvailability.TrackedBuilding(i) == C(code)) return i;
    }
    return -1;
}

int SlotOfUnit(const char* code) {
    for (int i = 0; i < kTrackedUnitSlots; ++i) {
        if (gTechAvailability.TrackedUnit(i) == C(code)) return i;
    }
    return -1;
}

}  // namespace

class AvailabilityTest : public TechTreeTestWorld {
protected:
    // A game start for the local race: notices off, tracker set up, then the silent first check.
    void StartGame(int16_t race) {
        Race(0, race);
        SetAdvisorBuildingNotices(0);
        SetAdvisorUnitNotices(0);
        gTechAvailability.ClearPrimed();
        gTechAvailability.SetRace(race);
        gTechAvailability.UpdateBuildings();
        gTechAvailability.UpdateUnits();
    }
};

TEST_F(AvailabilityTest, EachRaceTracksItsLists) {
    struct Case {
        int16_t race;
        int buildings;
        int units;
        const char* firstBuilding;
        const char* lastUnit;
    };
    const std::vector<Case> cases = {
        {0, 20, 12, "BKP0", "AADR"}, {1, 20, 12, "BKP0", "AADR"}, {2, 20, 11, "BKP0", "AADR"},
        {3, 19, 8, "BKH0", "AADR"},  {4, 19, 11, "BKH0", "AOXX"}, {5, 20, 10, "BKH0", "AABA"},
        {6, 20, 11, "BKT0", "AADR"}, {7, 20, 12, "BKT0", "AADR"}, {8, 20, 12, "BKT0", "AADR"},
    };
    for (const Case& c : cases) {
        gTechAvailability.SetRace(c.race);
        EXPECT_EQ(TrackedCount(&TechAvailability::TrackedBuilding, kTrackedBuildingSlots), c.buildings) << c.race;
        EXPECT_EQ(TrackedCount(&TechAvailability::TrackedUnit, kTrackedUnitSlots), c.units) << c.race;
        EXPECT_EQ(gTechAvailability.TrackedBuilding(0), C(c.firstBuilding)) << c.race;
        EXPECT_EQ(gTechAvailability.TrackedUnit(c.units - 1), C(c.lastUnit)) << c.race;
    }
    // A race outside 0-8 keeps the lists but clears the marks.
    StartGame(8);
    ASSERT_TRUE(gTechAvailability.IsBuildingMarkedAvailable(0));
    gTechAvailability.SetRace(9);
    EXPECT_EQ(gTechAvailability.TrackedBuilding(0), C("BKT0"));
    EXPECT_FALSE(gTechAvailability.IsBuildingMarkedAvailable(0));
}

TEST_F(AvailabilityTest, TheFirstCheckMarksTheStartAndTurnsTheNoticesOn) {
    StartGame(0);
    EXPECT_EQ(gAdvisorBuildingNotices, 1);
    EXPECT_EQ(gAdvisorUnitNotices, 1);
    for (const char* code : {"BKP0", "BKP1", "BKP2", "BKP3", "BKP4"}) {
        EXPECT_TRUE(gTechAvailability.IsBuildingMarkedAvailable(SlotOfBuilding(code))) << code;
    }
    EXPECT_FALSE(gTechAvailability.IsBuildingMarkedAvailable(SlotOfBuilding("BPMA")));
    EXPECT_TRUE(mScene.announcements.empty());
}

TEST_F(AvailabilityTest, NewBuildingsAreReportedOnce) {
    StartGame(0);
    Side::AddTechCount(0, C("BKP1"));
    Side::AddTechCount(0, C("BKP0"));
    for (const char* code : {"BPMA", "BPAC", "BPSB"}) {
        EXPECT_TRUE(gTechAvailability.IsBuildingMarkedAvailable(SlotOfBuilding(code))) << code;
    }
    EXPECT_FALSE(gTechAvailability.UpdateBuildings()) << "nothing new since the last check";
}

TEST_F(AvailabilityTest, AUnitNeedsItsRequirementAndItsProducer) {
    StartGame(0);
    const int ahmx = SlotOfUnit("AHMX");
    Side::AddBuilding(0, C("BPAC"));
    EXPECT_FALSE(gTechAvailability.IsUnitMarkedAvailable(ahmx));
    Side::AddBuilding(0, C("BABA"));
    EXPECT_TRUE(gTechAvailability.IsUnitMarkedAvailable(ahmx));

    // Losing the only BPAC clears the mark; building one again announces it once more.
    Side::RemoveBuilding(0, C("BPAC"));
    EXPECT_FALSE(gTechAvailability.IsUnitMarkedAvailable(ahmx));
    mScene.announcements.clear();
    Side::AddBuilding(0, C("BPAC"));
    EXPECT_TRUE(gTechAvailability.IsUnitMarkedAvailable(ahmx));
    EXPECT_EQ(mScene.announcements, std::vector<int16_t>{kNewUnits});
}

TEST_F(AvailabilityTest, UnitsWithoutAProducerAreNeverAvailable) {
    StartGame(3);
    for (const char* code : {"BKH4", "BPCO", "BPHG", "BPAR", "BAE2"}) Side::AddBuilding(0, C(code));
    EXPECT_FALSE(gTechAvailability.IsUnitMarkedAvailable(SlotOfUnit("ABBX")));
    EXPECT_TRUE(gTechAvailability.IsUnitMarkedAvailable(SlotOfUnit("AADR")));

    StartGame(6);
    for (const char* code : {"BKT4", "BATL", "PWSP"}) Side::AddBuilding(0, C(code));
    AddUnit(0, "AEBX");
    EXPECT_FALSE(gTechAvailability.IsUnitMarkedAvailable(SlotOfUnit("AEAX")));
    EXPECT_TRUE(gTechAvailability.IsUnitMarkedAvailable(SlotOfUnit("AEGX")));
}

TEST_F(AvailabilityTest, AnnouncementsTellWhatBecameAvailable) {
    struct Step {
        const char* gained;
        std::vector<int16_t> announcements;
    };
    // One Human side gaining buildings in turn; each step hears at most one announcement.
    const std::vector<Step> steps = {
        {"BKP0", {kNewBoth}},        // BABA, BPSM and more; AHBX, made in the keep
        {"BKP1", {kNewBuildings}},   // BPMA, BPAC, BPSB; the recount of BKP0 brings nothing
        {"BPSB", {kNewUnits}},       // AHCX, made there without requirement
        {"BPAC", {}},                // AHMX still lacks its producer
        {"BABA", {kNewUnits}},       // AHIX and AHMX
        {"BABA", {}},
    };
    StartGame(0);
    for (const Step& step : steps) {
        mScene.announcements.clear();
        Side::AddBuilding(0, C(step.gained));
        EXPECT_EQ(mScene.announcements, step.announcements) << step.gained;
    }
}

TEST_F(AvailabilityTest, NothingIsAnnouncedWhereTheAdvisorIsSilent) {
    // Another side's gains are not the local player's news.
    StartGame(0);
    Side::AddBuilding(1, C("BKP0"));
    EXPECT_TRUE(mScene.announcements.empty());

    // Before the first check of a game the notices are off.
    gTechAvailability.ClearPrimed();
    SetAdvisorBuildingNotices(0);
    Side::AddBuilding(0, C("BKP0"));
    EXPECT_TRUE(mScene.announcements.empty());

    // In the tutorial gains are not checked at all; losses still re-check silently.
    ASSERT_TRUE(BuildTechTree());
    StartGame(0);
    gGameMode = 3;
    Side::AddBuilding(0, C("BKP0"));
    EXPECT_TRUE(mScene.announcements.empty());
    EXPECT_FALSE(gTechAvailability.IsBuildingMarkedAvailable(SlotOfBuilding("BABA")));
    Side::AddBuilding(0, C("BPSM"));
    Side::RemoveBuilding(0, C("BPSM"));
    EXPECT_TRUE(gTechAvailability.IsBuildingMarkedAvailable(SlotOfBuilding("BABA")));
    EXPECT_TRUE(mScene.announcements.empty());

    // Once the game is over the tracker reports and changes nothing.
    gGameMode = 0;
    gGameOver = 1;
    Side::AddBuilding(0, C("BKP1"));
    EXPECT_FALSE(gTechAvailability.UpdateBuildings());
    EXPECT_FALSE(gTechAvailability.UpdateUnits());
    EXPECT_FALSE(gTechAvailability.IsBuildingMarkedAvailable(SlotOfBuilding("BPMA")));
    gTechAvailability.SetRace(3);
    EXPECT_EQ(gTechAvailability.TrackedBuilding(0), C("BKP0")) << "the race cannot change either";
    EXPECT_TRUE(mScene.announcements.empty());
}

TEST_F(AvailabilityTest, ProducersAreTheFixedMap) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"AHBX", "BKP0"}, {"PZOM", "BKP0"}, {"ADGX", "BKP4"}, {"RVIV", "BKT3"}, {"AKNX", "BATL"},
        {"PHAG", "BAE1"}, {"AOCX", "BPCV"}, {"PSPR", "BPLI"}, {"PTHO", "BPWT"}, {"AOSX", "BPST"},
    };
    for (const auto& [code, building] : cases) EXPECT_EQ(GetProducerBuildingCode(C(code)), C(building)) << code;
    for (const char* code : {"ABBX", "AEAX", "AUJX", "BKP0", "ZZZZ"}) {
        EXPECT_EQ(GetProducerBuildingCode(C(code)), 0xFFFFFFFFu) << code;
    }
}
