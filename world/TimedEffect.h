#pragma once
// One timed effect on a unit (a spell that lasts: an armour bonus, a speed change, an immunity),
// a node of the unit's TimedEffectList, and its saved-game chunk "SSPC".

#include <cstddef>
#include <cstdint>
#include <cstdio>

class GameObject;
class TimedAnimationSprite;

// The 24 bytes a spell record gives the effect, copied unchanged.
struct TimedEffectData {
    int32_t kind;          // compared as a 16-bit value
    int32_t strength;      // what the stat getters add, or a flag of 1
    int32_t values[4];     // used by some kinds (23: damage, attack style, range in values[0..2])
};
static_assert(sizeof(TimedEffectData) == 24);

// "SSPC": tag, a length that counts the whole chunk, the data, expiry, a reserved word, key, a
// reserved word and the serial of the effect sprite (-1 none).
inline constexpr uint32_t kTimedEffectChunkSize = 52;
inline constexpr int32_t kTimedEffectBodySize = 44;
inline constexpr char kTimedEffectTag[4] = {'S', 'S', 'P', 'C'};
inline constexpr int32_t kNoSpriteSerial = -1;

// A chunk as read, before anything is applied.
struct TimedEffectRecord {
    TimedEffectData data;
    int32_t expiry;
    int16_t key;
    int32_t spriteSerial;
};

class TimedEffect {
public:
    // Copies the data; links and reserved words start cleared.
    void Init(const TimedEffectData* data, int32_t expiry, GameObject* owner, TimedAnimationSprite* sprite,
              int16_t key);
    // Tells the effect sprite to finish by itself; the node does not own it.
    void ReleaseSprite();
    // False when a write fails.
    [[nodiscard]] bool Save(FILE* file) const;

    GameObject* owner = nullptr;
    TimedEffectData data{};
    TimedEffect* next = nullptr;
    TimedEffect* prev = nullptr;
    int32_t expiry = 0;
    int32_t reserved1 = 0;
    TimedAnimationSprite* sprite = nullptr;
    int16_t key = -1;      // the spell that gave the effect
    int32_t reserved2 = 0;
};

void EncodeTimedEffectChunk(const TimedEffect& effect, uint8_t out[kTimedEffectChunkSize]);
// A whole chunk, tag and length included; false when either is wrong or the key does not fit
// a spell id.
[[nodiscard]] bool DecodeTimedEffectChunk(const uint8_t* bytes, size_t size, TimedEffectRecord& out);
