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

inline constexpr int kParticleMaxCount = 32;
// A burst ends when its heads reach this curve point.
inline constexpr int32_t kParticleLastStep = 40;

// Colour flag bits of a burst; a burst cycles through the colours of its set bits in this order.
enum ParticleColourFlag : uint8_t {
    kParticlePaleGrey = 0x01,
    kParticleDarkRed = 0x02,
    kParticleGreen = 0x04,
    kParticleDarkBlue = 0x08,
    kParticleTeal = 0x10,
    kParticleYellow = 0x20,
    kParticleBrown = 0x40,
};
inline constexpr int kParticleColourCount = 7;

// The screen words of colour bit 1 << i: [0] in the 5-6-5 layout, [1] in 5-5-5 (top bit set).
extern const uint16_t kParticleColourWords[kParticleColourCount][2];

struct ParticleRecord {
    // The trail has run past the end of the curve; the particle is no longer drawn.
    uint8_t finished = 0;
    uint16_t colour = 0;
    int16_t curve = 0;
};

class ParticleSprite : public MapSprite {
public:
    // A burst at map pixel (x, y): count is cut to 32, colourFlags is a set of ParticleColourFlag
    // bits (none gives pale grey), curveKind and size (1 or 2) choose the curve group. The burst
    // files itself in the scene and on the active list, which destroys it when it ends, so the
    // creator keeps no pointer.
    ParticleSprite(int32_t x, int32_t y, int32_t count, int32_t colourFlags, int32_t curveKind, int32_t size,
                   int32_t serial);
    ~ParticleSprite() override;

    void Draw(const ViewRect* clip) override;
    bool Animate(int32_t now) override;
    bool PlayRandomIdle() override { return false; }
    void WriteRecord(FILE*) override {}
    void Invalidate() override;

    // The curve group (0-3) of a (kind, size) pair; any other pair takes group 0.
    static int32_t CurveGroup(int32_t curveKind, int32_t size);
    // A trail point: colour c mixed into the screen pixel b, channel by channel, c weighing
    // weight / 16. The 5-5-5 result keeps the top bit set.
    static uint16_t MixTrailPixel(uint16_t c, uint16_t b, int32_t weight, bool is555);

    // Fills gParticleCurves from the shared random generator. Every machine of a network game
    // builds the same table from the same seed, so the order of draws is fixed.
    static void BuildCurveTables();
    // Fills one curve: waits at the origin before start, moves one direction step per point
    // up to end, and may turn toward straight down every period points. length is not used.
    static void GenerateCurve(int32_t start, int32_t end, int32_t length, int32_t period,
                              int32_t direction, ParticleCurve& curve);

    int32_t lastStep = kParticleLastStep;
    int32_t nextStepTime = 0;
    // The curve point of the heads: 0 at creation, 2 more per advance.
    int32_t step = 0;
    int16_t count = 0;
    ParticleRecord particles[kParticleMaxCount];
};
