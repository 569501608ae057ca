// The order lines: beads from the selection to where its queued orders lead, a pulsing marker at
// each end and an icon or building picture for some orders. They save nothing: the frame repaints
// the ground under their boxes. They run on the platform clock so they keep moving while the game
// is paused.

#include "map/WorldEffects.h"

#include "engine/gfx/GraphicsDevice.h"
#include "engine/sprites/SpriteSet.h"
#include "map/Map.h"
#include "map/MapSprite.h"
#include "net/PlayerState.h"
#include "platform/win/PlatformClock.h"
#include "rules/BuildingType.h"
#include "rules/SideRecord.h"
#include "rules/TypeLookup.h"
#include "world/Building.h"
#include "world/GameObject.h"
#include "world/InterfaceHooks.h"
#include "world/ObjectManager.h"
#include "world/OrderNode.h"
#include "world/Unit.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Five is half of the largest marker size, 10, so the box holds the end marker at full pulse as
// well as the two pixels a lit bead reaches.
constexpr int32_t kLineBoxMargin = 5;
// Half of kIconSize: a 32 pixel icon centred on the end point reaches 16 pixels up and left of it.
constexpr int32_t kMarkerBoxMargin = 16;
constexpr int32_t kBeadSpacing = 8;
// The reach of a lit bead from its centre. DrawOrderLine skips a bead whose centre lies closer
// than this to the edge of the view.
constexpr int32_t kBeadMargin = 2;
constexpr int32_t kIconSize = 32;
constexpr int32_t kIconFirstRow = 491;
constexpr int32_t kIconColumnAttack = 392;
constexpr int32_t kIconColumnConvert = 424;
constexpr int32_t kIconColumnUnload = 456;
// The building picture's draw modes.
constexpr int32_t kPictureModeA = 11;
constexpr int32_t kPictureModeB = 9;
// Marker size by pulse step m (0-8).
constexpr int32_t kMarkerSize[9] = {2, 4, 6, 8, 10, 10, 8, 6, 4};
// Icon row by pulse step m.
constexpr int32_t kIconRow[9] = {0, 0, 0, 1, 2, 2, 1, 0, 0};

// Works for either direction of travel, since it takes the smaller and larger coordinate itself.
// The corners are map pixels and inclusive, so a user of the box must add 1 to get its width or
// height.
void SetBox(OrderLineRecord& record, int32_t margin) {
    record.boxLeft = std::min(record.startX, record.endX) - margin;
    record.boxTop = std::min(record.startY, record.endY) - margin;
    record.boxRight = std::max(record.startX, record.endX) + margin;
    record.boxBottom = std::max(record.startY, record.endY) + margin;
}

// Gives the sprite's position in map pixels. An object without a sprite yields 0, 0, so both
// outputs are set in either case.
void SpriteCentre(const GameObject& object, int32_t* x, int32_t* y) {
    const MapSprite* sprite = object.GetSprite();
    *x = sprite != nullptr ? sprite->pixelX : 0;
    *y = sprite != nullptr ? sprite->pixelY : 0;
}

// The signed difference survives the wrap of the millisecond counter: now = 5 and time =
// 0xFFFFFFFB differ by 10, so the time counts as reached. This holds while the two lie less than
// 2^31 ms apart, about 24 days.
bool TimeReached(uint32_t now, uint32_t time) { return static_cast<int32_t>(now - time) >= 0; }

// Averages each channel with its maximum, except blue, which is averaged with 28: red 0 becomes
// 15, blue 0 becomes 14 and blue 31 drops to 29. No result can exceed its field, so the channels
// are packed without masking.
uint16_t Brighten(uint16_t pixel, bool is555) {
    if (is555) {
        const uint32_t r = (((pixel >> 10) & 31u) + 31) / 2;
        const uint32_t g = (((pixel >> 5) & 31u) + 31) / 2;
        const uint32_t b = ((pixel & 31u) + 28) / 2;
        return static_cast<uint16_t>((r << 10) | (g << 5) | b);
    }
    const uint32_t r = (((pixel >> 11) & 31u) + 31) / 2;
    const uint32_t g = (((pixel >> 5) & 63u) + 63) / 2;
    const uint32_t b = ((pixel & 31u) + 28) / 2;
    return static_cast<uint16_t>((r << 11) | (g << 5) | b);
}

// The locked back buffer cut to the view.
struct LineCanvas {
    // Borrowed from LockImage: the pointer is usable only until the matching UnlockImage.
    uint8_t* pixels = nullptr;
    int32_t pitch = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool is555 = true;

    // Pitch counts bytes, so the row is added before the cast and x after it. A point outside the
    // area gives nullptr, which Set and Lighten turn into no drawing at all.
    uint16_t* At(int32_t x, int32_t y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return nullptr;
        return reinterpret_cast<uint16_t*>(pixels + static_cast<size_t>(y) * pitch) + x;
    }
    void Set(int32_t x, int32_t y, uint16_t colour) const {
        if (uint16_t* p = At(x, y)) *p = colour;
    }
    void Lighten(int32_t x, int32_t y) const {
        if (uint16_t* p = At(x, y)) *p = Brighten(*p, is555);
    }
};

// A lit bead is a solid five-pixel cross with a lightened pixel beyond each arm. An unlit one is a
// single solid pixel with its four neighbours lightened.
void DrawBead(const LineCanvas& canvas, int32_t x, int32_t y, bool lit) {
    canvas.Set(x, y, kOrderLineBeadColour);
    constexpr int32_t kCross[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const auto& step : kCross) {
        if (lit) {
            canvas.Set(x + step[0], y + step[1], kOrderLineBeadColour);
            canvas.Lighten(x + 2 * step[0], y + 2 * step[1]);
        } else {
            canvas.Lighten(x + step[0], y + step[1]);
        }
    }
}

}  // namespace

// A call that changes nothing returns early, so it cannot restart the pulse. Switching on also
// cancels a running flash, since the two modes build different records. Switching off keeps the
// records, so InvalidateOrderLines can still reach their boxes.
void WorldEffects::SetOrderLinesVisible(bool on) {
    if (on == (mOrderLinesOn != 0)) return;
    mOrderLinesOn = on ? 1 : 0;
    mOrderLinesChanged = 1;
    if (on) {
        mOrderLineCount = 0;
        mOrderLinesFlashing = 0;
        mOrderLinePhase = 0;
    }
}

// Does nothing while the lines are switched on. A call during a flash extends it from the present
// moment and restarts the pulse.
void WorldEffects::FlashOrderLines() {
    if (mOrderLinesOn != 0) return;
    mOrderLinesFlashing = 1;
    mOrderLineFlashEnd = PlatformTimeMs() + kOrderLineFlashMs;
    mOrderLinePhase = 0;
}

void WorldEffects::InvalidateOrderLines() {
    if (gMap == nullptr) return;
    const int32_t viewX = gMap->ViewOriginX(1);
    const int32_t viewY = gMap->ViewOriginY(1);
    for (int16_t i = 0; i < mOrderLineCount; ++i) {
        const OrderLineRecord& r = mOrderLines[i];
        // Boxes are kept in map pixels and shifted to the view here. The corners are inclusive,
        // hence the 1: a line from 100 to 140 has a box from 95 to 145, which is 51 pixels wide.
        gMap->InvalidateRect(r.boxLeft - viewX, r.boxTop - viewY, r.boxRight - r.boxLeft + 1,
                             r.boxBottom - r.boxTop + 1, true);
    }
}

void WorldEffects::DrawOrderLines() {
    if (mOrderLinesOn == 0 && mOrderLinesFlashing == 0) return;
    const uint32_t now = PlatformTimeMs();
    // The end of a flash is noticed here, on the first draw after its time, and that frame already
    // draws no lines.
    if (mOrderLinesFlashing != 0 && TimeReached(now, mOrderLineFlashEnd)) {
        mOrderLinesFlashing = 0;
        mOrderLineFlashEnd = 0;
        mOrderLinesChanged = 0;
        return;
    }
    if (mOrderLineNextPhaseTime == 0 || TimeReached(now, mOrderLineNextPhaseTime)) {
        // Counted from now and not from the missed deadline, so after a long stall the pulse moves
        // on by one step instead of racing to catch up.
        mOrderLineNextPhaseTime = now + kOrderLinePhaseMs;
        mOrderLinePhase = static_cast<int16_t>((mOrderLinePhase + 1) % kOrderLinePhaseCount);
    }
    // Rebuilt on each drawn frame, so the records follow moving units and changed queues.
    // Invalidation comes after drawing and uses the same records, so the boxes match what was just
    // painted.
    BuildOrderLines();
    for (int16_t i = 0; i < mOrderLineCount; ++i) DrawOrderLine(i);
    InvalidateOrderLines();
    mOrderLinesChanged = 0;
}

// Turns one order into a record starting at the given map pixel. On false the record has still
// been overwritten, so the caller must not count it. On true its end point serves as the start of
// the next order.
bool WorldEffects::AddOrderLine(const OrderNode& node, int32_t startX, int32_t startY,
                                OrderLineRecord& record) const {
    // Slots are reused from frame to frame. A leftover buildingCode would make DrawOrderLine paint
    // an old picture and skip the icon.
    record = OrderLineRecord{};
    record.buildingSprite = kSpriteNoIndex;
    record.startX = startX;
    record.startY = startY;
    switch (node.kind) {
        case kOrderPatrol:
        case kOrderMove:
        case kOrderVisit:
            record.kind = kOrderLineKindLine;
            Map::TileToPixelCenter(node.x, node.y, &record.endX, &record.endY);
            SetBox(record, kLineBoxMargin);
            return true;
        case kOrderBuild: {
            record.kind = kOrderLineKindBuild;
            Map::TileToPixelCenter(node.x, node.y, &record.endX, &record.endY);
            SetBox(record, kLineBoxMargin);
            const auto code = static_cast<uint32_t>(node.targetId);
            const BuildingType* type = FindBuildingType(code);
            // For a build order targetId holds a type code. If the code is unknown, the line and
            // marker remain but there is no picture.
            if (type == nullptr) return true;
            record.buildingCode = code;
            record.pictureX = record.endX;
            // Moves the picture up by whole tiles according to the footprint: height 1 or 2 moves
            // it by none, 3 or 4 by one, 5 by two.
            record.pictureY = record.endY - ((type->footprintHeight - 1) >> 1) * kTileHeight;
            if (gSprites == nullptr) return true;
            record.buildingSprite = gSprites->FindCode(code);
            if (record.buildingSprite == kSpriteNoIndex) return true;
            SpriteFrameBox box;
            gSprites->GetFrameBox(record.buildingSprite, 0, box);
            // The picture can reach well beyond the line, so the box grows to cover both;
            // otherwise parts of the picture would stay on the map.
            record.boxLeft = std::min(record.boxLeft, record.pictureX + box.left);
            record.boxTop = std::min(record.boxTop, record.pictureY + box.top);
            record.boxRight = std::max(record.boxRight, record.pictureX + box.right);
            record.boxBottom = std::max(record.boxBottom, record.pictureY + box.bottom);
            return true;
        }
        case kOrderAttack: {
            if (node.target == nullptr || node.target->GetSprite() == nullptr) return false;
            const SpriteBox& bounds = node.target->GetSprite()->drawBounds;
            record.kind = kOrderLineKindAttack;
            record.endX = bounds.x + bounds.w / 2;
            record.endY = bounds.y + bounds.h / 2;
            SetBox(record, kMarkerBoxMargin);
            return true;
        }
        case kOrderConvert:
        case kOrderApproachAndConvert:
        case kOrderUnload:
            record.kind = node.kind == kOrderUnload ? kOrderLineKindUnload : kOrderLineKindConvert;
            // Start and end coincide, so no beads are drawn: the marker and icon sit where the
            // chain has got to.
            record.endX = startX;
            record.endY = startY;
            SetBox(record, kMarkerBoxMargin);
            return true;
        default: return false;
    }
}

// The first selected object decides, and it must belong to the local player. A building shows its
// rally point; a unit shows the pending points if there are some, otherwise its queued orders.
// Several selected units get markers only.
void WorldEffects::BuildOrderLines() {
    mOrderLineCount = 0;
    if (gObjects == nullptr) return;
    GameObject* first = gObjects->GetFirstSelected();
    if (first == nullptr || first->GetOwner() != gLocalPlayer) return;

    if (const Building* building = ObjectCast<Building>(first)) {
        int32_t rallyX = 0;
        int32_t rallyY = 0;
        if (!building->GetRallyPoint(&rallyX, &rallyY)) return;
        int32_t frontX = 0;
        int32_t frontY = 0;
        building->GetFrontCell(&frontX, &frontY);
        OrderLineRecord& r = mOrderLines[0];
        r = OrderLineRecord{};
        r.kind = kOrderLineKindLine;
        r.buildingSprite = kSpriteNoIndex;
        Map::TileToPixelCenter(frontX, frontY, &r.startX, &r.startY);
        Map::TileToPixelCenter(rallyX, rallyY, &r.endX, &r.endY);
        SetBox(r, kLineBoxMargin);
        mOrderLineCount = 1;
        return;
    }
    if (first->GetKind() != kObjectKindUnit) return;

    const int16_t pending = gInterfaceHooks->GetPendingPointCount();
    if (pending > 0) {
        int32_t x = 0;
        int32_t y = 0;
        SpriteCentre(*first, &x, &y);
        // Each point starts where the previous one ended, forming one chain from the unit. While
        // pending points exist, the orders already queued are not shown.
        for (int16_t i = 0; i < pending && mOrderLineCount < kOrderLineQueueLimit; ++i) {
            int16_t tileX = 0;
            int16_t tileY = 0;
            if (!gInterfaceHooks->GetPendingPoint(i, &tileX, &tileY)) break;
            OrderLineRecord& r = mOrderLines[mOrderLineCount++];
            r = OrderLineRecord{};
            r.kind = kOrderLineKindLine;
            r.buildingSprite = kSpriteNoIndex;
            r.startX = x;
            r.startY = y;
            Map::TileToPixelCenter(tileX, tileY, &r.endX, &r.endY);
            SetBox(r, kLineBoxMargin);
            x = r.endX;
            y = r.endY;
        }
        return;
    }

    if (gObjects->GetSelectionCount() > 1) {
        // The limit applies to the whole selection, not to each unit, so units late in the list
        // may show nothing.
        for (GameObject* o = first; o != nullptr && mOrderLineCount < kOrderLineQueueLimit; o = o->GetNextSelected()) {
            const Unit* unit = ObjectCast<Unit>(o);
            if (unit == nullptr) continue;
            // Each unit's chain starts at the unit: a first order without a record must not hang
            // its markers on the previous unit's last one.
            int32_t x = 0;
            int32_t y = 0;
            SpriteCentre(*o, &x, &y);
            for (const OrderNode* node = unit->Orders().Head();
                 node != nullptr && mOrderLineCount < kOrderLineQueueLimit; node = node->next) {
                OrderLineRecord& r = mOrderLines[mOrderLineCount];
                // A skipped order uses no slot and leaves x and y alone, so the next order joins
                // on to the last recorded point.
                if (!AddOrderLine(*node, x, y, r)) continue;
                r.noLine = 1;
                ++mOrderLineCount;
                x = r.endX;
                y = r.endY;
            }
        }
        return;
    }

    const Unit* unit = ObjectCast<Unit>(first);
    if (unit == nullptr) return;
    int32_t x = 0;
    int32_t y = 0;
    SpriteCentre(*unit, &x, &y);
    const OrderNode* node = unit->Orders().Head();
    if (node == nullptr) return;
    if (AddOrderLine(*node, x, y, mOrderLines[0])) {
        mOrderLineCount = 1;
        // A flash shows just the first order's marker and icon or picture, without beads; the rest
        // of the queue is left out below.
        mOrderLines[0].noLine = mOrderLinesFlashing;
        x = mOrderLines[0].endX;
        y = mOrderLines[0].endY;
    }
    if (mOrderLinesFlashing != 0) return;
    for (node = node->next; node != nullptr && mOrderLineCount < kOrderLineQueueLimit; node = node->next) {
        OrderLineRecord& r = mOrderLines[mOrderLineCount];
        if (!AddOrderLine(*node, x, y, r)) continue;
        r.noLine = 0;
        ++mOrderLineCount;
        x = r.endX;
        y = r.endY;
    }
}

void WorldEffects::DrawOrderLine(int16_t index) {
    if (index < 0 || index >= mOrderLineCount || gMap == nullptr || gGraphics == nullptr) return;
    const OrderLineRecord& r = mOrderLines[index];
    const int32_t viewX = gMap->ViewOriginX(1);
    const int32_t viewY = gMap->ViewOriginY(1);
    const int32_t width = gMap->ViewWidthInPixels();
    const int32_t height = gMap->ViewHeightInPixels();

    if (r.noLine == 0 && (r.startX != r.endX || r.startY != r.endY)) {
        LineCanvas canvas;
        canvas.pixels = gGraphics->LockImage(0, nullptr, &canvas.pitch);
        if (canvas.pixels != nullptr) {
            canvas.width = width;
            canvas.height = height;
            if (const ImageSurface* surface = gGraphics->GetImageSurface(0)) {
                canvas.width = std::min(canvas.width, surface->description.width);
                canvas.height = std::min(canvas.height, surface->description.height);
            }
            canvas.is555 = gGraphics->Is555();
            const int32_t dx = r.endX - r.startX;
            const int32_t dy = r.endY - r.startY;
            const bool alongX = std::abs(dx) >= std::abs(dy);
            const int32_t longer = alongX ? std::abs(dx) : std::abs(dy);
            const int32_t shorter = alongX ? std::abs(dy) : std::abs(dx);
            const int32_t longStep = (alongX ? dx : dy) < 0 ? -kBeadSpacing : kBeadSpacing;
            const int32_t shortStep = (alongX ? dy : dx) < 0 ? -1 : 1;
            // One bead for each full 8 pixels plus the one at the start: a length of 83 gives 11
            // beads, the last at 80, so none passes the end.
            const int32_t beads = longer / kBeadSpacing + 1;
            int32_t x = r.startX - viewX;
            int32_t y = r.startY - viewY;
            // Carries the remainder of the slope from bead to bead. With dx 80 and dy 40 each bead
            // adds 320 against a threshold of 88: the first moves y by 3 and keeps 56, the next
            // reaches 376, moves it by 4 and keeps 24.
            int32_t error = 0;
            for (int32_t b = 0; b < beads; ++b) {
                // A bead near the edge is left out whole, but the position still advances, so the
                // visible beads keep their places as the view scrolls.
                if (x >= kBeadMargin && x <= width - 1 - kBeadMargin && y >= kBeadMargin &&
                    y <= height - 1 - kBeadMargin) {
                    // Every eighth bead is lit, and each phase step shifts the light one bead
                    // towards the end.
                    DrawBead(canvas, x, y, b % 8 == mOrderLinePhase % 8);
                }
                (alongX ? x : y) += longStep;
                error += kBeadSpacing * shorter;
                while (error >= longer + kBeadSpacing) {
                    (alongX ? y : x) += shortStep;
                    error -= longer + kBeadSpacing;
                }
            }
            // The lock covers only the direct pixel writes and is released before the marker,
            // picture and icon are drawn.
            gGraphics->UnlockImage(0);
        }
    }

    // Folds the phase so that the pulse rises and then falls. The size and row tables have nine
    // entries, so kOrderLinePhaseCount must not exceed 17, or phase 9 would index past them.
    const int32_t m = mOrderLinePhase > 8 ? kOrderLinePhaseCount - mOrderLinePhase : mOrderLinePhase;
    const int32_t size = kMarkerSize[m];
    const int32_t markerX = r.endX - viewX - size / 2;
    const int32_t markerY = r.endY - viewY - size / 2;
    if (markerY + size < height) {
        // The factors are chosen by range: at m = 8 both 8 * m + 191 and 16 * m + 127 give exactly
        // 255, so no channel overflows.
        int32_t red = 8 * m + 191;
        int32_t green = 8 * m + 191;
        int32_t blue = 16 * m + 127;
        if (r.kind == kOrderLineKindBuild) {
            red = 0;
            green = 128;
        } else if (r.kind == kOrderLineKindAttack) {
            red = 16 * m + 127;
            green = 0;
            blue = 0;
        } else if (r.kind == kOrderLineKindConvert || r.kind == kOrderLineKindUnload) {
            red = 0;
            green = 16 * m + 127;
        }
        gGraphics->SetClipRect(0, 0, width, height);
        (void)gGraphics->DrawFrameRgb(0, markerX, markerY, size, size, red, green, blue);
        gGraphics->SetClipRect(0, 0, 0, 0);
    }

    if (r.buildingCode != 0) {
        if (gSprites != nullptr && r.buildingSprite != kSpriteNoIndex) {
            // The side is checked before it indexes gSides; without a valid one, -1 is passed as
            // the team colour.
            const int32_t team = IsValidSide(gLocalPlayer) ? gSides[gLocalPlayer].colour : -1;
            gSprites->DrawFrame(r.buildingSprite, 0, team, 0, 0, r.pictureX - viewX, r.pictureY - viewY, 0, 0, width,
                                height, kPictureModeA, kPictureModeB, -1);
        }
        // Leaves even when the picture could not be drawn, so a build order never falls through to
        // the icons.
        return;
    }

    int32_t column = 0;
    if (r.kind == kOrderLineKindAttack) {
        column = kIconColumnAttack;
    } else if (r.kind == kOrderLineKindConvert) {
        column = kIconColumnConvert;
    } else if (r.kind == kOrderLineKindUnload) {
        column = kIconColumnUnload;
    } else {
        return;
    }
    int32_t x = r.endX - viewX - kIconSize / 2;
    int32_t y = r.endY - viewY - kIconSize / 2;
    int32_t w = kIconSize;
    int32_t h = kIconSize;
    int32_t sourceX = column;
    // The icon's row follows the pulse: m = 4 selects row 2, so the source starts at 491 + 64 =
    // 555.
    int32_t sourceY = kIconFirstRow + kIconSize * kIconRow[m];
    // Trims position, size and source together to the view. A width or height not above 0
    // afterwards means nothing is left to draw.
    GraphicsDevice::ClipBlit(0, 0, width, height, x, y, w, h, sourceX, sourceY);
    if (w > 0 && h > 0) (void)gGraphics->BlitImageKeyed(kOrderLineIconImage, sourceX, sourceY, w, h, 0, x, y);
}
