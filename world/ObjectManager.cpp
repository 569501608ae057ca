/*
 * Keeps the world's objects reachable in two separate ways: a linked list per owner, which drives
 * updates, searches and clean-up, and an id table that turns ids into pointers. Allocating an id,
 * registering it and joining a list are separate calls, so an object can be in one and not the
 * other. A table entry outlives its object: UnregisterId drops the pointer but leaves the id
 * marked as used, so a late reference finds nothing while the removal time can still be asked for.
 * RemoveReferences has to run while the object is still whole, because it reads its kind, id and
 * owner to find what points at it.
 */
#include "world/ObjectManager.h"

#include "engine/core/FourCharCode.h"
#include "engine/core/GameClock.h"
#include "engine/core/GameState.h"
#include "map/MapSprite.h"
#include "net/NetSession.h"
#include "net/ObjectCreation.h"
#include "net/PlayerState.h"
#include "net/ConvertedListMessage.h"
#include "net/RemoveUnitMessage.h"
#include "rules/AbilityMask.h"
#include "rules/TypeCodeTables.h"
#include "scenario/ScriptedSequence.h"
#include "scenario/SideSetup.h"
#include "world/Building.h"
#include "world/GameObject.h"
#include "world/PathGrid.h"
#include "world/Unit.h"
#include "world/UnitHoldTable.h"

#include <cmath>

ObjectManager* gObjects = nullptr;
GAME_STATE(gObjects);
int32_t gArmyCount[kSideCount] = {};
GAME_STATE(gArmyCount);
int32_t gArmyLimit[kSideCount] = {};
GAME_STATE(gArmyLimit);
uint8_t gPlayerRemoved[kSideCount] = {};
GAME_STATE(gPlayerRemoved);

namespace {

constexpr int32_t kUpdatePeriodMs = 1000;
// Ids the new host leaves free past the last one it knows of.
constexpr int32_t kRebuiltIdGap = 10;
constexpr int32_t kHeroRecordSize = 12;
constexpr int16_t kTriggeredProduction = 3;

// kNoObjectId (-1) fails here too, so the methods that test an id this way treat it like any other
// id outside the table.
bool IsValidId(int32_t id) { return id >= 0 && id < kObjectIdCount; }

// Gives 0 for an object without a sprite, so callers can compare codes without a null check.
uint32_t SpriteCode(const GameObject& object) {
    return object.GetSprite() != nullptr ? object.GetSprite()->GetCode() : 0;
}

// Removes the id from an id list of count entries, closing the gap; true when it was there.
bool DropIdFromList(int16_t* ids, int16_t& count, int32_t capacity, int32_t id) {
    // The count is clamped to the array first, so a bad one cannot lead the loops outside it. With
    // ids {5, 8, 9}, count 3 and id 8, the 9 moves down, the last used slot becomes -1 and count
    // becomes 2.
    const int32_t used = count < 0 ? 0 : (count > capacity ? capacity : count);
    for (int32_t i = 0; i < used; ++i) {
        if (ids[i] != id) continue;
        for (int32_t j = i; j + 1 < used; ++j) ids[j] = ids[j + 1];
        ids[used - 1] = -1;
        count = static_cast<int16_t>(used - 1);
        return true;
    }
    return false;
}

}  // namespace

ObjectManager::ObjectManager() {
    ClearAuraPool();
    BuildDistanceTable();
    // Each side counts up from the start of its own block of 2000: 0, 2000, 4000 and so on up to
    // 12000 for side 6.
    for (int p = 0; p < kSideCount; ++p) mNextId[p] = static_cast<int16_t>(p * kIdsPerPlayer);
    ResetUpdateTimers(0);
    gTalkingObject = nullptr;
}

ObjectManager::~ObjectManager() {
    // Frees the wait nodes. Objects still in the player lists are not deleted here; that is
    // DeleteAll's work.
    while (mWaitingList != nullptr) {
        WaitNode* next = mWaitingList->next;
        delete mWaitingList;
        mWaitingList = next;
    }
}

void ObjectManager::BuildDistanceTable() {
    for (int32_t i = 0; i < kDistanceTableSide; ++i) {
        for (int32_t j = 0; j < kDistanceTableSide; ++j) {
            // Integer square root: the largest d with d*d <= i*i + j*j, as the truncated root.
            const int32_t sum = i * i + j * j;
            // The floating-point root is only a first guess, and the two loops correct a rounding
            // error either way. For i = 2, j = 3 the sum 13 gives 3; the largest sum, 19 * 19 * 2
            // = 722, gives 26, because 27 * 27 is 729.
            int32_t d = static_cast<int32_t>(std::sqrt(static_cast<double>(sum)));
            while (d * d > sum) --d;
            while ((d + 1) * (d + 1) <= sum) ++d;
            mDistanceTable[i][j] = static_cast<int16_t>(d);
        }
    }
}

void ObjectManager::DeleteAll() {
    for (int p = 0; p < kSideCount; ++p) {
        // The head is unlinked before it is destroyed, so each turn shortens the list and no link
        // is read from freed memory. If Destroy unlinks it again, RemoveFromPlayerList sees
        // mInPlayerList at 0 and returns at once.
        while (GameObject* head = mPlayerLists[p]) {
            RemoveFromPlayerList(head);
            head->Destroy(kDestroyFree);
        }
    }
    // The ids stay taken and the selection's order is of no use any more; only the pointers to
    // what was just deleted go, so nothing can reach a freed object through the manager.
    mSelectionHead = nullptr;
    for (ObjectIdEntry& entry : mIdTable) entry.object = nullptr;
    while (mWaitingList != nullptr) {
        WaitNode* next = mWaitingList->next;
        delete mWaitingList;
        mWaitingList = next;
    }
}

void ObjectManager::ReoccupyAllCells() {
    // Old occupants go first, so no cell keeps naming an object that has left it. The lists then
    // run from side 0 up, which puts the map items of side 6 after the other sides' objects;
    // MapItem::OccupyCells leaves a cell to a unit or building already there.
    if (gPathGrid != nullptr) gPathGrid->ClearOccupants();
    for (GameObject* head : mPlayerLists) {
        for (GameObject* object = head; object != nullptr;) {
            GameObject* next = object->mNextInPlayer;
            object->OccupyCells(0);
            object = next;
        }
    }
}

// --- player lists ---

bool ObjectManager::AddToPlayerList(GameObject* object) {
    if (object == nullptr || !IsValidSide(object->mOwner)) return false;
    // An object already in its owner's list keeps its place, so a repeated call changes nothing.
    // After a change of owner it leaves the old list and joins the new one at the tail.
    if (object->mInPlayerList != 0) {
        if (object->mListPlayer == object->mOwner) return true;
        RemoveFromPlayerList(object);
    }
    const int p = object->mOwner;
    object->mNextInPlayer = nullptr;
    object->mPrevInPlayer = mPlayerTails[p];
    if (mPlayerTails[p] != nullptr) {
        mPlayerTails[p]->mNextInPlayer = object;
    } else {
        mPlayerLists[p] = object;
    }
    mPlayerTails[p] = object;
    object->mInPlayerList = 1;
    object->mListPlayer = static_cast<int8_t>(p);
    return true;
}

void ObjectManager::RemoveFromPlayerList(GameObject* object) {
    if (object == nullptr || object->mInPlayerList == 0) return;
    // mListPlayer and not mOwner names the list to leave, since the owner may have changed after
    // the object was linked. AddToPlayerList relies on this to move an object between sides.
    const int p = object->mListPlayer;
    if (IsValidSide(p)) {
        if (object->mPrevInPlayer != nullptr) {
            object->mPrevInPlayer->mNextInPlayer = object->mNextInPlayer;
        } else if (mPlayerLists[p] == object) {
            mPlayerLists[p] = object->mNextInPlayer;
        }
        if (object->mNextInPlayer != nullptr) {
            object->mNextInPlayer->mPrevInPlayer = object->mPrevInPlayer;
        } else if (mPlayerTails[p] == object) {
            mPlayerTails[p] = object->mPrevInPlayer;
        }
    }
    // Clearing the link would end a walk that stands on this object, which is why loops whose
    // calls may unlink an object read its successor beforehand.
    object->mNextInPlayer = nullptr;
    object->mPrevInPlayer = nullptr;
    object->mInPlayerList = 0;
    object->mListPlayer = -1;
}

GameObject* ObjectManager::FirstObjectOf(int player) const {
    return IsValidSide(player) ? mPlayerLists[player] : nullptr;
}

void ObjectManager::ThinkAll(int player) {
    if (!IsValidSide(player)) return;
    for (GameObject* object = mPlayerLists[player]; object != nullptr;) {
        GameObject* next = object->mNextInPlayer;
        (void)object->Think();
        object = next;
    }
}

void ObjectManager::MoveLivestock() {
    for (GameObject* object = mPlayerLists[kNeutralSide]; object != nullptr;) {
        GameObject* next = object->mNextInPlayer;
        // The cast filters out objects of other kinds, such as the features and map items that
        // share the neutral list.
        Unit* unit = ObjectCast<Unit>(object);
        if (unit != nullptr && IsLivestockCode(SpriteCode(*unit))) unit->WanderLivestock();
        object = next;
    }
}

bool ObjectManager::PlayerHasBuildingType(int player, uint32_t code) const {
    if (!IsValidSide(player)) return false;
    for (const GameObject* object = mPlayerLists[player]; object != nullptr; object = object->mNextInPlayer) {
        if (object->GetKind() == kObjectKindBuilding && SpriteCode(*object) == code) return true;
    }
    return false;
}

int32_t ObjectManager::ListHeroes(uint8_t* out) const {
    if (!IsValidSide(gLocalPlayer)) return 0;
    int32_t count = 0;
    for (const GameObject* object = mPlayerLists[gLocalPlayer]; object != nullptr; object = object->mNextInPlayer) {
        const Unit* unit = ObjectCast<Unit>(object);
        if (unit == nullptr || !unit->IsHero()) continue;
        uint8_t* record = out + count * kHeroRecordSize;
        for (int i = 0; i < kHeroRecordSize; ++i) record[i] = 0;
        record[0] = static_cast<uint8_t>(gLocalPlayer);
        const auto id = static_cast<uint32_t>(object->GetId());
        // The id is written lowest byte first, whatever the machine's byte order: id 2005 (0x07D5)
        // is stored as D5 07 00 00 in bytes 4 to 7.
        for (int i = 0; i < 4; ++i) record[4 + i] = static_cast<uint8_t>(id >> (8 * i));
        ++count;
    }
    return count;
}

// --- ids ---

int32_t ObjectManager::AllocateId(int player) {
    if (!IsValidSide(player)) return kNoObjectId;
    // Side 2 hands out 4000 to 5999 and gets kNoObjectId once its counter reaches 6000. The
    // counter only moves up here, and ReleaseId does not lower it, so a released id is not handed
    // out again by this method.
    if (mNextId[player] >= (player + 1) * kIdsPerPlayer) return kNoObjectId;
    return mNextId[player]++;
}

void ObjectManager::RegisterObject(GameObject* object) {
    if (object == nullptr || !IsValidId(object->GetId())) return;
    // Whatever the entry held before is overwritten, so the latest object registered under an id
    // is the one FindById returns.
    ObjectIdEntry& entry = mIdTable[object->GetId()];
    entry.object = object;
    entry.inUse = 1;
    entry.player = object->GetOwner();
    entry.currentPlayer = object->GetOwner();
    // Not removed: a machine that never stamps the removal (a client) reports no tombstone.
    entry.tombstoneTime = -1;
    // 0 means "not known": a registration at game time 0 counts as 1 ms later.
    entry.registrationTime = gGameTimeMs != 0 ? static_cast<uint32_t>(gGameTimeMs) : 1u;
}

void ObjectManager::UnregisterId(int32_t id) {
    // inUse stays 1 on purpose: an entry in use without an object is what GetIdTombstone reads as
    // a removed one.
    if (IsValidId(id) && mIdTable[id].inUse != 0) mIdTable[id].object = nullptr;
}

void ObjectManager::SetIdPlayer(int32_t id, int16_t player) {
    if (!IsValidId(id)) return;
    ObjectIdEntry& entry = mIdTable[id];
    if (entry.inUse != 0 && entry.object != nullptr) entry.currentPlayer = player;
}

GameObject* ObjectManager::FindById(int32_t id, int32_t owner) const {
    if (!IsValidId(id)) return nullptr;
    const ObjectIdEntry& entry = mIdTable[id];
    if (entry.inUse == 0 || entry.object == nullptr) return nullptr;
    // Compares with the object's present owner, not with the player fields of the entry, so a
    // change of owner counts even before SetIdPlayer records it.
    if (owner != -1 && entry.object->GetOwner() != owner) return nullptr;
    return entry.object;
}

Unit* ObjectManager::FindUnit(int32_t id, int32_t owner) const { return ObjectCast<Unit>(FindById(id, owner)); }

Building* ObjectManager::FindBuilding(int32_t id, int32_t owner) const {
    return ObjectCast<Building>(FindById(id, owner));
}

int32_t ObjectManager::GetIdTombstone(int32_t id) const {
    if (!IsValidId(id)) return 1;
    const ObjectIdEntry& entry = mIdTable[id];
    // A live object hides any time stored in its entry. A client that unregistered an object
    // without stamping it also answers -1, the value RegisterObject left there.
    if (entry.inUse == 0 || entry.object != nullptr) return -1;
    return entry.tombstoneTime;
}

void ObjectManager::SetIdTombstone(int32_t id, int32_t time) {
    if (!IsValidId(id)) return;
    // Marks the id as used even if no object was ever registered under it on this machine, so
    // GetIdTombstone can report the removal.
    mIdTable[id].inUse = 1;
    mIdTable[id].tombstoneTime = time;
}

// Unlike UnregisterId, this makes the id look unused, so no trace of a removal is reported. The
// registration time stays in the entry.
void ObjectManager::ReleaseId(int32_t id) {
    if (!IsValidId(id)) return;
    mIdTable[id].inUse = 0;
    mIdTable[id].tombstoneTime = -1;
    mIdTable[id].object = nullptr;
}

uint32_t ObjectManager::GetIdRegistrationTime(int32_t id) const {
    return IsValidId(id) ? mIdTable[id].registrationTime : 0;
}

void ObjectManager::RebuildIdCounters() {
    for (int p = 0; p < kSideCount; ++p) {
        int32_t highest = -1;
        for (int32_t i = kIdsPerPlayer - 1; i >= 0; --i) {
            if (mIdTable[p * kIdsPerPlayer + i].inUse != 0) {
                highest = i;
                break;
            }
        }
        // If the highest used id of side 1 is 2005, its counter becomes 2015, and with no id in
        // use it becomes 2010. Near the end of a block the counter may pass the limit, and
        // AllocateId then refuses.
        const int32_t next = highest < 0 ? p * kIdsPerPlayer + kRebuiltIdGap : p * kIdsPerPlayer + highest + kRebuiltIdGap;
        mNextId[p] = static_cast<int16_t>(next);
    }
}

// --- updates ---

void ObjectManager::ResetUpdateTimers(int32_t now) {
    for (int p = 0; p < kSideCount; ++p) {
        // Spreads the sides over one second so that they are not all updated in the same call: at
        // now = 5000 side 0 is due at 5142, side 1 at 5285 and side 6 at 6000. With now = 0 all
        // are due at once.
        mUpdateDue[p] = now == 0 ? 0 : now + (kUpdatePeriodMs * (p + 1)) / kSideCount;
    }
}

void ObjectManager::UpdatePlayers(int32_t now) {
    if (gSessionReady != 0) FlushPendingCreations();
    for (int p = 0; p < kSideCount; ++p) {
        if (mUpdateDue[p] > now) continue;
        for (GameObject* object = mPlayerLists[p]; object != nullptr;) {
            GameObject* next = object->mNextInPlayer;
            (void)object->Update(now);
            object = next;
        }
        (void)RecountPlayer(p);
        if (p == gLocalPlayer) UnitHoldTable::CheckHolders();
        // Adding to the old due time instead of now keeps the spacing between the sides. A side
        // that has fallen behind is updated once per call until it catches up: due at 1000 with
        // now at 4000, it takes four calls.
        mUpdateDue[p] += kUpdatePeriodMs;
    }
}

void ObjectManager::AddWaitingUnit(Unit* unit) {
    // A unit has at most one node, so RemoveWaitingUnit can stop at its first match and a wake-up
    // pass counts each unit down once.
    if (unit == nullptr || IsUnitWaiting(unit)) return;
    mWaitingList = new WaitNode{unit, mWaitingList};
}

void ObjectManager::RemoveWaitingUnit(Unit* unit) {
    // Walks the links rather than the nodes, so removing the head needs no special case.
    for (WaitNode** link = &mWaitingList; *link != nullptr; link = &(*link)->next) {
        if ((*link)->unit != unit) continue;
        WaitNode* node = *link;
        *link = node->next;
        delete node;
        return;
    }
}

bool ObjectManager::IsUnitWaiting(const Unit* unit) const {
    for (const WaitNode* node = mWaitingList; node != nullptr; node = node->next) {
        if (node->unit == unit) return true;
    }
    return false;
}

void ObjectManager::WakeWaitingUnits() {
    for (WaitNode* node = mWaitingList; node != nullptr;) {
        WaitNode* next = node->next;
        Unit* unit = node->unit;
        // StopWaiting frees this node, and may free others of the list or add new ones; the
        // walk goes on from the node read before, which the units' own calls never free.
        if (unit->CountDownWait()) unit->StopWaiting(true);
        node = next;
    }
}

// --- auras ---

AuraNode* ObjectManager::AllocAuraNode() {
    // Nodes are handed out from a fixed pool without being reset: apart from inUse, the fields
    // still hold their former values and the caller has to fill them. Null means that all 128 are
    // taken.
    for (AuraNode& node : mAuraPool) {
        if (node.inUse != 0) continue;
        node.inUse = 1;
        return &node;
    }
    return nullptr;
}

void ObjectManager::FreeAuraNode(AuraNode* node) {
    if (node != nullptr) node->inUse = 0;
}

void ObjectManager::ClearAuraPool() {
    for (AuraNode& node : mAuraPool) node.inUse = 0;
}

// --- removal ---

void ObjectManager::RemoveReferences(GameObject* object) {
    if (object == nullptr) return;
    const int16_t kind = object->GetKind();
    const int32_t id = object->GetId();
    // The comparison protects an id that now belongs to another object: only the object the table
    // really names may clear the entry. Only the host stamps the time, so the entry on a client
    // keeps its -1.
    if ((kind == kObjectKindUnit || kind == kObjectKindBuilding) && FindById(id) == object) {
        UnregisterId(id);
        if (IsHostMachine()) SetIdTombstone(id, gGameTimeMs);
    }
    // All sides are searched, because an object can be the target of orders from any of them.
    // Units hold it in up to four places, buildings only in their orders.
    for (GameObject* head : mPlayerLists) {
        for (GameObject* other = head; other != nullptr;) {
            GameObject* next = other->mNextInPlayer;
            if (Unit* unit = ObjectCast<Unit>(other)) {
                unit->Orders().ForgetTarget(object);
                if (unit->Action().target == object) unit->Action().target = nullptr;
                if (unit->GetTarget() == object) unit->SetTarget(nullptr);
                if (unit->GetHitObject() == object) unit->SetHitObject(nullptr);
            } else if (Building* building = ObjectCast<Building>(other)) {
                building->Orders().ForgetTarget(object);
            }
            other = next;
        }
    }
    Unit* removed = ObjectCast<Unit>(object);
    if (removed == nullptr) return;
    const int16_t owner = object->GetOwner();
    // Passengers and garrisons are stored as ids, not pointers, so they are matched by the id read
    // at the top even though the table no longer finds the object. Only the owner's own transports
    // and buildings are searched.
    if (IsValidSide(owner) && removed->IsAboard()) {
        for (GameObject* other = mPlayerLists[owner]; other != nullptr; other = other->mNextInPlayer) {
            Unit* transport = ObjectCast<Unit>(other);
            if (transport == nullptr || (transport->GetAbilityMask() & kAbilityTransport) == 0) continue;
            (void)DropIdFromList(transport->Passengers(), transport->CarriedCount(), kTransportCapacity, id);
        }
    }
    if (IsValidSide(owner) && removed->HasVisited()) {
        for (GameObject* other = mPlayerLists[owner]; other != nullptr; other = other->mNextInPlayer) {
            Building* building = ObjectCast<Building>(other);
            if (building == nullptr || building->GetGarrisonCapacity(false) <= 0) continue;
            (void)DropIdFromList(building->Garrison(), building->Crew(), kGarrisonCapacity, id);
        }
    }
    // A node left behind would make the next WakeWaitingUnits call a method on a freed unit.
    RemoveWaitingUnit(removed);
}

void ObjectManager::RemovePlayer(int player) {
    if (!IsValidSide(player)) return;
    for (GameObject* object = mPlayerLists[player]; object != nullptr;) {
        GameObject* next = object->mNextInPlayer;
        if (object->GetKind() == kObjectKindUnit) {
            // Units are given up and buildings pass to the neutral side, both through messages
            // rather than by changing the lists here. Objects of other kinds stay as they are.
            SendRemoveUnit(static_cast<int16_t>(object->GetId()), static_cast<int16_t>(player), 0);
        } else if (object->GetKind() == kObjectKindBuilding) {
            SendConvertedBuilding(kNeutralSide, static_cast<int16_t>(object->GetId()));
        }
        object = next;
    }
    gPlayerRemoved[player] = 1;
}

void ObjectManager::RunTriggeredAction(const TriggeredAction& action) {
    // Actions of other kinds are ignored without any report.
    if (action.kind != kTriggeredProduction) return;
    QueueProductionAtBuilding(action.side, action.objectId, action.code);
}

void ObjectManager::ResetNetSequences() {
    for (int p = 0; p < kSideCount; ++p) {
        // Sides that are not in play, or whose player was removed by RemovePlayer, keep their
        // sequences as they are.
        if (gSides[p].active == 0 || gPlayerRemoved[p] != 0) continue;
        for (GameObject* object = mPlayerLists[p]; object != nullptr; object = object->mNextInPlayer) {
            if (Unit* unit = ObjectCast<Unit>(object)) {
                unit->ResetNetSequences();
            } else if (Building* building = ObjectCast<Building>(object)) {
                building->ResetNetSequences();
            }
        }
    }
}
