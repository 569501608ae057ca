// The counts the interface shows and the income step reads: army size and population limit,
// resource rates, and the strongest keep.

#include "engine/core/FourCharCode.h"
#include "map/Map.h"
#include "map/MapSprite.h"
#include "net/PlayerState.h"
#include "rules/Resources.h"
#include "rules/Side.h"
#include "rules/TypeCodeTables.h"
#include "scenario/GameSessionFlags.h"
#include "scenario/GameWorldState.h"
#include "world/Building.h"
#include "world/GameObject.h"
#include "world/ObjectManager.h"
#include "world/PlayerHeroes.h"
#include "world/Unit.h"

namespace {

// Counted in halves and in quarters.
constexpr uint32_t kHalfCode = MakeFourCharCode("AABA");
constexpr uint32_t kQuarterCode = MakeFourCharCode("AHBX");
constexpr uint32_t kIncomeResearch = MakeFourCharCode("PIBX");
// Population limit granted by the strongest keep, by keep level 0 (none) to 5.
constexpr int32_t kKeepBonus[6] = {2, 5, 10, 15, 20, 30};
// The starting cap of each resource in SumResourceRates; an object's own cap counts only where it
// is higher.
constexpr int16_t kBaseCap = 1000;
// The at-limit flags list the resources in this order.
constexpr int kAtLimitOrder[kResourceCount] = {0, 1, 3, 2};
constexpr int kSkillFlagRowIncome = 3;

uint32_t SpriteCode(const GameObject& object) {
    return object.GetSprite() != nullptr ? object.GetSprite()->GetCode() : 0;
}

}  // namespace

// Returns 0 without a keep, otherwise 1 to 5, so the result can index kKeepBonus directly. A
// change to the accepted digits must keep to the size of that table.
int16_t ObjectManager::GetStrongestKeep(int player) const {
    if (!IsValidSide(player)) return 0;
    int16_t strongest = 0;
    for (const GameObject* o = mPlayerLists[player]; o != nullptr; o = o->mNextInPlayer) {
        if (o->GetKind() != kObjectKindBuilding) continue;
        const uint32_t code = SpriteCode(*o);
        const char second = FourCharCodeChar(code, 1);
        const char fourth = FourCharCodeChar(code, 3);
        if (second != 'K' || fourth < '0' || fourth > '4') continue;
        // The digits '0' to '4' become levels 1 to 5, which leaves 0 free to mean no keep.
        const auto level = static_cast<int16_t>(fourth - '0' + 1);
        if (level > strongest) strongest = level;
    }
    return strongest;
}

// Both results are cleared before the player is checked, so an invalid player yields 0 and 0.
void ObjectManager::CountPlayerForces(int player, int32_t& army, int32_t& limit) const {
    army = 0;
    limit = 0;
    if (!IsValidSide(player)) return;
    int32_t costs = 0, livestock = 0, halves = 0, quarters = 0, buildings = 0;
    for (const GameObject* o = mPlayerLists[player]; o != nullptr; o = o->mNextInPlayer) {
        if (const Building* building = ObjectCast<Building>(o)) {
            buildings += building->GetPopulationContribution();
            continue;
        }
        const Unit* unit = ObjectCast<Unit>(o);
        if (unit == nullptr) continue;
        if (unit->IsHero() || unit->GetState() == kObjectStateDead || unit->GetHitPoints() <= 0) continue;
        const int16_t cost = unit->GetPopulation();
        // A unit of zero cost must drop out here, because the groups below count heads and would
        // otherwise charge for it.
        if (cost == 0) continue;
        const uint32_t code = SpriteCode(*unit);
        if (code == kQuarterCode) {
            ++quarters;
        } else if (code == kHalfCode) {
            ++halves;
        } else if (IsLivestockCode(code)) {
            ++livestock;
        } else {
            costs += cost;
        }
    }
    // Each group is rounded up on its own: 5 livestock cost 2, 3 halves cost 2 and a single
    // quarter costs 1.
    army = costs + (livestock + 3) / 4 + (halves + 1) / 2 + (quarters + 3) / 4;

    int32_t total = buildings;
    const Unit* hero = gPlayerHeroes[player];
    if (hero != nullptr && hero->GetHitPoints() > 0) {
        const int32_t v = hero->GetCommandRadius(0);
        // Up to 20 the hero adds half the value, above that the value less 10. The two meet at 20:
        // 20 gives 10, 21 gives 11 and 30 gives 20.
        total += v > 20 ? v - 10 : v / 2;
    }
    // The 2 taken off cancels the entry for no keep, so level 0 adds nothing and level 5 adds 28.
    total += kKeepBonus[GetStrongestKeep(player)] - 2;
    if (gComputerPlayer[player] != 0) total += 2 * gSides[player].computerPlayerSetting;
    limit = total > kHighestArmyLimit ? kHighestArmyLimit : total;
}

// Returns true only when army or limit differs from the stored pair; an unchanged count leaves the
// counter undrawn.
bool ObjectManager::RecountPlayer(int player) {
    if (!IsValidSide(player)) return false;
    int32_t army = 0, limit = 0;
    CountPlayerForces(player, army, limit);
    if (army == gArmyCount[player] && limit == gArmyLimit[player]) return false;
    if (player == gLocalPlayer && gMap != nullptr) gMap->InvalidateArmySizeCounter();
    gArmyCount[player] = army;
    gArmyLimit[player] = limit;
    return true;
}

int16_t ObjectManager::SumResourceRates(int player, ResourceAmounts& rates, ResourceAmounts& caps, int apply,
                                        int multiplier) {
    uint8_t atLimit[kResourceCount] = {};
    if (apply != 0 && IsValidSide(player)) {
        const ResourceAmounts* limits = GetResourceLimits(player);
        for (int i = 0; i < kResourceCount; ++i) {
            const int r = kAtLimitOrder[i];
            // The flag's index is the place in kAtLimitOrder, not the resource number: atLimit[2]
            // speaks for resource 3. Without limits the flag stays 0.
            atLimit[i] = limits != nullptr && gSides[player].resources[r] >= limits->amounts[r] ? 1 : 0;
        }
    }
    for (int r = 0; r < kResourceCount; ++r) {
        rates.amounts[r] = 0;
        caps.amounts[r] = kBaseCap;
    }
    // Leaving only after the reset gives an invalid player zero rates and base caps instead of the
    // caller's old values.
    if (!IsValidSide(player)) return 0;
    for (GameObject* o = mPlayerLists[player]; o != nullptr; o = o->mNextInPlayer) {
        int16_t objectRates[kResourceCount] = {};
        int16_t objectCaps[kResourceCount] = {};
        o->ProduceResources(objectRates, objectCaps, apply != 0, static_cast<int16_t>(multiplier), atLimit);
        for (int r = 0; r < kResourceCount; ++r) {
            rates.amounts[r] = static_cast<int16_t>(rates.amounts[r] + objectRates[r]);
            // Rates add up over the objects, but caps take the highest: 1200 and 1500 give 1500.
            if (objectCaps[r] > caps.amounts[r]) caps.amounts[r] = objectCaps[r];
        }
    }
    const auto bonus = static_cast<int16_t>(Side::GetResearchLevel(static_cast<int16_t>(player), kIncomeResearch));
    if (bonus > 0) {
        for (int16_t& rate : rates.amounts) {
            // Added once per resource, not per object, and only where something is already
            // produced.
            if (rate != 0) rate = static_cast<int16_t>(rate + bonus);
        }
    }
    // Coming after the research bonus, this also reaches a rate of 0 without earning that bonus:
    // with a bonus of 3, a rate of 0 ends at 2 and a rate of 4 at 9. The returned bonus leaves it
    // out.
    if (gSideSkillFlags[kSkillFlagRowIncome][player] != 0) rates.amounts[0] = static_cast<int16_t>(rates.amounts[0] + 2);
    return bonus;
}
