/*
 * Runs the event clock and, on the host, judges which sides have won or lost. Tick leads through
 * CheckPlayerEvents and CheckCondition to CheckLastSideStanding, which raises a global flag for
 * the local player but sends another side's outcome directly. CheckPlayerEvents turns a raised
 * flag into the same message, and ApplyEventOutcome answers that message by ending the game and
 * showing a banner. The switches decide which records are ready, and Save and Load carry them
 * together with the clock and tick counter.
 */
#include "scenario/EventSystem.h"

#include "engine/core/GameClock.h"
#include "engine/core/GameState.h"
#include "map/Map.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/MessageRecord.h"
#include "net/NetSession.h"
#include "net/PlayerState.h"
#include "rules/Alliances.h"
#include "rules/SideRecord.h"
#include "scenario/GameBanners.h"
#include "scenario/GameMode.h"
#include "scenario/GameSessionFlags.h"
#include "scenario/ScenarioFile.h"
#include "scenario/ScriptedSequence.h"
#include "world/GameObject.h"
#include "world/ObjectManager.h"

#include <algorithm>
#include <cstring>

EventSystem* gEventSystem = nullptr;
GAME_STATE(gEventSystem);
int32_t gEventClockBase = 0;
GAME_STATE(gEventClockBase);
uint8_t gLocalPlayerWon = 0;
GAME_STATE(gLocalPlayerWon);
uint8_t gLocalPlayerLost = 0;
GAME_STATE(gLocalPlayerLost);

namespace {

constexpr int16_t kSwitchCount = 16;
// A command button is used: answered by OnCommandButton, never by the condition test.
constexpr int16_t kEventKindCommandButton = 32;
struct EventSystemChunkBody {
    uint8_t enabled = 0;
    // Written as 0 by Save and ignored by LoadBody.
    uint8_t unused = 0;
    int16_t elapsed = 0;
    int16_t tickCounter = 0;
    int16_t switches = 0;

    using Layout = RecordLayout<EventSystemChunkBody, kEventSystemChunkBodySize,
                                Field<&EventSystemChunkBody::enabled, 0>, Field<&EventSystemChunkBody::unused, 1>,
                                Field<&EventSystemChunkBody::elapsed, 2>, Field<&EventSystemChunkBody::tickCounter, 4>,
                                Field<&EventSystemChunkBody::switches, 6>>;
};

// The range test comes first because the side number indexes both arrays. A side that is out is
// neither judged nor counted as an opponent.
bool TakesPart(int side) { return IsValidSide(side) && gSides[side].active == 1 && gPlayerOut[side] == 0; }

// Whether side s has an object that may be targeted or used, as seen by s itself.
bool HasStandingObject(int side) {
    if (gObjects == nullptr) return false;
    for (GameObject* object = gObjects->FirstObjectOf(side); object != nullptr; object = object->GetNextOfPlayer()) {
        if (object->IsTargetable(static_cast<int16_t>(side))) return true;
    }
    return false;
}

}  // namespace

// These flags are globals and outlive the object, so a new game must reset them: outside
// multiplayer a gGameOver left set would make CheckCondition refuse every record.
EventSystem::EventSystem() {
    gLocalPlayerWon = 0;
    gLocalPlayerLost = 0;
    gEventClockBase = 0;
    gGameOver = 0;
    PrepareTable();
}

void EventSystem::PrepareTable() {}

bool EventSystem::Enable() {
    mEnabled = 1;
    return true;
}

bool EventSystem::Disable() {
    if (mEnabled != 1) return false;
    mEnabled = 0;
    return true;
}

void EventSystem::SetClockBase() {
    if (mEnabled != 0) gEventClockBase = mElapsed;
}

void EventSystem::SetSwitch(int16_t number, bool on) {
    if (number == -1) {
        mSwitches = static_cast<int16_t>(on ? 1 : 0);
        return;
    }
    if (number < 0 || number >= kSwitchCount) return;
    // Works on the unsigned image so that switch 15, the sign bit, behaves like the others:
    // turning it on from 0 gives 0x8000, stored as -32768.
    const auto bit = static_cast<uint16_t>(1u << number);
    const auto bits = static_cast<uint16_t>(mSwitches);
    mSwitches = static_cast<int16_t>(on ? (bits | bit) : (bits & ~bit));
}

bool EventSystem::IsSwitchOn(int16_t number) const {
    return number >= 0 && number < kSwitchCount && (static_cast<uint16_t>(mSwitches) & (1u << number)) != 0;
}

// Keeps the required bits that are off: mask 0x0005 with switches 0x0004 leaves 0x0001, so switch
// 0 is missing. A mask of 0 requires nothing.
bool EventSystem::MissesSwitch(int16_t mask) const {
    return (static_cast<uint16_t>(mask) & ~static_cast<uint16_t>(mSwitches)) != 0;
}

void EventSystem::Tick() {
    if (mEnabled == 0) return;
    mTickCounter = static_cast<int16_t>(mTickCounter + 1);
    if (mTickCounter < kEventTicksPerEvaluation) return;
    mTickCounter = 0;
    // After nine hours the clock stays at its last second instead of wrapping below zero.
    const int64_t seconds = static_cast<int64_t>(gGameTimeMs / 1000) - gEventClockBase;
    // The upper limit of 32767 seconds is 9 h 6 min 7 s. A clock base later than the game time
    // gives a negative value.
    mElapsed = static_cast<int16_t>(std::clamp<int64_t>(seconds, INT16_MIN, INT16_MAX));
    // Placed after the clock update, so the other machines also keep their elapsed time and tick
    // counter going.
    if (!IsHostMachine()) return;
    for (int16_t p = 0; p < kPlayerSideCount; ++p) {
        if (TakesPart(p)) CheckPlayerEvents(p);
    }
}

void EventSystem::CheckPlayerEvents(int16_t player) {
    if (mEnabled == 0 || gNisPlayer != nullptr) return;
    if (gGameScenarioHeader.victoryFlag != 0) {
        // Cleared before each test, so a flag seen below was raised by this very pass. Only the
        // pass for gLocalPlayer can raise one; other sides are reported inside
        // CheckLastSideStanding.
        gLocalPlayerWon = 0;
        gLocalPlayerLost = 0;
        CheckCondition(player, 0, nullptr);
        if (gLocalPlayerWon == 1) {
            SendEventOutcome(static_cast<int16_t>(gLocalPlayer), true);
        } else if (gLocalPlayerLost == 1) {
            SendEventOutcome(static_cast<int16_t>(gLocalPlayer), false);
        }
    }
}

void EventSystem::CheckCondition(int16_t player, int16_t eventIndex, MapSprite*) {
    if (mEnabled == 0) return;
    // In multiplayer the host goes on judging the remaining sides after the game has ended for its
    // own player.
    if (gGameOver != 0 && gGameMode != kGameModeMultiplayer) return;
    if (eventIndex < 0 || eventIndex >= kEventTableCapacity || !IsValidSide(player)) return;
    const EventRecord& record = gEventTable[eventIndex];
    if (record.done == 1 || MissesSwitch(record.condition.switchMask)) return;
    if (record.condition.player != kEventAnyPlayer && record.condition.player != player) return;
    switch (record.condition.conditionKind) {
    case kEventKindLastSideStanding: CheckLastSideStanding(player); break;
    default: break;
    }
}

void EventSystem::OnCommandButton(int16_t icon) {
    mLastCommandButton = icon;
    mAnsweredButtonEvent = -1;
    // The count is clamped to the table because it serves as the end index below.
    const int16_t count = std::clamp<int16_t>(gEventCount, 0, kEventTableCapacity);
    // Starts at 1 because record 0 is the victory check.
    for (int16_t index = 1; index < count; ++index) {
        const EventRecord& record = gEventTable[index];
        if (record.condition.conditionKind != kEventKindCommandButton) continue;
        if (record.done == 1 || MissesSwitch(record.condition.switchMask)) continue;
        // The search ends here even when the icon differs. If events 3 and 5 are ready and wait
        // for icons 7 and 9, button 9 answers nothing until event 3 is done or one of its switches
        // is off.
        if (record.condition.parameter == icon) mAnsweredButtonEvent = index;
        return;
    }
}

// A player without a standing object loses at once, whatever the others have. Otherwise the player
// wins unless a side that is not an ally still has one: with 0 and 1 allied and 2 wiped out, 0
// wins although 1 still stands. With no other side taking part, the player wins too.
void EventSystem::CheckLastSideStanding(int16_t player) {
    bool wins = true;
    for (int side = 0; side < kPlayerSideCount; ++side) {
        if (!TakesPart(side)) continue;
        if (side == player) {
            if (HasStandingObject(side)) continue;
            if (player == gLocalPlayer) {
                // Only marked here; CheckPlayerEvents sends the outcome once the check returns.
                gLocalPlayerLost = 1;
                gGameOver = 1;
            } else {
                SendEventOutcome(player, false);
            }
            return;
        }
        if (HasStandingObject(side) && !IsAllyOf(player, side)) wins = false;
    }
    if (!wins) return;
    if (player == gLocalPlayer) {
        gLocalPlayerWon = 1;
    } else {
        SendEventOutcome(player, true);
    }
}

bool EventSystem::Save(FILE* file) const {
    if (file == nullptr) return false;
    uint8_t chunk[kEventSystemChunkLength];
    std::memcpy(chunk, "SEVC", 4);
    // The stored length counts the 8-byte head as well as the 8-byte body.
    StoreU32(chunk + 4, kEventSystemChunkLength);
    EventSystemChunkBody body;
    body.enabled = mEnabled;
    body.elapsed = mElapsed;
    body.tickCounter = mTickCounter;
    body.switches = mSwitches;
    EventSystemChunkBody::Layout::Encode(body, chunk + 8);
    return std::fwrite(chunk, 1, sizeof chunk, file) == sizeof chunk;
}

bool EventSystem::Load(FILE* file) {
    if (file == nullptr) return false;
    uint8_t body[kEventSystemChunkBodySize];
    if (std::fread(body, 1, sizeof body, file) != sizeof body) return false;
    return LoadBody(body, sizeof body);
}

bool EventSystem::LoadBody(const uint8_t* bytes, size_t size) {
    if (bytes == nullptr || size < kEventSystemChunkBodySize) return false;
    // Decoded into a local first, so a refused body leaves the members as they were.
    const EventSystemChunkBody body = EventSystemChunkBody::Layout::Decode(bytes);
    // A counter above 2 would not reach 3 again until it wrapped, hours later.
    if (body.enabled > 1 || body.tickCounter < 0 || body.tickCounter >= kEventTicksPerEvaluation) return false;
    // The last command button, the event it answered and gEventClockBase are not in the chunk and
    // keep their present values.
    mEnabled = body.enabled;
    mElapsed = body.elapsed;
    mTickCounter = body.tickCounter;
    mSwitches = body.switches;
    return true;
}

void SendEventOutcome(int16_t player, bool won) {
    EventOutcomeRecord record;
    record.player = player;
    record.won = static_cast<uint8_t>(won ? 1 : 0);
    SendToAll(record);
}

void ApplyEventOutcome(GameMessage* message) {
    const EventOutcomeRecord record = ReadRecord<EventOutcomeRecord>(message);
    // Checked before use, since the player number goes on to the alliance test and any won byte
    // other than 1 would count as a loss.
    if (!IsValidSide(record.player) || record.won > 1) {
        CountDroppedMessage();
        return;
    }
    if (record.player == gLocalPlayer) {
        gGameOver = 1;
        if (gMap != nullptr) gMap->ClosePopup();
        if (record.won == 1) {
            ShowVictoryBanner();
        } else {
            ShowDefeatBanner();
        }
        return;
    }
    // Another player's victory ends the game here too, and the alliance picks the banner: if
    // player 2 wins, local player 0 sees victory when allied with 2 and defeat otherwise.
    if (record.won == 1) {
        gGameOver = 1;
        if (IsAllyOf(gLocalPlayer, record.player)) {
            ShowVictoryBanner();
        } else {
            ShowDefeatBanner();
        }
    }
}
