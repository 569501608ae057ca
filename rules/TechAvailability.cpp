/*
 * Keeps, for the local player, a list of building and unit codes with a flag for each, and reports
 * when a flag goes from off to on. SetRace loads the lists and clears the flags; UpdateBuildings
 * and UpdateUnits then re-test the codes through the shared UpdateList. Both updates and SetRace
 * do nothing once gGameOver is set.
 */
#include "rules/TechAvailability.h"

#include "engine/core/GameState.h"
#include "net/PlayerState.h"
#include "rules/AdvisorNotices.h"
#include "rules/Side.h"
#include "rules/TechTree.h"
#include "scenario/GameSessionFlags.h"

TechAvailability gTechAvailability;
GAME_STATE(gTechAvailability);

namespace {

constexpr uint32_t kNoProducer = 0xFFFFFFFFu;

int16_t LocalSide() { return static_cast<int16_t>(gLocalPlayer); }

// The entry test comes first, so requirements are checked only for codes the technology table
// holds.
bool IsTrackedCodeAvailable(uint32_t code) {
    return FindTechEntry(code) != nullptr && Side::MeetsRequirements(LocalSide(), code);
}

// Re-tests a list up to its end mark; true when a code went from not available to available.
template <typename Test>
bool UpdateList(const uint32_t* codes, uint8_t* available, int slots, Test test) {
    bool gained = false;
    for (int i = 0; i < slots && codes[i] != kEndOfTrackedList; ++i) {
        const bool now = test(codes[i]);
        // The old flag must be read before it is overwritten. The loop goes on after a gain so
        // that later flags are refreshed too, and a code that is lost and regained counts as a
        // gain again.
        if (now && available[i] == 0) gained = true;
        available[i] = now ? 1 : 0;
    }
    return gained;
}

}  // namespace

TechAvailability::TechAvailability() {
    // With end marks in place, an update before the first SetRace stops at slot 0 and returns
    // false.
    for (uint32_t& code : mBuildings) code = kEndOfTrackedList;
    for (uint32_t& code : mUnits) code = kEndOfTrackedList;
}

void TechAvailability::SetRace(int16_t race) {
    if (gGameOver) return;
    // Cleared before the race is checked. The next update therefore reports every code that is
    // already available as newly gained.
    for (uint8_t& flag : mBuildingAvailable) flag = 0;
    for (uint8_t& flag : mUnitAvailable) flag = 0;
    if (race < 0 || race >= kRaceCount) return;
    const TrackedLists& lists = kTrackedLists[static_cast<size_t>(race)];
    for (int i = 0; i < kTrackedBuildingSlots; ++i) mBuildings[i] = lists.buildings[static_cast<size_t>(i)];
    for (int i = 0; i < kTrackedUnitSlots; ++i) mUnits[i] = lists.units[static_cast<size_t>(i)];
}

bool TechAvailability::UpdateBuildings() {
    if (gGameOver) return false;
    // The game-over test comes first, so a call made then leaves the notices still to be turned
    // on.
    if (!mBuildingsPrimed) {
        SetAdvisorBuildingNotices(1);
        mBuildingsPrimed = 1;
    }
    return UpdateList(mBuildings, mBuildingAvailable, kTrackedBuildingSlots, IsTrackedCodeAvailable);
}

bool TechAvailability::UpdateUnits() {
    if (gGameOver) return false;
    if (!mUnitsPrimed) {
        SetAdvisorUnitNotices(1);
        mUnitsPrimed = 1;
    }
    // A unit also needs the building that trains it.
    return UpdateList(mUnits, mUnitAvailable, kTrackedUnitSlots, [](uint32_t code) {
        return IsTrackedCodeAvailable(code) && Side::HasBuilding(LocalSide(), GetProducerBuildingCode(code));
    });
}

void TechAvailability::ClearPrimed() {
    mBuildingsPrimed = 0;
    mUnitsPrimed = 0;
}

uint32_t TechAvailability::TrackedBuilding(int slot) const {
    // An out-of-range slot reads as the end mark, so a caller walking the list stops there as
    // well.
    return slot >= 0 && slot < kTrackedBuildingSlots ? mBuildings[slot] : kEndOfTrackedList;
}

uint32_t TechAvailability::TrackedUnit(int slot) const {
    return slot >= 0 && slot < kTrackedUnitSlots ? mUnits[slot] : kEndOfTrackedList;
}

bool TechAvailability::IsBuildingMarkedAvailable(int slot) const {
    return slot >= 0 && slot < kTrackedBuildingSlots && mBuildingAvailable[slot] != 0;
}

bool TechAvailability::IsUnitMarkedAvailable(int slot) const {
    return slot >= 0 && slot < kTrackedUnitSlots && mUnitAvailable[slot] != 0;
}

uint32_t GetProducerBuildingCode(uint32_t code) {
    for (const ProducerEntry& entry : kProducerEntries) {
        if (entry.code == code) return entry.building;
    }
    return kNoProducer;
}
