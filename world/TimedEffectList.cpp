/*
 * Keeps a unit's timed effects in a doubly linked list and moves them to and from saved bytes.
 * Nodes enter at the tail through Append and leave through Remove, which ExpireDue and Clear also
 * use, so the links, the sprite and the memory are handled in one place. Both loaders decode into
 * plain records first and share AppendRecords, which finds sprites in the scene; the scene must
 * therefore hold its sprites before a load.
 */
#include "world/TimedEffectList.h"

#include "map/MapSprite.h"
#include "map/Scene.h"
#include "map/TimedAnimationSprite.h"
#include "map/UnitSoundEvents.h"
#include "world/GameObject.h"

#include <cstring>
#include <vector>

namespace {

// The looping sound of the effect that is first in the list.
constexpr int16_t kEffectSoundChannel = 10;
// A unit holds a handful of effects; a file claiming more is damaged, and reading stops there
// rather than growing without bound.
constexpr size_t kMaxLoadedEffects = 4096;

TimedAnimationSprite* FindEffectSprite(int32_t serial) {
    if (serial == kNoSpriteSerial || gScene == nullptr) return nullptr;
    for (int32_t row = 0; row < gScene->RowCount(); ++row) {
        for (MapSprite* s = gScene->RowHead(row); s != nullptr; s = s->GetNextInRow()) {
            // The kind test is what makes the downcast valid; a sprite of another kind with this
            // serial is passed over.
            if (s->serial == serial && s->GetSpriteKind() == kSpriteKindTimedAnimation) {
                return static_cast<TimedAnimationSprite*>(s);
            }
        }
    }
    return nullptr;
}

MapSprite* OwnerSprite(const TimedEffect& node) { return node.owner != nullptr ? node.owner->GetSprite() : nullptr; }

}  // namespace

void TimedEffectList::Init() {
    mHead = nullptr;
    mTail = nullptr;
}

bool TimedEffectList::Append(TimedEffect* node) {
    node->next = nullptr;
    node->prev = mTail;
    if (mTail != nullptr) {
        mTail->next = node;
    } else {
        mHead = node;
    }
    mTail = node;
    return true;
}

TimedEffect* TimedEffectList::Add(const TimedEffectData& data, int32_t expiry, GameObject* owner,
                                  TimedAnimationSprite* sprite, int16_t key) {
    auto* node = new TimedEffect;
    node->Init(&data, expiry, owner, sprite, key);
    (void)Append(node);
    return node;
}

// The list is searched by address before the node is touched, so null is ignored too. Once found,
// a missing neighbour means that the head or tail moves instead: removing the only node sets both
// to null.
void TimedEffectList::Remove(TimedEffect* node) {
    bool found = false;
    for (TimedEffect* n = mHead; n != nullptr; n = n->next) {
        if (n == node) {
            found = true;
            break;
        }
    }
    if (!found) return;
    if (node->prev != nullptr) {
        node->prev->next = node->next;
    } else {
        mHead = node->next;
    }
    if (node->next != nullptr) {
        node->next->prev = node->prev;
    } else {
        mTail = node->prev;
    }
    node->ReleaseSprite();
    delete node;
}

void TimedEffectList::Clear() {
    while (mHead != nullptr) Remove(mHead);
}

bool TimedEffectList::ExpireDue(int32_t now) {
    bool expired = false;
    for (TimedEffect* node = mHead; node != nullptr;) {
        // Read before Remove, which frees the node.
        TimedEffect* next = node->next;
        if (now >= node->expiry) {
            if (MapSprite* sprite = OwnerSprite(*node)) {
                PostUnitSoundEvent(sprite, 0, kEffectSoundChannel);
                expired = true;
            }
            Remove(node);
        }
        node = next;
    }
    // Waits until the loop is over, because the head can change several times in one pass. With
    // expiries 100, 100 and 200 and now 100, two nodes go and the start event is posted once, for
    // the third.
    if (expired && mHead != nullptr) {
        if (MapSprite* sprite = OwnerSprite(*mHead)) PostUnitSoundEvent(sprite, 1, kEffectSoundChannel);
    }
    // Says nothing about whether an effect expired: the result is true even for an empty list.
    return true;
}

// Only a greater strength replaces the candidate: of 3, 5 and 5 the first 5 is returned. The
// pointer leads into the node and dies with it; null means no effect of the kind.
const TimedEffectData* TimedEffectList::FindStrongest(int16_t kind) const {
    const TimedEffectData* strongest = nullptr;
    for (const TimedEffect* node = mHead; node != nullptr; node = node->next) {
        if (static_cast<int16_t>(node->data.kind) != kind) continue;
        if (strongest == nullptr || node->data.strength > strongest->strength) strongest = &node->data;
    }
    return strongest;
}

TimedEffect* TimedEffectList::FindByKey(int16_t key) const {
    for (TimedEffect* node = mHead; node != nullptr; node = node->next) {
        if (node->key == key) return node;
    }
    return nullptr;
}

int32_t TimedEffectList::Count() const {
    int32_t count = 0;
    for (const TimedEffect* node = mHead; node != nullptr; node = node->next) ++count;
    return count;
}

bool TimedEffectList::Save(FILE* file) const {
    for (const TimedEffect* node = mHead; node != nullptr; node = node->next) {
        if (!node->Save(file)) return false;
    }
    return true;
}

bool TimedEffectList::Load(FILE* file, GameObject* owner) {
    if (file == nullptr) return false;
    std::vector<TimedEffectRecord> records;
    for (;;) {
        // Remembered because finding the end of the chunks takes reading four bytes that may
        // belong to the next chunk.
        const long start = std::ftell(file);
        uint8_t bytes[kTimedEffectChunkSize];
        const size_t got = std::fread(bytes, 1, 4, file);
        // Fewer than four bytes, as at the end of the file, also end the run normally; only after
        // a matching tag is a short or bad chunk an error.
        if (got < 4 || std::memcmp(bytes, kTimedEffectTag, 4) != 0) {
            // Not ours: the next chunk of the unit begins here.
            if (start < 0 || std::fseek(file, start, SEEK_SET) != 0) return false;
            break;
        }
        if (records.size() >= kMaxLoadedEffects) return false;
        if (std::fread(bytes + 4, 1, kTimedEffectChunkSize - 4, file) != kTimedEffectChunkSize - 4) return false;
        TimedEffectRecord record;
        if (!DecodeTimedEffectChunk(bytes, sizeof bytes, record)) return false;
        records.push_back(record);
    }
    AppendRecords(records.data(), records.size(), owner);
    return true;
}

bool TimedEffectList::LoadFromBytes(const uint8_t* bytes, size_t size, GameObject* owner) {
    // Size 0 passes and appends nothing; 104 bytes are two chunks, 105 are refused.
    if (size % kTimedEffectChunkSize != 0 || size / kTimedEffectChunkSize > kMaxLoadedEffects) return false;
    std::vector<TimedEffectRecord> records(size / kTimedEffectChunkSize);
    for (size_t i = 0; i < records.size(); ++i) {
        if (!DecodeTimedEffectChunk(bytes + i * kTimedEffectChunkSize, kTimedEffectChunkSize, records[i])) {
            return false;
        }
    }
    AppendRecords(records.data(), records.size(), owner);
    return true;
}

// A serial with no match gives a null sprite, and the effect is still added.
void TimedEffectList::AppendRecords(const TimedEffectRecord* records, size_t count, GameObject* owner) {
    for (size_t i = 0; i < count; ++i) {
        const TimedEffectRecord& r = records[i];
        (void)Add(r.data, r.expiry, owner, FindEffectSprite(r.spriteSerial), r.key);
    }
}

void TimedEffectList::HideSprites() {
    for (TimedEffect* node = mHead; node != nullptr; node = node->next) {
        if (node->sprite == nullptr) continue;
        node->sprite->hiddenWithParent = 1;
        node->sprite->Invalidate();
    }
}

void TimedEffectList::ShowSprites() {
    for (TimedEffect* node = mHead; node != nullptr; node = node->next) {
        if (node->sprite == nullptr) continue;
        node->sprite->hiddenWithParent = 0;
        node->sprite->Invalidate();
    }
}
