// Line of sight: precomputed rays from the observer's cell to every cell within 25 each way, and
// the height test that walks one of them.

#include "map/FogOfWar.h"

#include "map/Map.h"
#include "scenario/GameWorldState.h"
#include "world/GameObject.h"
#include "world/MapFeature.h"
#include "world/PathGrid.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int32_t kCellPixelWidth = 32;
constexpr int32_t kCellPixelHeight = 24;
constexpr int32_t kEyeLift = 2;
constexpr int32_t kEyeCap = 7;
constexpr int16_t kLineOfSightSetting = 2;

int32_t StepToward(int32_t from, int32_t to) { return from < to ? from + 1 : from - 1; }

// The pixel walk from the centre of cell (25, 25) to the centre of cell (i, j), recording each
// cell it enters.
void WalkRay(int32_t i, int32_t j, SightRay& ray) {
    const int32_t ox = kSightRayCenter * kCellPixelWidth + kCellPixelWidth / 2;
    const int32_t oy = kSightRayCenter * kCellPixelHeight + kCellPixelHeight / 2;
    const int32_t tx = kCellPixelWidth * i + kCellPixelWidth / 2;
    const int32_t ty = kCellPixelHeight * j + kCellPixelHeight / 2;
    int32_t px = ox;
    int32_t py = oy;
    int32_t lastX = 0;
    int32_t lastY = 0;
    int32_t count = 0;
    const bool alongX = std::abs(tx - ox) > std::abs(ty - oy);
    while (px != tx || py != ty) {
        const int32_t cx = px / kCellPixelWidth;
        const int32_t cy = py / kCellPixelHeight;
        // The first cell, (25, 25), always differs from the starting (0, 0).
        if ((cx != lastX || cy != lastY) && count < kSightRayMaxCells) {
            ray.cells[count].x = static_cast<int16_t>(cx);
            ray.cells[count].y = static_cast<int16_t>(cy);
            ++count;
            lastX = cx;
            lastY = cy;
        }
        if (alongX) {
            px = StepToward(px, tx);
            if (ty != oy) py = oy + (px - ox) * (ty - oy) / (tx - ox);
        } else {
            py = StepToward(py, ty);
            if (tx != ox) px = ox + (py - oy) * (tx - ox) / (ty - oy);
        }
    }
    ray.count = count;
}

// Map::BaseHeightAt's answer, read through the map's inline block and piece tables: the line of
// sight asks it for every cell of every ray, and the call would cost more than the look-up.
int32_t BaseLayerHeight(const Map& map, int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= kMapLayerTiles || y >= kMapLayerTiles) return 0;
    const MapBlock& block = map.BaseBlock(x / kBlockTiles, y / kBlockTiles);
    if (block.piece < 0 || block.piece >= kMapPieceSlots) return 0;
    const int32_t cx = x % kBlockTiles + ((block.quadrant & 1) != 0 ? kBlockTiles : 0);
    const int32_t cy = y % kBlockTiles + ((block.quadrant & 2) != 0 ? kBlockTiles : 0);
    return map.Piece(block.piece).Cell(cx, cy).height;
}

// The grid's sight heights stand for SightHeightAt only when the grid was made for the map the
// fog reads (tests may point the two globals at unrelated objects).
const PathGrid* SightGrid() {
    if (gPathGrid == nullptr || !gPathGrid->IsCreated() || gPathGrid->GetMap() != gMap) return nullptr;
    return gPathGrid;
}

// RayStepClear's test over every cell of the ray but the target, without the division: with
// d = target - eye and the line at eye + trunc(d * step / n), a cell of height h is clear when
// (h - eye) * n <= d * step, plus n - 1 when d is negative (the truncation then rounds up).
bool WalkSightPlane(const SightRay& ray, const uint8_t* observerCell, int32_t stride, int32_t eye, int32_t target) {
    const int32_t n = ray.count;
    const int32_t d = target - eye;
    int32_t line = d < 0 ? n - 1 : 0;
    for (int32_t k = 0; k + 1 < n; ++k) {
        line += d;
        const int32_t offset = (ray.cells[k].y - kSightRayCenter) * stride + (ray.cells[k].x - kSightRayCenter);
        if ((observerCell[offset] - eye) * n > line) return false;
    }
    return true;
}

}  // namespace

void FogOfWar::BuildSightRays() {
    if (!IsActive()) return;
    sightRays.assign(static_cast<size_t>(kSightRaySide) * kSightRaySide, SightRay{});
    for (int32_t i = 0; i < kSightRaySide; ++i) {
        for (int32_t j = 0; j < kSightRaySide; ++j) {
            if (i == kSightRayCenter && j == kSightRayCenter) continue;
            WalkRay(i, j, sightRays[static_cast<size_t>(i) * kSightRaySide + j]);
        }
    }
}

const SightRay& FogOfWar::Ray(int32_t dx, int32_t dy) const {
    static const SightRay kNoRay{};
    if (sightRays.empty() || dx < -kSightRayCenter || dx > kSightRayCenter || dy < -kSightRayCenter ||
        dy > kSightRayCenter) {
        return kNoRay;
    }
    return sightRays[static_cast<size_t>(dx + kSightRayCenter) * kSightRaySide + (dy + kSightRayCenter)];
}

bool FogOfWar::HasLineOfSight(int32_t targetX, int32_t targetY, int32_t observerX, int32_t observerY,
                              int16_t eyeBonus) const {
    if (!IsActive()) return false;
    if (gFogSetting < kLineOfSightSetting) return true;
    if (targetX == observerX && targetY == observerY) return true;
    const int32_t dx = targetX - observerX;
    const int32_t dy = targetY - observerY;
    // Callers stay within the sight radius; anything farther has no ray and is not seen.
    if (sightRays.empty() || std::abs(dx) > kSightRayCenter || std::abs(dy) > kSightRayCenter) return false;
    const SightRay& ray = Ray(dx, dy);
    const int32_t count = ray.count;
    // With both ends inside the map and the grid, so is every cell between: the walk reads the
    // grid's heights straight, without the edge tests.
    if (const PathGrid* grid = SightGrid(); grid != nullptr && count >= 2) {
        const int32_t width = std::min(mapWidth, grid->Width());
        const int32_t height = std::min(mapHeight, grid->Height());
        if (observerX >= 0 && observerY >= 0 && observerX < width && observerY < height && targetX >= 0 &&
            targetY >= 0 && targetX < width && targetY < height) {
            const int32_t stride = grid->Stride();
            const uint8_t* observerCell = grid->SightPlane() + static_cast<size_t>(observerY) * stride + observerX;
            const int32_t eye = std::min<int32_t>(observerCell[0] + eyeBonus + kEyeLift, kEyeCap);
            return WalkSightPlane(ray, observerCell, stride, eye, observerCell[dy * stride + dx]);
        }
    }
    const int32_t observer = SightHeightAt(observerX, observerY);
    int32_t eye = observer + eyeBonus + kEyeLift;
    if (eye > kEyeCap) eye = kEyeCap;
    const int32_t target = SightHeightAt(targetX, targetY);
    if (count < 2) return true;
    // The ray's first cell is the observer's own: its height is already known.
    if (!OnMap(observerX, observerY) || observer > eye + (target - eye) / count) return false;
    for (int32_t k = 1; k + 1 < count; ++k) {
        const int32_t x = ray.cells[k].x + observerX - kSightRayCenter;
        const int32_t y = ray.cells[k].y + observerY - kSightRayCenter;
        if (!RayStepClear(eye, target, count, k + 1, x, y)) return false;
    }
    return true;
}

bool FogOfWar::RayStepClear(int32_t eyeHeight, int32_t targetHeight, int32_t count, int32_t step, int32_t x,
                            int32_t y) const {
    if (!IsActive()) return true;
    if (!OnMap(x, y)) return false;
    if (count <= 0) return SightHeightAt(x, y) <= eyeHeight;
    const int32_t line = eyeHeight + (targetHeight - eyeHeight) * step / count;
    return SightHeightAt(x, y) <= line;
}

int32_t FogOfWar::SightHeightAt(int32_t x, int32_t y) const {
    if (!IsActive()) return -1;
    if (const PathGrid* grid = SightGrid(); grid != nullptr && grid->Contains(x, y)) return grid->SightHeightAt(x, y);
    int32_t height = gMap != nullptr ? BaseLayerHeight(*gMap, x, y) : 0;
    if (gPathGrid != nullptr) {
        const PathCell* cell = gPathGrid->CellAt(x, y, kGroundLayer);
        if (const MapFeature* feature = cell != nullptr ? ObjectCast<MapFeature>(cell->occupant) : nullptr) {
            height += feature->GetSightHeight();
        }
    }
    return height;
}
