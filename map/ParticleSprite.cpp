/*
 * Plays short bursts of coloured pixels along random paths that are worked out beforehand.
 * BuildCurveTables fills the shared gParticleCurves table through GenerateCurve, and it has to run
 * before bursts are drawn. The constructor hands consecutive curves of one group to the particles
 * by way of a shared cursor, then files the burst in the scene. From then on Animate moves the
 * common step forward on game time and asks for a redraw, while Draw reads the curve point at that
 * step and the four points before it. Draw retires single particles, but the step alone ends the
 * burst.
 */
#include "map/ParticleSprite.h"

#include "engine/core/GameClock.h"
#include "engine/core/GameState.h"
#include "engine/gfx/GraphicsDevice.h"
#include "engine/sprites/SpriteSet.h"
#include "map/Map.h"
#include "map/MapTypes.h"
#include "map/Scene.h"

#include <algorithm>

// All points are zero until BuildCurveTables has run, so a burst drawn before that would stay at
// its origin.
std::array<ParticleCurve, kParticleCurveCount> gParticleCurves{};
PROGRAM_STATE(gParticleCurves);
// An offset within a group, not an index into the whole table. All four groups share it, so a
// burst from one group also shifts where the next burst of another group starts.
int16_t gParticleCurveCursor = 0;
GAME_STATE(gParticleCurveCursor);

const uint16_t kParticleColourWords[kParticleColourCount][2] = {
    {0xDE99, 0xEF59},  // pale grey
    {0xB000, 0xD800},  // dark red
    {0x05A0, 0x82C0},  // green
    {0x0012, 0x8012},  // dark blue
    {0x0659, 0x8339},  // teal
    {0xCE40, 0xE720},  // yellow
    {0xB3CA, 0xD9EA},  // brown
};

namespace {

// Steps of direction codes 0 (straight up) to 12 (straight down) through 6 (right); a negative
// code steps as its positive mirror with dx negated.
constexpr std::array<ParticleCurvePoint, 13> kDirectionSteps = {{
    {0, -3}, {1, -3}, {1, -2}, {2, -2}, {2, -1}, {3, -1}, {3, 0},
    {3, 1},  {2, 1},  {2, 2},  {1, 2},  {1, 3},  {0, 3},
}};

// Codes beyond -12..12 fold back onto the 24-point compass, so a stray code still steps.
int32_t NormaliseDirection(int32_t direction) {
    // The remainder keeps the sign of the dividend, so both corrections are needed: 13 becomes
    // -11, 30 becomes 6 and -20 becomes 4. The result always lies in -12 to 12, as DirectionStep
    // requires.
    int32_t folded = direction % 24;
    if (folded > 12) folded -= 24;
    if (folded < -12) folded += 24;
    return folded;
}

// The absolute value indexes a table of 13 entries, so the code must already be folded. Code -6
// takes the entry {3, 0} and gives {-3, 0}.
ParticleCurvePoint DirectionStep(int32_t direction) {
    const ParticleCurvePoint step = kDirectionSteps[direction < 0 ? -direction : direction];
    return direction < 0 ? ParticleCurvePoint{static_cast<int16_t>(-step.dx), step.dy} : step;
}

// One place toward straight down; both 0 and the far left end up at 12.
int32_t TurnDown(int32_t direction) {
    // Code 3 turns to 4 and -3 to -4, so both sides bend downward. Straight up has no side to bend
    // to and flips to 12 at once; -11 would reach -12, which is written as 12.
    if (direction == 0) return 12;
    if (direction > 0) return direction < 12 ? direction + 1 : 12;
    const int32_t turned = direction - 1;
    return turned <= -12 ? 12 : turned;
}

bool OutOfReach(int32_t value) {
    return value < -kParticleCurveReach || value > kParticleCurveReach;
}

// The first advance comes later than the rest, so a new burst is seen at its origin first.
constexpr int32_t kFirstStepDelayMs = 50;
// Step 40 takes 20 advances: the first after 50 ms and 19 more at 25 ms, so a burst lives at least
// 525 ms.
constexpr int32_t kStepIntervalMs = 25;
constexpr int32_t kStepsPerAdvance = 2;
// The bounds hold every curve point (at most 38 pixels out); the redraw adds a margin on top.
constexpr int16_t kBoundsReach = 40;
constexpr int32_t kInvalidateMargin = 10;
// Points this close to the clip edge are left out.
constexpr int32_t kClipInset = 2;
constexpr int kTrailLength = 4;
// The weight out of 16 of the particle's colour in trail points 1 to 4.
constexpr int32_t kTrailWeights[kTrailLength + 1] = {16, 13, 11, 9, 7};

}  // namespace

// The cursor moves once per particle, so a burst without particles leaves it alone.
ParticleSprite::ParticleSprite(int32_t x, int32_t y, int32_t requested, int32_t colourFlags, int32_t curveKind,
                               int32_t size, int32_t serial)
    : MapSprite(MakeSpriteCode("PART"), 0, 0, 0, serial) {
    kind = kSpriteKindParticle;
    owner = nullptr;
    lastStep = kParticleLastStep;
    nextStepTime = gGameTimeMs + kFirstStepDelayMs;
    step = 0;
    // Nothing below zero: such a burst holds no particles but still lives its half second.
    count = static_cast<int16_t>(std::clamp(requested, 0, kParticleMaxCount));

    const int32_t group = CurveGroup(curveKind, size);
    const int format = gGraphics != nullptr && gGraphics->Is555() ? 1 : 0;
    uint16_t colours[kParticleColourCount];
    int colourCount = 0;
    for (int bit = 0; bit < kParticleColourCount; ++bit) {
        // Packs the chosen colours without gaps. Flags 0x05 give two entries, pale grey and green,
        // which then alternate between the particles.
        if ((colourFlags & (1 << bit)) != 0) colours[colourCount++] = kParticleColourWords[bit][format];
    }
    // Also keeps colourCount above zero, since the loop below takes a remainder by it.
    if (colourCount == 0) colours[colourCount++] = kParticleColourWords[0][format];
    for (int i = 0; i < count; ++i) {
        ParticleRecord& particle = particles[i];
        particle.finished = 0;
        particle.colour = colours[i % colourCount];
        // With group 2 and the cursor at 49 the particle takes curve 149, and the next one wraps
        // to 100, still inside the group.
        particle.curve = static_cast<int16_t>(kParticleCurvesPerGroup * group + gParticleCurveCursor);
        gParticleCurveCursor = static_cast<int16_t>((gParticleCurveCursor + 1) % kParticleCurvesPerGroup);
    }

    pixelX = static_cast<int16_t>(x);
    pixelY = static_cast<int16_t>(y);
    int32_t column = 0;
    int32_t row = 0;
    Map::PixelToTile(x, y, &column, &row);
    tileX = static_cast<int16_t>(column);
    tileY = static_cast<int16_t>(row);
    drawBounds = SpriteBox{static_cast<int16_t>(x - kBoundsReach), static_cast<int16_t>(y - kBoundsReach),
                           2 * kBoundsReach, 2 * kBoundsReach};
    // Comes last, when position, row and bounds are set, because filing in the scene makes the
    // burst reachable by others.
    if (gScene != nullptr) {
        gScene->InsertInRow(this);
        gScene->AddToActiveList(this);
    }
}

ParticleSprite::~ParticleSprite() {
    if (inRow != 0) LeaveScene();
}

// The group decides how the curves were built: groups 0 and 1 start in any direction, 2 and 3 only
// upward or sideways. Groups 0 and 2 have a rolled turn period, the other two one longer than the
// path.
int32_t ParticleSprite::CurveGroup(int32_t curveKind, int32_t size) {
    if (size == 1) return curveKind == 2 ? 1 : 0;
    if (size == 2 && (curveKind == 1 || curveKind == 2)) return curveKind == 1 ? 2 : 3;
    return 0;
}

// The next time counts from now, so a late call makes one advance and does not catch up. The
// redraw is requested before the end is reported, so the last picture is also cleared when this
// returns false.
bool ParticleSprite::Animate(int32_t now) {
    if (now < nextStepTime) return true;
    nextStepTime = now + kStepIntervalMs;
    step += kStepsPerAdvance;
    Invalidate();
    return step < lastStep;
}

void ParticleSprite::Invalidate() {
    if (gMap == nullptr) return;
    gMap->InvalidateRect(drawBounds.x - gMap->ViewOriginX(2) - kInvalidateMargin,
                         drawBounds.y - gMap->ViewOriginY(2) - kInvalidateMargin,
                         drawBounds.w + 2 * kInvalidateMargin, drawBounds.h + 2 * kInvalidateMargin, true);
}

// The two weights add up to 16, so a channel can't exceed its mask and spill into its neighbour.
// Full red 31 over 0 with weight 13 gives 403 / 16, cut to 25.
uint16_t ParticleSprite::MixTrailPixel(uint16_t c, uint16_t b, int32_t weight, bool is555) {
    const int32_t back = 16 - weight;
    auto mix = [&](int32_t shift, int32_t mask) {
        const int32_t cc = (c >> shift) & mask;
        const int32_t bb = (b >> shift) & mask;
        return ((weight * cc + back * bb) / 16) << shift;
    };
    if (is555) return static_cast<uint16_t>(0x8000 | mix(10, 0x1F) | mix(5, 0x1F) | mix(0, 0x1F));
    return static_cast<uint16_t>(mix(11, 0x1F) | mix(5, 0x3F) | mix(0, 0x1F));
}

void ParticleSprite::Draw(const ViewRect* clip) {
    if (gMap == nullptr) return;
    const int32_t viewX = gMap->ViewOriginX(2);
    const int32_t viewY = gMap->ViewOriginY(2);
    const int32_t viewWidth = gMap->ViewWidthInPixels();
    const int32_t viewHeight = gMap->ViewHeightInPixels();
    ViewRect area = clip != nullptr ? *clip : ViewRect{0, 0, viewWidth, viewHeight};
    // Pixels are written straight into the image, so a clip rectangle reaching past the view must
    // be cut down first.
    area.left = std::max(area.left, 0);
    area.top = std::max(area.top, 0);
    area.right = std::min(area.right, viewWidth);
    area.bottom = std::min(area.bottom, viewHeight);
    const int32_t x0 = area.left;
    const int32_t y0 = area.top;
    const int32_t w = area.right - area.left;
    const int32_t h = area.bottom - area.top;
    seen = 1;

    if (gGraphics == nullptr) return;
    int32_t pitch = 0;
    uint8_t* bytes = gGraphics->LockImage(0, nullptr, &pitch);
    if (bytes == nullptr) return;
    auto* pixels = reinterpret_cast<uint16_t*>(bytes);
    // The pitch is in bytes, while the rows are indexed in 16-bit pixels.
    const int32_t pitchPixels = pitch / 2;
    const bool is555 = gGraphics->Is555();
    for (int i = 0; i < count; ++i) {
        ParticleRecord& particle = particles[i];
        if (particle.finished != 0) continue;
        const ParticleCurve& curve = gParticleCurves[particle.curve];
        for (int j = 0; j <= kTrailLength; ++j) {
            const int32_t p = step - j;
            if (p <= 0) break;
            // Drawing after the last advance would read past the curve.
            if (p >= kParticleCurvePointCount) continue;
            const ParticleCurvePoint point = curve[p];
            if (point.dx == kParticleCurveEnd) {
                // Only the end of the tail retires the particle. If the curve ends at point 30,
                // step 34 still draws point 30 as the tail; at step 36 the tail reads the marker
                // at 32.
                if (j == kTrailLength) particle.finished = 1;
                continue;
            }
            const int32_t sx = pixelX + point.dx - viewX;
            const int32_t sy = pixelY + point.dy - viewY;
            // An empty or inverted area lets no pixel through, as no position can pass both
            // comparisons.
            if (sx <= x0 + kClipInset || sx >= x0 + w - kClipInset) continue;
            if (sy <= y0 + kClipInset || sy >= y0 + h - kClipInset) continue;
            uint16_t& pixel = pixels[static_cast<size_t>(sy) * pitchPixels + sx];
            // The head replaces the pixel; trail points blend with what is there, including
            // particles drawn earlier in this pass.
            pixel = j == 0 ? particle.colour : MixTrailPixel(particle.colour, pixel, kTrailWeights[j], is555);
        }
    }
    gGraphics->UnlockImage(0);
}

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
                // At least 3, so a turn is rolled at most at every third point.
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
    // The first moving point adds its step to the point before it, so point 0 must be set even
    // when start is 1.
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
            // Pulling end back turns all later points into markers, so no step is ever added to a
            // marker. Going straight up from start 2, point 13 is at -36 and point 14 would be at
            // -39, so the curve ends there.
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
