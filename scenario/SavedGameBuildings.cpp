#include "scenario/SavedGameBuildings.h"

#include "engine/core/LittleEndian.h"
#include "map/BuildingSprite.h"
#include "map/Map.h"
#include "map/MapTypes.h"
#include "map/SpriteChunks.h"
#include "rules/TypeLookup.h"
#include "world/Building.h"
#include "world/GameObject.h"
#include "world/OrderQueue.h"

#include <cstring>

namespace {

constexpr uint32_t kChunkHeadSize = 8;
constexpr int kQuestPresentAt = 69;
// The id a building is built with when it must take none.
constexpr int32_t kNoBuildingId = -2;

bool ReadExactly(FILE* file, uint8_t* out, size_t size) { return std::fread(out, 1, size, file) == size; }

bool OnMap(int32_t x, int32_t y) {
    if (gMap == nullptr) return true;
    return x < gMap->WidthInTiles() * kTileWidth && y < gMap->HeightInTiles() * kTileHeight;
}

// Reads what follows an "SDAB" head (the record, the quest record, the orders) into scratch
// storage only: the real read comes once the building exists.
bool CheckBuildingTail(FILE* file) {
    uint8_t record[kBuildingRecordSize];
    if (!ReadExactly(file, record, sizeof record) || !Building::IsValidSavedRecord(record)) return false;
    if (record[kQuestPresentAt] != 0) {
        uint8_t quest[kBuildingQuestRecordSize];
        if (!ReadExactly(file, quest, sizeof quest)) return false;
    }
    uint8_t head[kChunkHeadSize];
    OrderQueue orders;
    return ReadExactly(file, head, sizeof head) && std::memcmp(head, "SDOQ", 4) == 0 && orders.Load(file);
}

}  // namespace

SavedBuildingResult ReadSavedBuilding(FILE* file, uint32_t headLength, Building** built) {
    constexpr auto kDamaged = SavedBuildingResult::kDamaged;
    if (built != nullptr) *built = nullptr;
    if (file == nullptr) return kDamaged;
    SavedBuildingSpriteChunks chunks;
    if (ReadSavedBuildingSpriteChunks(file, headLength, chunks) != SavedBuildingSpriteResult::kRead) return kDamaged;
    const SavedBuildingSprite& saved = chunks.sprite;
    if (FindBuildingTypeIndex(saved.code) < 0 || !OnMap(saved.pixelX, saved.pixelY)) return kDamaged;
    // Serials only count up from 0; a negative one would make the sprites take fresh ones.
    if (saved.serial < 0) return kDamaged;
    for (int32_t i = 0; i < chunks.fireCount; ++i) {
        if (chunks.fires[i].serial < 0) return kDamaged;
    }
    if (std::memcmp(chunks.nextHead, "SDAB", 4) != 0 || LoadU32(chunks.nextHead + 4) != kBuildingChunkLength) {
        return kDamaged;
    }
    const long tail = std::ftell(file);
    if (tail < static_cast<long>(kChunkHeadSize) || !CheckBuildingTail(file)) return kDamaged;
    const long end = std::ftell(file);
    uint8_t idBytes[4];
    if (std::fseek(file, tail, SEEK_SET) != 0 || !ReadExactly(file, idBytes, sizeof idBytes)) return kDamaged;

    auto* sprite = new BuildingSprite(saved.code, 0, 0, 0, saved.serial);
    // A building saved without an id must not take a fresh one here; the record puts it back.
    const int32_t savedId = LoadI32(idBytes);
    auto* building = new Building(saved.stats, static_cast<int16_t>(saved.player), sprite,
                                  savedId >= 0 ? savedId : kNoBuildingId);
    // Owner and position hold even where no scene files the sprite (a reader run on its own).
    sprite->SetOwner(building);
    sprite->pixelX = static_cast<int16_t>(saved.pixelX);
    sprite->pixelY = static_cast<int16_t>(saved.pixelY);
    sprite->SetPosition(saved.pixelX, saved.pixelY, building);
    sprite->RestoreSavedState(chunks.body);
    AttachSavedChildren(*sprite, chunks.children, chunks.childCount);
    // The slots were checked once each; without a scene to file them in no fire is made.
    for (int32_t i = 0; i < chunks.fireCount; ++i) (void)sprite->RestoreFireEffect(chunks.fires[i]);

    // Read once already, so the building's own reader accepts it; a failure here would mean the
    // file changed under the reader.
    if (std::fseek(file, tail - static_cast<long>(kChunkHeadSize), SEEK_SET) != 0 || !building->LoadSavedChunks(file)) {
        std::fseek(file, end, SEEK_SET);
    }
    if (built != nullptr) *built = building;
    return SavedBuildingResult::kBuilt;
}

void FreeSavedBuilding(Building* building) {
    auto* sprite = static_cast<BuildingSprite*>(building->GetSprite());
    building->ClearFootprint();
    building->GameObject::Remove();
    if (sprite != nullptr) {
        sprite->DeleteChildren();
        // The sprite frees its fires.
        delete sprite;
    }
    delete building;
}
