#pragma once
// Every projectile on the map: arrows, bolts, stones, spell missiles, lightning bolts, breath and
// thrown livestock. A missile plans its whole flight when it is made (at most 80 steps of tile,
// pixel, height layer and picture facing, with the lead on a walking target, the miss and the
// arc), then takes one step every 25 or 50 ms of game time and looks for what it hits at each
// step. Every machine makes the same missile from the same shot, so the flight and the hits agree;
// only the host deals damage, the others show the hit.
//
// MissileSprite.cpp: the code table, construction, launch, drawing and bounds.
// MissileFlight.cpp: the flight plan, facings, the breath's direction and the bolts' jitter.
// MissileHit.cpp: the steps, the search for what is hit, damage, splash and breath.

#include "map/MapSprite.h"

#include <cstdint>

class GameObject;

inline constexpr int kMissileStepCapacity = 80;
inline constexpr int kMissileMinSteps = 2;
inline constexpr int kBoltLineCount = 5;
inline constexpr int kBoltPointCount = 20;
inline constexpr int kBreathStepCount = 8;
// The most objects one breath burns.
inline constexpr int kBreathVictimCapacity = 8;

enum MissileFlag : uint32_t {
    kMissileNoLead = 0x1,
    kMissileFastSteps = 0x2,          // a step every 25 ms, else 50
    kMissileFactor6 = 0x4,            // steps per four tiles: the first of these set, else 4
    kMissileFactor12 = 0x8,
    kMissileFactor15 = 0x10,
    kMissileOneFacing = 0x20,
    kMissileLowArc = 0x40,
    kMissileHighArc = 0x80,
    kMissileVeryHighArc = 0x100,
    kMissileFlyOn = 0x200,            // flies on to its range and pierces units
    kMissileSplash = 0x400,
    kMissileAtGround = 0x800,
    kMissileAtFlier = 0x1000,
    kMissileBolt = 0x2000,
    kMissileHeadAction5 = 0x4000,
};

struct MissileStep {
    int16_t tileX = 0;
    int16_t tileY = 0;
    int32_t pixelX = 0;
    int32_t pixelY = 0;
    uint8_t tileChanged = 0;
    uint8_t layer = 0;                // 0-1 low, 2-6 high
    int16_t facing = 0;               // picture row: 0-15, or the spin phase
};

struct BoltPoint {
    int16_t x = 0;
    int16_t y = 0;
};

// What the creator asks of the hit (set after SetDamage).
inline constexpr uint8_t kMissileSpecialNone = 0;
inline constexpr uint8_t kMissileSpecialBoost = 1;
inline constexpr uint8_t kMissileSpecialPetrify = 3;

// Per-code settings: the flags before the target bit, trail, frames and facings.
struct MissileSettings {
    uint32_t flags = 0;
    int16_t tailLength = 0;
    int16_t headFrames = 1;
    int16_t facingCount = 16;
    uint8_t spinning = 0;
    uint8_t breath = 0;
    uint8_t bolt = 0;
};

// The settings of a code ("EMA0" ...), aimed at a point or not; defaults for codes off the table.
MissileSettings MissileSettingsFor(uint32_t code, bool atPoint);
// The impact sound of a code for a unit or a building, -1 for none.
int16_t MissileImpactSound(uint32_t code, bool building);

// The breath sound's throttle, shared by all breaths of the process.
extern int32_t gBreathSoundTime;
extern uint8_t gBreathSoundToggle;

class MissileSprite : public MapSprite {
public:
    // A missile at a sprite; both sprites exist and have owners. combat is not used.
    MissileSprite(uint32_t code, MapSprite* source, MapSprite* target, int32_t combat, int32_t maxRange,
                  int32_t serial);
    // A missile at the centre of a tile.
    static MissileSprite* MissileSpriteToPoint(uint32_t code, MapSprite* source, int32_t tileX, int32_t tileY,
                                               int32_t combat, int32_t maxRange, int32_t serial);
    ~MissileSprite() override;

    // --- slots ---
    void Draw(const ViewRect* clip) override;
    bool Animate(int32_t now) override;
    bool PlayRandomIdle() override { return false; }
    // Missiles have no scenario record and are not saved.
    void WriteRecord(FILE*) override {}
    void UpdateSound() override {}
    void UpdateBounds() override;
    bool Save(FILE*) override { return true; }

    // Files the sprite at its first step; a breath shows its flame.
    void Launch();
    void SetDamage(int16_t kind, int16_t amount) {
        damageKind = kind;
        damage = amount;
    }

    // Forgets a shooter's sprite that goes away: the missile flies on but deals no damage.
    static void ForgetSource(const MapSprite* sprite);

    // 0-15 from one map point toward another: 0-7 the directions clockwise from north, 8 + i
    // halfway between i and i + 1.
    static int16_t FacingBetween(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

    // --- inner operations, public for the tests ---
    void PlanFlight();
    void SetBreathDirection();
    void JitterBolts();
    void HitObject(GameObject* object, bool playSound);
    void Splash(GameObject* object);
    void Breathe(int32_t x, int32_t y);

    // Milliseconds per step and steps per four tiles.
    int32_t StepTime() const { return (flags & kMissileFastSteps) != 0 ? 25 : 50; }
    int32_t StepFactor() const;
    bool IsBolt() const { return (flags & kMissileBolt) != 0; }

    // --- fields ---
    int16_t startTileX = 0;
    int16_t startTileY = 0;
    int16_t targetTileX = 0;
    int16_t targetTileY = 0;
    int32_t tileDistance = 1;
    int32_t startPixelX = 0;
    int32_t startPixelY = 0;
    int32_t targetPixelX = 0;
    int32_t targetPixelY = 0;
    uint32_t flags = 0;
    int16_t sourcePlayer = 0;
    int16_t stepCount = 0;
    MissileStep steps[kMissileStepCapacity];
    int32_t nextStepTime = 0;
    int16_t position = 0;
    MapSprite* source = nullptr;
    int16_t damage = 0;
    int16_t damageKind = 0;
    uint8_t special = kMissileSpecialNone;
    uint8_t specialValue = 0;
    uint8_t spinning = 0;
    int16_t tailLength = 0;
    int16_t headFrames = 1;
    int16_t facingCount = 16;
    int16_t maxRange = 0;
    BoltPoint boltPoints[kBoltLineCount][kBoltPointCount];
    uint8_t boltHitDone = 0;
    int16_t boltPointCount = kBoltPointCount;
    uint8_t boltRed[kBoltLineCount] = {};
    uint8_t boltGreen[kBoltLineCount] = {};
    uint8_t boltBlue[kBoltLineCount] = {};
    uint8_t isBreath = 0;
    uint8_t breathFacing = 0;
    uint8_t breathDone = 0;
    uint8_t breathUpward = 0;
    uint32_t breathEffectCode = 0;

private:
    struct PointTag {};
    MissileSprite(PointTag, uint32_t code, MapSprite* source, int32_t tileX, int32_t tileY, int32_t maxRange,
                  int32_t serial);
    // Steps 1-3 of construction, common to both constructors.
    void InitCommon(MapSprite* source, int32_t maxRange, bool atPoint);
    // Steps 8-14 once the aim is known; target is null for a point.
    void FinishConstruction(const MapSprite* target);
    void LeadWalkingTarget(const MapSprite& target);
    void ApplyMiss(int32_t roll, int32_t chance);
    void FlyOn();
    void ClampTargetTile();
    // The shooter's owner while it lives, else null: only then do hits deal damage.
    GameObject* LivingSourceOwner() const;
    // Finds and hits what lies at the current step; true when the missile stops.
    bool SearchAndHit(bool* splashed);
    bool HitCandidate(GameObject* candidate, const MissileStep& step, bool* splashed);
    void AnimateBolt();
    void SpawnAtStep(const MissileStep& step, uint32_t effect) const;
    // The hit effect another machine shows where the host deals damage.
    static void ShowHitEffect(GameObject* object, int16_t amount);

    // Links of the live missiles, so a shooter's sprite that goes away is forgotten by all.
    MissileSprite* liveNext = nullptr;
    MissileSprite* livePrev = nullptr;
};
