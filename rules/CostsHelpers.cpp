/*
 * Answers small rule questions about spell slots, the setup level, facing, passenger seating and
 * hero item bonuses. Apart from the spell slot lookups, which build on one another, the functions
 * work independently. They read shared hero, player and object state without changing it, and hand
 * back results through return values or the caller's output arguments.
 */
#include "rules/CostsHelpers.h"

#include "heroes/data/HeroRecord.h"
#include "heroes/data/PlayerHeroState.h"
#include "net/PlayerState.h"
#include "rules/Side.h"
#include "rules/SideRecord.h"
#include "scenario/GameSessionFlags.h"
#include "world/GameObject.h"
#include "world/ObjectManager.h"
#include "world/PlayerHeroes.h"
#include "world/Unit.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

constexpr int16_t kHighestLevelOption = 5;
// Slots 0-2 are the common spells, which the hero record does not hold.
constexpr int32_t kFirstSchoolSlot = 3;
constexpr int32_t kLeastFacingMove = 5;
constexpr int16_t kLargePassenger = 4;
constexpr int16_t kMediumPassenger = 2;
constexpr int16_t kSmallPassenger = 1;

// The passenger's population cost; false when the id names no unit.
bool PassengerCost(int16_t id, int16_t& cost) {
    if (gObjects == nullptr) return false;
    const Unit* unit = gObjects->FindUnit(id);
    if (unit == nullptr) return false;
    cost = unit->Stats().populationCost;
    return true;
}

}  // namespace

// Slot 3 is flag 0. A common slot, or one past the last flag, gives -1, which callers must test
// before indexing.
int32_t HeroSpellFlagOfSlot(int32_t slot) {
    const int32_t flag = slot - kFirstSchoolSlot;
    return flag >= 0 && flag < kHeroSpellFlagCount ? flag : -1;
}

bool HeroKnowsSpellSlot(const HeroRecord& hero, int32_t slot) {
    const int32_t flag = HeroSpellFlagOfSlot(slot);
    return flag >= 0 && hero.spellFlags[flag] != 0;
}

bool IsCommandSlotAvailable(int16_t side, int32_t spell) {
    // Slots are restricted for the local player only. This comes before the range check, so any
    // other side number, even an invalid one, gets true.
    if (side != gLocalPlayer) return true;
    if (!IsValidSide(side)) return false;
    // One flag opens all three common slots together.
    if (spell >= 0 && spell < kFirstSchoolSlot) return gPlayerHeroStates[side].commonSpells != 0;
    return HeroKnowsSpellSlot(gCurrentHero, spell);
}

// The argument is ignored: every side gets the same setting, held within 0-5.
int16_t GetSetupLevelOption(int16_t) {
    return std::clamp<int16_t>(gSetupLevelOption, 0, kHighestLevelOption);
}

// Returns true only for a real change; otherwise newFacing is not written. Offsets under 5 on both
// axes are ignored, so tiny moves do not turn the object.
bool ComputeFacingChange(int32_t dx, int32_t dy, int32_t, uint8_t current, int32_t& newFacing) {
    // Widened to 64 bits because the absolute value of the lowest 32-bit number does not fit in
    // 32.
    const int64_t ax = std::llabs(int64_t{dx});
    const int64_t ay = std::llabs(int64_t{dy});
    if (std::max(ax, ay) < kLeastFacingMove) return false;
    const bool mostlyVertical = ax < ay / 2;
    // Facing 0 points to negative dy, 2 to negative dx, 4 to positive dy and 6 to positive dx,
    // with the odd values between them. An offset of (10, 10) gives 5, while (30, 10) gives 6
    // because 30 is more than twice 10.
    int32_t facing = 0;
    if (dx > 0 && dy > 0) {
        facing = mostlyVertical ? 4 : (ax > 2 * ay ? 6 : 5);
    } else if (dx > 0) {
        facing = mostlyVertical ? 0 : (ax <= 2 * ay ? 7 : 6);
    } else if (dy > 0) {
        facing = mostlyVertical ? 4 : (ax <= 2 * ay ? 3 : 2);
    } else {
        facing = mostlyVertical ? 0 : (ax > 2 * ay ? 2 : 1);
    }
    if (facing == current) return false;
    newFacing = facing;
    return true;
}

int16_t OrderListByPriority(int16_t count, const int16_t* ids, int16_t slots, int16_t* order) {
    if (order == nullptr || slots <= 0) return 0;
    // Done before ids is checked, so a null list still leaves every seat marked empty.
    std::fill(order, order + slots, int16_t{-1});
    if (ids == nullptr) return 0;
    const int half = slots / 2;
    // The next seat to try, carried on through all passes. With 8 slots, a large passenger takes
    // 0, 1, 4 and 5, then a medium one 2 and 6, then a small one 3; a second small one skips the
    // taken seats and gets 7. The order list holds indexes into ids, not the ids themselves.
    int s = 0;
    // Large and medium passengers also take seats in the second row, which may lie past the end.
    const auto seat = [&](int position, int index) {
        if (position >= 0 && position < slots) order[position] = static_cast<int16_t>(index);
    };
    for (int pass = 1; pass <= 3; ++pass) {
        for (int i = 0; i < count; ++i) {
            int16_t cost = 0;
            if (!PassengerCost(ids[i], cost)) continue;
            const bool takes = pass == 1   ? cost >= kLargePassenger
                               : pass == 2 ? cost == kMediumPassenger
                                           : cost <= kSmallPassenger;
            if (!takes) continue;
            while (s < slots && order[s] != -1) ++s;
            seat(s, i);
            if (pass == 1) {
                seat(s + 1, i);
                seat(s + half, i);
                seat(s + half + 1, i);
                s += 2;
            } else {
                if (pass == 2) seat(s + half, i);
                s += 1;
            }
        }
    }
    // This is the position after the last seating, not a passenger count. It can exceed slots,
    // since passengers beyond the end still move it on.
    return static_cast<int16_t>(std::min<int>(s, std::numeric_limits<int16_t>::max()));
}

int16_t Side::SumHeroItemBonus(int16_t side, int32_t property) {
    if (!IsValidSide(side)) return 0;
    const Unit* hero = gPlayerHeroes[side];
    if (hero == nullptr || hero->GetHitPoints() < 0) return 0;
    int32_t sum = 0;
    // Only the worn slots count; the carried ones (7-10) are in the pack.
    for (int slot = 0; slot < kWornItemCount; ++slot) {
        const ItemRecord& item = gPlayerHeroStates[side].items[slot];
        // A negative presence marks a slot that adds nothing.
        if (item.presence < 0) continue;
        for (int position = 0; position < kItemPositionCount; ++position) {
            if (item.properties[position] == property) {
                sum += item.levels[position];
                // Each item counts once, with the first position that has the property. Two worn
                // items at levels 3 and 2 give 5.
                break;
            }
        }
    }
    return static_cast<int16_t>(std::clamp<int32_t>(sum, std::numeric_limits<int16_t>::min(),
                                                    std::numeric_limits<int16_t>::max()));
}
