/*
 * Turns a spawn request into a unit in two passes through the same handler. A request without an
 * id makes the host find a cell, take an id and send the completed record. A record with an id is
 * checked again and built into stats, sprite and unit, which is then placed and linked before the
 * optional effect, lifetime, stance, experience and move order are applied.
 */
#include "net/UnitSpawnMessage.h"

#include "engine/core/GameClock.h"
#include "map/Map.h"
#include "map/SpawnEffect.h"
#include "map/UnitSprite.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/MessageRecord.h"
#include "net/PlayerState.h"
#include "net/SpellEffectMessage.h"
#include "rules/FreeCellNear.h"
#include "rules/SideRecord.h"
#include "rules/TypeLookup.h"
#include "rules/UnitStats.h"
#include "rules/UnitType.h"
#include "world/ObjectManager.h"
#include "world/SpellRecordFill.h"
#include "world/Unit.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// The larger side of the footprint, at least 1, used as the size in both cell searches: a 2 by 3
// type counts as 3.
int32_t FootprintSizeOf(const UnitType& type) {
    return std::max<int32_t>(1, std::max(type.footprintWidth, type.footprintHeight));
}

// Names come from peers: compared within the field, without case.
bool IsIllusionName(const char* name) {
    for (int i = 0; i < kUnitSpawnNameSize; ++i) {
        const char a = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
        const char b = static_cast<char>(std::tolower(static_cast<unsigned char>(kIllusionName[i])));
        if (a != b) return false;
        // Both characters are equal here, so a zero means the two names end together; bytes after
        // it are not compared.
        if (a == 0) return true;
    }
    return false;
}

bool OnMap(int32_t x, int32_t y) {
    // Without a map there is no upper bound to test, so only negative coordinates are refused.
    if (gMap == nullptr) return x >= 0 && y >= 0;
    return x >= 0 && y >= 0 && x < gMap->WidthInTiles() && y < gMap->HeightInTiles();
}

}  // namespace

UnitSpawnRecord UnitSpawnRecord::Request(int16_t player, uint32_t code, int32_t x, int32_t y) {
    UnitSpawnRecord record;
    record.player = player;
    record.code = code;
    record.tileX = static_cast<int16_t>(x);
    record.tileY = static_cast<int16_t>(y);
    return record;
}

bool UnitSpawnRecord::IsValid() const {
    if (player < 0 || player >= kSideCount || FindUnitType(code) == nullptr) return false;
    if (!OnMap(tileX, tileY)) return false;
    // Only the pair -1, -1 means no destination; -1 with 5 is tested as a cell and fails.
    if (!(workX == -1 && workY == -1) && !OnMap(workX, workY)) return false;
    // Lifetimes come from spell durations; a longer one from a peer would overflow the expiry time.
    if (lifetimeMs < 0 || lifetimeMs > kSpellEffectMaxDurationMs || effectAtCell > 1 || uncounted > 1) return false;
    return std::memchr(name, 0, kUnitSpawnNameSize) != nullptr;
}

void SendUnitSpawnWithNewId(UnitSpawnRecord record) {
    const UnitType* type = FindUnitType(record.code);
    if (gObjects == nullptr || type == nullptr) return;
    int32_t x = -1;
    int32_t y = -1;
    // The cell comes before the id, so a request that finds no room never asks for one.
    if (!FindFreeCellNear(record.tileX, record.tileY, x, y, type->movementClass, FootprintSizeOf(*type))) return;
    const int32_t id = gObjects->AllocateId(record.player);
    if (id < 0) return;
    record.id = id;
    record.tileX = static_cast<int16_t>(x);
    record.tileY = static_cast<int16_t>(y);
    SendToAll(record);
}

void ApplyUnitSpawn(GameMessage* message) {
    const auto record = ReadRecord<UnitSpawnRecord>(message);
    if (!record.IsValid()) {
        CountDroppedMessage();
        return;
    }
    if (record.id == -1) {
        // Other machines ignore a request without counting it as dropped. The host creates nothing
        // at this point either; the unit is made from the record that carries the id.
        if (IsHostMachine()) SendUnitSpawnWithNewId(record);
        return;
    }
    // The id must lie in the owner's block and name nothing yet.
    if (gObjects == nullptr || record.id / kIdsPerPlayer != record.player || record.id < 0 ||
        gObjects->FindById(record.id) != nullptr) {
        // The separate test for a negative id is needed because division truncates toward zero: a
        // small negative id would otherwise pass as part of player 0's block.
        CountDroppedMessage();
        return;
    }
    const UnitType* type = FindUnitType(record.code);
    // The search runs again on this machine's own state, starting from the cell the host chose, so
    // a cell taken here in the meantime does not get a second unit.
    const FreeCell cell = gObjects->FindFreeCell(record.tileX, record.tileY, type->movementClass, nullptr, 0, 0,
                                                 nullptr, FootprintSizeOf(*type));
    if (cell.x < 0) return;
    const int16_t player = static_cast<int16_t>(record.player);
    const bool illusion = IsIllusionName(record.name);
    UnitStats stats{};
    if (!(illusion ? InitIllusionStats(player, record.code, stats) : InitUnitStats(player, record.code, stats))) {
        CountDroppedMessage();
        return;
    }
    // For an illusion the record's name is only the marker that selects its stats, so it is not
    // copied over them.
    if (!illusion && record.name[0] != 0) {
        // The record's name is longer than the stats' field: it is cut to fit.
        std::memset(stats.name, 0, sizeof(stats.name));
        // Stops one byte short of the field, and the cleared rest ends the name: a 16-byte field
        // would take at most 15 characters.
        size_t length = 0;
        while (length + 1 < sizeof(stats.name) && record.name[length] != 0) ++length;
        std::memcpy(stats.name, record.name, length);
        stats.namedFlag = 1;
    }
    auto* sprite = new UnitSprite(record.code, 0, 4, 0, 0);
    auto* unit = new Unit(stats, player, sprite, record.id, 0, -1);
    // The unit's constructor takes the sprite and the placement takes the unit, which fixes the
    // order of these three steps.
    sprite->PlaceAtTile(cell.x, cell.y, unit);
    unit->LinkToPlayerList();
    if (record.effectCode != 0) {
        if (record.effectAtCell != 0) {
            (void)SpawnEffectAtCell(cell.x, cell.y, record.effectCode, true, 0, false, nullptr, false, false);
        } else {
            (void)SpawnEffectAtObject(unit, record.effectCode, false, true, 0, false, nullptr, false, false);
        }
    }
    // Kept as a point on the game clock: a lifetime of 5000 applied at 60000 expires at 65000. A
    // lifetime of 0 leaves the field untouched.
    if (record.lifetimeMs > 0) unit->Special().expiryTime = gGameTimeMs + record.lifetimeMs;
    if (record.stance >= 0) unit->SetStance(record.stance);
    // The record's experience (negative when a summon cancels the hero's bonus) and the bonus.
    const int32_t experience = int32_t{record.experience} + SpellRecordFill::HeroSummoningBonus(player);
    // A record value of -20 with a bonus of 20 sums to 0, and the call is skipped.
    if (experience != 0) unit->AddExperience(experience);
    (void)gObjects->RecountPlayer(player);
    // Every receiver builds the unit, but only a machine that controls the player orders the move.
    // Testing workX is enough, since IsValid accepts a negative one only in the pair -1, -1.
    if (record.workX >= 0 && IsPlayerLocallyControlled(player)) (void)unit->MoveTo(record.workX, record.workY, 0);
}
