#include "scenario/SavedGameUnits.h"

#include "engine/core/LittleEndian.h"
#include "map/Map.h"
#include "map/MapTypes.h"
#include "map/SpriteChunks.h"
#include "map/UnitSprite.h"
#include "rules/GameDataTables.h"
#include "rules/UnitType.h"
#include "world/OrderQueue.h"
#include "world/TimedEffectList.h"
#include "world/Unit.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t kChunkHeadSize = 8;
// More looping effects than this never ride on one unit; a longer run is a damaged file.
constexpr size_t kMaxChildEffects = 64;
// The standard rows and the player-made heroes after them.
constexpr int32_t kPlayerHeroRows = 8;

bool ReadExactly(FILE* file, uint8_t* out, size_t size) { return std::fread(out, 1, size, file) == size; }

bool IsUnitCode(uint32_t code) {
    if (code == 0) return false;
    const int32_t rows = std::min<int32_t>(kUnitTypeSlots, gUnitTypeCount + kPlayerHeroRows);
    for (int32_t i = 0; i < rows; ++i) {
        if (gUnitTypes[i].code == code) return true;
    }
    return false;
}

bool OnMap(int32_t x, int32_t y) {
    if (gMap == nullptr) return true;
    return x < gMap->WidthInTiles() * kTileWidth && y < gMap->HeightInTiles() * kTileHeight;
}

}  // namespace

SavedUnitResult ReadSavedUnit(FILE* file, uint32_t headLength, Unit** built) {
    if (built != nullptr) *built = nullptr;
    if (file == nullptr || headLength != kSavedUnitSpriteSize + kChunkHeadSize) return SavedUnitResult::kDamaged;
    uint8_t body[kSavedUnitSpriteSize];
    if (!ReadExactly(file, body, sizeof body) || !IsValidSavedUnitSprite(body)) return SavedUnitResult::kDamaged;
    const SavedUnitSprite saved = DecodeSavedUnitSprite(body);
    if (!IsUnitCode(saved.code) || !OnMap(saved.pixelX, saved.pixelY)) return SavedUnitResult::kDamaged;

    // The effects come first, each read by its size; the head after the last one is the unit's.
    std::vector<SavedChildEffect> children;
    uint8_t head[kChunkHeadSize];
    for (;;) {
        if (!ReadExactly(file, head, sizeof head)) return SavedUnitResult::kDamaged;
        if (std::memcmp(head, "SDIE", 4) != 0) break;
        if (children.size() >= kMaxChildEffects) return SavedUnitResult::kDamaged;
        uint8_t child[kChildEffectBodySize];
        if (!ReadExactly(file, child, sizeof child)) return SavedUnitResult::kDamaged;
        children.push_back(DecodeSavedChildEffect(child));
    }
    if (std::memcmp(head, "SDAA", 4) != 0 || LoadU32(head + 4) != Unit::kSavedRecordSize + kChunkHeadSize) {
        return SavedUnitResult::kDamaged;
    }
    uint8_t record[Unit::kSavedRecordSize];
    if (!ReadExactly(file, record, sizeof record) || !Unit::IsValidSavedRecord(record)) {
        return SavedUnitResult::kDamaged;
    }

    // The timed effects and the orders are read into scratch lists first, then again into the
    // unit once it exists, so a damaged tail builds nothing.
    const long tail = std::ftell(file);
    if (tail < 0) return SavedUnitResult::kDamaged;
    {
        TimedEffectList effects;
        OrderQueue orders;
        if (!effects.Load(file, nullptr)) return SavedUnitResult::kDamaged;
        if (!ReadExactly(file, head, sizeof head) || std::memcmp(head, "SDOQ", 4) != 0 || !orders.Load(file)) {
            return SavedUnitResult::kDamaged;
        }
    }
    if (saved.action == kUnitActionDie) return SavedUnitResult::kSkippedDying;
    const long end = std::ftell(file);

    auto* sprite = new UnitSprite(saved.code, kUnitActionStand, 4, 0, saved.serial);
    // A unit saved without an id must not take a fresh one here; Load puts the saved id back.
    const int32_t id = LoadI32(record) >= 0 ? LoadI32(record) : kNoUnitId;
    auto* unit = new Unit(saved.stats, static_cast<int16_t>(saved.player), sprite, id, record[101],
                          LoadI16(record + 102));
    sprite->SetPosition(saved.pixelX, saved.pixelY, unit);
    sprite->RestoreSavedState(body);
    unit->Load(record);
    AttachSavedChildren(*sprite, children.data(), static_cast<int32_t>(children.size()));
    std::fseek(file, tail, SEEK_SET);
    const bool effectsRead = unit->TimedEffects().Load(file, unit);
    const bool ordersRead = ReadExactly(file, head, sizeof head) && unit->Orders().Load(file);
    // Both were read once already; a second failure would mean the file changed under the reader.
    if (!effectsRead || !ordersRead) std::fseek(file, end, SEEK_SET);
    if (built != nullptr) *built = unit;
    return SavedUnitResult::kBuilt;
}

void FreeSavedUnit(Unit* unit) {
    MapSprite* sprite = unit->GetSprite();
    unit->Remove();
    delete unit;
    if (sprite == nullptr) return;
    sprite->DeleteChildren();
    delete sprite;
}
