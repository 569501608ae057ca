// A building whose hit points reached 0. Buildings that can be repaired are destroyed: a tower's
// garrison is thrown out hurt, the id is released and the scene removes the ruin. Resource sites
// and the BASH are not destroyed but pass to the neutral player and grow back: a site is
// plundered first, and what its attacker's side carries off is twice what the site loses less.

#include "world/Building.h"

#include "audio/MusicManager.h"
#include "engine/core/GameClock.h"
#include "map/MapSprite.h"
#include "net/MessageRecord.h"
#include "net/NetSession.h"
#include "net/ObjectStateMessage.h"
#include "net/PlayerState.h"
#include "net/ResourceStockMessage.h"
#include "rules/GameDataTables.h"
#include "rules/Resources.h"
#include "rules/SideRecord.h"
#include "rules/TypeLookup.h"
#include "scenario/GameMode.h"
#include "scenario/GameStatistics.h"
#include "world/ObjectManager.h"
#include "world/Quest.h"
#include "world/Unit.h"

#include <algorithm>

namespace {

// Settles what happens once ApplyDamage finds no hit points left. OnDestroyed first does what all
// buildings share: the loss statistic, freeing the builder, leaving the selection and rewarding
// the attacker. It then splits: a repairable building ends dead with its id released, while others
// go to the neutral player and either regrow after razing or are plundered. alreadyDead marks a
// repeated report and keeps rewards, garrison damage and loot from happening twice. The shared
// part must run before ChangeOwner, because it reads mOwner as the side that lost the building.
constexpr int16_t kNeutralPlayer = 6;
constexpr int16_t kStatisticLost = 0;
constexpr int16_t kStatisticKilled = 2;
// Two minutes for a razed building and four for a plundered site, added to gGameTimeMs.
constexpr int32_t kRazedRegrowMs = 120000;
constexpr int32_t kPlunderedRegrowMs = 240000;
constexpr int32_t kLootPerRate = 75;
constexpr int16_t kTowerFallDamage = 30;
constexpr int16_t kSpoilsAmount = 100;
constexpr int32_t kRazedAction = 5;
constexpr int32_t kPlunderedAction = 1;
constexpr int kKeepMusicCue = 15;
constexpr int kBuildingMusicCue = 20;
constexpr int16_t kQuestEventDestroyed = 1;

// The resource a race's side takes from a building it destroys, -1 none.
int SpoilsResourceOf(int16_t side) {
    // Checked first because side indexes gSides; callers treat -1 as no spoils.
    if (!IsValidSide(side)) return -1;
    switch (gSides[side].race) {
    case 3: return 0;
    case 4: return 1;
    case 5: return 3;
    default: return -1;
    }
}

}  // namespace

void Building::OnDestroyed(GameObject* attacker, bool alreadyDead) {
    mRepairActive = 0;
    const bool yields = YieldsResources();
    // Recorded before any change of owner, so the loss is booked to the side that held the
    // building.
    if (!yields && !alreadyDead) (void)RecordBuildingStatistic(mStats.typeIndex, kStatisticLost, mOwner, -1);

    if (mWorkPending != 0 && mWorker != nullptr) {
        Unit* worker = mWorker;
        if (MapSprite* sprite = worker->GetSprite()) {
            const BuildingType* type = FindBuildingType(GetCode());
            const int32_t rows = type != nullptr ? type->footprintHeight / 2 : 0;
            // The builder is moved down by half the footprint before leaving: a height of 4 puts
            // it 2 rows lower. An unknown type leaves it on its own tile.
            sprite->MoveToTileCenter(sprite->GetTileColumn(), sprite->GetTileRow() + rows);
        }
        worker->LeaveContainer(-1, -1);
        OrderNode* head = worker->Orders().Head();
        // Only a build order at the head is ended; orders of other kinds stay queued. The node is
        // removed after FinishOrder, which still takes it as its argument.
        if (head != nullptr && head->kind == kOrderBuild) {
            (void)worker->FinishOrder(head);
            worker->Orders().Remove(head);
        }
    }

    if (IsSelected() && gObjects != nullptr) gObjects->RemoveFromSelection(this);
    if (!alreadyDead && mSprite != nullptr) mSprite->StartDeath();

    if (attacker != nullptr && !alreadyDead) {
        const int16_t attackerOwner = attacker->GetOwner();
        // Resource sites count as kills only in the tutorial, although the attacker earns
        // experience for them in every mode.
        const bool countsKill = !yields || gGameMode == kGameModeTutorial;
        // A building whose own attack does damage is worth 4, another 3. Only a unit earns it, not
        // a tower that fired the shot.
        if (Unit* unit = ObjectCast<Unit>(attacker)) unit->AddExperience(mStats.attack.damage > 0 ? 4 : 3);
        if (countsKill && (attacker->GetKind() == kObjectKindUnit || attacker->GetKind() == kObjectKindBuilding)) {
            (void)RecordBuildingStatistic(mStats.typeIndex, kStatisticKilled, attackerOwner, mOwner);
        }
        const int resource = SpoilsResourceOf(attackerOwner);
        if (!yields && resource >= 0) {
            ResourceAmounts spoils{};
            spoils.amounts[resource] = kSpoilsAmount;
            AddResources(attackerOwner, spoils);
        }
        if (attackerOwner == gLocalPlayer) PlayMusicCue(IsKeep() ? kKeepMusicCue : kBuildingMusicCue);
        // mOwner is still the loser here; buildings of the neutral player never reach the quest
        // check.
        if (mOwner < kNeutralPlayer) Quest::CheckGoal(kQuestEventDestroyed, attackerOwner, this);
    }

    if (CanBeRepaired()) {
        // The clamp keeps the loop below inside mGarrison whatever mCrew holds.
        const int count = std::clamp<int>(mCrew, 0, kGarrisonCapacity);
        // Only the host hurts the garrison, since hit points are decided there and sent out; doing
        // it on each machine would apply the fall more than once.
        if (GetGarrisonCapacity(false) > 0 && count > 0 && !alreadyDead && IsHostMachine()) {
            Ungarrison(-1, true);
            for (int i = 0; i < count; ++i) {
                GameObject* object = gObjects != nullptr ? gObjects->FindById(mGarrison[i]) : nullptr;
                if (object == nullptr || object->GetKind() != kObjectKindUnit) continue;
                // A unit with 50 hit points is left with 20, and one with 25 drops to 0 and dies
                // of the fall.
                const int16_t left = static_cast<int16_t>(std::max(0, object->GetHitPoints() - kTowerFallDamage));
                object->SetHitPoints(left, attacker, 1);
            }
        }
        // A fallen tower holds nobody: its units came out on every machine through 525.
        if (GetGarrisonCapacity(false) > 0) {
            mCrew = 0;
            for (int16_t& id : mGarrison) id = -1;
        }
        mState = kObjectStateDead;
        // Not guarded by alreadyDead, so a late blow makes the host send the dead state again. The
        // message carries -1 when there is no attacker.
        if (gObjects != nullptr) {
            gObjects->UnregisterId(mId);
            if (IsHostMachine()) {
                gObjects->SetIdTombstone(mId, gGameTimeMs);
                SendObjectState(mId, attacker != nullptr ? attacker->GetId() : -1);
            }
        }
        return;
    }
    // From here on a repeated report must stop, or the handover and the plunder would run again.
    if (alreadyDead) return;

    // Kept because ChangeOwner overwrites mOwner, and the loot may still go to this side.
    const int16_t formerOwner = mOwner;
    ChangeOwner(kNeutralPlayer);
    const char second = static_cast<char>((GetCode() >> 8) & 0xFF);
    if (second != 'R') {
        if (mSprite != nullptr) {
            mSprite->Invalidate();
            mSprite->action = kRazedAction;
            mSprite->frame = 0;
        }
        SetRegrowing(true, gGameTimeMs + kRazedRegrowMs);
        CancelAllProduction();
        return;
    }

    ResourceAmounts loot{};
    bool looted = false;
    bool left = false;
    for (int r = 0; r < kBuildingResourceCount; ++r) {
        const int32_t stock = GetStock(r);
        if (stock > 0) {
            // With stock 500 and rate 2, take is min(500, 150) = 150: the site drops to 200 and
            // the loot gains 150. With stock 200 the take is again 150, but 200 - 300 is held at
            // 0.
            const int32_t take = std::min(stock, kLootPerRate * GetRate(r));
            SetStock(r, static_cast<int16_t>(std::max(0, stock - 2 * take)));
            loot.amounts[r] = static_cast<int16_t>(std::max(0, take));
            looted = looted || take > 0;
        }
        left = left || GetStock(r) > 0;
    }
    mCrew = 0;
    // Regrowth needs both something taken and some stock left in at least one resource; otherwise
    // the site is marked dead.
    if (!looted || !left) {
        mState = kObjectStateDead;
        return;
    }
    if (mSprite != nullptr) {
        mSprite->Invalidate();
        mSprite->action = kPlunderedAction;
        mSprite->frame = 0;
    }
    SetRegrowing(true, gGameTimeMs + kPlunderedRegrowMs);
    mStats.hitPoints = 0;
    int16_t taker = -1;
    // SetHitPoints reports the building's own id when nobody attacked, so an attacker equal to
    // this counts as none. The loot then returns to the former owner, or to nobody if that was the
    // neutral player.
    if (attacker != nullptr && attacker != this) {
        taker = attacker->GetOwner();
    } else if (formerOwner < kNeutralPlayer) {
        taker = formerOwner;
    }
    if (IsValidSide(taker)) AddResources(taker, loot);
    // The host sends the remaining stock so that the other machines end with its figure.
    if (gGameMode == kGameModeMultiplayer && IsHostMachine()) {
        ResourceStockRecord record;
        record.player = static_cast<uint8_t>(gLocalPlayer);
        record.ids[0] = static_cast<int16_t>(mId);
        record.values[0] = GetResourceStock();
        SendToAll(record);
    }
}
