#pragma once
// The plain parts of a unit's record, grouped by the code that works on them. Unit holds one of
// each and hands them out by reference, so each group's code reads and writes its fields
// directly; the behaviour stays in Unit's methods.

#include <cstdint>

class MapSprite;

inline constexpr int kMergePartnerCount = 4;
inline constexpr int kCastTargetSize = 16;
inline constexpr uint8_t kNoTargetPlayer = 255;
inline constexpr uint8_t kSpriteActionEmpty = 255;

// An animation received from another machine: [0] the one playing, [1] the one waiting behind
// it. Saved in the unit's and the building's records by SavedSpriteAction.h.
struct SpriteAction {
    uint8_t kind = kSpriteActionEmpty;   // 1 walk step, 2 attack, 6 special animation, 255 empty
    int16_t damage = 0;
    int16_t attackStyle = 0;             // 1 throws carried livestock, 6 special missile
    int16_t missileParameter = 0;        // below 1 the blow lands without a missile
    int16_t extraValue = 0;
    int16_t targetId = 0;
    int16_t targetOwner = 0;
    int16_t x = 0;                       // step goal, attacker's cell or animation cell
    int16_t y = 0;
    int16_t speed = 0;                   // walk: step speed; attack: a 6-bit value
    int16_t attackValue = 0;
    uint8_t facing = 0;
    uint8_t specialType = 0;
    uint8_t specialValue = 0;
    int16_t pointX = 0;                  // target point of a missile aimed at a point
    int16_t pointY = 0;
};
static_assert(sizeof(SpriteAction) == 30);

// A saved slot's kind that the world plays (walk 1, attack 2, special 6) or empty.
bool IsKnownSpriteActionKind(uint8_t kind);

// Group moves: the formation kept and the leader followed.
struct UnitFormation {
    uint8_t shape = 1;
    uint8_t facing = 0;                  // 0-7
    uint8_t hasLeader = 0;
    int32_t leaderId = -1;               // same owner
};

// Automatic targeting and fights.
struct UnitTargeting {
    int32_t pendingTargetId = -1;        // named by the last attack message received
    int16_t pendingTargetPlayer = -1;
    int16_t hitObjectHitPoints = 0;      // what the last blow is to leave its object with
    uint8_t lastTargetPlayer = kNoTargetPlayer;
    int32_t lastTargetId = -1;
    uint8_t lastTargetKind = 0;
    uint8_t returning = 0;               // heading back to the order's return point
    int16_t searchRadius = 8;
    int16_t targetCategory = 0;
    uint8_t fighting = 0;                // cleared whenever the action is not a fight
};

// A running conversion.
struct UnitConversion {
    uint8_t converting = 0;
    int16_t radius = 0;
    int32_t end = 0;
    int32_t start = 0;
};

// A spell waiting for its cast frame.
struct UnitCast {
    uint8_t pending = 0;
    uint8_t started = 0;
    int16_t spell = 0;
    int16_t value = 0;                   // negative: cast on every machine
    uint8_t target[kCastTargetSize] = {};
};

// Conditions and the aura pass's bookkeeping.
struct UnitConditions {
    uint8_t auraCountdown = 0;           // aura passes left of the condition in the stats' aura flags
    uint8_t inCommandRadius = 0;
    uint8_t auraCountdown2 = 0;
    uint8_t diseaseTicks = 0;
    uint8_t diseasePenalty = 0;          // taken from combat and speed while diseased
    uint8_t diseased = 0;
    uint8_t diseaseImmune = 0;
    uint8_t poisoned = 0;
    uint8_t poisonImmune = 0;
};

// The timed boost: hit points paid per tick for a stance.
struct UnitBoost {
    uint8_t active = 0;
    uint8_t level = 0;                   // 0-2
    int16_t hitPointCost = 0;
    int16_t savedStance = 0;
    int32_t nextTick = 0;
    int32_t interval = 0;
    int32_t end = 0;
    MapSprite* effectSprite = nullptr;   // owned by the unit while the boost runs
};

// The timed bonus to speed, defence and resistance; the bonuses are signed (a spell may slow).
struct UnitBonus {
    uint8_t active = 0;
    int8_t speedBonus = 0;
    int8_t defenceBonus = 0;
    int8_t resistanceBonus = 0;
    int32_t end = 0;
};

// Summoned life time, invisibility, empowerment and the type's special ability.
struct UnitSpecialStates {
    int32_t expiryTime = 0;              // a summoned unit dies then; 0 none
    uint8_t noBoarding = 0;              // also blocks the attack-value modifiers
    uint8_t invisible = 0;
    int32_t invisibleEnd = 0;
    uint8_t empowered = 0;
    uint8_t canEmpower = 0;
    int32_t empowerEnd = 0;
    MapSprite* empowerSprite = nullptr;
    uint8_t extraRangedAttack = 0;       // a melee unit gains a ranged attack of kind 4, range 5
    uint8_t wantsEmpower = 0;
    int32_t specialAbility = 0;          // packed parameters of the type's special ability
    int32_t lastCatchTime = 0;           // the last cow caught
};

// Fields the saved record keeps that nothing else reads.
struct UnitSpares {
    uint8_t spareFlag = 0;
    int16_t spare = 0;
    int32_t spareTime = 0;
};
