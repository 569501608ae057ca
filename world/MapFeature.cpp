/*
 * Ties a map feature to its type record, then uses that record for its sight height, the path
 * cells it blocks and the sector map's update. The constructor finds the type by the sprite's
 * code, and the other steps read it through mTypeIndex. Selection state is shared with the object
 * manager.
 */
#include "world/MapFeature.h"

#include "ai/world/SectorMap.h"
#include "engine/core/FourCharCode.h"
#include "map/FeatureSprite.h"
#include "rules/FeatureType.h"
#include "rules/GameDataTables.h"
#include "world/ObjectManager.h"
#include "world/PathGrid.h"

namespace {

struct SightHeightEntry {
    char second;
    char third;
    int16_t height;
};

constexpr SightHeightEntry kSightHeights[] = {
    {'P', 'B', 6}, {'P', 'W', 6}, {'P', 'M', 5}, {'P', 'P', 5}, {'S', 'H', 5}, {'S', 'A', 5}, {'R', 'B', 4},
};

}  // namespace

MapFeature::MapFeature(int16_t player, FeatureSprite* sprite) : GameObject(player, sprite, kTakeSerialId) {
    mKind = kObjectKindFeature;
    const uint32_t code = sprite != nullptr ? sprite->GetCode() : 0;
    for (int16_t i = 0; i < gFeatureTypeCount; ++i) {
        if (gFeatureTypes[i].code == code) {
            mTypeIndex = i;
            break;
        }
    }
    // Must follow the search above, since the height is looked up by the code of the type found.
    SetSightHeight();
}

const FeatureType& MapFeature::Type() const { return gFeatureTypes[mTypeIndex]; }

void MapFeature::SetSightHeight() {
    mSightHeight = 0;
    const uint32_t code = Type().code;
    for (const SightHeightEntry& entry : kSightHeights) {
        // Only the characters at index 1 and 2 count; a code matching no entry keeps height 0.
        if (FourCharCodeChar(code, 1) == entry.second && FourCharCodeChar(code, 2) == entry.third) {
            mSightHeight = entry.height;
            return;
        }
    }
}

bool MapFeature::Select(bool) {
    if (gObjects == nullptr) return false;
    // Runs before this feature is flagged and added, so the clearing cannot undo its own
    // selection.
    gObjects->ClearSelection();
    mSelected = 1;
    gObjects->AddToSelection(this);
    if (mSprite != nullptr) mSprite->Invalidate();
    return true;
}

// The result is false on both paths, so it does not tell whether anything was deselected.
bool MapFeature::DeselectObject(GameObject& object) {
    if (!object.IsSelected()) return false;
    if (object.GetSprite() != nullptr) object.GetSprite()->Invalidate();
    object.SetSelected(false);
    if (gObjects != nullptr) gObjects->RemoveFromSelection(&object);
    return false;
}

void MapFeature::OccupyCells(int32_t) {
    const FeatureType& type = Type();
    if (type.passable != 0 || mSprite == nullptr) return;
    // Row masks cover 16 rows of 16 columns; a larger record is cut to that.
    const int32_t w = type.footprintWidth > kMaxFootprintCells ? kMaxFootprintCells : type.footprintWidth;
    const int32_t h = type.footprintHeight > kFootprintMaskRows ? kFootprintMaskRows : type.footprintHeight;
    const int32_t tx = mSprite->GetTileColumn();
    const int32_t ty = mSprite->GetTileRow();
    // Centres the footprint on the sprite's column, with the spare column of an even width on the
    // right: at column 10, width 3 covers 9 to 11 and width 4 covers 9 to 12. Rows are not centred
    // but run down from ty.
    const int32_t x0 = tx - (w - 1) / 2;
    if (gPathGrid != nullptr) {
        for (int32_t r = ty; r < ty + h; ++r) {
            // Rows and columns off the map are skipped, not clamped, so the mask offsets still
            // count from the footprint's own corner.
            if (r < 0) continue;
            if (r >= gPathGrid->Height()) break;
            const uint16_t mask = type.footprintRows.rows[r - ty];
            for (int32_t c = x0; c < x0 + w; ++c) {
                if (c < 0) continue;
                if (c >= gPathGrid->Width()) break;
                // A set bit leaves the cell open, and bit 0 is the leftmost column.
                if ((mask >> (c - x0)) & 1u) continue;
                PathCell* cell = gPathGrid->CellAt(c, r, kGroundLayer);
                // A cell another object holds keeps it.
                if (cell == nullptr || cell->occupant != nullptr) continue;
                cell->flags |= kCellOccupied;
                gPathGrid->SetOccupant(c, r, kGroundLayer, this);
                gPathGrid->MarkStaticBlocked(c, r);
            }
        }
    }
    if (gSectorMap != nullptr) {
        // Comes after the cells are marked, and covers the whole footprint rectangle, open cells
        // included.
        gSectorMap->RebuildArea(x0, ty, w, h);
        gSectorMap->UpdateClearance(x0, ty, w, h);
    }
}
