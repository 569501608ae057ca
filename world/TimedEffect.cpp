#include "world/TimedEffect.h"

#include "engine/core/LittleEndian.h"
#include "map/TimedAnimationSprite.h"

#include <cstring>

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
    StoreI32(out + 8, effect.data.kind);
    StoreI32(out + 12, effect.data.strength);
    for (int i = 0; i < 4; ++i) StoreI32(out + 16 + 4 * i, effect.data.values[i]);
    StoreI32(out + 32, effect.expiry);
    StoreI32(out + 36, 0);
    StoreI32(out + 40, effect.key);
    StoreI32(out + 44, 0);
    StoreI32(out + 48, effect.sprite != nullptr ? effect.sprite->serial : kNoSpriteSerial);
}

bool DecodeTimedEffectChunk(const uint8_t* bytes, size_t size, TimedEffectRecord& out) {
    if (bytes == nullptr || size != kTimedEffectChunkSize) return false;
    if (std::memcmp(bytes, kTimedEffectTag, 4) != 0 || LoadU32(bytes + 4) != kTimedEffectChunkSize) return false;
    const int32_t key = LoadI32(bytes + 40);
    if (key < INT16_MIN || key > INT16_MAX) return false;
    TimedEffectRecord record{};
    record.data.kind = LoadI32(bytes + 8);
    record.data.strength = LoadI32(bytes + 12);
    for (int i = 0; i < 4; ++i) record.data.values[i] = LoadI32(bytes + 16 + 4 * i);
    record.expiry = LoadI32(bytes + 32);
    record.key = static_cast<int16_t>(key);
    record.spriteSerial = LoadI32(bytes + 48);
    out = record;
    return true;
}
