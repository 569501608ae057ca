#pragma once
// The sprite of an army unit, creature or hero. Every animation is a schedule of at most 45
// keyframes (time, pixel offset, facing, frame, picture action); Animate applies the keyframes
// that are due, tells the unit when the action's event frame comes (a blow lands, a spell goes
// off) and asks it at the end of the schedule what comes next. The walk step computes its
// schedule from the type's walk data, the unit's speed, the slope and the turn, so a step looks
// and lasts the same on every machine that plays it.
//
// UnitSprite.cpp: construction, placement, anchors, the idle loop, kUnitStepMessage,
// kSpecialAnimationMessage and kAttackStartMessage.
// UnitSpriteAnimation.cpp: Animate and the schedules (walk, attack, death, idle, special, cast).

#include "map/MapSprite.h"
#include "rules/AbilityMask.h"
#include "rules/UnitStats.h"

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
inline constexpr uint32_t kAbilitySureFooted = 1u << 1;
inline constexpr int32_t kMaxWalkSpeed = 30;

// --- drawing and saving (UnitSpriteDraw.cpp, UnitSpriteSave.cpp) ---
// Device pictures of the status marks: frames, health and mana bars; the group digits.
inline constexpr int32_t kMarksImage = 102;
inline constexpr int32_t kGroupDigitsImage = 321;
inline constexpr int kMarkerKindCount = 7;
extern const int16_t kMarkerWidth[kMarkerKindCount];
extern const int16_t kMarkerHeight[kMarkerKindCount];
// Sprite set entry of category 4 holding the condition icons, one frame each.
inline constexpr int16_t kConditionIconEntry = 39;
// The talking unit's frame blinks on a 250 ms toggle of real time.
extern uint8_t gTalkBlink;
extern uint32_t gTalkBlinkTime;
inline constexpr uint32_t kTalkBlinkMs = 250;

// One rectangle of a device picture put down at a view position.
struct UnitMarkBlit {
    int32_t image = 0;
    int32_t sourceX = 0;
    int32_t sourceY = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t x = 0;
    int32_t y = 0;
};

// Puts the mark down clipped to the area, in the picture's transparent colour.
void DrawMark(const UnitMarkBlit& mark, const ViewRect& area);

// At most a group digit, a frame, a health bar and a mana bar, in that order.
struct UnitStatusMarks {
    int32_t count = 0;
    UnitMarkBlit blits[4];
};

inline constexpr uint32_t kSavedUnitSpriteSize = 216;
inline constexpr uint32_t kUnitScenarioRecordSize = 132;
// The player a scenario unit record names for its creation: the neutral side's machine creates it.
inline constexpr uint32_t kScenarioCreatingPlayer = 6;
// What the saved-game reader needs of an "SDSA" body to build the sprite and its unit.
struct SavedUnitSprite {
    uint32_t code = 0;
    int32_t player = 0;
    int32_t pixelX = 0;
    int32_t pixelY = 0;
    UnitStats stats{};
    int32_t action = 0;
    int32_t serial = 0;
};
SavedUnitSprite DecodeSavedUnitSprite(const uint8_t (&body)[kSavedUnitSpriteSize]);
// A player 0-6, an action 0-8, a facing 0-7, steps inside the keyframes and a position that fits
// the sprite's fields; the reader checks the code and the map itself.
[[nodiscard]] bool IsValidSavedUnitSprite(const uint8_t (&body)[kSavedUnitSpriteSize]);
// --- end of drawing and saving ---

class UnitSprite : public MapSprite {
public:
    UnitSprite(uint32_t code, int32_t action, int32_t facing, int32_t frame, int32_t serial);
    ~UnitSprite() override;

    // --- slots ---
    void SetPosition(int32_t x, int32_t y, GameObject* owner) override;
    bool Animate(int32_t now) override;
    bool PlayRandomIdle() override;
    void StartDeath() override { StartDeathAnimation(-1); }
    void StopAnimation() override;
    int32_t AnchorX(int32_t index) const override;
    int32_t AnchorY(int32_t index) const override;
    void GetPixelPosition(int32_t index, int32_t* x, int32_t* y) const override;
    uint32_t DeathAnimationCode() const override { return deathAnimationCode; }
    bool HasIdleLoop() const override { return idleLoop != 0; }

    // --- drawing (UnitSpriteDraw.cpp) ---
    // Sparkles, the status marks of a selected or talking unit, the emblem, the unit and its
    // condition icon, each clipped to the clip rectangle (view pixels, null for the whole view).
    void Draw(const ViewRect* clip) override;
    // The frame box at the position, with the emblem, the status marks, the condition icon and
    // the sparkles' margin.
    void UpdateBounds() override;
    // (x, y) from the top-left of hitBox; "AADR" answers for its whole box.
    bool HitTest(int32_t x, int32_t y) override;
    // The marks Draw would put down now, in drawing order; false when none are due.
    bool PlanStatusMarks(UnitStatusMarks& out) const;
    // 0-7 for the icon Draw shows under the unit, -1 for none.
    int32_t ConditionIcon() const;

    // --- saving (UnitSpriteSave.cpp) ---
    // "ARMH": code, the creating player 6, the pixel position and the statistics.
    void WriteRecord(FILE* file) override;
    // "SDSA", an "SDIE" per looping child, then the unit's own chunks.
    bool Save(FILE* file) override;
    // The 216-byte "SDSA" body of the sprite as it stands.
    void EncodeSavedState(uint8_t (&body)[kSavedUnitSpriteSize]) const;
    // Copies back what a restored sprite keeps from a checked "SDSA" body (the reader builds the
    // sprite and its unit from the code, player, position and statistics first).
    void RestoreSavedState(const uint8_t (&body)[kSavedUnitSpriteSize]);

    // --- item pick-up (UnitSpritePickups.cpp) ---
    // The local hero takes a resource lying next to it or opens the exchange panel for an item;
    // true when it found one that was available.
    bool CheckItemsNearby();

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

    // --- kUnitStepMessage, kAttackStartMessage, kSpecialAnimationMessage ---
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
