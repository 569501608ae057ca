// The flight plan: lead, miss and fly-on at construction, then the steps with their layers, arc
// and facings; the breath's direction and the bolts' jagged lines. Integer arithmetic throughout
// but for the facings' arctangent, so every machine plans the same flight.

#include "map/MissileSprite.h"

#include "engine/core/GameClock.h"
#include "engine/sprites/SpriteSet.h"
#include "map/FogOfWar.h"
#include "map/Map.h"
#include "map/UnitSprite.h"
#include "rules/RuleLookups.h"
#include "world/Building.h"
#include "world/GameObject.h"
#include "world/Unit.h"
#include "world/WorldVocabulary.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The odd multiples of pi/16 from -15pi/16 up, and the facing of each interval from -pi upward
// (an interval holds its lower boundary).
constexpr double kFacingBounds[16] = {
    -2.945243113125, -2.552544031375, -2.159844949625, -1.767145867875, -1.374446786125, -0.981747704375,
    -0.589048622625, -0.196349540875, 0.196349540875,  0.589048622625,  0.981747704375,  1.374446786125,
    1.767145867875,  2.159844949625,  2.552544031375,  2.945243113125,
};
// Seventeen intervals for sixteen facings: the first and last are the two halves of the same
// direction around pi, so both give 6. With y growing downwards, 0 is up, 2 right, 4 down and 6
// left; 8 to 15 lie halfway between neighbours.
constexpr int16_t kFacingOfInterval[17] = {6, 14, 7, 15, 0, 8, 1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6};

// Aim tile and pixel offsets of a miss by its size k (1-8, more counts as 8), in direction units.
struct MissOffset {
    int32_t tiles;
    int32_t pixelX;
    int32_t pixelY;
};
// Indexed by k. ApplyMiss never gets below 1, so row 0 is not used there.
constexpr MissOffset kMissOffsets[9] = {
    {0, 0, 0}, {0, 8, 4}, {1, 16, 12}, {1, 24, 18}, {1, 32, 24}, {1, 40, 30}, {1, 48, 36}, {2, 56, 42}, {2, 64, 48},
};

// Buildings and airborne units count as high, which lets their shots start in an upper layer. A
// missing source or owner counts as low.
bool IsHighShooter(const MapSprite* source) {
    const GameObject* owner = source != nullptr ? source->GetOwner() : nullptr;
    if (owner == nullptr) return false;
    if (ObjectCast<Building>(owner) != nullptr) return true;
    const Unit* unit = ObjectCast<Unit>(owner);
    return unit != nullptr && (unit->GetAbilityMask() & kAbilityAirborne) != 0;
}

}  // namespace

// Steps per tile in quarters: the step count is distance times factor divided by 4. Six tiles with
// factor 6 give 36 >> 2 = 9 steps, before clamping. If several flags are set, the first one tested
// wins.
int32_t MissileSprite::StepFactor() const {
    if ((flags & kMissileFactor6) != 0) return 6;
    if ((flags & kMissileFactor12) != 0) return 12;
    if ((flags & kMissileFactor15) != 0) return 15;
    return 4;
}

int16_t MissileSprite::FacingBetween(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    // Two equal points give an angle of 0 and so facing 2. The count of boundaries at or below the
    // angle is the interval's index: straight up, -pi/2, passes four of them and gives facing 0.
    const double a = std::atan2(static_cast<double>(y2 - y1), static_cast<double>(x2 - x1));
    int count = 0;
    while (count < 16 && a >= kFacingBounds[count]) ++count;
    return kFacingOfInterval[count];
}

void MissileSprite::ClampTargetTile() {
    if (gMap == nullptr) return;
    // The inner maximum keeps the upper bound from falling below 0, which std::clamp does not
    // allow.
    targetTileX = static_cast<int16_t>(std::clamp<int32_t>(targetTileX, 0, std::max(gMap->WidthInTiles() - 1, 0)));
    targetTileY = static_cast<int16_t>(std::clamp<int32_t>(targetTileY, 0, std::max(gMap->HeightInTiles() - 1, 0)));
}

void MissileSprite::LeadWalkingTarget(const MapSprite& target) {
    const Unit* walker = ObjectCast<Unit>(target.GetOwner());
    if (walker == nullptr) return;
    // The same step formula as in PlanFlight, so t estimates how long the missile will be on its
    // way.
    const int32_t s = std::clamp((tileDistance * StepFactor()) >> 2, kMissileMinSteps, kMissileStepCapacity);
    const int32_t t = s * StepTime();
    // v serves as the walker's time per tile and is kept at 1 or more, as it divides below.
    const int32_t v = std::max(StepTimeForSpeed(walker->GetStepSpeed()), 1);
    // Brings a negative facing into 0-7 as well: -1 becomes 7.
    const int32_t f = ((target.facing % 8) + 8) % 8;
    // Whole tiles, but fractions of a tile in pixels: a short flight may lead by pixels only.
    targetTileX = static_cast<int16_t>(targetTileX + kDirectionX[f] * (t / v));
    targetTileY = static_cast<int16_t>(targetTileY + kDirectionY[f] * (t / v));
    // With t 500 and v 200 the tile moves by 2, but the pixels by 80 across or 60 down, which is
    // two and a half tiles of 32 by 24. Multiplying before dividing keeps that half.
    targetPixelX += kDirectionX[f] * (t * 32 / v);
    targetPixelY += kDirectionY[f] * (t * 24 / v);
    ClampTargetTile();
}

// A roll up to and including the chance hits and leaves the aim alone. No new random number is
// drawn: the roll decides both the size and the side of the miss.
void MissileSprite::ApplyMiss(int32_t roll, int32_t chance) {
    if (roll <= chance) return;
    // The miss grows with the excess of the roll and with the distance. Roll 200 against chance
    // 100 at 9 tiles gives 3 + 2 + 1 = 6, so one tile and 48 by 36 pixels.
    const int32_t k = std::min(((roll - chance) >> 5) + (tileDistance >> 2) + 1, 8);
    // A turn of 2 or 6 eighths is a right angle to one side or the other of the line of fire; the
    // roll's lowest bit chooses.
    const int32_t turn = (roll & 1) != 0 ? 2 : 6;
    const int32_t d = (DirectionBetween(startTileX, startTileY, targetTileX, targetTileY) + turn) % 8;
    const MissOffset& miss = kMissOffsets[k];
    targetTileX = static_cast<int16_t>(targetTileX + kDirectionX[d] * miss.tiles);
    targetTileY = static_cast<int16_t>(targetTileY + kDirectionY[d] * miss.tiles);
    // The result may lie off the map; FinishConstruction clamps the tile afterwards.
    targetPixelX += kDirectionX[d] * miss.pixelX;
    targetPixelY += kDirectionY[d] * miss.pixelY;
}

void MissileSprite::FlyOn() {
    if ((flags & kMissileFlyOn) == 0 || tileDistance >= maxRange) return;
    // Stretches the line from start through aim to the full range: start 100, aim 228, distance 4
    // and range 10 give 100 + 128 * 10 / 4 = 420. FinishConstruction keeps tileDistance at 1 or
    // more, so the division is defined.
    targetPixelX = startPixelX + (targetPixelX - startPixelX) * maxRange / tileDistance;
    targetPixelY = startPixelY + (targetPixelY - startPixelY) * maxRange / tileDistance;
    int32_t tx = 0;
    int32_t ty = 0;
    Map::PixelToTile(targetPixelX, targetPixelY, &tx, &ty);
    targetTileX = static_cast<int16_t>(tx);
    targetTileY = static_cast<int16_t>(ty);
    // Just the tile is brought back onto the map; the target pixels stay on the stretched line.
    ClampTargetTile();
}

void MissileSprite::FinishConstruction(const MapSprite* target) {
    const int32_t dx = startTileX - targetTileX;
    const int32_t dy = startTileY - targetTileY;
    // Rounded to the nearest tile, and at least 1 when both tiles are the same. It must be set
    // first, since the lead, the miss, the fly-on and the step count all use it.
    tileDistance = std::max(static_cast<int32_t>(std::sqrt(static_cast<double>(dx * dx + dy * dy)) + 0.5), 1);

    // Only a unit in its walk action is led; other targets are aimed at where they stand.
    if (target != nullptr && target->kind == kSpriteKindUnit && target->action == kUnitActionWalk &&
        (flags & kMissileNoLead) == 0) {
        LeadWalkingTarget(*target);
    }

    // Every machine misses alike: units and towers both take the roll their shot message carried.
    GameObject* shooter = source != nullptr ? source->GetOwner() : nullptr;
    const GameObject* aimed = target != nullptr ? target->GetOwner() : nullptr;
    if (const Unit* unit = ObjectCast<Unit>(shooter)) {
        // The low byte of the first sprite action's extra value is the roll, 0 to 255. The aimed
        // object is null when the shot has no target sprite.
        ApplyMiss(unit->SpriteActions()[0].extraValue & 0xFF, unit->ComputeHitChance(aimed));
    } else if (Building* tower = ObjectCast<Building>(shooter)) {
        ApplyMiss(tower->SpriteActions()[0].extraValue & 0xFF, tower->ComputeHitChance(aimed));
    }

    // Comes after the miss, so a missed shot flies on along its missed line.
    FlyOn();
    // Needed again because FlyOn may return early, leaving a missed tile unclamped.
    ClampTargetTile();
    position = 0;
    nextStepTime = gGameTimeMs + StepTime();
    PlanFlight();
    // Has to follow PlanFlight, whose steps the bolt points are built from.
    if (IsBolt()) JitterBolts();
    if (isBreath != 0) SetBreathDirection();
}

void MissileSprite::PlanFlight() {
    // Breath does not use steps; SetBreathDirection gives it what it needs.
    if (isBreath != 0) return;
    const int32_t n = IsBolt() ? boltPointCount
                               : std::clamp((tileDistance * StepFactor()) >> 2, kMissileMinSteps, kMissileStepCapacity);
    stepCount = static_cast<int16_t>(n);
    const bool srcHigh = IsHighShooter(source);
    const bool tgtFlies = (flags & kMissileAtFlier) != 0;

    for (int32_t k = 0; k < n; ++k) {
        MissileStep& step = steps[k];
        // Counting from k + 1 puts the last step exactly on the target and the first already one
        // part away from the start: 100 to 200 in four steps gives 125, 150, 175, 200.
        step.tileX = static_cast<int16_t>(startTileX + (targetTileX - startTileX) * (k + 1) / n);
        step.tileY = static_cast<int16_t>(startTileY + (targetTileY - startTileY) * (k + 1) / n);
        step.pixelX = startPixelX + (targetPixelX - startPixelX) * (k + 1) / n;
        step.pixelY = startPixelY + (targetPixelY - startPixelY) * (k + 1) / n;
        step.tileChanged =
            k >= 1 && (step.tileX != steps[k - 1].tileX || step.tileY != steps[k - 1].tileY) ? 1 : 0;
        // A straight flight stays in layer 2 throughout against a flier, and for its first half
        // from a high shooter. An arc replaces these values below.
        step.layer = (srcHigh && k < n / 2) || tgtFlies ? 2 : 0;
        step.facing = 0;
    }

    uint32_t arc = 0;
    for (uint32_t bit : {kMissileLowArc, kMissileHighArc, kMissileVeryHighArc}) {
        // The first flag found wins, in the order low, high, very high.
        if (arc == 0 && (flags & bit) != 0) arc = bit;
    }
    // Flights of four steps or fewer stay straight even with an arc flag.
    if (arc != 0 && n > 4) {
        // floor of the half height difference, then the signed sum divided by the steps.
        const int32_t f = std::abs((((targetPixelY - startPixelY) >> 1) + (targetPixelX - startPixelX)) / n);
        const int32_t parts = arc == kMissileVeryHighArc ? 7 : 5;
        int16_t o = 0;
        for (int32_t k = 0; k < n; ++k) {
            int32_t segment = 1;
            for (int32_t i = 1; i < parts; ++i) {
                // Finds the last part that has begun by step k. Ten steps in five parts begin at
                // 0, 2, 4, 6 and 8, so each part lasts two steps.
                if (k >= n * i / parts) segment = i + 1;
            }
            MissileStep& step = steps[k];
            int32_t change = 0;
            int32_t layer = 0;
            if (arc == kMissileLowArc) {
                static constexpr int32_t kDivisor[5] = {-4, -8, 0, 8, 4};
                const int32_t divisor = kDivisor[segment - 1];
                // f is not negative, so rise and fall truncate alike. With f 32 and ten steps, the
                // running offset goes -8, -16, -20, -24, -24, -24, -20, -16, -8, 0: up, level, and
                // back to the straight line.
                change = divisor == 0 ? 0 : (divisor < 0 ? -(f / -divisor) : f / divisor);
                switch (segment) {
                    case 1: layer = srcHigh ? 2 : 0; break;
                    case 2: layer = srcHigh ? 2 : 1; break;
                    case 3: layer = srcHigh || tgtFlies ? 2 : 1; break;
                    case 4: layer = tgtFlies ? 2 : 1; break;
                    default: layer = tgtFlies ? 2 : 0; break;
                }
            } else if (arc == kMissileHighArc) {
                static constexpr int32_t kDivisor[5] = {-2, -4, 0, 4, 2};
                const int32_t divisor = kDivisor[segment - 1];
                change = divisor == 0 ? 0 : (divisor < 0 ? -(f / -divisor) : f / divisor);
                static constexpr int32_t kLayer[5] = {-1, 2, 3, 2, -2};
                layer = kLayer[segment - 1];
                // The marks -1 and -2 stand for the two ends of the arc, whose layer depends on
                // the shooter at the start and the target at the end.
                if (layer == -1) layer = srcHigh ? 2 : 1;
                if (layer == -2) layer = tgtFlies ? 2 : 1;
            } else {
                static constexpr int32_t kChangeTimes2[7] = {-4, -2, -1, 0, 1, 2, 4};
                static constexpr int32_t kLayer[7] = {2, 4, 5, 6, 5, 4, 2};
                const int32_t c = kChangeTimes2[segment - 1];
                // Whole multiples of f, or f / 2 truncated.
                change = c == -1 ? -(f / 2) : c == 1 ? f / 2 : c / 2 * f;
                layer = kLayer[segment - 1];
            }
            // The offset is a running sum, so a part sets how steeply the missile climbs or falls,
            // not its height.
            o = static_cast<int16_t>(o + change);
            step.pixelY += o;
            step.layer = static_cast<uint8_t>(layer);
        }
        // The last step is lowered whatever its part gave it.
        if (arc == kMissileVeryHighArc) steps[n - 1].layer = 1;
    }

    // Facings are worked out after the arc has been added, so they follow the curved path. Here
    // the first and last steps alone decide a single facing for the whole flight.
    if ((flags & kMissileOneFacing) != 0) {
        if (facingCount > 1) {
            const int16_t facing = FacingBetween(steps[0].pixelX, steps[0].pixelY, steps[n - 1].pixelX, steps[n - 1].pixelY);
            for (int32_t k = 0; k < n; ++k) steps[k].facing = facing;
        }
    } else if (spinning != 0) {
        // Spinning goes through the pictures in turn regardless of direction; the maximum avoids a
        // remainder by zero.
        for (int32_t k = 0; k < n; ++k) steps[k].facing = static_cast<int16_t>(k % std::max<int16_t>(facingCount, 1));
    } else if (facingCount > 1) {
        for (int32_t k = 1; k < n; ++k) {
            int16_t facing = FacingBetween(steps[k - 1].pixelX, steps[k - 1].pixelY, steps[k].pixelX, steps[k].pixelY);
            // With 8 pictures the halfway facings fold onto the main ones: 10 becomes 2.
            if (facingCount < 16) facing = static_cast<int16_t>(facing % facingCount);
            steps[k].facing = facing;
        }
        // The first step has no predecessor to measure from, so it takes over the facing of the
        // second.
        if (n > 1) steps[0].facing = steps[1].facing;
    }
    // Set last and without a comparison, so the flight's first step always counts as entering a
    // tile.
    steps[0].tileChanged = 1;
}

void MissileSprite::SetBreathDirection() {
    // The remainder folds the sixteen facings into the eight that the effect code can name: facing
    // 2 makes the code EFB2.
    breathFacing = static_cast<uint8_t>(FacingBetween(startTileX, startTileY, targetTileX, targetTileY) % 8);
    const char text[5] = {'E', 'F', 'B', static_cast<char>('0' + breathFacing), '\0'};
    breathEffectCode = MakeSpriteCode(text);
    // Facings 7, 0 and 1 are the three that point up the screen.
    breathUpward = breathFacing == 0 || breathFacing == 1 || breathFacing == 7 ? 1 : 0;
}

void MissileSprite::JitterBolts() {
    for (auto& line : boltPoints) {
        for (int32_t k = 0; k < kBoltPointCount; ++k) {
            const bool end = k == 0 || k == kBoltPointCount - 1;
            const int16_t sides = end ? 7 : 11;
            // A die of 7 with -4 gives -3 to 3, and one of 11 with -6 gives -5 to 5. The ends thus
            // stay close to shooter and target while the middle strays further.
            const int32_t bonus = end ? -4 : -6;
            const int32_t jx = RollDice(1, sides, bonus);
            const int32_t jy = RollDice(1, sides, bonus);
            line[k].x = static_cast<int16_t>(steps[k].pixelX + jx);
            line[k].y = static_cast<int16_t>(steps[k].pixelY + jy);
        }
    }
    if (gFogOfWar != nullptr && (gFogOfWar->IsFogEnabled() || gFogOfWar->IsShroudEnabled()) &&
        (gFogOfWar->IsTileVisible(targetTileX, targetTileY) || gFogOfWar->IsTileVisible(startTileX, startTileY))) {
        // One visible end is enough to show the bolt. With fog and shroud both off the flag is not
        // touched here.
        seen = 1;
    }
}
