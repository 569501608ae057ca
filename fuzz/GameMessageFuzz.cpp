// Feeds arbitrary bytes to the game message handlers as messages received from other machines.
// A small world is built once: a 64 x 64 grass map with a wall of closed cells, its path grid and
// scene, four unit types (a walker, an archer, a flier, a 2 x 2 walker). Each input starts with
// the same units, three of player 0 (this machine's) and three of player 1 (another machine's),
// created through kUnitSpawnMessage as every machine creates them. The first byte's low bit makes this
// machine the host (0) or a client (1): the host decides damage, a client applies what the host
// sent, and the handlers take different paths for each. The rest is read as a sequence of
// messages:
//   byte t: the type: 255 takes the next two bytes as any type (little-endian), any other value
//           picks one of the types that have a handler (t modulo their count). Seeds name their
//           types the first way, so they keep their meaning as handlers are added;
//   byte n: the payload's length (n modulo 501), then n bytes; the rest of the payload is zero,
//           as a received message's is. A spell effect (503) has no length byte: its 321-byte
//           record, longer than a byte can say, follows whole (or what is left of the input).
// After the messages the pending creations are made, as the next world update would make them;
// then every object the id table names must be in its owner's list under its own
// id, every unit must stand on the map with hit points within 0 to its maximum, and every unit of
// this machine in play must hold the cell it stands on. Then the world is emptied again, and no
// cell may still name an occupant; so each run depends on its input alone.

#include "engine/archive/ArchiveManager.h"
#include "engine/core/GameClock.h"
#include "fuzz/FuzzFiles.h"
#include "heroes/data/PlayerHeroState.h"
#include "map/Map.h"
#include "map/MapSprite.h"
#include "map/Scene.h"
#include "map/WorldEffects.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/MapItemCreateMessage.h"
#include "net/NetSession.h"
#include "net/ObjectCreation.h"
#include "net/PlayerState.h"
#include "net/SpellEffectMessage.h"
#include "net/UnitSpawnMessage.h"
#include "rules/GameDataTables.h"
#include "rules/ResearchState.h"
#include "rules/ResourceFlow.h"
#include "rules/SideRecord.h"
#include "scenario/GameRunState.h"
#include "scenario/GameWorldState.h"
#include "tests/map/MapTestSupport.h"
#include "world/Building.h"
#include "world/ObjectManager.h"
#include "world/PathGrid.h"
#include "world/PathSearch.h"
#include "world/PlayerHeroes.h"
#include "world/Unit.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

namespace {

constexpr int32_t kMapSide = 64;

// A copy of a global table's bytes, put back before every input.
class Saved {
public:
    template <typename T>
    explicit Saved(T& live) : mTarget(&live), mBytes(sizeof(T)) {
        static_assert(std::is_trivially_copyable_v<T>);
        std::memcpy(mBytes.data(), &live, sizeof(T));
    }
    void Restore() const { std::memcpy(mTarget, mBytes.data(), mBytes.size()); }

private:
    void* mTarget;
    std::vector<uint8_t> mBytes;
};

struct World {
    ArchiveManager archives;
    std::unique_ptr<Map> map;
    std::unique_ptr<PathGrid> grid;
    std::unique_ptr<ObjectManager> objects;
    std::unique_ptr<Scene> scene;
    std::unique_ptr<WorldEffects> effects;
    std::vector<uint16_t> handledTypes;
};

uint32_t Code(const char* text) { return maptest::TerrainArchive::MakeCode(text); }

void SetType(int16_t row, const char* code, uint8_t movement, uint8_t size, int16_t range, int16_t hitPoints) {
    UnitType& type = gUnitTypes[row];
    type = UnitType{};
    type.code = Code(code);
    type.movementClass = movement;
    type.footprintWidth = size;
    type.footprintHeight = size;
    type.attack.range = range;
    type.attack.damage = 4;
    type.attackTargets = 3;
    type.hitPoints = hitPoints;
    type.walkFactor[0] = type.walkFactor[1] = 1;
    type.otherWalkFactor[0] = type.otherWalkFactor[1] = 1;
}

World& TheWorld() {
    static World* world = [] {
        auto* w = new World();
        maptest::TerrainArchive terrain;
        (void)FuzzFiles();
        if (!terrain.WriteTo("Terrain.xcr")) std::abort();
        if (!w->archives.Init()) std::abort();
        gArchives = &w->archives;
        if (w->archives.OpenArchive("Terrain.xcr", false, false) < 0) std::abort();
        w->map = std::make_unique<Map>(0, 0, 800, 600, 0, 0, 800, 450, kMapSide, kMapSide);
        if (!w->map->IsTerrainLoaded()) std::abort();
        gMap = w->map.get();
        w->grid = std::make_unique<PathGrid>();
        if (!w->grid->Create(w->map.get(), kMapSide, kMapSide)) std::abort();
        gPathGrid = w->grid.get();
        for (int32_t y = 10; y < 40; ++y) w->grid->MarkStaticBlocked(30, y);
        PathSearch::BuildTerrainCache();
        w->objects = std::make_unique<ObjectManager>();
        gObjects = w->objects.get();
        w->scene = std::make_unique<Scene>(kMapSide);
        gScene = w->scene.get();
        SetType(0, "AHSW", 0, 1, 1, 30);
        SetType(1, "AHAR", 0, 1, 5, 20);
        SetType(2, "AHFL", 1, 1, 1, 25);
        SetType(3, "AHKN", 0, 2, 1, 60);
        gUnitTypeCount = 4;
        gLocalPlayer = 0;
        // A world built for play: in the editor's every player would be run here.
        gInGame = 1;
        // The two players whose units the inputs start with take part, so their chat is shown.
        gSides[0].active = gSides[1].active = 1;
        gGameRunState = kGameRunRunning;
        for (uint32_t type = 0; type < 0x10000; ++type) {
            if (FindGameMessageHandler(static_cast<uint16_t>(type)) != nullptr) {
                w->handledTypes.push_back(static_cast<uint16_t>(type));
            }
        }
        return w;
    }();
    return *world;
}

void Send(uint16_t type, const uint8_t* payload, size_t length) {
    GameMessage message = {};
    message.header.type = type;
    message.header.sender = 1;
    std::memcpy(message.payload, payload, std::min<size_t>(length, kGameMessagePayloadSize));
    ExecuteGameMessage(&message);
}

void SpawnStartingUnits() {
    struct Start {
        int16_t player;
        const char* code;
        int16_t x;
        int16_t y;
    } starts[] = {{0, "AHSW", 10, 10}, {0, "AHAR", 12, 11}, {0, "AHKN", 14, 14},
                  {1, "AHSW", 40, 20}, {1, "AHFL", 42, 21}, {1, "AHAR", 41, 25}};
    int32_t serial = 0;
    for (const Start& start : starts) {
        UnitSpawnRecord record = UnitSpawnRecord::Request(start.player, Code(start.code), start.x, start.y);
        record.id = start.player * kIdsPerPlayer + 1 + serial++;
        uint8_t payload[kUnitSpawnRecordSize];
        record.Encode(payload);
        Send(kUnitSpawnMessage, payload, sizeof payload);
        if (gObjects->FindById(record.id, start.player) == nullptr) std::abort();
    }
}

bool OnMap(int32_t x, int32_t y) { return x >= 0 && y >= 0 && x < kMapSide && y < kMapSide; }

// The two scans below run over whole tables once per input; without instrumentation, which
// would otherwise take a large share of each run's time.
#define SKARNHOLD_FUZZ_PLAIN __attribute__((disable_sanitizer_instrumentation, no_sanitize("coverage")))

// Every object the id table names.
SKARNHOLD_FUZZ_PLAIN void ListObjects(std::vector<GameObject*>& out) {
    out.clear();
    const ObjectIdEntry* table = &gObjects->IdEntry(0);
    for (int32_t id = 0; id < kObjectIdCount; ++id) {
        if (table[id].object != nullptr) out.push_back(table[id].object);
    }
}

// The dead: out of the id table, still in their owners' lists until their remains fade.
void ListDeadObjects(const std::vector<GameObject*>& listed, std::vector<GameObject*>& out) {
    out.clear();
    for (int p = 0; p < kSideCount; ++p) {
        for (GameObject* o = gObjects->FirstObjectOf(p); o != nullptr; o = o->GetNextOfPlayer()) {
            if (gObjects->FindById(o->GetId()) != o && std::find(listed.begin(), listed.end(), o) == listed.end()) {
                out.push_back(o);
            }
        }
    }
}

// No cell may name an occupant once every object is gone.
SKARNHOLD_FUZZ_PLAIN void CheckNoOccupants() {
    const size_t stride = static_cast<size_t>(gPathGrid->Stride());
    for (int32_t layer = kGroundLayer; layer <= kAirLayer; ++layer) {
        const PathCell* cells = gPathGrid->CellAt(0, 0, layer);
        for (int32_t y = 0; y < kMapSide; ++y) {
            for (int32_t x = 0; x < kMapSide; ++x) {
                if (cells[static_cast<size_t>(y) * stride + x].occupant != nullptr) std::abort();
            }
        }
    }
}

void CheckWorld(const std::vector<GameObject*>& objects) {
    for (GameObject* object : objects) {
        const int32_t id = object->GetId();
        if (gObjects->FindById(id) != object) std::abort();
        const int16_t owner = object->GetOwner();
        if (owner < 0 || owner >= kSideCount) continue;  // given up: no longer in a list
        bool listed = false;
        for (GameObject* o = gObjects->FirstObjectOf(owner); o != nullptr && !listed; o = o->GetNextOfPlayer()) {
            listed = o == object;
        }
        if (!listed) std::abort();
        const Unit* unit = ObjectCast<Unit>(object);
        if (unit == nullptr) continue;
        if (unit->GetHitPoints() < 0 || unit->GetHitPoints() > unit->Stats().maxHitPoints) std::abort();
        const MapSprite* sprite = unit->GetSprite();
        if (sprite == nullptr || !OnMap(sprite->tileX, sprite->tileY)) std::abort();
        // A unit this machine controls holds the cell it stands on. Another machine's unit may
        // stand where the replay of its steps put it while a local unit still holds the cell.
        if (!IsObjectLocallyControlled(unit)) continue;
        if (unit->IsHidden() || unit->GetState() == kObjectStateDead || unit->GetHitPoints() <= 0) continue;
        const UnitType* type = unit->Type();
        const int32_t layer = type != nullptr && type->movementClass == kMoveFly ? kAirLayer : kGroundLayer;
        const PathCell* cell = gPathGrid->CellAt(sprite->tileX, sprite->tileY, layer);
        if (cell == nullptr || cell->occupant != unit) std::abort();
    }
}

// Frees every object, its sprite and every other sprite; every cell must be free afterwards.
void EmptyWorld(const std::vector<GameObject*>& objects) {
    gObjects->ClearSelection();
    for (GameObject* object : objects) {
        MapSprite* sprite = object->GetSprite();
        if (Unit* unit = ObjectCast<Unit>(object)) {
            unit->ClearFootprint();
            gObjects->RemoveWaitingUnit(unit);
        } else if (Building* building = ObjectCast<Building>(object)) {
            // Sites laid down by kBuildingSiteMessage hold their footprint.
            building->ClearFootprintCells();
        } else if (object->GetKind() == kObjectKindItem) {
            // Piles laid by 401 let go of their ground cell.
            object->Remove();
        }
        gObjects->RemoveFromPlayerList(object);
        gObjects->UnregisterId(object->GetId());
        object->Destroy(kDestroyFree);
        delete sprite;
    }
    // What is left in the scene: the effects the messages started.
    gScene->DeleteAllSprites();
    CheckNoOccupants();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    World& world = TheWorld();
    static const Saved sides(gSides);
    static const Saved researchCounts(gResearchCounts);
    static const Saved researchDone(gResearchDone);
    static const Saved upgrades(gUnitUpgrades);
    static const Saved sight(gSightBonus);
    static const Saved spells(gGrantedSpells);
    static const Saved flags(gResearchFlags);
    static const Saved gains(gResourceGains);
    static const Saved spending(gResourceSpending);
    static const Saved heroStates(gPlayerHeroStates);
    // A hero made by one input's creations is freed with its world.
    static const Saved heroes(gPlayerHeroes);
    static const Saved heroIds(gPlayerHeroIds);
    sides.Restore();
    researchCounts.Restore();
    researchDone.Restore();
    upgrades.Restore();
    sight.Restore();
    spells.Restore();
    flags.Restore();
    gains.Restore();
    spending.Restore();
    heroStates.Restore();
    heroes.Restore();
    heroIds.Restore();
    // Item messages held for piles of one input must not reach the next.
    ResetMapItemMessages();
    // Boxes, chat line and day-night state start afresh for every input: a copy of effects made
    // once, as making them builds tables of circles and clears some hundred kilobytes.
    static_assert(std::is_trivially_copyable_v<WorldEffects>);
    SetGameTime(100000);
    static const WorldEffects* const fresh = new WorldEffects();
    if (!world.effects) world.effects = std::make_unique<WorldEffects>(*fresh);
    *world.effects = *fresh;
    gWorldEffects = world.effects.get();
    SeedRandom(1);

    static NetSession session(kSkarnholdApplicationGuid);
    if (size == 0) return 0;
    session.SetHost((data[0] & 1) == 0);
    gNetSession = &session;
    SpawnStartingUnits();
    size_t at = 1;
    constexpr uint8_t kAnyType = 255;
    while (at + 2 <= size) {
        const uint8_t pick = data[at++];
        uint16_t type = 0;
        if (pick != kAnyType) {
            type = world.handledTypes[pick % world.handledTypes.size()];
        } else {
            if (at + 2 > size) break;
            type = static_cast<uint16_t>(data[at] | (data[at + 1] << 8));
            at += 2;
            if (at >= size) break;
        }
        const size_t asked = type == kSpellEffectMessage ? static_cast<size_t>(kSpellEffectRecordSize)
                                                         : data[at++] % (kGameMessagePayloadSize + 1);
        const size_t length = std::min(asked, size - at);
        Send(type, data + at, length);
        at += length;
    }
    // Creations and restored states wait for the next world update: it comes, so the next input
    // starts with nothing pending.
    FlushPendingCreations();
    static std::vector<GameObject*> objects;
    static std::vector<GameObject*> dead;
    ListObjects(objects);
    CheckWorld(objects);
    ListDeadObjects(objects, dead);
    objects.insert(objects.end(), dead.begin(), dead.end());
    EmptyWorld(objects);
    gNetSession = nullptr;
    return 0;
}
