#include "map/ParticleSprite.h"

#include "engine/core/GameClock.h"

std::array<ParticleCurve, kParticleCurveCount> gParticleCurves{};
int16_t gParticleCurveCursor = 0;

namespace {

// Steps of direction codes 0 (straight up) to 12 (straight down) through 6 (right); a negative
// code steps as its positive mirror with dx negated.
constexpr std::array<ParticleCurvePoint, 13> kDirectionSteps = {{
    {0, -3}, {1, -3}, {1, -2}, {2, -2}, {2, -1}, {3, -1}, {3, 0},
    {3, 1},  {2, 1},  {2, 2},  {1, 2},  {1, 3},  {0, 3},
}};

// Codes beyond -12..12 fold back onto the 24-point compass, so a stray code still steps.
int32_t NormaliseDirection(int32_t direction) {
    int32_t folded = direction % 24;
    if (folded > 12) folded -= 24;
    if (folded < -12) folded += 24;
    return folded;
}

ParticleCurvePoint DirectionStep(int32_t direction) {
    const ParticleCurvePoint step = kDirectionSteps[direction < 0 ? -direction : direction];
    return direction < 0 ? ParticleCurvePoint{static_cast<int16_t>(-step.dx), step.dy} : step;
}

// One place toward straight down; both 0 and the far left end up at 12.
int32_t TurnDown(int32_t direction) {
    if (direction == 0) return 12;
    if (direction > 0) return direction < 12 ? direction + 1 : 12;
    const int32_t turned = direction - 1;
    return turned <= -12 ? 12 : turned;
}

bool OutOfReach(int32_t value) {
    return value < -kParticleCurveReach || value > kParticleCurveReach;
}

}  // namespace

void ParticleSprite::BuildCurveTables() {
    for (int group = 0; group < kParticleCurveGroupCount; ++group) {
        const bool rolledPeriod = group == 0 || group == 2;
        const bool everyDirection = group == 0 || group == 1;
        for (int i = 0; i < kParticleCurvesPerGroup; ++i) {
            const int32_t start = RollDice(1, 4, 0);
            const int32_t end = RollDice(1, 20, 19);
            const int32_t length = end - start + 1;
            int32_t period = length + 2;
            if (rolledPeriod) {
                period = RollDice(1, static_cast<int16_t>(length / 2), -1);
                if (period < 3) period = 3;
            }
            // The later groups only start into the upper half of the compass.
            const int32_t direction = everyDirection ? RollDice(1, 24, -12) : RollDice(1, 11, -6);
            GenerateCurve(start, end, length, period, direction,
                          gParticleCurves[group * kParticleCurvesPerGroup + i]);
        }
    }
}

void ParticleSprite::GenerateCurve(int32_t start, int32_t end, int32_t length, int32_t period,
                                   int32_t direction, ParticleCurve& curve) {
    direction = NormaliseDirection(direction);
    curve[0] = {0, 0};
    for (int i = 1; i < kParticleCurvePointCount; ++i) {
        if (i < start) {
            curve[i] = {0, 0};
            continue;
        }
        if (i > end) {
            curve[i] = {kParticleCurveEnd, kParticleCurveEnd};
            continue;
        }
        const ParticleCurvePoint step = DirectionStep(direction);
        const int32_t x = curve[i - 1].dx + step.dx;
        const int32_t y = curve[i - 1].dy + step.dy;
        if (OutOfReach(x) || OutOfReach(y)) {
            curve[i] = {kParticleCurveEnd, kParticleCurveEnd};
            end = i;
        } else {
            curve[i] = {static_cast<int16_t>(x), static_cast<int16_t>(y)};
        }
        // The turn roll is drawn on the leaving point too, so the draw count stays as built.
        // A period below 1 never turns rather than dividing by zero.
        if (period > 0 && (i + 1) % period == 0 && RollDice(1, 100, 0) < 70) {
            direction = TurnDown(direction);
        }
    }
}
