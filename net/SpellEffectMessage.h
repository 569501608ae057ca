#pragma once
// Game message 503, a spell's effect: the 321-byte SpellCastRecord. The routine that casts sends it
// to the host with "host first" set; the host picks the targets, rolls what must be rolled,
// creates units and buildings through their own messages, clears the flag and sends the record to
// every player; every machine then applies it (timed effects, hit points, sprites, sounds).
//
// Files: SpellEffectMessage.cpp (the record's encoding, the sender and the handler with the
// host's part), world/SpellEffectApply.cpp (the part every machine runs).

#include "net/NetSession.h"
#include "world/TimedEffect.h"

#include <cstdint>

class Unit;

inline constexpr uint16_t kSpellEffectMessage = 503;
inline constexpr int kSpellEffectRecordSize = 321;
inline constexpr int kSpellEffectTargets = 24;
inline constexpr int kSpellEffectTimedEffects = 2;
// The longest spell lasts half an hour; a record beyond an hour is damaged (and its end time,
// the game clock plus the duration, could overflow).
inline constexpr int32_t kSpellEffectMaxDurationMs = 3600000;

// What the record asks every machine to do (offset 149).
enum SpellAction : int16_t {
    kSpellActionTimed = 0,
    kSpellActionDrainMana = 1,
    kSpellActionHeal = 2,
    kSpellActionCure = 3,
    kSpellActionWeather = 4,
    kSpellActionRaiseDead = 5,
    kSpellActionSummon = 6,
    kSpellActionSpellBuilding = 7,
    kSpellActionEthereal = 12,
    kSpellActionSpecialState = 13,
    kSpellActionInvisibility = 14,
    kSpellActionMissiles = 16,
    kSpellActionExperience = 17,
    kSpellActionTeleport = 18,
    kSpellActionDamage = 19,
    kSpellActionHealAndCure = 20,
    kSpellActionRaiseFromBones = 21,
    kSpellActionTimedBoost = 22,
    kSpellActionBanish = 23,
    kSpellActionIllusions = 24,
    kSpellActionMutate = 25,
    kSpellActionTransform = 26,
    kSpellActionResources = 28,
};

// Side filter (offset 9), object filter (10), hit-point filter (12).
enum SpellSideFilter : uint8_t { kSpellSideAny = 0, kSpellSideFriendly = 1, kSpellSideEnemy = 2 };
enum SpellObjectFilter : uint8_t { kSpellObjectsAll = 0, kSpellObjectsUnits = 1, kSpellObjectsBuildings = 2 };
enum SpellHitPointFilter : uint8_t {
    kSpellHitPointsAny = 0,
    kSpellHitPointsDead = 1,
    kSpellHitPointsWounded = 2,
    kSpellHitPointsFull = 3,
    kSpellHitPointsLiving = 4,
};

// Sprite codes are four letters stored so that the bytes read as the letters.
constexpr uint32_t SpellSpriteCode(const char (&code)[5]) {
    return static_cast<uint32_t>(static_cast<uint8_t>(code[0])) |
           static_cast<uint32_t>(static_cast<uint8_t>(code[1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(code[2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(code[3])) << 24;
}

// Field order and widths as the payload stores them (offsets in the comments).
struct SpellCastRecord {
    int16_t casterId = -1;                         // 0; -1: only the caster sprite at the point
    uint8_t casterPlayer = 0;                      // 2
    uint8_t hostFirst = 1;                         // 3
    uint8_t timedEffectCount = 0;                  // 4: 0-2
    uint8_t targetCount = 0;                       // 5: 0-24
    uint8_t key = 0;                               // 6
    uint8_t sound = 0;                             // 7: "STEZ%02d.wav", 0 none
    uint8_t radius = 0;                            // 8: the host replaces the targets
    uint8_t sideFilter = 0;                        // 9
    uint8_t objectFilter = 0;                      // 10
    uint8_t includeCaster = 0;                     // 11
    uint8_t hitPointFilter = 0;                    // 12
    uint8_t targetPlayers[kSpellEffectTargets] = {};   // 13
    int16_t targetIds[kSpellEffectTargets] = {};       // 37
    TimedEffectData effects[kSpellEffectTimedEffects] = {};   // 85, 109
    uint32_t attachedSprite = 0;                   // 133
    int32_t duration = 0;                          // 137, ms
    uint32_t casterSprite = 0;                     // 141
    uint32_t targetSprite = 0;                     // 145
    int16_t action = 0;                            // 149
    int16_t spriteMode = -1;                       // 151
    int16_t actionValues[kSpellEffectTargets] = {};    // 153: A, B, C, D, E or one per target
    int16_t cellX[kSpellEffectTargets] = {};           // 201
    int16_t cellY[kSpellEffectTargets] = {};           // 249
    uint32_t code = 0;                             // 297
    int32_t hostTime = 0;                          // 301
    uint32_t excludedFlags = 0;                    // 305
    uint32_t requiredFlags = 0;                    // 309
    int32_t pointX = 0;                            // 313
    int32_t pointY = 0;                            // 317

    void Encode(uint8_t out[kSpellEffectRecordSize]) const;
    static SpellCastRecord Decode(const uint8_t in[kSpellEffectRecordSize]);
    // Counts within their tables (targets 0-24, timed effects 0-2), filters and action known.
    bool IsWellFormed() const;
    // The caster as target 0 (the self-targeted spells).
    void TargetCaster(const Unit& caster);
};

// Sends the record to the host, urgent (a routine's last step).
void SendSpellEffect(const SpellCastRecord& record);
// Handler of 503: a damaged record is dropped and counted; with "host first" the host runs its
// part and broadcasts; otherwise every machine applies it.
void ApplySpellEffect(GameMessage* message);
// The host's part: picks the targets by radius and filters, rolls, creates units and buildings
// through their messages and clears "host first"; false drops the record (a weather record
// while dawn or dusk runs). In SpellEffectMessage.cpp.
bool RunSpellEffectHostPart(SpellCastRecord& record);
// What every machine does with a broadcast record: the action, sprites, timed effects, sprite
// mode, sound and music. In world/SpellEffectApply.cpp.
void ApplySpellEffectRecord(const SpellCastRecord& record);
