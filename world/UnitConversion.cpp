// A unit's conversion of the hostile and neutral buildings around it: its duration and radius,
// the start (with the hold table on the local player's machine), progress and end.

#include "world/Unit.h"

#include "engine/core/FourCharCode.h"
#include "engine/core/GameClock.h"
#include "engine/core/GameText.h"
#include "map/MapSprite.h"
#include "map/Scene.h"
#include "map/UnitSoundEvents.h"
#include "map/WorldEffects.h"
#include "net/PlayerState.h"
#include "rules/RuleLookups.h"
#include "rules/Side.h"
#include "rules/SideRecord.h"
#include "scenario/GameMode.h"
#include "scenario/GameWorldState.h"
#include "world/Building.h"
#include "world/InterfaceHooks.h"
#include "world/ObjectManager.h"
#include "world/PlayerHeroes.h"
#include "world/UnitHoldTable.h"

#include <algorithm>

namespace {

constexpr int32_t kDefaultSeconds = 45;
constexpr int16_t kDefaultRadius = 4;
constexpr int16_t kHeroRadiusLimit = 19;
// A converter's own time when its side's hero is skilled: 55 - skill, never below 20.
constexpr int32_t kSkilledBase = 55;
// Skill 30 gives 55 - 30 = 25 seconds; skill 40 would give 15 and is raised to 20.
constexpr int32_t kSkilledFloor = 20;
// The skill must exceed this: at 10 the time stays 45 seconds, at 11 it becomes 44.
constexpr int32_t kSkilledThreshold = 10;
constexpr int16_t kComputerExtraRadius = 3;
constexpr int32_t kNoBuildingText = 65;
constexpr int16_t kSoundConversionDone = 15;
// Sizes the search result and the list of held buildings alike, so neither can outgrow a hold
// slot.
constexpr int32_t kMaxHeld = kUnitHoldStoredBuildings;

// A unit of this code skips every adjustment and keeps the default 45 seconds and radius 4.
constexpr uint32_t kQuickConverter = MakeFourCharCode("AAPH");
constexpr uint32_t kFasterConverter = MakeFourCharCode("AWGX");
constexpr uint32_t kConversionResearch = MakeFourCharCode("PHOC");

// A truncating three-quarter step that leaves at least one second.
int32_t ThreeQuarters(int32_t seconds) { return std::max(1, seconds * 3 / 4); }

// The side is checked before it indexes gPlayerHeroes. A dead hero counts as none, so its skill
// stops helping the side's converters.
const Unit* LivingHeroOf(int16_t side) {
    if (!IsValidSide(side)) return nullptr;
    const Unit* hero = gPlayerHeroes[side];
    if (hero == nullptr || hero->GetState() == kObjectStateDead || hero->GetHitPoints() <= 0) return nullptr;
    return hero;
}

bool HasConversionResearch(int16_t side) {
    return IsValidSide(side) && Side::GetResearchLevel(side, kConversionResearch) != 0;
}

}  // namespace

// Either pointer may be null when the caller does not want that value. On false, for a unit that
// cannot convert, neither output is written.
bool Unit::GetConversionParams(int32_t* seconds, int16_t* radius) const {
    int32_t time = kDefaultSeconds;
    int16_t reach = kDefaultRadius;
    const uint32_t code = GetCode();
    if (code != kQuickConverter) {
        const Unit* hero = LivingHeroOf(mOwner);
        // A hero takes its time and radius from the side's living hero in gPlayerHeroes; without
        // one it keeps the defaults, though research still shortens the time.
        if (IsHero()) {
            if (hero != nullptr) {
                time = StatRecoveryIntervalHigh(hero->GetHeroConversion(kCurrentValue));
                reach = std::min(hero->GetCommandRadius(kCurrentValue), kHeroRadiusLimit);
            }
            if (seconds != nullptr && HasConversionResearch(mOwner)) time = ThreeQuarters(time);
        } else {
            if (mConverter == 0) return false;
            if (seconds != nullptr) {
                const int32_t skill = hero != nullptr ? hero->GetHeroConversion(kCurrentValue) : 0;
                // The reductions below stack, each truncating: skill 30 gives 25, then research
                // 18, kFasterConverter 13 and the tutorial 9 seconds. The 20 second floor applies
                // only before them.
                if (skill > kSkilledThreshold) time = std::max(kSkilledBase - skill, kSkilledFloor);
                if (HasConversionResearch(mOwner)) time = ThreeQuarters(time);
                if (code == kFasterConverter) time = ThreeQuarters(time);
                if (gGameMode == kGameModeTutorial) time = ThreeQuarters(time);
            }
        }
    }
    if (seconds != nullptr) *seconds = time;
    if (radius != nullptr) *radius = reach;
    return true;
}

// 0 means no conversion is running; a running one reports 1 to 100, so the two cannot be confused
// even in its first moments.
int32_t Unit::GetConversionProgress() const {
    if (mConversion.converting == 0) return 0;
    const int32_t span = mConversion.end - mConversion.start;
    if (span <= 0) return 100;
    // Widened before multiplying, as a long elapsed time in milliseconds times 100 could overflow
    // 32 bits. 9000 ms into a span of 45000 gives 20.
    const int64_t done = static_cast<int64_t>(gGameTimeMs - mConversion.start) * 100 / span;
    return static_cast<int32_t>(std::clamp<int64_t>(done, 1, 100));
}

// Checks the request, looks for buildings, marks them for the local player, then queues the order.
// Asking for kConvertNow while already converting returns true and leaves the running conversion's
// end time alone.
bool Unit::StartConversion(int32_t mode) {
    if (mode < kConvertNow || mode > kConvertFirst) return false;
    // Asked to convert at once: on an empty queue the replacing form must start it too.
    const bool atOnce = mode == kConvertFirst;
    // Applies to every mode, so kConvertAfterQueue on an empty queue converts on the spot and
    // queues no approach. That is why atOnce is read before this line.
    if (mOrders.IsEmpty()) mode = kConvertNow;
    int32_t seconds = 0;
    int16_t radius = 0;
    if (!GetConversionParams(&seconds, &radius)) return false;
    // Added after the hero limit, so a computer player's hero can reach 19 + 3 = 22 cells.
    if (IsValidSide(mOwner) && gComputerPlayer[mOwner] != 0) radius = static_cast<int16_t>(radius + kComputerExtraRadius);

    // Only queues the approach: no buildings are sought, held or reported yet. The ability to
    // convert has been checked above.
    if (mode == kConvertAfterQueue) {
        OrderNode approach;
        approach.kind = kOrderApproachAndConvert;
        return mOrders.PushBack(approach);
    }
    const OrderNode* head = mOrders.Head();
    const bool converting = head != nullptr && head->kind == kOrderConvert;
    if (mode == kConvertNow) {
        if (IsHidden()) return false;
        if (converting) return true;
    } else if (converting) {
        return false;
    }

    MapSprite* found[kMaxHeld] = {};
    const int32_t x = mSprite != nullptr ? mSprite->GetTileColumn() : 0;
    const int32_t y = mSprite != nullptr ? mSprite->GetTileRow() : 0;
    const int32_t count =
        gScene != nullptr ? gScene->FindEnemyBuildingsInRadius(x, y, radius, mOwner, found, kMaxHeld, false) : 0;
    const bool local = mOwner == gLocalPlayer;
    if (count <= 0) {
        if (local && gWorldEffects != nullptr) {
            gWorldEffects->SetMessageText(GetGameText(kNoBuildingText), kMainMessageBox);
            gWorldEffects->ShowMessageBox(0, 2, -1, kMainMessageBox);
        }
        return false;
    }
    // Only the converting player's machine marks what it holds: the marks are its view. With the
    // table full nothing is marked, as no slot would ever let the marks go again.
    if (local) {
        UnitHoldSlot hold;
        hold.inUse = 1;
        hold.holderId = mId;
        hold.holderOwner = mOwner;
        hold.holderX = static_cast<int16_t>(x);
        hold.holderY = static_cast<int16_t>(y);
        hold.radius = radius;
        // Runs parallel to hold.buildingIds. Entries of found that are not buildings are skipped,
        // so its indices cannot be used for the marks.
        Building* held[kMaxHeld] = {};
        for (int32_t i = 0; i < count && hold.count < kMaxHeld; ++i) {
            Building* building = ObjectCast<Building>(found[i] != nullptr ? found[i]->GetOwner() : nullptr);
            if (building == nullptr) continue;
            held[hold.count] = building;
            hold.buildingIds[hold.count] = building->GetId();
            hold.buildingOwners[hold.count] = building->GetOwner();
            ++hold.count;
        }
        if (UnitHoldTable::Store(hold)) {
            for (int32_t i = 0; i < hold.count; ++i) {
                // Redrawn only if the mark is new; a building already held looks the same.
                if (!held[i]->IsHeld() && held[i]->GetSprite() != nullptr) held[i]->GetSprite()->Invalidate();
                held[i]->SetHeld(true);
            }
        }
    }

    const int32_t now = gGameTimeMs;
    const int32_t end = now + seconds * 1000;
    OrderNode order;
    order.kind = kOrderConvert;
    // The order's fields are reused here: x carries the radius, y the seconds and targetId the
    // game time at which the conversion ends, not an object.
    order.x = radius;
    order.y = static_cast<int16_t>(seconds);
    order.targetId = end;
    // ApplyDamage does not send a unit running from its attacker while the head order has this
    // mode.
    order.mode = kOrderModeFixed;
    mConversion.converting = 1;
    mConversion.radius = radius;
    mConversion.start = now;
    mConversion.end = end;
    StopLoopSound();

    if (mode == kConvertNow) {
        // Read before the queue is finished and cleared, since ending the current order can change
        // the state.
        const bool idle = mState == kObjectStateIdle || IsWaiting();
        // This cannot be a running conversion: with kOrderConvert at the head, the call has
        // already returned above.
        if (OrderNode* current = mOrders.Head()) (void)FinishOrder(current);
        mOrders.Clear();
        // A busy unit asked with kConvertNow gets the order queued but not started here; atOnce
        // starts it in any case.
        if (mOrders.PushBack(order) && (idle || atOnce)) (void)StartNextOrder();
    } else if (mOrders.PushFront(order)) {
        (void)StartNextOrder();
    }
    gInterfaceHooks->ObjectChanged(PanelEvent::Changed, mOwner, mId);
    return true;
}

void Unit::FinishConversionOrder() {
    // Cut short (a hit, a cast, a death) only switches it off; its holds go at the next check.
    const bool over = mState != kObjectStateDead && gGameTimeMs > mConversion.end;
    mConversion.converting = 0;
    if (over) {
        UnitHoldTable::Release(mId, mOwner);
        if (gObjects != nullptr && mSprite != nullptr) {
            // Uses the radius stored at the start, so a change in the hero's command radius
            // meanwhile does not alter the area converted.
            gObjects->BroadcastConverted(mOwner, mSprite->GetTileColumn(), mSprite->GetTileRow(), mConversion.radius,
                                         false);
        }
        if (mOwner == gLocalPlayer && mSprite != nullptr) {
            PostUnitSoundEvent(mSprite, 1, kSoundConversionDone);
            gInterfaceHooks->FlashMinimap(mSprite->GetTileColumn(), mSprite->GetTileRow());
        }
    }
    gInterfaceHooks->ObjectChanged(PanelEvent::Changed, mOwner, mId);
}
