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

// Entries encoded per write while saving: a buffer on the stack instead of the whole body.
constexpr int32_t kEntriesPerWrite = 200;
static_assert(kObjectIdCount % kEntriesPerWrite == 0);
constexpr int32_t kTailBytes = kObjectChunkBodySize - kIdTableBytes;

// The stored entry: player, current player, in-use byte, three bytes of padding, a four-byte
// object slot written as 0, tombstone time, registration time. The padding and the slot are left
// as they are: the writer clears its buffer once.
void EncodeEntry(const ObjectIdEntry& entry, uint8_t* out) {
    StoreI16(out, entry.player);
    StoreI16(out + 2, entry.currentPlayer);
    out[4] = entry.inUse;
    StoreI32(out + 12, entry.tombstoneTime);
    StoreU32(out + 16, entry.registrationTime);
}

void DecodeEntry(const uint8_t* in, ObjectIdEntry& entry) {
    entry.player = LoadI16(in);
    entry.currentPlayer = LoadI16(in + 2);
    entry.inUse = in[4];
    entry.object = nullptr;
    entry.tombstoneTime = LoadI32(in + 12);
    entry.registrationTime = LoadU32(in + 16);
}

// Checks the stored body in place, so a damaged one is refused before anything is decoded.
bool IsSoundBody(const uint8_t* body) {
    for (const uint8_t* in = body; in != body + kIdTableBytes; in += kObjectIdEntrySize) {
        const uint8_t inUse = in[4];
        if (inUse > 1) return false;
        if (inUse == 1 && (!IsValidSide(LoadI16(in)) || !IsValidSide(LoadI16(in + 2)))) return false;
    }
    for (int p = 0; p < kSideCount; ++p) {
        const int16_t next = LoadI16(body + kNextIdOffset + 2 * p);
        // A counter outside its block would hand out another player's ids.
        if (next < p * kIdsPerPlayer || next > (p + 1) * kIdsPerPlayer) return false;
    }
    for (int32_t i = 0; i < kDistanceTableSide * kDistanceTableSide; ++i) {
        const int16_t d = LoadI16(body + kDistanceOffset + 2 * i);
        if (d < 0 || d > kLongestDistance) return false;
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
    uint8_t entries[kEntriesPerWrite * kObjectIdEntrySize] = {};
    for (const ObjectIdEntry* from = mIdTable; from != mIdTable + kObjectIdCount; from += kEntriesPerWrite) {
        for (int32_t i = 0; i < kEntriesPerWrite; ++i) EncodeEntry(from[i], entries + i * kObjectIdEntrySize);
        if (std::fwrite(entries, 1, sizeof entries, file) != sizeof entries) return false;
    }
    // Counters (with two bytes of padding), timers and distances, placed as in the body.
    uint8_t tail[kTailBytes] = {};
    for (int p = 0; p < kSideCount; ++p) {
        StoreI16(tail + (kNextIdOffset - kIdTableBytes) + 2 * p, mNextId[p]);
        StoreI32(tail + (kUpdateDueOffset - kIdTableBytes) + 4 * p, mUpdateDue[p]);
    }
    for (int32_t i = 0; i < kDistanceTableSide; ++i) {
        for (int32_t j = 0; j < kDistanceTableSide; ++j) {
            StoreI16(tail + (kDistanceOffset - kIdTableBytes) + 2 * (i * kDistanceTableSide + j), mDistanceTable[i][j]);
        }
    }
    return std::fwrite(tail, 1, sizeof tail, file) == sizeof tail;
}

bool ObjectManager::Load(FILE* file) {
    if (file == nullptr) return false;
    // Every byte is read over before it is looked at, so the buffer starts uncleared.
    const auto buffer = std::make_unique_for_overwrite<uint8_t[]>(kObjectChunkBodySize);
    if (std::fread(buffer.get(), 1, kObjectChunkBodySize, file) != static_cast<size_t>(kObjectChunkBodySize)) {
        return false;
    }
    return LoadBody(buffer.get(), kObjectChunkBodySize);
}

bool ObjectManager::LoadBody(const uint8_t* body, size_t size) {
    if (body == nullptr || size != static_cast<size_t>(kObjectChunkBodySize)) return false;
    if (!IsSoundBody(body)) return false;
    const uint8_t* in = body;
    for (ObjectIdEntry& entry : mIdTable) {
        DecodeEntry(in, entry);
        in += kObjectIdEntrySize;
    }
    for (int p = 0; p < kSideCount; ++p) {
        mNextId[p] = LoadI16(body + kNextIdOffset + 2 * p);
        mUpdateDue[p] = LoadI32(body + kUpdateDueOffset + 4 * p);
    }
    for (int32_t i = 0; i < kDistanceTableSide; ++i) {
        for (int32_t j = 0; j < kDistanceTableSide; ++j) {
            mDistanceTable[i][j] = LoadI16(body + kDistanceOffset + 2 * (i * kDistanceTableSide + j));
        }
    }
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
