// Livestock: neutral sheep, cows and goats that wander the map at random and now and then take
// to following someone. Every draw is from the shared generator, in the order the machines agree.

#include "world/Unit.h"

#include "engine/core/FourCharCode.h"
#include "engine/core/GameClock.h"
#include "map/Map.h"
#include "map/UnitSoundEvents.h"
#include "rules/SideRecord.h"
#include "rules/TypeCodeTables.h"
#include "world/ObjectManager.h"

namespace {

// A roll of 1-100 below these leaves the animal where it is.
constexpr int32_t kSheepStays = 80;
constexpr int32_t kCowStays = 100;
constexpr int32_t kGoatStays = 10;
constexpr int32_t kWanderChance = 76;
constexpr int32_t kLeaderDie = 200;
constexpr int32_t kLeaderRoll = 100;
constexpr int32_t kStopFollowingChance = 3;
constexpr int32_t kStopWalkingChance = 2;

int32_t StayBelow(uint32_t code) {
    if (code == kLivestockSheep) return kSheepStays;
    if (code == kLivestockCow) return kCowStays;
    if (code == kLivestockGoat) return kGoatStays;
    return 0;
}

}  // namespace

bool Unit::IsLivestock() const { return IsLivestockCode(GetCode()); }

void Unit::WanderLivestock() {
    if (RollDice(1, 100, 0) < StayBelow(GetCode())) return;
    const int32_t r = RollDice(1, 100, 0);
    const bool idle = mState == kObjectStateIdle;
    if (idle && mFormation.hasLeader == 0) {
        if (r < kWanderChance) {
            if (gMap == nullptr || gMap->WidthInTiles() < 3 || gMap->HeightInTiles() < 3) return;
            const int32_t x = RollDice(1, static_cast<int16_t>(gMap->WidthInTiles() - 2), 0);
            const int32_t y = RollDice(1, static_cast<int16_t>(gMap->HeightInTiles() - 2), 0);
            (void)OrderMove(x, y, -1, kOrderModeFixed, false, QueuePlacement::Replace, false);
            return;
        }
        if (gObjects == nullptr) return;
        for (int side = 0; side < kSideCount; ++side) {
            if (gSides[side].active == 0) continue;
            for (GameObject* o = gObjects->FirstObjectOf(side); o != nullptr; o = o->GetNextOfPlayer()) {
                if (RollDice(1, kLeaderDie, 0) == kLeaderRoll) {
                    SetFormationLeader(o->GetId());
                    return;
                }
            }
        }
        return;
    }
    if (r < (idle ? kStopFollowingChance : kStopWalkingChance)) {
        PostUnitSoundEvent(mSprite, 0, -1);
        if (OrderNode* head = mOrders.Head()) {
            (void)FinishOrder(head);
            mOrders.PopFront();
        }
        mFormation.hasLeader = 0;
    }
}
