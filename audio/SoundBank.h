#pragma once
// The sound bank: every unit, building, feature, combat and announcement sound of a game, named
// by (kind, type, variant, and for named characters a name) and loaded into the sound layer only
// when first asked for. At most the capacity are loaded at once; the one unused longest makes
// room. Module-wide state, main thread only.

#include "audio/SoundBankNames.h"

#include <cstdint>

inline constexpr int16_t kBankMaxCapacity = 50;
inline constexpr int16_t kGameBankCapacity = 40;
// A throttled sound is refused until it has gone this many ageing steps without being handed out.
inline constexpr int16_t kBankThrottleAge = 20;

// GetBankSound results besides a sound id.
inline constexpr int32_t kBankThrottled = -1;
inline constexpr int32_t kBankFailed = -3;

struct BankSlot {
    uint8_t loaded;
    int32_t soundId;    // slot + kBankIdBase while loaded, -1 otherwise
    int16_t listIndex;  // the loaded-list entry tracking it, -1 for none
};

struct BankListEntry {
    int32_t slot;  // -1 for a free entry
    int16_t age;   // ageing steps since the sound was last handed out
};

struct SoundBankState {
    uint8_t built;
    int16_t capacity;
    int16_t loadedCount;
    BankSlot slots[kBankSlotCount];
    BankListEntry loaded[kBankMaxCapacity];
    // A named character's voice set; an empty name is a free set.
    char voiceSetNames[kBankVoiceSets][kBankVoiceSetName];
};

extern SoundBankState gSoundBank;

// The local player's hero as the bank names its sounds: its sprite's code (the replies of hero
// types) and its unit type code (spells and mana). False when the local player has no hero in
// play. The world installs it; while it is null there is no hero.
using LocalHeroCodeQuery = bool (*)(uint32_t* spriteCode, uint32_t* typeCode);
extern LocalHeroCodeQuery gLocalHeroCodeQuery;

// The world's type tables as the bank names sounds after them. The sound layer stands below the
// world, so the world's sound code installs these; while they are null no type has a code.
enum class BankTypeTable : uint8_t { kUnits, kBuildings, kFeatures };
struct BankTypeCodes {
    // The code of a type slot (within the table's kBank...TypeSlots), 0 for an empty slot.
    uint32_t (*codeOf)(BankTypeTable table, int16_t type) = nullptr;
    // How many unit types are loaded; the slots from there on are hero types.
    int16_t (*unitTypeCount)() = nullptr;
};
extern BankTypeCodes gBankTypeCodes;

// Empties the bank with room for capacity (at most 50) sounds; nothing when built. True.
bool BuildSoundBank(int16_t capacity);
// Unloads every sound and empties the bank; the voice-set names stay. True.
bool FreeSoundBank();
// The sound id of the sound, loading it when needed; kBankThrottled when throttle is set and the
// sound was handed out within the last 20 ageing steps; kBankFailed when it cannot be had. name
// is a named character's own name for kinds 2, 3 and 9 (null or empty for none).
int32_t GetBankSound(int16_t kind, int16_t type, int16_t variant, uint8_t throttle, const char* name);
// Unloads a slot's sound, stopping its playing voices. True, also for a slot not loaded; false
// when the bank is not built or the slot lies outside the table.
bool FreeBankSound(int32_t slot);
// Registers the sound of a tuple under slot + 200 and tracks it in list entry listIndex (-1:
// a free one). The id, or kBankFailed.
int32_t LoadBankSound(int16_t kind, int16_t type, int16_t variant, int32_t slot, int16_t listIndex, const char* name);
// One ageing step for every loaded sound.
void AgeBankSounds();
