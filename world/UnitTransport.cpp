// Transports and their passengers: counting places, boarding (kBoardTransportMessage), unloading
// (kUnloadTransportMessage to the host, kUnloadPassengerMessage back per passenger) and the panel
// and sounds of both.

#include "world/Unit.h"

#include "audio/world/SceneSound.h"
#include "engine/core/GameState.h"
#include "engine/core/GameText.h"
#include "map/MapSprite.h"
#include "map/WorldEffects.h"
#include "net/BoardTransportMessage.h"
#include "net/MessageRecord.h"
#include "net/PlayerState.h"
#include "net/UnloadTransportMessage.h"
#include "platform/win/PlatformClock.h"
#include "rules/AbilityMask.h"
#include "rules/CostsHelpers.h"
#include "rules/SideRecord.h"
#include "scenario/GameWorldState.h"
#include "world/InterfaceHooks.h"
#include "world/ObjectManager.h"
#include "world/WorldVocabulary.h"

#include <algorithm>

namespace {

// A transport counts as full from 8 taken places on.
constexpr int32_t kFullAbove = 7;
// Land for the passengers must lie this near (squared cells); computer players look farther.
constexpr int32_t kLandingReach = 6;
constexpr int32_t kComputerLandingReach = 10;
constexpr int32_t kLandingMovementClass = 0;
constexpr int32_t kLandingSize = 2;
constexpr int32_t kNoLandText = 963;
constexpr uint32_t kSoundThrottleMs = 1000;

// Wall-clock stamps of the last boarding and unloading sounds; 0 never played.
uint32_t gEmbarkSoundTime = 0;
GAME_STATE(gEmbarkSoundTime);
uint32_t gDisembarkSoundTime = 0;
GAME_STATE(gDisembarkSoundTime);

// The unsigned difference stays right when the clock wraps: from 0xFFFFFF00 to 0x100 is 512 ms,
// still too soon. The stamp is renewed even if there is no sprite to place the sound at.
void PlayThrottled(uint32_t& stamp, const char* sound, const GameObject* at) {
    const uint32_t now = PlatformTimeMs();
    if (stamp != 0 && now - stamp <= kSoundThrottleMs) return;
    stamp = now;
    if (at->GetSprite() != nullptr) {
        PlaySoundAtCell(sound, static_cast<int16_t>(at->GetSprite()->GetTileColumn()),
                        static_cast<int16_t>(at->GetSprite()->GetTileRow()));
    }
}

}  // namespace

bool Unit::IsTransport() const { return (mAbilityMask & kAbilityTransport) != 0; }

// A unit without population cost still takes one place.
int16_t Unit::GetPassengerSize() const { return std::max<int16_t>(1, mStats.populationCost); }

bool Unit::IsCarrying(int16_t unitId) const {
    const int32_t count = std::clamp<int32_t>(mCarriedCount, 0, kTransportCapacity);
    return std::find(mPassengers, mPassengers + count, unitId) != mPassengers + count;
}

// Adds up the passengers' sizes and, on the way, drops ids that no longer name a unit, so it
// changes the list it counts. Ids 5, 9, 12 with 9 gone become 5, 12 and the carried count 2. kept
// never passes i, so no unread id is overwritten.
int32_t Unit::CountTakenPlaces() {
    int32_t count = std::clamp<int32_t>(mCarriedCount, 0, kTransportCapacity);
    int32_t taken = 0;
    int32_t kept = 0;
    for (int32_t i = 0; i < count; ++i) {
        const Unit* passenger = gObjects != nullptr ? gObjects->FindUnit(mPassengers[i]) : nullptr;
        if (passenger == nullptr) continue;
        taken += passenger->GetPassengerSize();
        mPassengers[kept++] = mPassengers[i];
    }
    mCarriedCount = static_cast<int16_t>(kept);
    return taken;
}

bool Unit::IsTransportFull(Unit* transport) {
    return transport == nullptr || transport->CountTakenPlaces() > kFullAbove;
}

// Checks the boarding and announces it; nothing aboard changes here. BoardTransport makes the
// change and repeats the capacity check, since places may go in between.
bool Unit::StartBoard(int16_t player, int32_t transportId) {
    Unit* transport = gObjects != nullptr ? gObjects->FindUnit(transportId, player) : nullptr;
    if (transport == nullptr || transport == this || !transport->IsTransport()) return false;
    if (transport->CountTakenPlaces() + GetPassengerSize() > kTransportCapacity) return false;
    BoardTransportRecord board;
    board.unitId = static_cast<int16_t>(mId);
    board.unitPlayer = static_cast<uint8_t>(mOwner);
    board.transportId = static_cast<int16_t>(transport->GetId());
    board.transportPlayer = static_cast<uint8_t>(transport->GetOwner());
    SendToAll(board);
    return true;
}

void Unit::BoardTransport(Unit* transport, Unit* unit) {
    if (transport == nullptr || unit == nullptr || transport == unit) return;
    // Two boarders may race for the last places: the late one stays outside.
    if (transport->CountTakenPlaces() + unit->GetPassengerSize() > kTransportCapacity) return;
    // An id listed twice would have its size counted twice by CountTakenPlaces.
    if (transport->mCarriedCount >= kTransportCapacity || transport->IsCarrying(static_cast<int16_t>(unit->GetId()))) {
        return;
    }
    unit->EnterContainer();
    unit->mAboard = 1;
    transport->mPassengers[transport->mCarriedCount++] = static_cast<int16_t>(unit->GetId());
    // Every boarding ends what the transport was doing: its head order is finished, the queue
    // emptied and the state set to idle.
    if (!transport->mOrders.IsEmpty()) {
        transport->StopLoopSound();
        (void)transport->FinishOrder(transport->mOrders.Head());
        transport->mOrders.Clear();
    }
    transport->mState = kObjectStateIdle;
    // Selection and sound concern only the machine whose player owns the transport.
    if (transport->GetOwner() == gLocalPlayer) {
        if (unit->IsSelected()) (void)unit->Deselect();
        // Tested after the deselection above: if the boarder was the last unit selected, the
        // transport takes over the selection.
        if (gObjects != nullptr && gObjects->GetFirstSelected() == nullptr) (void)transport->Select(false);
        PlayThrottled(gEmbarkSoundTime, "Embark.wav", transport);
    }
    gInterfaceHooks->ObjectChanged(PanelEvent::Changed, transport->GetOwner(), transport->GetId());
}

// Unloads everyone for a negative index, else the one passenger at that place in the priority
// order. In mode 1 a transport with orders only queues an unload order and returns true; otherwise
// a landing cell is sought at once and the unload record sent.
bool Unit::StartUnload(int16_t mode, int16_t index) {
    if (!mOrders.IsEmpty() && mode == 1) {
        OrderNode node;
        node.kind = kOrderUnload;
        node.targetPlayer = mOwner;
        node.targetId = 1;
        node.mode = kOrderModeFixed;
        (void)mOrders.PushBack(node);
        return true;
    }
    if (gObjects == nullptr || mSprite == nullptr) return false;
    const FreeCell own{static_cast<int16_t>(ObjectTileColumn(this)), static_cast<int16_t>(ObjectTileRow(this))};
    const FreeCell land =
        gObjects->FindFreeCell(own.x, own.y, kLandingMovementClass, nullptr, 0, 0, &own, kLandingSize);
    const bool computer = IsValidSide(mOwner) && gComputerPlayer[mOwner] != 0;
    const int32_t reach = computer ? kComputerLandingReach : kLandingReach;
    const int32_t dx = land.x - own.x;
    const int32_t dy = land.y - own.y;
    // Squares are compared, so no root is needed: land 5 columns and 4 rows away gives 41, too far
    // for a human player's 36 but within a computer player's 100.
    if (land.x < 0 || dx * dx + dy * dy > reach * reach) {
        if (mOwner == gLocalPlayer && gWorldEffects != nullptr) {
            gWorldEffects->SetMessageText(GetGameText(kNoLandText), kMainMessageBox);
            gWorldEffects->ShowMessageBox(2, 3, -1, -1);
        }
        return false;
    }
    (void)CountTakenPlaces();
    UnloadTransportRecord unload;
    unload.transportId = static_cast<int16_t>(mId);
    unload.transportPlayer = static_cast<uint8_t>(mOwner);
    // The count just above has dropped vanished ids, so both branches read a list of units that
    // still exist.
    if (index < 0) {
        unload.count = mCarriedCount;
        for (int16_t i = 0; i < mCarriedCount; ++i) unload.passengerIds[i] = mPassengers[i];
    } else {
        // index is a rank, not a slot of mPassengers; seats maps one to the other. With seats
        // starting 2, 0, 1, index 0 picks mPassengers[2]. A negative seat means no passenger has
        // that rank.
        if (index >= kTransportCapacity) return false;
        int16_t seats[kTransportCapacity];
        (void)OrderListByPriority(mCarriedCount, mPassengers, kTransportCapacity, seats);
        if (seats[index] < 0) return false;
        unload.count = 1;
        unload.passengerIds[0] = mPassengers[seats[index]];
    }
    // An empty transport sends nothing.
    if (unload.count <= 0) return false;
    for (int16_t i = 0; i < unload.count; ++i) unload.passengerPlayers[i] = static_cast<uint8_t>(mOwner);
    unload.x = land.x;
    unload.y = land.y;
    SendToAll(unload);
    return true;
}

// Takes one passenger off the list and puts it on land near (x, y). The cell is searched anew for
// each passenger, as those set down before may have filled the first one; if none is free, (x, y)
// itself is used.
void Unit::UnloadPassenger(Unit* transport, Unit* passenger, int32_t x, int32_t y) {
    if (transport == nullptr || passenger == nullptr || gObjects == nullptr) return;
    const FreeCell cell = gObjects->FindFreeCell(x, y, kLandingMovementClass, nullptr, 0, 0, nullptr, kLandingSize);
    const int32_t count = std::clamp<int32_t>(transport->mCarriedCount, 0, kTransportCapacity);
    // remove closes the gap and keeps the others in order; the new end gives the new count. A
    // passenger not on the list leaves the count as it was.
    int16_t* end = std::remove(transport->mPassengers, transport->mPassengers + count,
                               static_cast<int16_t>(passenger->GetId()));
    transport->mCarriedCount = static_cast<int16_t>(end - transport->mPassengers);
    passenger->mAboard = 0;
    passenger->LeaveContainer(cell.x >= 0 ? cell.x : x, cell.x >= 0 ? cell.y : y);
    // Cells can be occupied only once LeaveContainer has given the unit its place.
    passenger->OccupyCells(0);
    if (passenger->mSprite != nullptr) passenger->mSprite->Invalidate();
    // Orders still held from before or during the ride are dropped, so the passenger stands idle
    // on landing.
    if (!passenger->mOrders.IsEmpty()) {
        passenger->StopLoopSound();
        (void)passenger->FinishOrder(passenger->mOrders.Head());
        passenger->mOrders.Clear();
    }
    passenger->mState = kObjectStateIdle;
    gInterfaceHooks->ObjectChanged(PanelEvent::Changed, transport->GetOwner(), transport->GetId());
    if (transport->GetOwner() == gLocalPlayer) PlayThrottled(gDisembarkSoundTime, "Disembark.wav", transport);
}
