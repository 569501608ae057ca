#pragma once
// How the sound bank names its sounds: the slot of each (kind, type, variant) and the file that
// holds it. Each kind owns a slot range of its own, so no two sounds ever share a slot.

#include "audio/SoundTypes.h"

#include <cstddef>
#include <cstdint>

inline constexpr int32_t kBankSlotCount = 2031;
inline constexpr int32_t kBankIdBase = 200;
inline constexpr int16_t kBankKindCount = 17;
inline constexpr int kBankVoiceSets = 8;
inline constexpr int kBankVoiceSetName = 20;  // 19 characters and the terminator
inline constexpr int32_t kBankVoiceSetSlots = 11;
inline constexpr size_t kBankFileNameSize = 64;
// The slots of the type tables the bank's ranges are laid out for; the world's tables have as many.
inline constexpr int32_t kBankUnitTypeSlots = 100;
inline constexpr int32_t kBankBuildingTypeSlots = 80;
inline constexpr int32_t kBankFeatureTypeSlots = 120;

enum BankSoundKind : int16_t {
    kBankBuilding = 0,
    kBankBuildingAmbience = 1,
    kBankUnitSelect = 2,
    kBankUnitOrder = 3,
    kBankFeatureAmbience = 4,
    kBankUnitReady = 5,
    kBankNumberedEffect = 6,
    kBankAttack = 7,
    kBankDeath = 8,
    kBankUnitDeathblow = 9,
    kBankAnnouncement = 10,
    kBankUnitAmbience = 11,
    kBankUnitBuildReply = 12,
    kBankHeroSpell = 13,
    kBankUnitConversion = 14,
    kBankHeroMana = 15,
    kBankMissile = 16,
};

// The slot of a sound; voiceSet is 0-7 for a named character's Select, Order and Deathblow
// sounds and -1 otherwise. -1 when the tuple names no sound: an unknown kind, a type or variant
// outside the kind's range, or a Select or Order variant of 0 (a unit type without replies).
int32_t BankSlotFor(int16_t kind, int16_t type, int16_t variant, int voiceSet);

// Whether a kind reads the language's speech archive rather than "SoundFX.xcr".
SoundSource BankSoundSource(int16_t kind);

// The codes the bank's names are made from.
struct BankNameCodes {
    uint32_t building = 0;      // kinds 0 and 1
    uint32_t feature = 0;       // kind 4
    uint32_t unit = 0;          // unit kinds; the hero's sprite code for hero types
    uint32_t hero = 0;          // kinds 13 and 15: the local hero's unit type code
    const char* name = nullptr; // a named character's voice-set name, kinds 2, 3 and 9
};

// Writes the file name of a sound into out; false when a code it needs is 0 (no such type, or
// no hero in play) or the tuple names no sound.
bool BuildBankFileName(int16_t kind, int16_t type, int16_t variant, const BankNameCodes& codes, char* out,
                       size_t outSize);
