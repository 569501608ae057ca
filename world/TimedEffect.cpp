/*
 * Fills in a timed effect, lets go of its sprite, and turns its lasting values into a fixed
 * 52-byte chunk and back. ChunkBody is the one description of the 44-byte body, so encoding,
 * checking and decoding share the same offsets. Save writes what EncodeTimedEffectChunk lays out;
 * DecodeTimedEffectChunk checks a chunk and gives a plain record, from which its caller builds the
 * node. Owner, links and reserved words are not taken from the chunk.
 */
#include "world/TimedEffect.h"

#include "engine/core/LittleEndian.h"
#include "engine/core/RecordLayout.h"
#include "map/TimedAnimationSprite.h"

#include <cstring>

namespace {

constexpr int kChunkHeadSize = 8;

int32_t KeyOf(const TimedEffectRecord& record) { return record.key; }
// The cast loses nothing on a body that passed FieldsValid, because the Range around this key has
// already refused words outside -32768 to 32767.
void RestoreKey(TimedEffectRecord& record, int32_t key) { record.key = static_cast<int16_t>(key); }
template <auto Member, int Offset>
using DataField = Field<MemberPath<&TimedEffectRecord::data, Member>, Offset>;

// The key is kept in a word and must fit a spell id.
using ChunkBody =
    RecordLayout<TimedEffectRecord, kTimedEffectBodySize, DataField<&TimedEffectData::kind, 0>,
                 DataField<&TimedEffectData::strength, 4>, DataField<&TimedEffectData::values, 8>,
                 Field<&TimedEffectRecord::expiry, 24>, Reserved<28, 4>,
                 Checked<Computed<32, &KeyOf, &RestoreKey>, Range<INT16_MIN, INT16_MAX>>, Reserved<36, 4>,
                 Field<&TimedEffectRecord::spriteSerial, 40>>;

}  // namespace

void TimedEffect::Init(const TimedEffectData* source, int32_t expiryTime, GameObject* object,
                       TimedAnimationSprite* effectSprite, int16_t spellKey) {
    owner = object;
    data = source != nullptr ? *source : TimedEffectData{};
    next = nullptr;
    prev = nullptr;
    expiry = expiryTime;
    reserved1 = 0;
    sprite = effectSprite;
    key = spellKey;
    reserved2 = 0;
}

void TimedEffect::ReleaseSprite() {
    if (sprite == nullptr) return;
    // A one-shot animation whose end time has passed ends at its next frame step.
    sprite->oneShot = 1;
    sprite->endTime = 0;
    sprite = nullptr;
}

bool TimedEffect::Save(FILE* file) const {
    uint8_t bytes[kTimedEffectChunkSize];
    EncodeTimedEffectChunk(*this, bytes);
    return file != nullptr && std::fwrite(bytes, 1, sizeof bytes, file) == sizeof bytes;
}

void EncodeTimedEffectChunk(const TimedEffect& effect, uint8_t out[kTimedEffectChunkSize]) {
    std::memcpy(out, kTimedEffectTag, 4);
    StoreU32(out + 4, kTimedEffectChunkSize);
    // A pointer means nothing in a later run, so the sprite's serial is stored; a load looks the
    // sprite up again by it.
    const int32_t serial = effect.sprite != nullptr ? effect.sprite->serial : kNoSpriteSerial;
    ChunkBody::Encode(TimedEffectRecord{effect.data, effect.expiry, effect.key, serial}, out + kChunkHeadSize);
}

bool DecodeTimedEffectChunk(const uint8_t* bytes, size_t size, TimedEffectRecord& out) {
    if (bytes == nullptr || size != kTimedEffectChunkSize) return false;
    if (std::memcmp(bytes, kTimedEffectTag, 4) != 0 || LoadU32(bytes + 4) != kTimedEffectChunkSize) return false;
    const uint8_t* body = bytes + kChunkHeadSize;
    if (!FieldsValid<ChunkBody>(body)) return false;
    // Written only after the checks, so a refused chunk leaves the caller's record as it was.
    out = ChunkBody::Decode(body);
    return true;
}
