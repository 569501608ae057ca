// Feeds arbitrary bytes to the game message handlers as messages received from other machines.
// A small world is built once: a 64 x 64 grass map with a wall of closed cells, its path grid and
// scene, four unit types (a walker, an archer, a flier, a 2 x 2 walker), and six units, three of
// player 0 (this machine's) and three of player 1 (another machine's), created through
// kUnitSpawnMessage as every machine creates them. Every input starts from that world. The first
// byte's low bit makes this machine the host (0) or a client (1): the host decides damage, a
// client applies what the host sent, and the handlers take different paths for each. The rest is
// read as a sequence of messages:
//   byte t: the type: 255 takes the next two bytes as any type (little-endian), any other value
//           picks one of the types that have a handler (t modulo their count). Seeds name their
//           types the first way, so they keep their meaning as handlers are added;
//   byte n: the payload's length (n modulo 501), then n bytes; the rest of the payload is zero,
//           as a received message's is. A spell effect (503) has no length byte: its 321-byte
//           record, longer than a byte can say, follows whole (or what is left of the input);
//           so does the session's 292-byte player table (5).
//           The session's own records (types 0-13: the player table, a batch of messages) go
//           through the session as a received packet, from the table index in bits 1-3 of the
//           first byte; a batch hands each of its records on to the handlers.
// After the messages the pending creations are made, as the next world update would make them;
// then every object the id table names must be in its owner's list under its own
// id, every unit must stand on the map with hit points within 0 to its maximum, and every unit of
// this machine in play must hold the cell it stands on. Then every object the input made is
// freed, the six units let go of their cells, and no cell may still name an occupant. Last, the
// world is put back as the spawn left it: the registered globals, the path grid's planes, the
// object manager, the scene, the six units and their sprites; so each run depends on its input
// alone, and no run pays for building the world or spawning the units.

#include "engine/archive/ArchiveManager.h"
#include "engine/core/GameClock.h"
#include "engine/core/GameState.h"
#include "fuzz/FuzzFiles.h"
#include "map/Map.h"
#include "map/MapSprite.h"
#include "map/Scene.h"
#include "map/UnitSprite.h"
#include "map/WorldEffects.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/NetSession.h"
#include "net/SessionLink.h"
#include "net/SessionRecords.h"
#include "net/ObjectCreation.h"
#include "net/PlayerState.h"
#include "net/SpellEffectMessage.h"
#include "net/UnitSpawnMessage.h"
#include "rules/GameDataTables.h"
#include "rules/SideRecord.h"
#include "scenario/GameRunState.h"
#include "scenario/GameWorldState.h"
#include "tests/map/MapTestSupport.h"
#include "world/Building.h"
#include "world/ObjectManager.h"
#include "world/PathGrid.h"
#include "world/PathSearch.h"
#include "world/Unit.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int32_t kMapSide = 64;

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

// A player service with no peers: nothing arrives, what is sent goes nowhere. Without one the
// session would not unpack batches.
class SilentLink : public SessionLink {
public:
    uint32_t CreatePlayer(const char*) override { return NetSession::kOfflinePlayerDpid; }
    void Send(uint32_t, const uint8_t*, int32_t) override {}
    int32_t Receive(uint32_t*, uint8_t*, int32_t) override { return 0; }
};

void Send(uint16_t type, const uint8_t* payload, size_t length) {
    GameMessage message = {};
    message.header.type = type;
    message.header.sender = 1;
    std::memcpy(message.payload, payload, std::min<size_t>(length, kGameMessagePayloadSize));
    ExecuteGameMessage(&message);
}

void DeliverSessionRecord(uint16_t type, uint16_t sender, const uint8_t* payload, size_t length) {
    uint8_t packet[kGameMessageReceiveSize] = {};
    GameMessageHeader header = {type, sender, -1, -1};
    std::memcpy(packet, &header, sizeof header);
    const size_t fits = std::min<size_t>(length, sizeof packet - kGameMessageHeaderSize);
    std::memcpy(packet + kGameMessageHeaderSize, payload, fits);
    gNetSession->DeliverReceived(packet, static_cast<int32_t>(kGameMessageHeaderSize + fits), ExecuteGameMessage);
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

constexpr size_t kStartUnitCount = 6;

// The world as the spawn left it. The units, their sprites, the object manager and the scene are
// kept as bytes: the units and their sprites stay where they are for the whole process, taken
// apart in place after each input and their bytes put back, which holds because at the spawn
// none of them owns anything on the heap (TakeStartState makes sure of it). Taken apart, they
// are no longer of their classes: their bytes go back through untyped pointers.
struct StartState {
    Unit* units[kStartUnitCount] = {};
    MapSprite* sprites[kStartUnitCount] = {};
    void* unitStorage[kStartUnitCount] = {};
    void* spriteStorage[kStartUnitCount] = {};
    std::vector<uint8_t> unitBytes[kStartUnitCount];
    std::vector<uint8_t> spriteBytes[kStartUnitCount];
    std::vector<uint8_t> objects;
    std::vector<uint8_t> scene;
    PathGridPlanes grid;
    StateSnapshot globals;
};

template <typename T>
std::vector<uint8_t> BytesOf(const T& live) {
    const auto* bytes = static_cast<const uint8_t*>(static_cast<const void*>(&live));
    return std::vector<uint8_t>(bytes, bytes + sizeof(T));
}

void PutBytes(void* storage, const std::vector<uint8_t>& bytes) { std::memcpy(storage, bytes.data(), bytes.size()); }

bool IsStartSprite(const StartState& start, const MapSprite* sprite) {
    return std::find(std::begin(start.sprites), std::end(start.sprites), sprite) != std::end(start.sprites);
}

bool IsStartUnit(const StartState& start, const GameObject* object) {
    return std::find(std::begin(start.units), std::end(start.units), object) != std::end(start.units);
}

StartState* TakeStartState() {
    auto* start = new StartState();
    const ObjectIdEntry* table = &gObjects->IdEntry(0);
    size_t count = 0;
    for (int32_t id = 0; id < kObjectIdCount; ++id) {
        if (table[id].object == nullptr) continue;
        Unit* unit = ObjectCast<Unit>(table[id].object);
        if (unit == nullptr || count == kStartUnitCount) std::abort();
        MapSprite* sprite = unit->GetSprite();
        // Putting the bytes back would share or leak anything they owned.
        if (sprite == nullptr || sprite->kind != kSpriteKindUnit || sprite->children != nullptr ||
            unit->GetNodes() != nullptr || unit->Orders().Head() != nullptr || unit->TimedEffects().Head() != nullptr ||
            unit->Boost().effectSprite != nullptr || gObjects->IsUnitWaiting(unit) || unit->IsSelected()) {
            std::abort();
        }
        start->units[count] = unit;
        start->sprites[count] = sprite;
        start->unitStorage[count] = unit;
        start->spriteStorage[count] = static_cast<UnitSprite*>(sprite);
        start->unitBytes[count] = BytesOf(*unit);
        start->spriteBytes[count] = BytesOf(*static_cast<UnitSprite*>(sprite));
        ++count;
    }
    if (count != kStartUnitCount) std::abort();
    // The scene holds the units' sprites alone, and no aura node is out of the manager's pool.
    for (int32_t row = 0; row < gScene->RowCount(); ++row) {
        for (const MapSprite* sprite = gScene->RowHead(row); sprite != nullptr; sprite = sprite->GetNextInRow()) {
            if (!IsStartSprite(*start, sprite)) std::abort();
        }
    }
    for (const MapSprite* sprite = gScene->ActiveHead(); sprite != nullptr; sprite = sprite->activeNext) {
        if (!IsStartSprite(*start, sprite)) std::abort();
    }
    for (int player = 0; player < kSideCount; ++player) {
        if (gObjects->GetAuraList(player, 0) != nullptr || gObjects->GetAuraList(player, 1) != nullptr) std::abort();
    }
    start->objects = BytesOf(*gObjects);
    start->scene = BytesOf(*gScene);
    start->grid = gPathGrid->CopyPlanes();
    return start;
}

// Frees every object the input made and every sprite in the scene, and takes the six units apart
// in place: off their cells and out of the waiting list, their owned parts freed by their
// destructors, their memory kept. Every cell must be free afterwards.
void EmptyWorld(const StartState& start, const std::vector<GameObject*>& objects) {
    gObjects->ClearSelection();
    for (GameObject* object : objects) {
        if (IsStartUnit(start, object)) continue;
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
    for (size_t i = 0; i < kStartUnitCount; ++i) {
        Unit* unit = start.units[i];
        MapSprite* sprite = unit->GetSprite();
        // A unit keeps its sprite for its whole life.
        if (sprite != start.sprites[i]) std::abort();
        unit->ClearFootprint();
        gObjects->RemoveWaitingUnit(unit);
        unit->Destroy(0);
        sprite->~MapSprite();
    }
    // What is left in the scene: the effects the messages started.
    gScene->DeleteAllSprites();
    CheckNoOccupants();
}

// Everything back as TakeStartState found it.
void RestoreStart(const StartState& start) {
    for (size_t i = 0; i < kStartUnitCount; ++i) {
        PutBytes(start.unitStorage[i], start.unitBytes[i]);
        PutBytes(start.spriteStorage[i], start.spriteBytes[i]);
    }
    PutBytes(gObjects, start.objects);
    PutBytes(gScene, start.scene);
    if (!gPathGrid->RestorePlanes(start.grid)) std::abort();
    start.globals.Restore();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    World& world = TheWorld();
    static NetSession session(kSkarnholdApplicationGuid);
    static SilentLink link;
    // Boxes, chat line, day and night and weather start afresh for every input: the state of
    // effects made once, as making them builds tables of circles and clears two megabytes, most
    // of it pixels saved under what is drawn, which nothing here draws.
    static const WorldEffects* const fresh = [] {
        SetGameTime(100000);
        return new WorldEffects();
    }();
    static const StartState& start = *[&world] {
        world.effects = std::make_unique<WorldEffects>(*fresh);
        gWorldEffects = world.effects.get();
        SeedRandom(1);
        session.SetHost(true);
        gNetSession = &session;
        SpawnStartingUnits();
        gNetSession = nullptr;
        return TakeStartState();
    }();
    world.effects->CopyStateFrom(*fresh);
    if (size == 0) return 0;
    // A table of this machine alone, as every input's session records find it.
    session.Transport().Reset();
    session.SetLink(&link);
    (void)session.OpenConnection(NetConnectionRecord{}, true);
    (void)session.HostSession("fuzz", kNetPlayerSlots, nullptr);
    session.SetHost((data[0] & 1) == 0);
    const auto recordSender = static_cast<uint16_t>((data[0] >> 1) & 7);
    gNetSession = &session;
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
        size_t asked = 0;
        if (type == kSpellEffectMessage) {
            asked = kSpellEffectRecordSize;
        } else if (type == kPlayerTableRecord) {
            asked = kPlayerTableRecordSize;
        } else {
            asked = data[at++] % (kGameMessagePayloadSize + 1);
        }
        const size_t length = std::min(asked, size - at);
        if (type <= kLastSessionRecord) {
            DeliverSessionRecord(type, recordSender, data + at, length);
        } else {
            Send(type, data + at, length);
        }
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
    EmptyWorld(start, objects);
    // Among the globals: the game time, the item messages held for piles, the random seed and
    // gNetSession (none, as the spawn left it).
    RestoreStart(start);
    return 0;
}
