/*
 * Turns a saved feature or item pile into live objects in two stages. The chunk readers validate
 * the body, gather the effects behind it and stop at the first head of another kind, filling only
 * the caller's SavedMapObjectChunks. BuildSavedMapObject then creates the sprite and the object,
 * links them and files a pile in its path cell. ReadSavedFeature and ReadSavedItem run both
 * stages, and FreeSavedMapObject undoes the second. The build stage does not check the body again,
 * so it must be given only chunks whose reader returned true.
 */
#include "scenario/SavedGameMapObjects.h"

#include "engine/core/LittleEndian.h"
#include "engine/sprites/SpriteSet.h"
#include "map/FeatureSprite.h"
#include "map/Map.h"
#include "map/MapTypes.h"
#include "map/SpriteChunks.h"
#include "rules/GameDataTables.h"
#include "world/MapFeature.h"
#include "world/MapItem.h"
#include "world/PathGrid.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kChunkHeadSize = 8;
constexpr int32_t kFacings = 8;
constexpr int32_t kFrameLimit = 256;
// The largest map side; tiles past it index no table even before a map exists.
constexpr int32_t kMaxMapTiles = 256;

constexpr int kFeatureSerialAt = 24;
constexpr int kItemRecordAt = 24;
constexpr int kItemSerialAt = 696;
// The kRecord offsets count from the start of the item record, not of the body: the tile's x lies
// at body byte 24 + 660 = 684.
constexpr int kRecordCountAt = 656;
constexpr int kRecordHiddenAt = 658;
constexpr int kRecordSingleAt = 659;
constexpr int kRecordTileXAt = 660;
constexpr int kRecordTileYAt = 664;

// The part both sprite bodies begin with.
struct SavedPicture {
    uint32_t code;
    int32_t action;
    int32_t facing;
    int32_t frame;
    int32_t pixelX;
    int32_t pixelY;
};

bool ReadExactly(FILE* file, uint8_t* out, size_t size) { return std::fread(out, 1, size, file) == size; }

// The six values take 24 bytes, which is why a feature's serial and an item's record both start at
// byte 24.
SavedPicture DecodePicture(const uint8_t* body) {
    return SavedPicture{LoadU32(body),      LoadI32(body + 4),  LoadI32(body + 8),
                        LoadI32(body + 12), LoadI32(body + 16), LoadI32(body + 20)};
}

bool PixelOnMap(int32_t x, int32_t y) {
    // The 16-bit limit holds even when there is no map to compare with.
    if (x < 0 || y < 0 || x > INT16_MAX || y > INT16_MAX) return false;
    if (gMap == nullptr) return true;
    return x < gMap->WidthInTiles() * kTileWidth && y < gMap->HeightInTiles() * kTileHeight;
}

// The path grid decides if it has a width, then the map, then the fixed limit alone. Both sides
// are capped as well, so on a map 300 tiles wide x 255 passes and 256 is refused.
bool TileOnGrid(int32_t x, int32_t y) {
    int32_t width = kMaxMapTiles;
    int32_t height = kMaxMapTiles;
    if (gPathGrid != nullptr && gPathGrid->Width() > 0) {
        width = gPathGrid->Width();
        height = gPathGrid->Height();
    } else if (gMap != nullptr) {
        width = gMap->WidthInTiles();
        height = gMap->HeightInTiles();
    }
    return x >= 0 && y >= 0 && x < std::min(width, kMaxMapTiles) && y < std::min(height, kMaxMapTiles);
}

// The serial is passed in separately because it sits at byte 24 of a feature's body but at byte
// 696 of an item's.
bool IsValidPicture(const SavedPicture& picture, int32_t serial) {
    return picture.action >= 0 && picture.action < kSpriteActionCount && picture.facing >= 0 &&
           picture.facing < kFacings && picture.frame >= 0 && picture.frame < kFrameLimit &&
           PixelOnMap(picture.pixelX, picture.pixelY) && serial >= 0;
}

bool IsFeatureCode(uint32_t code) {
    // The cap keeps the search within kFeatureTypeSlots rows even if the count says more.
    const int32_t rows = std::min<int32_t>(gFeatureTypeCount, kFeatureTypeSlots);
    for (int32_t i = 0; i < rows; ++i) {
        if (gFeatureTypes[i].code == code) return true;
    }
    return false;
}

bool IsItemCode(uint32_t code) {
    if (gSprites == nullptr) return true;
    const int16_t index = gSprites->FindCode(code);
    // The index is tested first, so a code that was not found never reaches the frame lookup. A
    // known code with a frame count of zero is refused as well.
    return index >= 0 && gSprites->GetFrameCount(index, 0) > 0;
}

// The effects riding on the object, each by its exact size, and the head that follows them.
bool ReadChildEffects(FILE* file, SavedMapObjectChunks& out) {
    SavedMapObjectTail& tail = out.tail;
    for (;;) {
        const size_t got = std::fread(tail.nextHead, 1, kChunkHeadSize, file);
        // Only an end of file exactly between chunks counts as a proper end; a head cut short
        // after 1 to 7 bytes is damage.
        if (got == 0 && std::feof(file) != 0) {
            tail.atEnd = true;
            return true;
        }
        if (got != kChunkHeadSize) return false;
        // This head has already been taken from the file, so the caller must go on from
        // tail.nextHead and not read it again.
        if (std::memcmp(tail.nextHead, "SDIE", 4) != 0) return true;
        if (LoadU32(tail.nextHead + 4) != kChildEffectBodySize + kChunkHeadSize) return false;
        // Tested before the array is written: the 64th effect is stored and a 65th fails the whole
        // read.
        if (out.childCount >= kMaxSavedMapObjectEffects) return false;
        uint8_t child[kChildEffectBodySize];
        if (!ReadExactly(file, child, sizeof child)) return false;
        const SavedChildEffect effect = DecodeSavedChildEffect(child);
        if (!PixelOnMap(effect.pixelX, effect.pixelY) || effect.serial < 0 || effect.alwaysLit > 1) return false;
        out.children[out.childCount++] = effect;
    }
}

// Null without a path grid; a pile is then built without the test for an occupied cell and is not
// filed anywhere.
PathCell* GroundCellOf(const MapItemRecord& record) {
    return gPathGrid != nullptr ? gPathGrid->CellAt(record.tileX, record.tileY, kGroundLayer) : nullptr;
}

}  // namespace

bool IsValidSavedFeatureSprite(const uint8_t (&body)[kSavedFeatureSpriteSize]) {
    const SavedPicture picture = DecodePicture(body);
    return IsFeatureCode(picture.code) && IsValidPicture(picture, LoadI32(body + kFeatureSerialAt));
}

bool IsValidSavedItemSprite(const uint8_t (&body)[kSavedItemSpriteSize]) {
    const SavedPicture picture = DecodePicture(body);
    const uint8_t* record = body + kItemRecordAt;
    const int16_t count = LoadI16(record + kRecordCountAt);
    return IsItemCode(picture.code) && IsValidPicture(picture, LoadI32(body + kItemSerialAt)) && count >= 0 &&
           count <= kMapItemEntryCount && record[kRecordHiddenAt] <= 1 && record[kRecordSingleAt] <= 1 &&
           TileOnGrid(LoadI32(record + kRecordTileXAt), LoadI32(record + kRecordTileYAt));
}

bool ReadSavedFeatureChunks(FILE* file, uint32_t headLength, SavedMapObjectChunks& out) {
    // Cleared before the first check, so a refused head leaves no effects or tail from an earlier
    // use of the same storage. After a later failure out may be partly filled.
    out = SavedMapObjectChunks{};
    if (file == nullptr || headLength != kSavedFeatureSpriteSize + kChunkHeadSize) return false;
    // The validator takes an array of exactly the feature's size, while out.body has the item's
    // size, hence the local copy.
    uint8_t body[kSavedFeatureSpriteSize];
    if (!ReadExactly(file, body, sizeof body) || !IsValidSavedFeatureSprite(body)) return false;
    std::memcpy(out.body, body, sizeof body);
    return ReadChildEffects(file, out);
}

bool ReadSavedItemChunks(FILE* file, uint32_t headLength, SavedMapObjectChunks& out) {
    out = SavedMapObjectChunks{};
    out.item = true;
    if (file == nullptr || headLength != kSavedItemSpriteSize + kChunkHeadSize) return false;
    if (!ReadExactly(file, out.body, sizeof out.body) || !IsValidSavedItemSprite(out.body)) return false;
    return ReadChildEffects(file, out);
}

GameObject* BuildSavedMapObject(const SavedMapObjectChunks& chunks) {
    const SavedPicture picture = DecodePicture(chunks.body);
    if (!chunks.item) {
        auto* sprite = new FeatureSprite(picture.code, picture.action, picture.facing, picture.frame,
                                         LoadI32(chunks.body + kFeatureSerialAt));
        auto* feature = new MapFeature(kMapItemOwner, sprite);
        sprite->SetPosition(picture.pixelX, picture.pixelY, feature);
        // Without a scene the sprite is not placed, yet it still belongs to its object.
        sprite->SetOwner(feature);
        AttachSavedChildren(*sprite, chunks.children, chunks.childCount);
        return feature;
    }
    const MapItemRecord record = MapItemRecord::Decode(chunks.body + kItemRecordAt);
    PathCell* cell = GroundCellOf(record);
    // Two piles on one tile can both pass the reading stage, as it does not look at the cells; the
    // second is caught here. The test precedes both allocations, so a refusal leaves nothing to
    // free.
    if (cell != nullptr && cell->itemPile != nullptr) return nullptr;
    auto* sprite = new ItemSprite(picture.code, picture.action, picture.facing, picture.frame,
                                  LoadI32(chunks.body + kItemSerialAt));
    auto* item = new MapItem(record, sprite, kTakeSerialId);
    sprite->SetPosition(picture.pixelX, picture.pixelY, item);
    sprite->SetOwner(item);
    AttachSavedChildren(*sprite, chunks.children, chunks.childCount);
    // The cell holds a plain pointer to the pile, so the pile must leave the cell before it is
    // deleted, as FreeSavedMapObject sees to.
    if (cell != nullptr) cell->itemPile = item;
    return item;
}

SavedMapObjectResult ReadSavedFeature(FILE* file, uint32_t headLength, MapFeature** built,
                                      SavedMapObjectTail& tail) {
    if (built != nullptr) *built = nullptr;
    SavedMapObjectChunks chunks;
    const bool read = ReadSavedFeatureChunks(file, headLength, chunks);
    // Handed over before the result is looked at, so the caller's tail is replaced on failure too.
    tail = chunks.tail;
    if (!read) return SavedMapObjectResult::kDamaged;
    // ReadSavedFeatureChunks leaves chunks.item false, so the build takes its feature branch,
    // which returns a MapFeature and never null.
    auto* feature = static_cast<MapFeature*>(BuildSavedMapObject(chunks));
    if (built != nullptr) {
        *built = feature;
    } else {
        // With no place to put the result the feature is freed at once, yet kBuilt is still
        // returned.
        FreeSavedMapObject(feature);
    }
    return SavedMapObjectResult::kBuilt;
}

SavedMapObjectResult ReadSavedItem(FILE* file, uint32_t headLength, MapItem** built, SavedMapObjectTail& tail) {
    if (built != nullptr) *built = nullptr;
    SavedMapObjectChunks chunks;
    const bool read = ReadSavedItemChunks(file, headLength, chunks);
    tail = chunks.tail;
    if (!read) return SavedMapObjectResult::kDamaged;
    GameObject* object = BuildSavedMapObject(chunks);
    // The chunks themselves were sound here and have been read past; only the occupied cell makes
    // this kDamaged.
    if (object == nullptr) return SavedMapObjectResult::kDamaged;
    if (built != nullptr) {
        *built = static_cast<MapItem*>(object);
    } else {
        FreeSavedMapObject(object);
    }
    return SavedMapObjectResult::kBuilt;
}

// Undoes a build in an order that matters: the pile leaves its cell, the object is removed and
// deleted, and then the sprite's effects and the sprite itself go.
void FreeSavedMapObject(GameObject* object) {
    if (object == nullptr) return;
    if (const MapItem* item = ObjectCast<MapItem>(object)) {
        PathCell* cell = GroundCellOf(item->Record());
        // Cleared only if the cell still points at this very object, so another pile filed there
        // stays.
        if (cell != nullptr && cell->itemPile == object) cell->itemPile = nullptr;
    }
    // Fetched now because the object can no longer be asked once it is deleted.
    MapSprite* sprite = object->GetSprite();
    object->Remove();
    delete object;
    if (sprite == nullptr) return;
    sprite->DeleteChildren();
    delete sprite;
}
