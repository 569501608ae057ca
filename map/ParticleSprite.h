#pragma once
// A short burst of single-pixel particles on the map. Each particle follows one of the curves
// built once at program start, so a burst itself costs no random draws.

#include "map/MapSprite.h"

#include <array>
#include <cstdint>

inline constexpr int kParticleCurveGroupCount = 4;
inline constexpr int kParticleCurvesPerGroup = 50;
inline constexpr int kParticleCurveCount = kParticleCurveGroupCount * kParticleCurvesPerGroup;
inline constexpr int kParticleCurvePointCount = 40;
// Both coordinates of a point past the end of its curve.
inline constexpr int16_t kParticleCurveEnd = 666;
// Every point that is not an end marker lies within this many pixels of the origin on each axis.
inline constexpr int16_t kParticleCurveReach = 38;

// One curve point in map pixels relative to the burst's origin.
struct ParticleCurvePoint {
    int16_t dx;
    int16_t dy;
};
static_assert(sizeof(ParticleCurvePoint) == 4);

using ParticleCurve = std::array<ParticleCurvePoint, kParticleCurvePointCount>;

// Curves 50g to 50g + 49 form group g; a burst takes consecutive curves of one group.
extern std::array<ParticleCurve, kParticleCurveCount> gParticleCurves;
// The next curve (0-49) of a group that a new particle takes; shared by all bursts, never reset.
extern int16_t gParticleCurveCursor;

class ParticleSprite : public MapSprite {
public:
    ParticleSprite(uint32_t code, int32_t action, int32_t facing, int32_t frame, int32_t serial)
        : MapSprite(code, action, facing, frame, serial) {
        kind = kSpriteKindParticle;
    }

    // Until the bursts are built a particle sprite holds no particles: it draws nothing and is
    // finished at its first animation step.
    void Draw(const ViewRect*) override {}
    bool Animate(int32_t) override { return false; }
    bool PlayRandomIdle() override { return false; }
    void WriteRecord(FILE*) override {}

    // Fills gParticleCurves from the shared random generator. Every machine of a network game
    // builds the same table from the same seed, so the order of draws is fixed.
    static void BuildCurveTables();
    // Fills one curve: waits at the origin before start, moves one direction step per point
    // up to end, and may turn toward straight down every period points. length is not used.
    static void GenerateCurve(int32_t start, int32_t end, int32_t length, int32_t period,
                              int32_t direction, ParticleCurve& curve);
};
