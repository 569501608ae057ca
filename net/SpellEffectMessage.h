#pragma once
// Game message 503, a spell's effect, urgent: the SpellCastRecord. The routine that casts sends it
// to the host (SendToHost) as its last step, with "host first" set; the host picks the targets,
// rolls what must be rolled, creates units and buildings through their own messages, clears the
// flag and sends the record to every player; every machine then applies it (timed effects, hit
// points, sprites, sounds).
//
// Files: SpellEffectMessage.cpp (the handler with the host's part), world/SpellEffectApply.cpp
// (the part every machine runs).

#include "engine/core/RecordLayout.h"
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

// What the record asks every machine to do.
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

// The record's side, object and hit-point filters.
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

// A timed effect as the record carries it.
using TimedEffectDataLayout =
    RecordLayout<TimedEffectData, 24, Field<&TimedEffectData::kind, 0>, Field<&TimedEffectData::strength, 4>,
                 Field<&TimedEffectData::values, 8>>;

struct SpellCastRecord {
    static constexpr uint16_t kType = kSpellEffectMessage;
    static constexpr bool kUrgent = true;

    int16_t casterId = -1;  // -1: only the caster sprite at the point
    uint8_t casterPlayer = 0;
    uint8_t hostFirst = 1;
    uint8_t timedEffectCount = 0;  // 0-2
    uint8_t targetCount = 0;  // 0-24
    uint8_t key = 0;
    uint8_t sound = 0;  // "STEZ%02d.wav", 0 none
    uint8_t radius = 0;  // the host replaces the targets
    uint8_t sideFilter = 0;
    uint8_t objectFilter = 0;
    uint8_t includeCaster = 0;
    uint8_t hitPointFilter = 0;
    uint8_t targetPlayers[kSpellEffectTargets] = {};
    int16_t targetIds[kSpellEffectTargets] = {};
    TimedEffectData effects[kSpellEffectTimedEffects] = {};
    uint32_t attachedSprite = 0;
    int32_t duration = 0;  // ms
    uint32_t casterSprite = 0;
    uint32_t targetSprite = 0;
    int16_t action = 0;
    int16_t spriteMode = -1;
    int16_t actionValues[kSpellEffectTargets] = {};  // A, B, C, D, E or one per target
    int16_t cellX[kSpellEffectTargets] = {};
    int16_t cellY[kSpellEffectTargets] = {};
    uint32_t code = 0;
    int32_t hostTime = 0;
    uint32_t excludedFlags = 0;
    uint32_t requiredFlags = 0;
    int32_t pointX = 0;
    int32_t pointY = 0;

    using R = SpellCastRecord;
    using Layout = RecordLayout<
        R, kSpellEffectRecordSize, Field<&R::casterId, 0>, Field<&R::casterPlayer, 2>, Field<&R::hostFirst, 3>,
        Field<&R::timedEffectCount, 4>, Field<&R::targetCount, 5>, Field<&R::key, 6>, Field<&R::sound, 7>,
        Field<&R::radius, 8>, Field<&R::sideFilter, 9>, Field<&R::objectFilter, 10>, Field<&R::includeCaster, 11>,
        Field<&R::hitPointFilter, 12>, Field<&R::targetPlayers, 13>, Field<&R::targetIds, 37>,
        NestedField<&R::effects, 85, TimedEffectDataLayout>, Field<&R::attachedSprite, 133>, Field<&R::duration, 137>,
        Field<&R::casterSprite, 141>, Field<&R::targetSprite, 145>, Field<&R::action, 149>,
        Field<&R::spriteMode, 151>, Field<&R::actionValues, 153>, Field<&R::cellX, 201>, Field<&R::cellY, 249>,
        Field<&R::code, 297>, Field<&R::hostTime, 301>, Field<&R::excludedFlags, 305>, Field<&R::requiredFlags, 309>,
        Field<&R::pointX, 313>, Field<&R::pointY, 317>>;

    void Encode(uint8_t out[kSpellEffectRecordSize]) const { Layout::Encode(*this, out); }
    static SpellCastRecord Decode(const uint8_t in[kSpellEffectRecordSize]) { return Layout::Decode(in); }
    // Counts within their tables (targets 0-24, timed effects 0-2), filters and action known.
    bool IsWellFormed() const;
    // The caster as target 0 (the self-targeted spells).
    void TargetCaster(const Unit& caster);
};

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
