#pragma once
// The sprite of an army unit, creature or hero. Every animation is a schedule of at most 45
// keyframes (time, pixel offset, facing, frame, picture action); Animate applies the keyframes
// that are due, tells the unit when the action's event frame comes (a blow lands, a spell goes
// off) and asks it at the end of the schedule what comes next. The walk step computes its
// schedule from the type's walk data, the unit's speed, the slope and the turn, so a step looks
// and lasts the same on every machine that plays it.
//
// UnitSprite.cpp: construction, placement, anchors, the idle loop, the messages 310, 261, 311.
// UnitSpriteAnimation.cpp: Animate and the schedules (walk, attack, death, idle, special, cast).

#include "map/MapSprite.h"

#include <cstdint>
#include <cstdio>

class Unit;
struct UnitType;

inline constexpr int kKeyframeCapacity = 45;
// A keyframe's action that draws the sprite's own action.
inline constexpr uint8_t kKeyframeOwnAction = 255;
inline constexpr int kWalkStartFrameCount = 16;

struct Keyframe {
    int32_t time = 0;        // game ms
    int16_t dx = 0;          // pixel offsets applied when the keyframe is reached
    int16_t dy = 0;
    int16_t facing = 0;
    int16_t frame = 0;
    uint8_t action = kKeyframeOwnAction;
    uint8_t spare[3] = {};
};
static_assert(sizeof(Keyframe) == 16);

// The sprite's animation states (its action).
enum UnitSpriteAction : int32_t {
    kUnitActionStand = 0,
    kUnitActionWalk = 1,
    kUnitActionFight = 2,
    kUnitActionDie = 3,
    kUnitActionIdleAct = 4,
    kUnitActionSpecial = 6,
    kUnitActionCast = 7,
};

// The type's animation flags (kSpriteFlag* of the type record).
uint16_t AnimationFlagsOf(const UnitType& type);

// Game ms of one tile's attack animation by rate (0-99).
inline constexpr int kAttackRateEntries = 100;
extern const int32_t kAttackTimeByRate[kAttackRateEntries];
// Where walk steps begin in the walk pictures, taken in turn so that units starting together do
// not step in lockstep.
extern const int16_t kWalkStartFrames[kWalkStartFrameCount];
extern int16_t gStartFrameCursor;
// Cycles the three remains animations of units of remains class 1.
extern int16_t gDeathAnimationCycle;

// Slope rules of the walk step.
inline constexpr uint32_t kAbilityNoSlope = 1u << 20;
inline constexpr uint32_t kAbilityFlies = 1u << 21;
inline constexpr uint32_t kAbilitySureFooted = 1u << 1;
inline constexpr uint32_t kAbilityTransport = 1u << 24;
inline constexpr int32_t kMaxWalkSpeed = 30;

class UnitSprite : public MapSprite {
public:
    UnitSprite(uint32_t code, int32_t action, int32_t facing, int32_t frame, int32_t serial);
    ~UnitSprite() override;

    // --- slots ---
    void SetPosition(int32_t x, int32_t y, GameObject* owner) override;
    // Draws the current frame; the unit's emblem, circles and conditions come with the drawing code.
    void Draw(const ViewRect* clip) override;
    bool Animate(int32_t now) override;
    bool PlayRandomIdle() override;
    // The scenario record is written by the drawing and saving code; until then nothing.
    void WriteRecord(FILE* file) override {}
    void StartDeath() override { StartDeathAnimation(-1); }
    void StopAnimation() override;
    int32_t AnchorX(int32_t index) const override;
    int32_t AnchorY(int32_t index) const override;
    void GetPixelPosition(int32_t index, int32_t* x, int32_t* y) const override;
    uint32_t DeathAnimationCode() const override { return deathAnimationCode; }
    bool HasIdleLoop() const override { return idleLoop != 0; }

    // --- animations ---
    // One step to a neighbouring tile. speed is the sender's step speed; the controlling
    // machine takes the unit's own.
    void StartWalkStep(int32_t tx, int32_t ty, int32_t speed);
    // facing -1 keeps the current facing; rate -1 takes the unit's current speed.
    void StartAttackAnimation(int32_t facing, int32_t rate);
    void StartSpecialAnimation();
    void StartCastAnimation(int32_t facing);
    void StartDeathAnimation(int32_t facing);
    void PlayIdleAct();
    // direction -1 counter-clockwise, +1 clockwise.
    void IdleTurn(int32_t direction);
    void IdleTurnTwice(int32_t direction);
    // Every keyframe from now on, 50 ms apart (livestock collected by a killer).
    void HurrySchedule();

    // --- messages 310, 311, 261 ---
    void SendWalkStep(int32_t tx, int32_t ty);
    void SendAttack(int32_t facing);
    void SendSpecialAnimationMessage();

    // --- queries ---
    Unit* OwnerUnit() const;
    const Keyframe& KeyframeAt(int i) const { return keyframes[i]; }
    int32_t LastStep() const { return lastStep; }
    int32_t CurrentStep() const { return currentStep; }
    bool IsSinglePicture() const;

    // --- fields, in stored order ---
    int32_t reserved0 = 0;
    int32_t reserved1 = 0;
    uint8_t reservedByte = 1;
    uint8_t actionOverride = kKeyframeOwnAction;
    uint32_t deathAnimationCode = 0;
    Keyframe keyframes[kKeyframeCapacity];
    int32_t lastStep = 0;
    int32_t currentStep = 0;
    int16_t targetTileX = 0;
    int16_t targetTileY = 0;
    int16_t footprintSize = -1;
    int16_t soundCounter = 100;
    int16_t walkDistanceStraight = -1;
    int16_t walkFramesStraight = -1;
    int16_t walkDistanceDiagonal = -1;
    int16_t walkFramesDiagonal = -1;
    uint8_t idleLoop = 0;
    int32_t idleFrames = 0;
    int32_t nextIdleFrameTime = 0;
    int16_t conditionIconOffsetX = 30;
    int16_t conditionIconOffsetY = 20;
    uint8_t singleFacing = 0;
    uint8_t jolting = 0;
    int16_t reservedWord = 0;

private:
    const UnitType* TypeRecord() const;
    uint16_t AnimationFlags() const;
    int32_t FrameCountOf(int32_t action) const;
    // The type's row is one of the player-made heroes after the standard types.
    bool IsPlayerMadeHero() const;
    int32_t IdleFrameDelay() const;
    // Marks the fog round the tile for a new look when the unit is the local player's.
    void MarkFog(int32_t x, int32_t y, int32_t margin) const;
    // Leaves the active list and stops the running schedule.
    void StopPlaying();
    // keyframes 0..last are filled: start the schedule and apply what is due now.
    void BeginSchedule(int32_t last);
    // Fills turning keyframes from facing `from` to `to` into keyframes[first...]; returns how many.
    int32_t FillTurn(int32_t first, int32_t from, int32_t to, int32_t startTime, int32_t interval);
    void UpdateHitBox();
};
