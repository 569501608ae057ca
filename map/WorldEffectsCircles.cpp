// The unit circles: a rotating, colour-fading arc of small dots around listed units (the local
// heroes' command radius, other units' aura radius), drawn straight into the back buffer over the
// finished map and taken off again at the start of the next frame from the pixels saved under it.

#include "map/WorldEffects.h"

#include "engine/gfx/GraphicsDevice.h"
#include "map/Map.h"
#include "map/MapSprite.h"
#include "map/MapTypes.h"
#include "world/GameObject.h"
#include "world/ObjectManager.h"
#include "world/Unit.h"

#include <algorithm>
#include <cmath>

namespace {

// A third of a degree per point, with the degree as the tables were always built with.
constexpr double kCircleDegree = 0.017454444444444446;
constexpr int kMaxRing = kCircleRingCount - 1;
// The dot's top-left sits this far up and left of its point.
constexpr int kDotOffset = 2;
// The aura kinds that have a ramp; poison and disease (5, 6) share the aura byte but are no auras.
constexpr int kLastRampedAura = kCircleRampCount - 1;
constexpr int kCommandRadiusWithModifiers = 1;

struct RampColours {
    uint8_t start[3];
    uint8_t end[3];
};
constexpr RampColours kRampColours[kCircleRampCount] = {
    {{31, 31, 31}, {1, 12, 31}}, {{31, 31, 31}, {1, 1, 16}}, {{1, 1, 1}, {31, 1, 1}},
    {{1, 1, 16}, {1, 1, 31}},    {{31, 31, 31}, {1, 31, 31}},
};

// The blend of pattern value 1 (a quarter of the ramp), 2 (half) or 3 (the ramp alone).
int32_t BlendChannel(int32_t pixel, int32_t ramp, int16_t pattern) {
    switch (pattern) {
        case 1: return (3 * pixel + ramp) / 4;
        case 2: return (pixel + ramp) / 2;
        default: return ramp;
    }
}

uint16_t BlendDot(uint16_t pixel, uint8_t red, uint8_t green, uint8_t blue, int16_t pattern, bool is555) {
    if (is555) {
        const int32_t r = BlendChannel((pixel >> 10) & 31, red, pattern);
        const int32_t g = BlendChannel((pixel >> 5) & 31, green, pattern);
        const int32_t b = BlendChannel(pixel & 31, blue, pattern);
        return static_cast<uint16_t>((r << 10) | (g << 5) | b);
    }
    // 5-6-5 keeps green's sixth bit: the ramp's green is scaled up to it.
    const int32_t r = BlendChannel((pixel >> 11) & 31, red, pattern);
    const int32_t g = BlendChannel((pixel >> 5) & 63, green << 1, pattern);
    const int32_t b = BlendChannel(pixel & 31, blue, pattern);
    return static_cast<uint16_t>((r << 11) | (g << 5) | b);
}

int32_t ReadLittleEndian32(const uint8_t* bytes) {
    return static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                                static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24);
}

// The drawable area of the back buffer: the view, cut to the surface.
bool CircleArea(int32_t& width, int32_t& height) {
    if (gGraphics == nullptr || gMap == nullptr) return false;
    width = gMap->ViewWidthInPixels();
    height = gMap->ViewHeightInPixels();
    if (const ImageSurface* surface = gGraphics->GetImageSurface(0)) {
        width = std::min(width, surface->description.width);
        height = std::min(height, surface->description.height);
    }
    return width > 0 && height > 0;
}

}  // namespace

void WorldEffects::BuildCircleTables() {
    for (int r = 0; r < kCircleRingCount; ++r) {
        for (int i = 0; i < kCirclePointCount; ++i) {
            const double angle = static_cast<double>(i) * (1.0 / 3.0) * kCircleDegree;
            mCircleRings[r][i].x = static_cast<int16_t>(std::cos(angle) * (kTileWidth * r));
            mCircleRings[r][i].y = static_cast<int16_t>(std::sin(angle) * (kTileHeight * r));
        }
    }
    for (auto& dot : mCircleDotPattern) {
        for (auto& row : dot) std::fill(std::begin(row), std::end(row), int16_t{0});
        // A 2 x 2 dot: the diagonal a quarter lit, the other two half.
        dot[0][0] = 1;
        dot[1][1] = 1;
        dot[0][1] = 2;
        dot[1][0] = 2;
    }
}

void WorldEffects::BuildCircleColourRamps() {
    for (int ramp = 0; ramp < kCircleRampCount; ++ramp) {
        for (int channel = 0; channel < 3; ++channel) {
            const int32_t start = kRampColours[ramp].start[channel];
            const int32_t end = kRampColours[ramp].end[channel];
            uint8_t* plane = mCircleRamps[channel][ramp];
            std::fill(plane, plane + kCirclePointCount, uint8_t{0});
            for (int t = 0; t < kCircleArcPoints; ++t) {
                plane[t] = static_cast<uint8_t>(start + (end - start) * t / (kCircleArcPoints + 1));
            }
        }
    }
}

void WorldEffects::CirclePoint(int ring, int point, int16_t* x, int16_t* y) const {
    const CirclePointOffset& p = mCircleRings[std::clamp(ring, 0, kMaxRing)][std::clamp(point, 0, kCirclePointCount - 1)];
    if (x != nullptr) *x = p.x;
    if (y != nullptr) *y = p.y;
}

Unit* WorldEffects::CircleUnit(int i) const {
    if (gObjects == nullptr) return nullptr;
    return gObjects->FindUnit(mCircles[i].objectId, mCircles[i].player);
}

void WorldEffects::RefreshCircleList() {
    for (int i = 0; i < mCircleCount; ++i) {
        UnitCircleEntry& entry = mCircles[i];
        entry.shown = 0;
        const Unit* unit = CircleUnit(i);
        if (unit == nullptr || unit->GetState() == kObjectStateDead || unit->IsHidden()) continue;
        if (unit->IsHero()) {
            entry.colour = 0;
            entry.ring = static_cast<int16_t>(
                std::clamp<int32_t>(unit->GetCommandRadius(kCommandRadiusWithModifiers), 0, kMaxRing));
            entry.shown = 1;
            continue;
        }
        const UnitStats& stats = unit->Stats();
        // Only the aura kinds have a ramp; a poison or disease attack shows no circle.
        if (stats.specialAttackKind == 0 || stats.specialAttackKind > kLastRampedAura) continue;
        entry.colour = stats.specialAttackKind;
        entry.ring = static_cast<int16_t>(std::min<int32_t>(stats.specialAttackReserve & 0xFF, kMaxRing));
        entry.shown = 1;
    }
}

void WorldEffects::ShowUnitCircles(int32_t count, const uint8_t* list) {
    mCirclesShown = 1;
    const int32_t n = list == nullptr ? 0 : std::clamp<int32_t>(count, 0, kUnitCircleLimit);
    for (int32_t i = 0; i < n; ++i) {
        const uint8_t* record = list + static_cast<size_t>(i) * kCircleListRecordSize;
        mCircles[i].player = record[0];
        mCircles[i].objectId = ReadLittleEndian32(record + 4);
    }
    mCircleCount = static_cast<int16_t>(n);
    RefreshCircleList();
    mCircleHideCountdown = 0;
    mCircleRefreshCounter = 0;
    mCirclePhase = 0;
}

void WorldEffects::HideUnitCircles() {
    mCirclesShown = 0;
    mCircleHideCountdown = kCircleHideFrames;
}

bool WorldEffects::UnitCirclesActive() {
    if (mCircleHideCountdown > 0) {
        --mCircleHideCountdown;
        return true;
    }
    return mCirclesShown != 0;
}

void WorldEffects::DrawUnitCircles() {
    if (mCirclesShown == 0) return;
    if (++mCircleRefreshCounter >= kCircleRefreshFrames) {
        RefreshCircleList();
        mCircleRefreshCounter = 0;
    }
    mCirclePhase = static_cast<int16_t>((mCirclePhase + kCirclePhaseStep) % kCirclePointCount);

    int32_t width = 0;
    int32_t height = 0;
    if (!CircleArea(width, height)) return;
    int32_t pitch = 0;
    uint8_t* pixels = gGraphics->LockImage(0, nullptr, &pitch);
    if (pixels == nullptr) return;
    const bool is555 = gGraphics->Is555();
    const int32_t viewX = gMap->ViewOriginX(1);
    const int32_t viewY = gMap->ViewOriginY(1);
    mCircleDrawnPhase = mCirclePhase;

    for (int i = 0; i < mCircleCount; ++i) {
        UnitCircleEntry& entry = mCircles[i];
        if (entry.shown == 0) continue;
        const Unit* unit = CircleUnit(i);
        if (unit == nullptr || unit->GetSprite() == nullptr) {
            entry.shown = 0;
            mCircleDrawn[i] = 0;
            continue;
        }
        const MapSprite* sprite = unit->GetSprite();
        const int ring = std::clamp<int>(entry.ring, 0, kMaxRing);
        const int ramp = std::min<int>(entry.colour, kLastRampedAura);
        mCircleDrawnPosition[i] = CirclePointOffset{sprite->pixelX, sprite->pixelY};
        mCircleDrawnRing[i] = static_cast<int16_t>(ring);
        for (int t = 0; t < kCircleArcPoints; ++t) {
            const int d = (mCirclePhase + t) % kCirclePointCount;
            uint32_t& mask = mCircleSavedMask[i][d];
            mask = 0;
            const int32_t left = sprite->pixelX + mCircleRings[ring][d].x - viewX - kDotOffset;
            const int32_t top = sprite->pixelY + mCircleRings[ring][d].y - viewY - kDotOffset;
            if (left < 0 || top < 0 || left >= width + 3 || top >= height + 3) continue;
            const uint8_t red = mCircleRamps[0][ramp][t];
            const uint8_t green = mCircleRamps[1][ramp][t];
            const uint8_t blue = mCircleRamps[2][ramp][t];
            for (int row = 0; row < kCircleDotSize; ++row) {
                for (int column = 0; column < kCircleDotSize; ++column) {
                    const int16_t pattern = mCircleDotPattern[d][row][column];
                    if (pattern == 0) continue;
                    const int32_t x = left + column;
                    const int32_t y = top + row;
                    if (x >= width || y >= height) continue;
                    auto* pixel = reinterpret_cast<uint16_t*>(pixels + static_cast<size_t>(y) * pitch) + x;
                    if (*pixel == 0) continue;
                    const int k = row * kCircleDotSize + column;
                    mCircleSavedDots[i][d][k] = *pixel;
                    mask |= 1u << k;
                    *pixel = BlendDot(*pixel, red, green, blue, pattern, is555);
                    mCircleDrawn[i] = 1;
                }
            }
        }
    }
    gGraphics->UnlockImage(0);
    mCircleAnyDrawn = 1;
}

void WorldEffects::EraseUnitCircles() {
    if (mCircleAnyDrawn == 0) return;
    int32_t width = 0;
    int32_t height = 0;
    int32_t pitch = 0;
    uint8_t* pixels = CircleArea(width, height) ? gGraphics->LockImage(0, nullptr, &pitch) : nullptr;
    const int32_t viewX = gMap != nullptr ? gMap->ViewOriginX(1) : 0;
    const int32_t viewY = gMap != nullptr ? gMap->ViewOriginY(1) : 0;
    // Every slot, not only the listed ones: a new, shorter list must not leave old arcs behind.
    for (int i = kUnitCircleLimit - 1; i >= 0; --i) {
        if (mCircleDrawn[i] == 0) continue;
        mCircleDrawn[i] = 0;
        if (CircleUnit(i) == nullptr) {
            // A unit gone since the last frame: its dots stay until the ground is drawn there.
            mCircles[i].shown = 0;
            continue;
        }
        if (pixels == nullptr) continue;
        const CirclePointOffset position = mCircleDrawnPosition[i];
        const int ring = mCircleDrawnRing[i];
        // Last drawn first, so overlapping dots of one arc come back in the right order.
        for (int t = kCircleArcPoints - 1; t >= 0; --t) {
            const int d = (mCircleDrawnPhase + t) % kCirclePointCount;
            const uint32_t mask = mCircleSavedMask[i][d];
            if (mask == 0) continue;
            const int32_t left = position.x + mCircleRings[ring][d].x - viewX - kDotOffset;
            const int32_t top = position.y + mCircleRings[ring][d].y - viewY - kDotOffset;
            for (int k = 0; k < kCircleDotSize * kCircleDotSize; ++k) {
                if ((mask & (1u << k)) == 0) continue;
                const int32_t x = left + k % kCircleDotSize;
                const int32_t y = top + k / kCircleDotSize;
                if (x < 0 || y < 0 || x >= width || y >= height) continue;
                auto* pixel = reinterpret_cast<uint16_t*>(pixels + static_cast<size_t>(y) * pitch) + x;
                if (*pixel != 0) *pixel = mCircleSavedDots[i][d][k];
            }
        }
    }
    mCircleAnyDrawn = 0;
    if (pixels != nullptr) gGraphics->UnlockImage(0);
}
