// The scenario chunks a map is handed besides its blocks: the custom type rows ("GBDH", "GAMH"),
// the side records ("SIDH"), the objects placed on the map ("BLDH", "ARMH", "FTRH", "ITMH") and
// the end mark ("ENDX"). Every body is checked whole before any of it is used, so a damaged record
// fails the load instead of creating half an object; the scenario reader checks every chunk of a
// file this way before it applies the first.

#include "map/Map.h"

#include "engine/core/GameClock.h"
#include "engine/core/LittleEndian.h"
#include "heroes/data/ItemRecord.h"
#include "map/ItemSprite.h"
#include "net/BuildingCreationMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/ItemRecordMessage.h"
#include "net/MapItemAmountMessage.h"
#include "net/MapItemCreateMessage.h"
#include "net/MessageRecord.h"
#include "net/NetSession.h"
#include "net/PlayerState.h"
#include "net/UnitCreationMessage.h"
#include "rules/BuildingType.h"
#include "rules/FootprintMask.h"
#include "rules/GameDataTables.h"
#include "rules/Items.h"
#include "rules/SideRecord.h"
#include "rules/TypeLookup.h"
#include "rules/UnitType.h"
#include "scenario/GameMode.h"
#include "scenario/GameWorldState.h"
#include "world/MapItem.h"
#include "world/ObjectManager.h"
#include "world/PathGrid.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t kSideChunkSize = kSideCount * kSideRecordSize;
constexpr int32_t kObjectRecordSize = 132;
constexpr int32_t kFeatureRecordSize = 24;
constexpr int32_t kItemChunkSize = 696;
constexpr int32_t kMapItemRecordAt = 24;
constexpr int32_t kMapItemRecordSize = 672;
// The pile's record fills the item chunk after the sprite's picture part.
static_assert(kMapItemRecordAt + kMapItemRecordSize == kItemChunkSize);
constexpr int32_t kItemEntryCount = 4;
// Four entries of 164 bytes take bytes 0-655 of the pile's record, which is why its count stands
// at 656.
constexpr int32_t kItemEntrySize = 164;

// Offsets in the object records.
constexpr int32_t kBuildingOwnerAt = 80;
constexpr int32_t kUnitControllerAt = 4;
constexpr int32_t kUnitPixelAt = 8;
constexpr int32_t kUnitOwnerAt = 128;
constexpr int32_t kSpritePixelAt = 16;
// Offsets in the map-item record, and in each of its entries.
constexpr int32_t kItemCountAt = 656;
constexpr int32_t kItemFirstOnlyAt = 659;
constexpr int32_t kItemTileXAt = 660;
constexpr int32_t kItemTileYAt = 664;
constexpr int32_t kEntryTileXAt = 132;
constexpr int32_t kEntryTileYAt = 136;
constexpr int32_t kEntryRandomAt = 148;
// Offsets in a stored side record.
constexpr int32_t kSideRaceAt = 2;
constexpr int32_t kSideColourAt = 4;
constexpr int32_t kSideStartXAt = 12;
constexpr int32_t kSideStartYAt = 16;
constexpr int16_t kHighestComputerLevel = 5;
constexpr int16_t kDefaultComputerLevel = 2;
constexpr int16_t kNeutralColour = 6;
constexpr int16_t kColourCount = 8;

// A template building of player 1, 2 or 3 survives a roll of 100 up to these; 0, 4 and 5 always.
constexpr int32_t kTemplateKeepRoll[kPlayerSideCount] = {100, 75, 50, 25, 100, 100};
// The area is 12 cells wide and starts 6 left of the building's cell, with 8 rows from that cell's
// row on: for cell (20, 30) columns 14-25 and rows 30-37.
constexpr int32_t kTemplateBlockedLeft = 6;
constexpr int32_t kTemplateBlockedWidth = 12;
constexpr int32_t kTemplateBlockedHeight = 8;
constexpr int kMaxQuarterTurns = 3;

// Compares exactly four bytes, so the tag needs no terminating zero; a null tag matches no name.
bool TagIs(const char* tag, const char* name) { return tag != nullptr && std::memcmp(tag, name, 4) == 0; }

bool IsOwner(int32_t player) { return player >= 0 && player < kSideCount; }

bool IsMultiplayerPlay() { return IsInGame() != 0 && gGameMode == 1; }

// After a creation in a network game the host's reply is taken in at once, so the next record
// sees the id it was given.
void PumpAfterCreation() {
    if (IsMultiplayerPlay() && gNetSession != nullptr) gNetSession->Pump(ExecuteGameMessage);
}

// Indexes gSides without a range check. That holds because ApplyScenarioChunk calls it only after
// IsValidScenarioChunk has put the owner through IsOwner. The neutral side may have objects
// whatever its active field says.
bool SideMayHave(int32_t owner) { return owner == kNeutralSide || gSides[owner].active == 1; }

bool IsValidUnitTypeRow(const uint8_t* body) {
    const UnitType type = DecodeUnitType(body);
    return type.footprintWidth <= kMaxFootprintCells && type.footprintHeight <= kMaxFootprintCells;
}

// Decodes the row just to test its limits; the result is dropped, and ReplaceBuildingTypeRow
// decodes the body again when the chunk is applied.
bool IsValidBuildingTypeRow(const uint8_t* body) {
    const BuildingType type = DecodeBuildingType(body);
    if (type.footprintWidth > kMaxFootprintCells || type.footprintHeight > kFootprintMaskRows) return false;
    if (type.productionCount < 0 || type.productionCount > kProductionEntryCount) return false;
    // Goes through the whole table, so an entry past productionCount with a bad option count fails
    // the chunk too.
    for (const ProductionEntry& entry : type.production) {
        if (entry.optionCount < 0 || entry.optionCount > kProductionOptionCount) return false;
    }
    return true;
}

// Overwrites the first row that has the same code. A code the table does not hold is passed over
// without an error: a scenario can change unit types but not add any. The clamp keeps the search
// inside the table whatever the stored count is.
void ReplaceUnitTypeRow(const uint8_t* body) {
    const uint32_t code = LoadU32(body);
    const int count = std::clamp<int>(gUnitTypeCount, 0, kUnitTypeSlots);
    for (int i = 0; i < count; ++i) {
        if (gUnitTypes[i].code != code) continue;
        gUnitTypes[i] = DecodeUnitType(body);
        return;
    }
}

void ReplaceBuildingTypeRow(const uint8_t* body) {
    const uint32_t code = LoadU32(body);
    const int count = std::clamp<int>(gBuildingTypeCount, 0, kBuildingTypeSlots);
    for (int i = 0; i < count; ++i) {
        if (gBuildingTypes[i].code != code) continue;
        gBuildingTypes[i] = DecodeBuildingType(body);
        return;
    }
}

void ApplySideChunk(const uint8_t* body) {
    const bool inEditor = IsInGame() == 0;
    for (int i = 0; i < kSideCount; ++i) {
        const SideRecord stored = SideRecordLayout::Decode(body + i * kSideRecordSize);
        SideRecord& side = gSides[i];
        if (inEditor) {
            side = stored;
        } else {
            // In play the set-up has filled the sides: the file gives the start cells, bytes 12-23.
            side.startX = stored.startX;
            side.startY = stored.startY;
            side.chooseStart = stored.chooseStart;
            std::memcpy(side.spare21, stored.spare21, sizeof side.spare21);
        }
        // A level above 5 falls back to 2 instead of being cut to 5: 9 becomes 2, while 5 stays.
        // This runs after both branches, so in play it also corrects a level that came from the
        // set-up.
        if (side.computerPlayerSetting > kHighestComputerLevel) side.computerPlayerSetting = kDefaultComputerLevel;
    }
    // Set last, so the neutral side has this colour whatever the file or the set-up gave it.
    gSides[kNeutralSide].colour = kNeutralColour;
}

void SendPileCreate(int32_t tileX, int32_t tileY, int32_t id, bool firstOnly, const uint8_t* chunk) {
    MapItemCreateRecord create;
    create.tileX = tileX;
    create.tileY = tileY;
    create.id = id;
    // With firstOnly this one message describes the item: two values from the first entry, which
    // starts the pile's record, and the sprite's words at chunk bytes 4, 8 and 12. Otherwise it
    // only announces an empty pile, and the entries follow in messages of their own.
    if (firstOnly) {
        const uint8_t* entry = chunk + kMapItemRecordAt;
        create.detailed = 1;
        create.valueA = LoadI16(entry + 28);
        create.valueB = LoadI16(entry + 124);
        create.facing = static_cast<int16_t>(LoadI32(chunk + 8));
        create.frame = static_cast<int16_t>(LoadI32(chunk + 12));
        create.state = static_cast<int16_t>(LoadI32(chunk + 4));
    } else {
        create.frame = 0;
    }
    SendToAll(create);
}

// The host makes the items of a pile on every machine: the pile (401), then each entry (403),
// then its count (407). Random entries are rolled here, so every machine gets the same item.
void SendMapItems(const uint8_t* chunk) {
    // Other machines send nothing here and get the pile through the host's messages.
    if (!IsHostMachine() || gObjects == nullptr) return;
    const uint8_t* record = chunk + kMapItemRecordAt;
    const int32_t tileX = LoadI32(record + kItemTileXAt);
    const int32_t tileY = LoadI32(record + kItemTileYAt);
    const int32_t id = gObjects->AllocateId(kNeutralSide);
    if (id < 0) return;
    if (record[kItemFirstOnlyAt] != 0) {
        SendPileCreate(tileX, tileY, id, true, chunk);
        return;
    }
    const int16_t count = LoadI16(record + kItemCountAt);
    // The count was checked to be 0-4, so j stays within the stored entries. With a count of 0 no
    // pile is created at all, because the creation is sent along with the first entry.
    for (int16_t j = 0; j < count; ++j) {
        uint8_t entry[kItemEntrySize];
        // The entry is copied because a rolled item is written over it, and the chunk itself must
        // stay unchanged.
        std::memcpy(entry, record + j * kItemEntrySize, kItemEntrySize);
        if (LoadI32(entry + kEntryRandomAt) == -1) {
            ItemRecord item{};
            GenerateRandomItem(item, false);
            item.Encode(entry);
            // The pile's cell is stored after Encode, which writes the new item into the same
            // buffer and could overwrite a cell stored earlier.
            StoreI32(entry + kEntryTileXAt, tileX);
            StoreI32(entry + kEntryTileYAt, tileY);
        }
        // The pile has to be announced before its first entry, since each entry names it through
        // holderId.
        if (j == 0) SendPileCreate(tileX, tileY, id, false, chunk);
        ItemRecordMessageRecord message;
        message.item = ItemRecord::Decode(entry);
        message.serial = -1;
        message.slot = j;
        message.holderId = id;
        message.toMapItem = 1;
        message.amount = count;
        SendToAll(message);
        // Sent after each entry with the full count: a pile of three goes out as one creation,
        // three entries and three count messages that all say 3.
        SendMapItemAmount(id, count);
    }
}

// The editor lays the pile down itself, as the scenario's author placed it. A second pile on a
// cell that holds one already is dropped: the cell can point at one pile only.
void MakeEditorItem(const uint8_t* chunk) {
    // The object manager's neutral list owns the pile; without one there is nobody to hold it.
    if (gObjects == nullptr) return;
    const MapItemRecord record = MapItemRecord::Decode(chunk + kMapItemRecordAt);
    // Without a path grid or a cell the pile is still made and linked to its list; only the cell's
    // pointer to it is left out.
    PathCell* cell = gPathGrid != nullptr ? gPathGrid->CellAt(record.tileX, record.tileY, kGroundLayer) : nullptr;
    if (cell != nullptr && cell->itemPile != nullptr) return;
    // Sprite and item refer to each other: the sprite is made first because the item's constructor
    // takes it, and it learns its owner once the item exists.
    auto* sprite = new ItemSprite(LoadU32(chunk), LoadI32(chunk + 4), LoadI32(chunk + 8), LoadI32(chunk + 12), -1);
    auto* item = new MapItem(record, sprite, kTakeSerialId);
    sprite->SetPosition(LoadI32(chunk + kSpritePixelAt), LoadI32(chunk + kSpritePixelAt + 4), item);
    sprite->SetOwner(item);
    item->LinkToPlayerList();
    if (cell != nullptr) cell->itemPile = item;
}

}  // namespace

// Turns a cell by a quarter within a square as long as the map's longer side: with an extent of
// 64, (10, 3) becomes (60, 10). On a map that is not square a turned cell can fall outside, which
// gives false: with 64 by 32 cells, (40, 5) becomes (58, 40). The arguments are overwritten in
// that case too.
bool Map::TurnTile(int32_t* tileX, int32_t* tileY) const {
    const int32_t extent = kBlockTiles * std::max(BlockColumns(), BlockRows());
    // Worked out before tileY is overwritten, as it needs the old value.
    const int32_t turnedX = extent - 1 - *tileY;
    *tileY = *tileX;
    *tileX = turnedX;
    return *tileX >= 0 && *tileY >= 0 && *tileX < mMapWidth && *tileY < mMapHeight;
}

// Here -1 means an unknown tag, while 0 is a real size, the empty body of the end mark. The size
// of "MAPH" follows from the map's block columns and rows, so these must be set before such a
// chunk is checked.
int32_t Map::ScenarioChunkBodySize(const char* tag) const {
    if (TagIs(tag, "SIDH")) return kSideChunkSize;
    if (TagIs(tag, "GAMH")) return kUnitTypeRecordSize;
    if (TagIs(tag, "GBDH")) return kBuildingTypeRecordSize;
    if (TagIs(tag, "BLDH") || TagIs(tag, "ARMH")) return kObjectRecordSize;
    if (TagIs(tag, "FTRH")) return kFeatureRecordSize;
    if (TagIs(tag, "ITMH")) return kItemChunkSize;
    if (TagIs(tag, "MAPH")) return 2 * kMapBlockSize * BlockColumns() * BlockRows();
    if (TagIs(tag, "ENDX")) return 0;
    return -1;
}

// Changes nothing in the map or the tables, so a whole file can be checked before any chunk is
// applied. An unknown tag counts as valid, and ApplyScenarioChunk then passes over it.
bool Map::IsValidScenarioChunk(const char* tag, const uint8_t* body, size_t size) const {
    const int32_t expected = ScenarioChunkBodySize(tag);
    if (expected < 0) return true;
    // A null body is accepted only where the expected size is 0.
    if (size != static_cast<size_t>(expected) || (expected > 0 && body == nullptr)) return false;
    const auto tileOnMap = [this](int32_t x, int32_t y) { return x >= 0 && y >= 0 && x < mMapWidth && y < mMapHeight; };
    const auto pixelOnMap = [&](const uint8_t* at) {
        int32_t tx = 0;
        int32_t ty = 0;
        const int32_t px = LoadI32(at);
        const int32_t py = LoadI32(at + 4);
        // Refused before the conversion, so PixelToTile gets only coordinates from 0 up here.
        if (px < 0 || py < 0) return false;
        PixelToTile(px, py, &tx, &ty);
        return tileOnMap(tx, ty);
    };
    if (TagIs(tag, "MAPH")) {
        // A trial read into two local layers: only its success counts, and ApplyBlockChunk later
        // starts from the raw body again.
        LayerBlocks base;
        LayerBlocks overlay;
        return ReadBlockLayers(body, size, 0, base, overlay);
    }
    if (TagIs(tag, "SIDH")) {
        for (int i = 0; i < kSideCount; ++i) {
            const uint8_t* record = body + i * kSideRecordSize;
            // A record whose first byte is 0 is passed over, so its race, colour and start cell do
            // not decide whether the chunk is valid.
            if (record[0] == 0) continue;
            const int16_t race = LoadI16(record + kSideRaceAt);
            const int16_t colour = LoadI16(record + kSideColourAt);
            if (race < 0 || race >= kRaceCount || colour < 0 || colour >= kColourCount) return false;
            if (!tileOnMap(LoadI32(record + kSideStartXAt), LoadI32(record + kSideStartYAt))) return false;
        }
        return true;
    }
    if (TagIs(tag, "GAMH")) return IsValidUnitTypeRow(body);
    if (TagIs(tag, "GBDH")) return IsValidBuildingTypeRow(body);
    if (TagIs(tag, "BLDH")) {
        // The type must already be in the tables. A "GBDH" row of the same file cannot bring in a
        // new code, as such rows only replace existing ones.
        return FindBuildingType(LoadU32(body)) != nullptr && IsOwner(LoadI16(body + kBuildingOwnerAt)) &&
               pixelOnMap(body + kSpritePixelAt);
    }
    if (TagIs(tag, "ARMH")) {
        // A unit names two sides, a 16-bit owner and a 32-bit controller, and both must be in
        // range because applying the chunk uses both.
        return FindUnitType(LoadU32(body)) != nullptr && IsOwner(LoadI16(body + kUnitOwnerAt)) &&
               IsOwner(LoadI32(body + kUnitControllerAt)) && pixelOnMap(body + kUnitPixelAt);
    }
    if (TagIs(tag, "FTRH")) return pixelOnMap(body + kSpritePixelAt);
    if (TagIs(tag, "ITMH")) {
        const uint8_t* record = body + kMapItemRecordAt;
        const int16_t count = LoadI16(record + kItemCountAt);
        // Keeps the loop of SendMapItems inside the four entries of the record.
        if (count < 0 || count > kItemEntryCount) return false;
        // A first-only pile is created from its first entry, so it must have one.
        if (record[kItemFirstOnlyAt] != 0 && count < 1) return false;
        return pixelOnMap(body + kSpritePixelAt) &&
               tileOnMap(LoadI32(record + kItemTileXAt), LoadI32(record + kItemTileYAt));
    }
    return true;
}

// Returns -1 only when the check fails. An object that is dropped on purpose, by the roll, a turn
// off the map or its side, gives 0 like one that was created, so the load goes on.
int32_t Map::ApplyScenarioChunk(const char* tag, const uint8_t* body, size_t size, int16_t quarterTurns,
                                bool templateFlag) {
    if (!IsValidScenarioChunk(tag, body, size)) return -1;
    const bool outsidePlay = IsInGame() == 0;
    if (TagIs(tag, "MAPH")) {
        ApplyBlockChunk(body, size, quarterTurns);
    } else if (TagIs(tag, "FTRH")) {
        ApplyFeatureChunk(body, quarterTurns, templateFlag);
    } else if (TagIs(tag, "ENDX")) {
        // Until this is set, RenderFrame paints a blank view and does not tick the scene; the full
        // redraw then brings up the whole map at once.
        mWorldLoaded = 1;
        mFullRedraw = 1;
    } else if (TagIs(tag, "SIDH")) {
        ApplySideChunk(body);
    } else if (TagIs(tag, "GAMH")) {
        ReplaceUnitTypeRow(body);
    } else if (TagIs(tag, "GBDH")) {
        ReplaceBuildingTypeRow(body);
    } else if (TagIs(tag, "BLDH")) {
        // Worked on as a copy, because the owner and the position may be rewritten before the
        // record is sent.
        uint8_t record[kObjectRecordSize];
        std::memcpy(record, body, sizeof record);
        int16_t owner = LoadI16(record + kBuildingOwnerAt);
        if (templateFlag && owner < kNeutralSide) {
            const int32_t roll = RollDice(1, 100, 0);
            // For owner 2 the limit is 50, so a roll of 50 keeps the building and 51 drops it. A
            // kept one goes to the neutral side, in the local owner as well as in the record,
            // since the checks below use the first and the message the second.
            if (roll > kTemplateKeepRoll[owner]) return 0;
            owner = kNeutralSide;
            StoreI16(record + kBuildingOwnerAt, owner);
        }
        int32_t tileX = 0;
        int32_t tileY = 0;
        // Needed without a turn as well: the blocked area at the end is placed from this cell.
        PixelToTile(LoadI32(record + kSpritePixelAt), LoadI32(record + kSpritePixelAt + 4), &tileX, &tileY);
        if (quarterTurns > 0) {
            // Turn counts above 3 are treated as 3. Each turn must land on the map, not just the
            // last one.
            for (int t = 0; t < std::min<int>(quarterTurns, kMaxQuarterTurns); ++t) {
                // A building turned off the map is dropped like a feature.
                if (!TurnTile(&tileX, &tileY)) return 0;
            }
            int32_t pixelX = 0;
            int32_t pixelY = 0;
            // A turned building is put on the centre of its new cell, while one that is not turned
            // keeps its exact stored pixel.
            TileToPixelCenter(tileX, tileY, &pixelX, &pixelY);
            StoreI32(record + kSpritePixelAt, pixelX);
            StoreI32(record + kSpritePixelAt + 4, pixelY);
        }
        // Tested after the template step, so a building made neutral is judged by its new owner
        // and not by the player it was stored for.
        if (!SideMayHave(owner) || !IsPlayerLocallyControlled(owner)) return 0;
        SendCreateBuildingMessage(record, outsidePlay);
        PumpAfterCreation();
        if (templateFlag && gPathGrid != nullptr) {
            gPathGrid->MarkBlocked(tileX - kTemplateBlockedLeft, tileY, kTemplateBlockedWidth, kTemplateBlockedHeight);
        }
    } else if (TagIs(tag, "ARMH")) {
        const int16_t owner = LoadI16(body + kUnitOwnerAt);
        // The owner decides whether the unit may exist, the controller which machine sends it. The
        // two can be different sides.
        if (!SideMayHave(owner) || !IsPlayerLocallyControlled(LoadI32(body + kUnitControllerAt))) return 0;
        // The body goes out as stored: quarterTurns and templateFlag have no effect on units.
        SendCreateUnitMessage(body, 1, -1, outsidePlay, 0);
        PumpAfterCreation();
    } else if (TagIs(tag, "ITMH")) {
        // The editor builds the pile directly, while in play it is made through messages. Neither
        // path uses the turns.
        if (outsidePlay) {
            MakeEditorItem(body);
        } else {
            SendMapItems(body);
        }
    }
    return 0;
}
