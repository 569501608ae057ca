/*
 * Creates map piles from network records and keeps what arrives too early. Creations wait in one
 * list until the world objects exist; item messages wait in another until their pile does, and
 * CreateMapItem replays them as soon as it has laid the pile. A request without an id goes through
 * the host, which allocates one and sends the record out again. RequestPileForItems parks its
 * items in gPending, and they go out when the creation that answers the request has built the pile
 * here.
 */
#include "net/MapItemCreateMessage.h"

#include "engine/core/GameState.h"
#include "map/Map.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/ItemRecordMessage.h"
#include "net/MessageRecord.h"
#include "net/PlayerState.h"
#include "rules/SideRecord.h"
#include "world/MapItem.h"
#include "world/ObjectManager.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

struct HeldItemMessage {
    uint16_t type;
    int32_t id;
    uint8_t payload[kMaxHeldItemPayload];
    int32_t length;
};

std::vector<MapItemCreateRecord> gHeldCreations;
GAME_STATE(gHeldCreations);
std::vector<HeldItemMessage> gHeldMessages;
GAME_STATE(gHeldMessages);
int32_t gCreations = 0;
GAME_STATE(gCreations);

// The client's pending container: records waiting for the pile this machine asked for.
struct PendingContainer {
    // Set by a request and cleared when its items go out, so one request is answered once.
    bool dirty = false;
    ItemRecord items[kMapItemEntryCount];
    int32_t count = 0;
};
PendingContainer gPending;
GAME_STATE(gPending);
// The number the next request will carry. It rises with each request, so a returning creation can
// be matched to the latest one.
int16_t gExchangeCount = 0;
GAME_STATE(gExchangeCount);

constexpr int32_t kMaxPictureValue = 255;
constexpr int16_t kLastItemType = 12;

// Integer division rounds toward zero, so small negative ids would land in block 0; the sign test
// keeps them out.
bool IsNeutralId(int32_t id) { return id / kIdsPerPlayer == kMapItemOwner && id >= 0; }

bool IsPlacedItemType(int32_t type) {
    return (type >= 0 && type <= kLastItemType) || ResourceOfBundle(type) >= 0;
}

// Replays, in type order and then in arrival order, what was held for the new pile.
void ReplayHeldMessages(int32_t id) {
    static constexpr uint16_t kOrder[] = {400, 402, 403, 404, 405, 406, 407};
    for (const uint16_t type : kOrder) {
        for (size_t i = 0; i < gHeldMessages.size();) {
            // The index moves on only past entries that stay. After an erase the next entry slides
            // into the same place, and the size is read afresh each turn because a handler may add
            // to the list.
            if (gHeldMessages[i].type != type || gHeldMessages[i].id != id) {
                ++i;
                continue;
            }
            // Taken off the list first: a handler may hold new messages meanwhile.
            GameMessage message{};
            message.header.type = type;
            std::memcpy(message.payload, gHeldMessages[i].payload, gHeldMessages[i].length);
            gHeldMessages.erase(gHeldMessages.begin() + static_cast<std::ptrdiff_t>(i));
            ExecuteGameMessage(&message);
        }
    }
}

void SendPendingExchange(int32_t pileId) {
    if (!gPending.dirty) return;
    // Cleared before the sends, so a creation handled during one of them cannot send the same
    // items again.
    gPending.dirty = false;
    for (int32_t slot = 0; slot < gPending.count; ++slot) {
        ItemRecordMessageRecord record;
        record.item = gPending.items[slot];
        record.slot = static_cast<int16_t>(slot);
        record.holderId = pileId;
        record.toMapItem = 1;
        // The amount grows with the slot: three items go out with amounts 1, 2 and 3, and the last
        // leaves the pile at its full count.
        record.amount = static_cast<int16_t>(slot + 1);
        SendToAll(record);
    }
    gPending.count = 0;
}

}  // namespace

bool MapItemCreateRecord::IsValid() const {
    if (gMap == nullptr || !IsPileTile(tileX, tileY)) return false;
    if (id != -1 && !IsNeutralId(id)) return false;
    if (alreadyCreated > 1 || detailed > 1 || !IsValidSide(player)) return false;
    // The item and picture fields are used only for a detailed record, so a plain one passes
    // whatever they hold.
    if (detailed == 0) return true;
    return IsPlacedItemType(valueA) && valueB >= 0 && facing >= 0 && facing < 8 && frame >= 0 &&
           frame <= kMaxPictureValue && state >= 0 && state <= kMaxPictureValue;
}

void ApplyMapItemCreate(GameMessage* message) {
    const auto record = ReadRecord<MapItemCreateRecord>(message);
    if (!record.IsValid()) {
        CountDroppedMessage();
        return;
    }
    if (gObjects == nullptr) {
        if (static_cast<int32_t>(gHeldCreations.size()) >= kMaxHeldMapItemCreations) {
            CountDroppedMessage();
            return;
        }
        gHeldCreations.push_back(record);
        return;
    }
    // Older creations go first, so piles are built in the order their records arrived.
    FlushHeldMapItemCreations();
    (void)CreateMapItem(record);
}

void FlushHeldMapItemCreations() {
    if (gObjects == nullptr) return;
    std::vector<MapItemCreateRecord> held;
    // Swapped into a local list, so each creation is taken once and a change to gHeldCreations
    // meanwhile cannot disturb the loop.
    held.swap(gHeldCreations);
    for (const MapItemCreateRecord& record : held) (void)CreateMapItem(record);
}

bool CreateMapItem(const MapItemCreateRecord& given) {
    if (gObjects == nullptr) return false;
    if (given.id == -1) {
        if (!IsHostMachine()) return false;
        MapItemCreateRecord record = given;
        record.id = gObjects->AllocateId(kMapItemOwner);
        if (record.id < 0) return false;
        // Nothing is built in this call, hence false. The pile is laid when the copy with the
        // allocated id comes through here.
        SendToAll(record);
        return false;
    }
    // On the host a record with this flag builds nothing; other machines go on and lay the pile.
    if (IsHostMachine() && given.alreadyCreated != 0) return false;
    // An id that names something already is a repeat; the first pile stands.
    if (gObjects->FindById(given.id) != nullptr) {
        CountDroppedMessage();
        return false;
    }
    MapItemRecord record = EmptyMapItemRecord(given.tileX, given.tileY);
    MapItemPicture picture;
    if (given.detailed != 0) {
        ItemRecord& entry = record.entries[0];
        entry.type = given.valueA;
        entry.typeAgain = given.valueA;
        entry.amount = given.valueB;
        entry.presence = kItemPresent;
        record.entryCount = 1;
        record.hidden = 0;
        record.singleEntry = 1;
        picture = MapItemPicture{given.state, given.facing, given.frame};
    }
    MapItem* item = LayMapItem(record, picture, given.id);
    if (item == nullptr) return false;
    // Must follow LayMapItem, because the replayed handlers look the pile up by its id.
    ReplayHeldMessages(given.id);
    ++gCreations;
    // A request sent with count 4 leaves the counter at 5, so its creation matches as 5 == 4 + 1.
    // If a second request has raised the counter to 6, the first no longer matches; its items were
    // already replaced in gPending.
    if (given.player == gLocalPlayer && gExchangeCount == given.exchangeCount + 1) SendPendingExchange(given.id);
    return true;
}

bool HoldItemMessage(uint16_t type, int32_t id, const uint8_t* payload, int32_t length) {
    // The length test protects the fixed payload buffer that the copy below fills.
    if (!IsNeutralId(id) || payload == nullptr || length < 0 || length > kMaxHeldItemPayload) return false;
    if (static_cast<int32_t>(gHeldMessages.size()) >= kMaxHeldItemMessages) return false;
    HeldItemMessage held{};
    held.type = type;
    held.id = id;
    std::memcpy(held.payload, payload, static_cast<size_t>(length));
    held.length = length;
    gHeldMessages.push_back(held);
    return true;
}

int32_t HeldItemMessageCount() { return static_cast<int32_t>(gHeldMessages.size()); }
int32_t HeldMapItemCreationCount() { return static_cast<int32_t>(gHeldCreations.size()); }
int32_t MapItemCreationCount() { return gCreations; }

void ResetMapItemMessages() {
    gHeldCreations.clear();
    gHeldMessages.clear();
    gCreations = 0;
    gPending = PendingContainer{};
    gExchangeCount = 0;
}

void RequestPileForItems(int32_t tileX, int32_t tileY, const ItemRecord* items, int32_t count) {
    if (items == nullptr || count < 1) return;
    // A pile has four entries, so with six items given the last two are not taken. A new request
    // overwrites one still waiting.
    gPending.count = std::min<int32_t>(count, kMapItemEntryCount);
    for (int32_t i = 0; i < gPending.count; ++i) gPending.items[i] = items[i];
    gPending.dirty = true;
    MapItemCreateRecord record;
    record.tileX = tileX;
    record.tileY = tileY;
    record.id = -1;
    record.exchangeCount = gExchangeCount;
    record.player = static_cast<int16_t>(gLocalPlayer);
    // Counted before the send: on the host the pile is built inside it.
    ++gExchangeCount;
    SendToAll(record);
}
