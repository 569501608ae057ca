// A building's products: units trained, research and upgrades, with the queue of orders of kind
// 2 behind the running product, refunds when one is cancelled, the rally point and the exit cell.

#include "world/Building.h"

#include "audio/MusicManager.h"
#include "engine/core/FourCharCode.h"
#include "engine/core/GameClock.h"
#include "map/Map.h"
#include "map/MapSprite.h"
#include "map/Scene.h"
#include "net/BuildingRetypeMessage.h"
#include "net/MessageRecord.h"
#include "net/PlayerState.h"
#include "net/UnitSpawnMessage.h"
#include "rules/AdvisorNotices.h"
#include "rules/Costs.h"
#include "rules/GameDataTables.h"
#include "rules/ResearchMessage.h"
#include "rules/Resources.h"
#include "rules/Side.h"
#include "rules/TypeLookup.h"
#include "scenario/GameWorldState.h"
#include "world/BuildingProducts.h"
#include "world/InterfaceHooks.h"
#include "world/ObjectManager.h"

#include <algorithm>

namespace {

constexpr uint32_t kTrainingResearch = MakeFourCharCode("PTRN");
constexpr int16_t kTrainedExperience = 10;
constexpr int kMusicUnitTrained = 13;
constexpr int kMusicResearchDone = 19;
constexpr int kMusicBuildingFinished = 12;
constexpr int16_t kUpgradeAnnouncement = 7;
// Resources are tested in this order when a product is paid for.
constexpr int kAffordOrder[kResourceCount] = {3, 0, 1, 2};

bool IsResearchCode(uint32_t code) {
    const char letter = FourCharCodeChar(code, 0);
    return letter == 'P' || letter == 'R';
}

bool IsLocalOwner(int16_t owner) { return owner == gLocalPlayer; }

// Research of a computer player is quicker at its higher levels.
int32_t ComputerResearchSeconds(int16_t owner, int32_t seconds) {
    // Integer arithmetic rounds down: 60 seconds become 54 at setting 3 and 45 at setting 5. The
    // owner is used as an index unchecked, so the caller must have validated the side.
    const int16_t level = gSides[owner].computerPlayerSetting;
    if (level == 3) return seconds * 90 / 100;
    if (level == 5) return seconds * 75 / 100;
    return seconds;
}

// By its type index, else by its sprite's code; null when neither names a row.
const BuildingType* TypeRow(const Building& building) {
    const int16_t index = building.Stats().typeIndex;
    if (index >= 0 && index < gBuildingTypeCount) return &gBuildingTypes[index];
    return building.GetSprite() != nullptr ? FindBuildingType(building.GetSprite()->GetCode()) : nullptr;
}

bool IsListedProduct(const Building& building, uint32_t code) {
    ProductList list;
    (void)ListBuildingProducts(building, list);
    return FindProductCell(list, code) >= 0;
}

}  // namespace

ResourceAmounts Building::GetProductCosts() const {
    ResourceAmounts costs{};
    for (int r = 0; r < kResourceCount; ++r) costs.amounts[r] = GetProductCost(r);
    return costs;
}

void Building::SetProductCosts(const ResourceAmounts& costs) {
    for (int r = 0; r < kResourceCount; ++r) SetProductCost(r, costs.amounts[r]);
}

bool Building::GetRallyPoint(int32_t* x, int32_t* y) const {
    // A negative x alone means that no rally point is set. The outputs are then left untouched.
    if (GetRallyX() < 0) return false;
    if (x != nullptr) *x = GetRallyX();
    if (y != nullptr) *y = GetRallyY();
    return true;
}

// Picks the cell where a trained unit appears: below the building by default, moved half a
// footprint towards the rally point when that lies far enough away.
void Building::GetExitCell(int32_t* x, int32_t* y) const {
    const BuildingType* type = TypeRow(*this);
    const int32_t w = type != nullptr ? type->footprintWidth : 1;
    const int32_t h = type != nullptr ? type->footprintHeight : 1;
    const int32_t a = mSprite != nullptr ? mSprite->GetTileColumn() : 0;
    const int32_t b = mSprite != nullptr ? mSprite->GetTileRow() : 0;
    // A quarter of the height, rounded down, is taken off the bottom edge: height 3 gives row b +
    // 3, height 8 gives b + 6.
    const int32_t e = b + h - h / 4;
    int32_t cx = a;
    int32_t cy = e;
    int32_t rx = 0;
    int32_t ry = 0;
    if (GetRallyPoint(&rx, &ry)) {
        // Within three cells of the default exit, the rally point does not shift it. With a = 20
        // and w = 4, a rally x of 23 keeps column 20, while 24 moves the exit to 22.
        if (rx > a + 3) cx = a + w / 2;
        else if (rx < a - 3) cx = a - w / 2;
        if (ry > e + 3) cy = e + h / 2;
        else if (ry < e - 3) cy = e - h / 2;
        // A trained unit does not step off a cliff towards its rally point.
        if (gMap == nullptr || gMap->TerrainHeightAt(cx, cy) != gMap->TerrainHeightAt(a, e)) {
            cx = a;
            cy = e;
        }
    }
    if (x != nullptr) *x = cx;
    if (y != nullptr) *y = cy;
}

void Building::GetFrontCell(int32_t* x, int32_t* y) const {
    const BuildingType* type = TypeRow(*this);
    const int32_t h = type != nullptr ? type->footprintHeight : 1;
    if (x != nullptr) *x = mSprite != nullptr ? mSprite->GetTileColumn() : 0;
    if (y != nullptr) *y = (mSprite != nullptr ? mSprite->GetTileRow() : 0) + h / 4;
}

// Starts the product at once and overwrites the product fields, so callers make sure nothing is
// running. It returns true for a code whose letter names no product, which lets
// StartQueuedProducts discard that order. False means unlisted, without a valid owner, or not
// affordable.
bool Building::QueueProduction(uint32_t code) {
    const char letter = FourCharCodeChar(code, 0);
    if (letter != 'A' && letter != 'B' && !IsResearchCode(code)) return true;
    ProductList list;
    (void)ListBuildingProducts(*this, list);
    const int cell = FindProductCell(list, code);
    // The side is checked here because the owner indexes the player tables below.
    if (cell < 0 || !IsValidSide(mOwner)) return false;
    ResourceAmounts costs{};
    for (int r = 0; r < kResourceCount; ++r) costs.amounts[r] = list.costs[cell][r];
    int32_t seconds = list.times[cell];
    // A computer player skips the affordability test, but its costs are still recorded and passed
    // to SpendResources.
    if (gComputerPlayer[mOwner] != 0) {
        if (IsResearchCode(code)) seconds = ComputerResearchSeconds(mOwner, seconds);
    } else {
        for (int r : kAffordOrder) {
            if (gSides[mOwner].resources[r] < costs.amounts[r]) {
                // The first resource that falls short puts the building into the waiting state
                // with nothing spent. StepProduction then tries the queue again on its next steps.
                SetProductCode(kProductWaiting);
                SetProductPercent(0);
                return false;
            }
        }
    }
    const int32_t now = gGameTimeMs;
    SetProductCode(code);
    // The price is stored at the start so that a later cancel refunds what was charged, even if
    // the list price has changed since.
    SetProductCosts(costs);
    SetProductPercent(0);
    SetProductStart(now);
    // Seconds become game milliseconds: 30 seconds started at 100000 end at 130000. A negative
    // time counts as zero.
    SetProductEnd(now + std::max(seconds, 0) * 1000);
    SpendResources(mOwner, costs);
    gInterfaceHooks->ObjectChanged(PanelEvent::Changed, mOwner, mId);
    return true;
}

// Works through the produce orders at the head of the queue until one starts, and stops at an
// order of another kind. With dropFailed set, orders that cannot start are thrown away; otherwise
// a listed product stays at the head and is waited for.
bool Building::StartQueuedProducts(bool dropFailed) {
    for (OrderNode* head = mOrders.Head(); head != nullptr && head->kind == kOrderProduce; head = mOrders.Head()) {
        const auto code = static_cast<uint32_t>(head->targetId);
        if (QueueProduction(code)) {
            mOrders.PopFront();
            // QueueProduction also accepts codes it ignores, so success alone does not prove that
            // a product is running. The product code decides whether to go on to the next order.
            if (GetProductCode() != 0 && GetProductCode() != kProductWaiting) return true;
            continue;
        }
        // A product the building no longer lists is dropped rather than waited for.
        if (!dropFailed && IsListedProduct(*this, code)) return false;
        mOrders.PopFront();
    }
    // Nothing is left to start, so a waiting mark from an earlier attempt is cleared too.
    SetProductCode(0);
    return false;
}

void Building::CancelAllProduction() {
    const uint32_t code = GetProductCode();
    if (code == 0 || code == kProductWaiting) return;
    // The search begins again from the queue after each removal, because the removed node can no
    // longer be followed.
    for (OrderNode* node = mOrders.FindKind(kOrderProduce); node != nullptr; node = mOrders.FindKind(kOrderProduce)) {
        mOrders.Remove(node);
    }
    // Only the running product is refunded. Queued orders cost nothing until QueueProduction
    // starts them.
    if (IsValidSide(mOwner)) AddResources(mOwner, GetProductCosts());
    SetProductCode(0);
    gInterfaceHooks->ObjectChanged(PanelEvent::Changed, mOwner, mId);
}

// Index 0 is the running product, and 1 upwards count the produce orders behind it.
void Building::CancelProduction(int32_t index) {
    if (index >= 1) {
        int32_t seen = 0;
        for (OrderNode* node = mOrders.Head(); node != nullptr; node = node->next) {
            // Orders of other kinds do not advance the count, so index 2 is the second produce
            // order wherever it stands in the queue.
            if (node->kind != kOrderProduce || ++seen != index) continue;
            mOrders.Remove(node);
            break;
        }
    } else if (index == 0) {
        const uint32_t code = GetProductCode();
        if (code != 0 && code != kProductWaiting) {
            // The refund comes first: starting the next product overwrites the stored costs, and
            // the returned resources can help to pay for it.
            if (IsValidSide(mOwner)) AddResources(mOwner, GetProductCosts());
            SetProductCode(0);
            (void)StartQueuedProducts(true);
        }
    }
    gInterfaceHooks->ObjectChanged(PanelEvent::Changed, mOwner, mId);
}

// Delivers the finished product by its code's first letter and starts the next. It returns false
// only when the army limit blocks a unit; the product then stays finished and StepProduction tries
// again.
bool Building::CompleteProduct() {
    const uint32_t code = GetProductCode();
    const char letter = FourCharCodeChar(code, 0);
    const bool local = IsLocalOwner(mOwner);
    int32_t exitX = 0;
    int32_t exitY = 0;
    GetExitCell(&exitX, &exitY);
    bool delivered = true;
    bool warned = false;
    if (letter == 'A') {
        const UnitType* type = FindUnitType(code);
        const int32_t size = type != nullptr ? type->populationCost : 0;
        // Reaching the limit exactly is allowed: with 77 of 80 used, a unit of size 3 is
        // delivered, but with 78 used it is held back.
        if (IsValidSide(mOwner) && gArmyCount[mOwner] + size > gArmyLimit[mOwner]) {
            delivered = false;
            // The flag limits the notice to one per blockage, as this runs again on each step. A
            // delivered unit clears it.
            if (!IsLimitWarned()) {
                SetLimitWarned(true);
                warned = true;
                if (local) PlayAdvisorNotice(0);
            }
        } else {
            UnitSpawnRecord record = UnitSpawnRecord::Request(mOwner, code, exitX, exitY);
            record.experience = Side::GetResearchLevel(mOwner, kTrainingResearch) > 0 ? kTrainedExperience : 0;
            int32_t rx = -1;
            int32_t ry = -1;
            // The rally point goes along only for a locally controlled player; otherwise both
            // coordinates travel as -1.
            if (!IsPlayerLocallyControlled(mOwner) || !GetRallyPoint(&rx, &ry)) {
                rx = -1;
                ry = -1;
            }
            record.workX = static_cast<int16_t>(rx);
            record.workY = static_cast<int16_t>(ry);
            // The crew word of a trainer is the stance of its units; -1 travels as 255.
            record.stance = static_cast<int8_t>(mCrew & 0xFF);
            SendToHost(record);
            SetLimitWarned(false);
            if (local) PlayMusicCue(kMusicUnitTrained);
        }
    } else if (IsResearchCode(code)) {
        (void)SendResearchDone(mOwner, code);
        if (local) PlayMusicCue(kMusicResearchDone);
    } else if (letter == 'B') {
        SendBuildingRetype(mId, mOwner, code);
        if (local) {
            PlayMusicCue(kMusicBuildingFinished);
            if (gScene != nullptr && gScene->PlayAnnouncement(kUpgradeAnnouncement) && mSprite != nullptr) {
                gInterfaceHooks->FlashMinimap(mSprite->GetTileColumn(), mSprite->GetTileRow());
            }
        }
    }
    if (local && (delivered || warned)) gInterfaceHooks->FlashMinimap(exitX, exitY);
    if (!delivered) return false;
    // The code is cleared before the queue is read, so StartQueuedProducts sees only what it
    // starts itself. An unaffordable next product waits instead of being dropped.
    SetProductCode(0);
    (void)StartQueuedProducts(false);
    return true;
}

// Advances the product by one update. The result is false when there is no product or when a
// finished unit is blocked by the army limit.
bool Building::StepProduction(int32_t now) {
    const uint32_t code = GetProductCode();
    if (code == 0) return false;
    if (code == kProductWaiting) {
        (void)StartQueuedProducts(false);
        return true;
    }
    // A paused product does not complete, even when its end time has passed.
    if (now >= GetProductEnd() && !IsProductPaused()) return CompleteProduct();
    if (mWorkPending != 0) SetProductPaused(true);
    if (!IsProductPaused()) {
        // From 100000 to 130000, a time of 112000 gives 12000 * 100 / 30000 = 40 percent. A zero
        // span counts as complete and avoids a division by zero.
        const int32_t span = GetProductEnd() - GetProductStart();
        // In 64 bits: a long product's elapsed milliseconds times 100 pass 32 bits.
        const int64_t percent = span > 0 ? int64_t{now - GetProductStart()} * 100 / span : 100;
        SetProductPercent(static_cast<int16_t>(std::clamp<int64_t>(percent, 0, 100)));
    }
    return true;
}
