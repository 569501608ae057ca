// The saved-game chunk "SDIS" and the relinking of orders once the objects are rebuilt.

#include "engine/core/LittleEndian.h"
#include "engine/core/RecordLayout.h"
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
static_assert(kObjectChunkBodySize == 280844);
// The largest entry of the distance table, the truncated root of 19*19 + 19*19.
constexpr int16_t kLongestDistance = 26;

// Entries encoded per write while saving: a buffer on the stack instead of the whole body.
constexpr int32_t kEntriesPerWrite = 200;
static_assert(kObjectIdCount % kEntriesPerWrite == 0);

// The stored entry: player, current player, in-use byte, three bytes of padding, a four-byte
// object slot written as 0, tombstone time, registration time.
using EntryPlayer = Field<&ObjectIdEntry::player, 0>;
using EntryCurrentPlayer = Field<&ObjectIdEntry::currentPlayer, 2>;
using EntryInUse = Field<&ObjectIdEntry::inUse, 4>;
using EntryLayout = RecordLayout<ObjectIdEntry, kObjectIdEntrySize, EntryPlayer, EntryCurrentPlayer, EntryInUse,
                                 Reserved<5, 7>, Field<&ObjectIdEntry::tombstoneTime, 12>,
                                 Field<&ObjectIdEntry::registrationTime, 16>>;

// What follows the id table: the id counters (with two bytes of padding), the update timers and
// the distance table, copied to and from the manager's own arrays.
struct SavedTail {
    int16_t nextIds[kSideCount];
    int32_t updateDue[kSideCount];
    int16_t distances[kDistanceTableSide][kDistanceTableSide];
};
using TailNextIds = Field<&SavedTail::nextIds, 0>;
using TailLayout = RecordLayout<SavedTail, kObjectChunkBodySize - kIdTableBytes, TailNextIds, Reserved<14, 2>,
                                Field<&SavedTail::updateDue, 16>,
                                Checked<Field<&SavedTail::distances, 44>, Range<0, kLongestDistance>>>;

// Checks the stored body in place, so a damaged one is refused before anything is decoded.
bool IsSoundBody(const uint8_t* body) {
    for (const uint8_t* in = body; in != body + kIdTableBytes; in += kObjectIdEntrySize) {
        const uint8_t inUse = FieldValue<EntryInUse>(in);
        if (inUse > 1) return false;
        if (inUse == 1 &&
            (!IsValidSide(FieldValue<EntryPlayer>(in)) || !IsValidSide(FieldValue<EntryCurrentPlayer>(in)))) {
            return false;
        }
    }
    const uint8_t* tail = body + kIdTableBytes;
    for (int p = 0; p < kSideCount; ++p) {
        const int16_t next = FieldValue<TailNextIds>(tail, p);
        // A counter outside its block would hand out another player's ids.
        if (next < p * kIdsPerPlayer || next > (p + 1) * kIdsPerPlayer) return false;
    }
    return FieldsValid<TailLayout>(tail);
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
        for (int32_t i = 0; i < kEntriesPerWrite; ++i) EntryLayout::Encode(from[i], entries + i * kObjectIdEntrySize);
        if (std::fwrite(entries, 1, sizeof entries, file) != sizeof entries) return false;
    }
    static_assert(sizeof mNextId == sizeof SavedTail::nextIds && sizeof mUpdateDue == sizeof SavedTail::updateDue &&
                  sizeof mDistanceTable == sizeof SavedTail::distances);
    SavedTail saved;
    std::memcpy(saved.nextIds, mNextId, sizeof saved.nextIds);
    std::memcpy(saved.updateDue, mUpdateDue, sizeof saved.updateDue);
    std::memcpy(saved.distances, mDistanceTable, sizeof saved.distances);
    uint8_t tail[TailLayout::kSize];
    TailLayout::Encode(saved, tail);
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
        EntryLayout::Decode(in, entry);
        entry.object = nullptr;
        in += kObjectIdEntrySize;
    }
    const SavedTail saved = TailLayout::Decode(body + kIdTableBytes);
    std::memcpy(mNextId, saved.nextIds, sizeof mNextId);
    std::memcpy(mUpdateDue, saved.updateDue, sizeof mUpdateDue);
    std::memcpy(mDistanceTable, saved.distances, sizeof mDistanceTable);
    return true;
}

void ObjectManager::RelinkOrders() {
    for (int p = 0; p < kSideCount; ++p) {
        if (gSides[p].active == 0 || gPlayerRemoved[p] != 0) continue;
        for (GameObject* o = mPlayerLists[p]; o != nullptr;) {
            GameObject* next = o->mNextInPlayer;
            if (Unit* unit = ObjectCast<Unit>(o)) {
                unit->Orders().RelinkTargets();
                if (!unit->Orders().IsEmpty()) {
                    (void)unit->OnStepFinished(unit->GetSprite() != nullptr ? unit->GetSprite()->action : 0);
                }
            }
            o = next;
        }
    }
}
