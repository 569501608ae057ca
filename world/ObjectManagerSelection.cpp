// The local player's selection: the list itself, box and type selection with the weight limit of
// 32, the selection panel's slots and the selection's stance.

#include "map/Map.h"
#include "map/MapSprite.h"
#include "map/Scene.h"
#include "map/UnitSoundEvents.h"
#include "net/PlayerState.h"
#include "rules/AbilityMask.h"
#include "world/Building.h"
#include "world/GameObject.h"
#include "world/InterfaceHooks.h"
#include "world/ObjectManager.h"
#include "world/Unit.h"
#include "world/WorldVocabulary.h"

namespace {

// Control panel areas and their states for what the selection now holds.
constexpr int16_t kPanelNothing = 0;
constexpr int16_t kPanelOneUnit = 3;
constexpr int16_t kPanelSeveralUnits = 4;
constexpr int16_t kSelectVoiceEvent = 4;
// Scene masks of the click fallback (first pass, second pass) and of adding a box.
constexpr uint32_t kClickFirstMask = 0x9102;
constexpr uint32_t kClickSecondMask = 0x9603;
// Indexed by filter in AddRectToSelection: no filter, boarders, non-boarders. The order must match
// the choice made there.
constexpr uint32_t kAddMasks[3] = {0x1101, 0x5101, 0x3101};

// Anything that is not a unit weighs 1.
int32_t SizeOf(const GameObject& object) {
    const Unit* unit = ObjectCast<Unit>(&object);
    return unit != nullptr ? unit->Stats().populationCost : 1;
}

// True means that the object is left out. Buildings have an empty ability mask here, so they pass
// for boarders and are dropped for non-boarders.
bool SkippedByFilter(const GameObject& object, int32_t filter) {
    const Unit* unit = ObjectCast<Unit>(&object);
    const uint32_t mask = unit != nullptr ? unit->GetAbilityMask() : 0;
    if (filter == kSelectBoarders) return (mask & kAbilityAirborne) != 0;
    if (filter == kSelectNonBoarders) return (mask & kAbilityAirborne) == 0;
    return false;
}

void SetSelectionPanel(int16_t state) {
    gInterfaceHooks->SetPanelAreaState(kPanelAreaSelection, state);
    gInterfaceHooks->SetPanelAreaState(kPanelAreaCommands, state);
}

void SetPanelForWeight(int32_t weight) {
    // A weight of zero or less clears both panel areas to the nothing state.
    SetSelectionPanel(weight == 1 ? kPanelOneUnit : (weight > 1 ? kPanelSeveralUnits : kPanelNothing));
}

void PostLeaderVoice(const ObjectManager& manager) {
    const GameObject* leader = manager.GetSelectionLeader();
    if (leader != nullptr) PostUnitSoundEvent(leader->GetSprite(), 1, kSelectVoiceEvent);
}

}  // namespace

// Links the object in front, so the list runs from newest to oldest. The object must not be in the
// list already: its links are overwritten, which would cut off whatever followed it.
void ObjectManager::AddToSelection(GameObject* object) {
    if (object == nullptr) return;
    object->mPrevSelected = nullptr;
    object->mNextSelected = mSelectionHead;
    if (mSelectionHead != nullptr) mSelectionHead->mPrevSelected = object;
    mSelectionHead = object;
}

void ObjectManager::RemoveFromSelection(GameObject* object) {
    if (object == nullptr) return;
    // The head has no predecessor, so it has to be recognised by comparison with mSelectionHead.
    // An object that is not in the list is left alone, which makes a second removal harmless.
    const bool linked = object->mPrevSelected != nullptr || mSelectionHead == object;
    if (!linked) return;
    if (object->mPrevSelected != nullptr) {
        object->mPrevSelected->mNextSelected = object->mNextSelected;
    } else {
        mSelectionHead = object->mNextSelected;
    }
    if (object->mNextSelected != nullptr) object->mNextSelected->mPrevSelected = object->mPrevSelected;
    // Both links must end up null, or the test above would take the object for a listed one next
    // time.
    object->mNextSelected = nullptr;
    object->mPrevSelected = nullptr;
}

int32_t ObjectManager::GetSelectionCount() const {
    int32_t count = 0;
    for (const GameObject* o = mSelectionHead; o != nullptr; o = o->mNextSelected) ++count;
    return count;
}

// Position 0 is the object added last. A negative position or one past the end gives null.
GameObject* ObjectManager::GetSelectedAt(int32_t n) const {
    if (n < 0) return nullptr;
    GameObject* o = mSelectionHead;
    for (int32_t i = 0; o != nullptr && i < n; ++i) o = o->mNextSelected;
    return o;
}

int32_t ObjectManager::GetSelectionWeight() const {
    int32_t weight = 0;
    for (const GameObject* o = mSelectionHead; o != nullptr; o = o->mNextSelected) weight += SizeOf(*o);
    return weight;
}

// For a list headed by something other than a unit, the head itself leads. Otherwise it is the
// unit with the highest worth, and the one nearest the head wins a tie: worths 3, 7, 7 give the
// second.
GameObject* ObjectManager::GetSelectionLeader() const {
    if (mSelectionHead == nullptr) return nullptr;
    if (mSelectionHead->GetKind() != kObjectKindUnit) return mSelectionHead;
    GameObject* leader = nullptr;
    int16_t best = 0;
    for (GameObject* o = mSelectionHead; o != nullptr; o = o->mNextSelected) {
        const Unit* unit = ObjectCast<Unit>(o);
        if (unit == nullptr) continue;
        const int16_t worth = unit->GetWorth();
        // The null test lets the first unit in even if its worth is zero or negative.
        if (leader == nullptr || worth > best) {
            leader = o;
            best = worth;
        }
    }
    return leader;
}

void ObjectManager::ClearSelection() {
    for (GameObject* o = mSelectionHead; o != nullptr;) {
        // The successor is read first, because RemoveFromSelection clears an object's links and
        // the walk could not go on from an unlinked object.
        GameObject* next = o->mNextSelected;
        (void)o->Deselect();
        o = next;
    }
    SetSelectionPanel(kPanelNothing);
}

// Replaces the selection with the local player's objects in the box, up to the weight limit. If
// none is taken, the same box is tried as a click on whatever sprite the scene finds there.
void ObjectManager::SelectInRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t filter) {
    ClearSelection();
    int32_t weight = 0;
    // Guards the index into mPlayerLists, for when there is no valid local side.
    if (IsValidSide(gLocalPlayer)) {
        for (GameObject* o = mPlayerLists[gLocalPlayer]; o != nullptr && weight < kSelectionWeightLimit;) {
            GameObject* next = o->mNextInPlayer;
            const int32_t size = SizeOf(*o);
            // A unit that is too heavy is passed over without ending the walk, so a lighter one
            // may still fit: at weight 30 a unit of size 4 is skipped and a later one of size 2 is
            // taken.
            const bool skipped = o->IsHidden() || o->GetHitPoints() <= 0 ||
                                 (o->GetKind() == kObjectKindUnit && weight + size > kSelectionWeightLimit) ||
                                 SkippedByFilter(*o, filter);
            // SelectInRect does the selecting itself, so it may only run once the object has
            // passed the tests above. Size 0 counts as 1 here, so even weightless units use up the
            // limit.
            if (!skipped && o->SelectInRect(x0, y0, x1, y1)) weight += size > 1 ? size : 1;
            o = next;
        }
    }
    PostLeaderVoice(*this);
    if (weight > 0) {
        SetPanelForWeight(weight);
        return;
    }
    if (gMap != nullptr && gScene != nullptr) {
        // The corner is shifted by the view origin; width and height are differences and need no
        // shift.
        const int32_t x = x0 - gMap->ViewOriginX(2);
        const int32_t y = y0 - gMap->ViewOriginY(2);
        // The second, different mask is tried only when the first finds nothing. The first sprite
        // found ends the search, even if it has no owner to select.
        for (const uint32_t mask : {kClickFirstMask, kClickSecondMask}) {
            MapSprite* found = nullptr;
            if (gScene->CollectSpritesInRect(x, y, x1 - x0, y1 - y0, mask, &found, 1) > 0 && found != nullptr) {
                if (found->GetOwner() != nullptr) (void)found->GetOwner()->Select(true);
                return;
            }
        }
    }
    SetSelectionPanel(kPanelNothing);
}

// Adds to the existing selection without clearing it; an empty selection is handed over to
// SelectInRect.
void ObjectManager::AddRectToSelection(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t filter) {
    if (mSelectionHead == nullptr) {
        SelectInRect(x0, y0, x1, y1, kSelectAll);
        return;
    }
    const int32_t count = GetSelectionCount();
    if (count >= kSelectionWeightLimit || gMap == nullptr || gScene == nullptr) return;
    const uint32_t mask = kAddMasks[filter == kSelectBoarders ? 1 : (filter == kSelectNonBoarders ? 2 : 0)];
    MapSprite* sprites[kSelectionWeightLimit] = {};
    const int32_t found = gScene->CollectSpritesInRect(x0 - gMap->ViewOriginX(2), y0 - gMap->ViewOriginY(2), x1 - x0,
                                                       y1 - y0, mask, sprites, kSelectionWeightLimit);
    int32_t added = 0;
    // Only objects that were really added use up room. With 30 selected, already selected or
    // refused ones are passed over until two more have joined.
    for (int32_t i = 0; i < found && i < kSelectionWeightLimit && count + added < kSelectionWeightLimit; ++i) {
        GameObject* object = sprites[i] != nullptr ? sprites[i]->GetOwner() : nullptr;
        if (object == nullptr || object->IsSelected()) continue;
        if (object->ToggleSelect(false)) ++added;
    }
}

// Selects the local player's visible units whose sprite code equals the given one. The limit is
// applied to the number of units here, not to their weight.
void ObjectManager::SelectTypeInRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t code) {
    ClearSelection();
    int32_t count = 0;
    if (IsValidSide(gLocalPlayer)) {
        for (GameObject* o = mPlayerLists[gLocalPlayer]; o != nullptr && count < kSelectionWeightLimit;) {
            GameObject* next = o->mNextInPlayer;
            // The order of the tests matters: the sprite is checked before its code is read, and
            // SelectInRect comes last because it already selects.
            if (o->GetKind() == kObjectKindUnit && !o->IsHidden() && o->GetSprite() != nullptr &&
                o->GetSprite()->GetCode() == code && o->SelectInRect(x0, y0, x1, y1)) {
                ++count;
            }
            o = next;
        }
    }
    PostLeaderVoice(*this);
    SetPanelForWeight(count);
}

// Lays out the whole grid again on each call and returns what lies in the asked slot. A large unit
// is returned for each slot it covers, and a head that is not a unit is returned for every slot.
GameObject* ObjectManager::GetSelectionSlot(int32_t slot) const {
    if (slot < 0 || slot >= kSelectionSlotCount || mSelectionHead == nullptr) return nullptr;
    if (mSelectionHead->GetKind() != kObjectKindUnit) return mSelectionHead;
    GameObject* slots[kSelectionSlotCount] = {};
    constexpr int32_t kRow = kSelectionSlotColumns;
    // Each pass places the units of its sizes in list order; the cursor carries on from the
    // pass before, so large units fill the grid first.
    auto nextEmpty = [&slots](int32_t from) {
        while (from < kSelectionSlotCount && slots[from] != nullptr) ++from;
        return from;
    };
    // nextEmpty may return kSelectionSlotCount when the grid is full, so the range is tested
    // before the slot is read.
    auto fits = [&slots](int32_t s) { return s >= 0 && s < kSelectionSlotCount && slots[s] == nullptr; };
    int32_t cursor = 0;
    // Pass 0 places size 4 as two by two, pass 1 size 2 as two slots above each other, pass 2
    // sizes 0 and 1 in single slots. A unit of any other size, such as 3, gets no slot.
    for (int pass = 0; pass < 3 && cursor < kSelectionSlotCount; ++pass) {
        for (GameObject* o = mSelectionHead; o != nullptr && cursor < kSelectionSlotCount; o = o->mNextSelected) {
            const Unit* unit = ObjectCast<Unit>(o);
            if (unit == nullptr) continue;
            const int32_t size = unit->Stats().populationCost;
            if (pass == 0 && size == 4) {
                cursor = nextEmpty(cursor);
                const int32_t block[4] = {cursor, cursor + 1, cursor + kRow, cursor + kRow + 1};
                // A block reaching past the grid's edge or last row is not placed.
                if ((cursor % kRow) + 1 < kRow && fits(block[0]) && fits(block[1]) && fits(block[2]) &&
                    fits(block[3])) {
                    for (int32_t s : block) slots[s] = o;
                }
                // The cursor moves on even when the block was not placed; that unit is then left
                // out of the grid.
                cursor += 2;
            } else if (pass == 1 && size == 2) {
                cursor = nextEmpty(cursor);
                if (fits(cursor) && fits(cursor + kRow)) {
                    slots[cursor] = o;
                    slots[cursor + kRow] = o;
                }
                cursor += 1;
            } else if (pass == 2 && (size == 0 || size == 1)) {
                cursor = nextEmpty(cursor);
                if (fits(cursor)) slots[cursor] = o;
                cursor += 1;
            }
        }
    }
    return slots[slot];
}

void ObjectManager::SetSelectionStance(int16_t stance) {
    for (GameObject* o = mSelectionHead; o != nullptr; o = o->mNextSelected) {
        if (Unit* unit = ObjectCast<Unit>(o)) {
            unit->SetStance(stance);
        } else if (Building* building = ObjectCast<Building>(o)) {
            // A trainer keeps the stance of the units it trains in its crew word; a tower's crew
            // word is its garrison count and must not take a stance.
            if (building->IsUnitProducer() && building->GetGarrisonCapacity(false) == 0) building->Crew() = stance;
        }
    }
}

// Gives the stance shared by all selected units, or -1 if they differ or there is no unit.
// Buildings are not asked, although SetSelectionStance may write to them.
int16_t ObjectManager::GetSelectionStance() const {
    int16_t stance = -1;
    bool any = false;
    for (const GameObject* o = mSelectionHead; o != nullptr; o = o->mNextSelected) {
        const Unit* unit = ObjectCast<Unit>(o);
        if (unit == nullptr) continue;
        const int16_t own = unit->GetStance();
        // The flag marks the first unit. The start value -1 could not do so, since it would look
        // like a stance to compare with.
        if (!any) {
            stance = own;
            any = true;
        } else if (own != stance) {
            return -1;
        }
    }
    return any ? stance : -1;
}
