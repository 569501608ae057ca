// The saved-game chunk "SDIS" and the relinking of orders once the objects are rebuilt.

#include "engine/core/LittleEndian.h"
#include "map/MapSprite.h"
#include "rules/SideRecord.h"
#include "world/GameObject.h"
#include "world/ObjectManager.h"
#include "world/OrderQueue.h"
#include "world/Unit.h"

#include <cstring>
#include <memory>

namespace {

constexpr char kTag[4] = {'S', 'D', 'I', 'S'};
constexpr int32_t kIdTableBytes = kObjectIdCount * kObjectIdEntrySize;
constexpr int32_t kNextIdOffset = kIdTableBytes;
constexpr int32_t kUpdateDueOffset = kNextIdOffset + 14 + 2;
constexpr int32_t kDistanceOffset = kUpdateDueOffset + 28;
static_assert(kDistanceOffset + 800 == kObjectChunkBodySize);
static_assert(kObjectChunkBodySize == 280844);
// The largest entry of the distance table, the truncated root of 19*19 + 19*19.
constexpr int16_t kLongestDistance = 26;

struct DecodedChunk {
    ObjectIdEntry entries[kObjectIdCount];
    int16_t nextId[kSideCount];
    int32_t updateDue[kSideCount];
    int16_t distance[kDistanceTableSide][kDistanceTableSide];
};

// The stored entry: player, current player, in-use byte, three bytes of padding, a four-byte
// object slot written as 0, tombstone time, registration time.
void EncodeEntry(const ObjectIdEntry& entry, uint8_t* out) {
    StoreI16(out, entry.player);
    StoreI16(out + 2, entry.currentPlayer);
    out[4] = entry.inUse;
    std::memset(out + 5, 0, 7);
    StoreI32(out + 12, entry.tombstoneTime);
    StoreU32(out + 16, entry.registrationTime);
}

ObjectIdEntry DecodeEntry(const uint8_t* in) {
    ObjectIdEntry entry;
    entry.player = LoadI16(in);
    entry.currentPlayer = LoadI16(in + 2);
    entry.inUse = in[4];
    entry.object = nullptr;
    entry.tombstoneTime = LoadI32(in + 12);
    entry.registrationTime = LoadU32(in + 16);
    return entry;
}

bool DecodeAndCheck(const uint8_t* body, DecodedChunk& out) {
    for (int32_t id = 0; id < kObjectIdCount; ++id) {
        const ObjectIdEntry entry = DecodeEntry(body + id * kObjectIdEntrySize);
        if (entry.inUse > 1) return false;
        if (entry.inUse == 1 && (!IsValidSide(entry.player) || !IsValidSide(entry.currentPlayer))) return false;
        out.entries[id] = entry;
    }
    for (int p = 0; p < kSideCount; ++p) {
        const int16_t next = LoadI16(body + kNextIdOffset + 2 * p);
        // A counter outside its block would hand out another player's ids.
        if (next < p * kIdsPerPlayer || next > (p + 1) * kIdsPerPlayer) return false;
        out.nextId[p] = next;
        out.updateDue[p] = LoadI32(body + kUpdateDueOffset + 4 * p);
    }
    for (int32_t i = 0; i < kDistanceTableSide; ++i) {
        for (int32_t j = 0; j < kDistanceTableSide; ++j) {
            const int16_t d = LoadI16(body + kDistanceOffset + 2 * (i * kDistanceTableSide + j));
            if (d < 0 || d > kLongestDistance) return false;
            out.distance[i][j] = d;
        }
    }
    return true;
}

}  // namespace

bool ObjectManager::Save(FILE* file) const {
    if (file == nullptr) return false;
    uint8_t head[8];
    std::memcpy(head, kTag, sizeof kTag);
    // The length field is the fixed 320 other machines' readers expect, not the chunk's size.
    StoreU32(head + 4, kObjectChunkLengthField);
    if (std::fwrite(head, 1, sizeof head, file) != sizeof head) return false;
    auto body = std::make_unique<uint8_t[]>(kObjectChunkBodySize);
    std::memset(body.get(), 0, kObjectChunkBodySize);
    for (int32_t id = 0; id < kObjectIdCount; ++id) EncodeEntry(mIdTable[id], body.get() + id * kObjectIdEntrySize);
    for (int p = 0; p < kSideCount; ++p) {
        StoreI16(body.get() + kNextIdOffset + 2 * p, mNextId[p]);
        StoreI32(body.get() + kUpdateDueOffset + 4 * p, mUpdateDue[p]);
    }
    for (int32_t i = 0; i < kDistanceTableSide; ++i) {
        for (int32_t j = 0; j < kDistanceTableSide; ++j) {
            StoreI16(body.get() + kDistanceOffset + 2 * (i * kDistanceTableSide + j), mDistanceTable[i][j]);
        }
    }
    return std::fwrite(body.get(), 1, kObjectChunkBodySize, file) == static_cast<size_t>(kObjectChunkBodySize);
}

bool ObjectManager::Load(FILE* file) {
    if (file == nullptr) return false;
    auto body = std::make_unique<uint8_t[]>(kObjectChunkBodySize);
    if (std::fread(body.get(), 1, kObjectChunkBodySize, file) != static_cast<size_t>(kObjectChunkBodySize)) {
        return false;
    }
    auto decoded = std::make_unique<DecodedChunk>();
    if (!DecodeAndCheck(body.get(), *decoded)) return false;
    for (int32_t id = 0; id < kObjectIdCount; ++id) mIdTable[id] = decoded->entries[id];
    for (int p = 0; p < kSideCount; ++p) {
        mNextId[p] = decoded->nextId[p];
        mUpdateDue[p] = decoded->updateDue[p];
    }
    std::memcpy(mDistanceTable, decoded->distance, sizeof mDistanceTable);
    return true;
}

void ObjectManager::RelinkOrders() {
    for (int p = 0; p < kSideCount; ++p) {
        if (gSides[p].active == 0 || gPlayerRemoved[p] != 0) continue;
        for (GameObject* o = mPlayerLists[p]; o != nullptr;) {
            GameObject* next = o->mNextInPlayer;
            if (o->GetKind() == kObjectKindUnit) {
                auto* unit = static_cast<Unit*>(o);
                unit->Orders().RelinkTargets();
                if (!unit->Orders().IsEmpty()) {
                    (void)unit->OnStepFinished(unit->GetSprite() != nullptr ? unit->GetSprite()->action : 0);
                }
            }
            o = next;
        }
    }
}
