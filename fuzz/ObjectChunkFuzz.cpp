// Feeds arbitrary bytes to the readers of the object chunks. The first byte picks the reader:
//   0: what follows an "SDOQ" head (the order records and "SDOE"), read into a queue that holds
//      one order already; a refused chunk must leave that order alone, an accepted one must hold
//      only valid records and write out again the same way;
//   1: an "SDIS" body as given (nearly always short, which must fail);
//   2: a whole "SDIS" body written by the object manager, patched at the places the input names
//      (three bytes of offset, one of value, repeated): an accepted body must keep every player's
//      counter inside its block, and must save and load again to the same bytes;
//   3: "SSPC" timed-effect chunks, read into a list that holds one effect already; a refused read
//      must leave that effect alone, an accepted one must write out again the same way.
//   4: one saved unit after its "SDSA" head ("SDIE", "SDAA", "SSPC", "SDOQ" follow): a refused or
//      skipped unit builds nothing; a built one must save, read back and save again the same way.
//   5: one saved building sprite after its "SDSB" head ("SDIE" and "SBFR" follow): an accepted one
//      must hold fire slots 0-2 once each, and a sprite restored from it must write the same
//      "SDSB" and "SBFR" chunks again.
//   6: a building's "SDAB" chunk (the head, the record, the quest record, "SDOQ"), read into a
//      fresh building: a refused read must leave it saving as before, an accepted one must save,
//      read back and save again the same way.
//   7: one saved building after its "SDSB" head, as the saved-game reader meets it ("SDIE",
//      "SBFR", "SDAB" follow): a refused one builds nothing; a built one must save, read back and
//      save again the same way.
//   8: an "SFWC" fog body for a map of 64, 128, 192 or 256 cells (the next byte picks it): with
//      bit 7 of that byte the rest as the body itself (nearly always short, which must fail), else
//      a valid body patched at the places the rest names (three bytes of offset, one of value,
//      repeated). A refused body must leave the fog as it was; an accepted one must save the same
//      body again, and load and save again the same way.
//   9: one saved feature after its "SDSF" head ("SDIE" may follow): a refused one builds nothing;
//      a built one must be the neutral player's and must save, read back and save again the same
//      way.
//  10: one saved item pile after its "SDSI" head ("SDIE" may follow): a refused one builds
//      nothing; a built one must hold at most four entries on a tile inside the largest map, and
//      must save, read back and save again the same way.
//  11: an "SGCL" hold table body, read into a table that holds one slot already: with bit 7 of
//      the next byte the rest as the body itself (nearly always short, which must fail), else a
//      valid body patched at the places the rest names (two bytes of offset, one of value,
//      repeated). A refused body must leave the table as it was; an accepted one must hold only
//      checked slots and save the same body again.
//  12: a "SOLC" record, read into world effects running a storm at night: with bit 7 of the next
//      byte the rest as the record itself, else a valid record patched at the places the rest
//      names (one byte of offset, one of value, repeated). A refused record must leave the
//      weather saving as before; an accepted one must hold counts inside the 600 slots and hours
//      below 24, save the same record again, and run a few frames of weather and day-night steps.
// The readers are handed the bytes through a FILE* over memory.

#include "engine/core/LittleEndian.h"
#include "engine/sprites/SpriteSet.h"
#include "fuzz/FuzzFiles.h"
#include "map/FogOfWar.h"
#include "map/BuildingSprite.h"
#include "map/UnitSprite.h"
#include "map/WorldEffects.h"
#include "rules/GameDataTables.h"
#include "rules/UnitType.h"
#include "scenario/SavedGameBuildings.h"
#include "scenario/SavedGameMapObjects.h"
#include "scenario/SavedGameUnits.h"
#include "world/Building.h"
#include "world/MapFeature.h"
#include "world/MapItem.h"
#include "world/ObjectManager.h"
#include "world/OrderQueue.h"
#include "world/TimedEffectList.h"
#include "world/Unit.h"
#include "world/UnitHoldTable.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

namespace {

// What a writer produced, into the given buffer.
template <typename Writer>
void WriteInto(std::vector<uint8_t>& bytes, Writer write) {
    FILE* file = OpenFuzzSink(bytes);
    if (file == nullptr) std::abort();
    if (!write(file)) std::abort();
    if (std::fclose(file) != 0) std::abort();
}

// Whether a writer writes exactly the given bytes, compared as they come rather than kept.
template <typename Writer>
bool WritesSame(const std::vector<uint8_t>& expected, Writer write) {
    struct Comparison {
        const std::vector<uint8_t>* expected;
        size_t at;
        bool same;
    } comparison{&expected, 0, true};
    cookie_io_functions_t io{};
    io.write = [](void* cookie, const char* data, size_t size) -> ssize_t {
        auto& c = *static_cast<Comparison*>(cookie);
        if (c.same && (size > c.expected->size() - c.at || std::memcmp(c.expected->data() + c.at, data, size) != 0)) {
            c.same = false;
        }
        c.at += size;
        return static_cast<ssize_t>(size);
    };
    FILE* file = fopencookie(&comparison, "wb", io);
    if (file == nullptr) std::abort();
    if (!write(file)) std::abort();
    if (std::fclose(file) != 0) std::abort();
    return comparison.same && comparison.at == expected.size();
}

template <typename Writer>
std::vector<uint8_t> Written(Writer write) {
    std::vector<uint8_t> bytes;
    WriteInto(bytes, write);
    return bytes;
}

void FuzzQueue(const uint8_t* data, size_t size) {
    OrderQueue queue;
    OrderNode kept;
    kept.kind = kOrderMove;
    kept.targetId = 4242;
    if (!queue.PushBack(kept)) return;
    FILE* file = OpenFuzzBytes(data, size);
    if (file == nullptr) return;
    const bool loaded = queue.Load(file);
    std::fclose(file);
    if (!loaded) {
        if (queue.Count() != 1 || queue.Head()->targetId != 4242) std::abort();
        return;
    }
    for (const OrderNode* node = queue.Head(); node != nullptr; node = node->next) {
        if (!IsValidOrderRecord(*node) || node->target != nullptr || node->search != nullptr) std::abort();
    }
    const std::vector<uint8_t> first = Written([&queue](FILE* f) { return queue.Save(f); });
    OrderQueue again;
    FILE* reread = OpenFuzzBytes(first.data() + kOrderChunkHeadSize, first.size() - kOrderChunkHeadSize);
    if (reread == nullptr) return;
    if (!again.Load(reread)) std::abort();
    std::fclose(reread);
    if (Written([&again](FILE* f) { return again.Save(f); }) != first) std::abort();
}

// With SKARNHOLD_FUZZ_CHECK_RESTORE set, each kept body and fog is compared whole with its fresh
// state once an input is done: a proof that what an input changed was all put back, too slow to
// run always.
bool CheckRestores() {
    static const bool check = std::getenv("SKARNHOLD_FUZZ_CHECK_RESTORE") != nullptr;
    return check;
}

// A base body patched in place for one input, the patched bytes put back when it goes: a copy of
// the whole base for every input would cost more than the reading it feeds.
class PatchedBody {
public:
    explicit PatchedBody(const std::vector<uint8_t>& base) : mBase(&base), mBody(base) {}
    void Set(size_t offset, uint8_t value) {
        mPatched.push_back(offset);
        mBody[offset] = value;
    }
    const std::vector<uint8_t>& Bytes() const { return mBody; }
    void PutBack() {
        for (const size_t offset : mPatched) mBody[offset] = (*mBase)[offset];
        mPatched.clear();
        if (CheckRestores() && mBody != *mBase) std::abort();
    }

private:
    const std::vector<uint8_t>* mBase;
    std::vector<uint8_t> mBody;
    std::vector<size_t> mPatched;
};

bool LoadBody(ObjectManager& manager, const uint8_t* body, size_t size) {
    FILE* file = OpenFuzzBytes(body, size);
    if (file == nullptr) return false;
    const bool loaded = manager.Load(file);
    std::fclose(file);
    return loaded;
}

// The managers the inputs are loaded into and their saves read back into, each kept for the
// whole run: a manager holds the whole id table, and a load that succeeds replaces everything a
// save writes, so nothing of an earlier input shows through.
ObjectManager& InputManager() {
    static auto* manager = new ObjectManager();
    return *manager;
}

ObjectManager& RereadManager() {
    static auto* manager = new ObjectManager();
    return *manager;
}

void CheckAccepted(ObjectManager& manager) {
    for (int p = 0; p < kSideCount; ++p) {
        const int32_t id = manager.AllocateId(p);
        if (id != kNoObjectId && (id < p * kIdsPerPlayer || id >= (p + 1) * kIdsPerPlayer)) std::abort();
    }
    for (int32_t id = 0; id < kObjectIdCount; id += 97) {
        if (manager.FindById(id) != nullptr) std::abort();
    }
    // The table is written out once; its reread copy is compared as it writes.
    static std::vector<uint8_t> saved;
    WriteInto(saved, [&manager](FILE* f) { return manager.Save(f); });
    ObjectManager& again = RereadManager();
    if (!again.LoadBody(saved.data() + 8, saved.size() - 8)) std::abort();
    if (!WritesSame(saved, [&again](FILE* f) { return again.Save(f); })) std::abort();
}

void FuzzRawBody(const uint8_t* data, size_t size) {
    ObjectManager& manager = InputManager();
    if (LoadBody(manager, data, size)) CheckAccepted(manager);
}

// A body with ids in use, a tombstone and timers, as the writer leaves it.
const std::vector<uint8_t>& BaseBody() {
    static const std::vector<uint8_t> body = [] {
        ObjectManager manager;
        for (int p = 0; p < kSideCount; ++p) {
            for (int i = 0; i <= p; ++i) (void)manager.AllocateId(p);
        }
        manager.SetIdTombstone(2001, 9000);
        manager.SetIdTombstone(12000, 500);
        manager.ResetUpdateTimers(10000);
        std::vector<uint8_t> chunk = Written([&manager](FILE* f) { return manager.Save(f); });
        chunk.erase(chunk.begin(), chunk.begin() + 8);
        return chunk;
    }();
    return body;
}

void FuzzPatchedBody(const uint8_t* data, size_t size) {
    static PatchedBody body(BaseBody());
    for (size_t i = 0; i + 4 <= size; i += 4) {
        const size_t offset = (static_cast<size_t>(data[i]) | static_cast<size_t>(data[i + 1]) << 8 |
                               static_cast<size_t>(data[i + 2]) << 16) %
                              body.Bytes().size();
        body.Set(offset, data[i + 3]);
    }
    ObjectManager& manager = InputManager();
    if (manager.LoadBody(body.Bytes().data(), body.Bytes().size())) CheckAccepted(manager);
    body.PutBack();
}

void FuzzTimedEffects(const uint8_t* data, size_t size) {
    TimedEffectList list;
    (void)list.Add(TimedEffectData{24, 3, {}}, 4242, nullptr, nullptr, 7);
    FILE* file = OpenFuzzBytes(data, size);
    if (file == nullptr) return;
    const bool loaded = list.Load(file, nullptr);
    std::fclose(file);
    if (list.Head() == nullptr || list.Head()->expiry != 4242 || list.Head()->key != 7) std::abort();
    if (!loaded) {
        if (list.Count() != 1) std::abort();
        return;
    }
    const std::vector<uint8_t> first = Written([&list](FILE* f) { return list.Save(f); });
    TimedEffectList again;
    if (!again.LoadFromBytes(first.data(), first.size(), nullptr)) std::abort();
    if (Written([&again](FILE* f) { return again.Save(f); }) != first) std::abort();
}

SavedUnitResult ReadUnit(const uint8_t* data, size_t size, uint32_t headLength, Unit** built) {
    FILE* file = OpenFuzzBytes(data, size);
    if (file == nullptr) return SavedUnitResult::kDamaged;
    const SavedUnitResult result = ReadSavedUnit(file, headLength, built);
    std::fclose(file);
    return result;
}

void FuzzSavedUnit(const uint8_t* data, size_t size) {
    static const bool typesReady = [] {
        gUnitTypes[0].code = MakeSpriteCode("AHIX");
        gUnitTypes[1].code = MakeSpriteCode("ACSH");
        gUnitTypeCount = 2;
        return true;
    }();
    (void)typesReady;
    Unit* unit = nullptr;
    const SavedUnitResult result = ReadUnit(data, size, kSavedUnitSpriteSize + 8, &unit);
    if (result != SavedUnitResult::kBuilt) {
        if (unit != nullptr) std::abort();
        return;
    }
    const std::vector<uint8_t> first = Written([unit](FILE* f) { return unit->GetSprite()->Save(f); });
    FreeSavedUnit(unit);
    Unit* again = nullptr;
    if (ReadUnit(first.data() + 8, first.size() - 8, kSavedUnitSpriteSize + 8, &again) != SavedUnitResult::kBuilt) {
        std::abort();
    }
    const std::vector<uint8_t> second = Written([again](FILE* f) { return again->GetSprite()->Save(f); });
    FreeSavedUnit(again);
    if (second != first) std::abort();
}

void FuzzSavedBuildingSprite(const uint8_t* data, size_t size) {
    FILE* file = OpenFuzzBytes(data, size);
    if (file == nullptr) return;
    SavedBuildingSpriteChunks read;
    const SavedBuildingSpriteResult result = ReadSavedBuildingSpriteChunks(file, kSavedBuildingSpriteSize + 8, read);
    std::fclose(file);
    // A negative serial takes a fresh one on every restore; the saved-game reader refuses it.
    if (result != SavedBuildingSpriteResult::kRead || read.sprite.serial < 0) return;
    bool taken[kBuildingFireSlots] = {};
    for (int32_t i = 0; i < read.fireCount; ++i) {
        const int32_t slot = read.fires[i].slot;
        if (slot < 0 || slot >= kBuildingFireSlots || taken[slot]) std::abort();
        taken[slot] = true;
    }
    // Without a scene the fires are not made; the sprite's own chunk must settle after one round.
    auto restore = [&read](const uint8_t (&body)[kSavedBuildingSpriteSize], uint8_t (&out)[kSavedBuildingSpriteSize]) {
        BuildingSprite sprite(read.sprite.code, 0, 0, 0, read.sprite.serial);
        sprite.pixelX = static_cast<int16_t>(read.sprite.pixelX);
        sprite.pixelY = static_cast<int16_t>(read.sprite.pixelY);
        sprite.RestoreSavedState(body);
        sprite.EncodeSavedState(out);
    };
    uint8_t first[kSavedBuildingSpriteSize];
    uint8_t second[kSavedBuildingSpriteSize];
    restore(read.body, first);
    if (!IsValidSavedBuildingSprite(first)) std::abort();
    restore(first, second);
    if (std::memcmp(first, second, sizeof first) != 0) std::abort();
}

// A fresh building of no id and no sprite, as the checks of a loaded record need none.
std::unique_ptr<Building> FreshBuilding() { return std::make_unique<Building>(-2, 0, BuildingStats{}); }

bool LoadBuilding(Building& building, const uint8_t* data, size_t size) {
    FILE* file = OpenFuzzBytes(data, size);
    if (file == nullptr) return false;
    const bool loaded = building.LoadSavedChunks(file);
    std::fclose(file);
    return loaded;
}

void FuzzBuildingChunk(const uint8_t* data, size_t size) {
    std::unique_ptr<Building> building = FreshBuilding();
    const std::vector<uint8_t> before = Written([&building](FILE* f) { return building->Save(f); });
    if (!LoadBuilding(*building, data, size)) {
        if (Written([&building](FILE* f) { return building->Save(f); }) != before) std::abort();
        return;
    }
    // The worker's link and the two counters are rebuilt rather than read, so the bytes settle
    // after one round.
    const std::vector<uint8_t> first = Written([&building](FILE* f) { return building->Save(f); });
    std::unique_ptr<Building> again = FreshBuilding();
    if (!LoadBuilding(*again, first.data(), first.size())) std::abort();
    if (Written([&again](FILE* f) { return again->Save(f); }) != first) std::abort();
}

SavedBuildingResult ReadBuilding(const uint8_t* data, size_t size, Building** built) {
    FILE* file = OpenFuzzBytes(data, size);
    if (file == nullptr) return SavedBuildingResult::kDamaged;
    const SavedBuildingResult result = ReadSavedBuilding(file, kSavedBuildingSpriteSize + 8, built);
    std::fclose(file);
    return result;
}

void FuzzSavedBuilding(const uint8_t* data, size_t size) {
    static const bool typesReady = [] {
        gBuildingTypes[0].code = MakeSpriteCode("BKP0");
        gBuildingTypes[1].code = MakeSpriteCode("BWTA");
        gBuildingTypeCount = 2;
        return true;
    }();
    (void)typesReady;
    Building* building = nullptr;
    if (ReadBuilding(data, size, &building) != SavedBuildingResult::kBuilt) {
        if (building != nullptr) std::abort();
        return;
    }
    const std::vector<uint8_t> first = Written([building](FILE* f) { return building->GetSprite()->Save(f); });
    FreeSavedBuilding(building);
    Building* again = nullptr;
    if (ReadBuilding(first.data() + 8, first.size() - 8, &again) != SavedBuildingResult::kBuilt) std::abort();
    const std::vector<uint8_t> second = Written([again](FILE* f) { return again->GetSprite()->Save(f); });
    FreeSavedBuilding(again);
    if (second != first) std::abort();
}

constexpr size_t kFogBodySize = kFogChunkLength - 8;

// A fog over a map of the given size with neither fog nor shroud on, so nothing but the chunk
// reader and writer runs.
std::unique_ptr<FogOfWar> FuzzFog(int32_t side) { return std::make_unique<FogOfWar>(false, false, side, side); }

// A body as a game leaves it: a seen disc, an explored ring around it, marks in a band and the
// displayed grid a step behind.
const std::vector<uint8_t>& FogBaseBody(int32_t side) {
    static std::vector<uint8_t> bodies[4];
    std::vector<uint8_t>& body = bodies[side / 64 - 1];
    if (!body.empty()) return body;
    std::unique_ptr<FogOfWar> fog = FuzzFog(side);
    for (int32_t x = 0; x < side; ++x) {
        for (int32_t y = 0; y < side; ++y) {
            const int32_t d = (x - 20) * (x - 20) + (y - 30) * (y - 30);
            FogCell& cell = *fog->CurrentCell(x, y);
            cell.visible = d <= 64 ? 1 : 0;
            cell.explored = d <= 144 ? 1 : 0;
            cell.revealed = cell.explored;
            cell.recheck = y >= 20 && y < 40 ? 1 : 0;
            FogCell& shown = *fog->DisplayedCell(x, y);
            shown.visible = d <= 49 ? 1 : 0;
            shown.explored = cell.explored;
        }
    }
    const std::vector<uint8_t> chunk = Written([&fog](FILE* f) { return fog->Save(f); });
    body.assign(chunk.begin() + 8, chunk.end());
    return body;
}

// The fogs the inputs are loaded into and their saves read back into, one of each per map size,
// kept for the whole run: making one builds tables of a megabyte. Each is put back to a fresh
// fog's grids after every accepted body, the only state a load replaces.
struct FuzzFogs {
    std::unique_ptr<FogOfWar> input;
    std::unique_ptr<FogOfWar> again;
};

FuzzFogs& FogsFor(int32_t side) {
    static FuzzFogs fogs[4];
    FuzzFogs& made = fogs[side / 64 - 1];
    if (!made.input) {
        made.input = FuzzFog(side);
        made.again = FuzzFog(side);
    }
    return made;
}

const std::vector<uint8_t>& FreshFogChunk() {
    static const std::vector<uint8_t> fresh = Written([](FILE* f) { return FuzzFog(64)->Save(f); });
    return fresh;
}

void MakeFresh(FogOfWar& fog) {
    const std::vector<uint8_t>& fresh = FreshFogChunk();
    if (!fog.LoadBody(fresh.data() + 8, fresh.size() - 8)) std::abort();
    if (CheckRestores() && !WritesSame(fresh, [&fog](FILE* f) { return fog.Save(f); })) std::abort();
}

// Loads a body into the kept fog of its map size and checks what the fog keeps of it.
void CheckFogBody(int32_t side, const std::vector<uint8_t>& body) {
    const std::vector<uint8_t>& fresh = FreshFogChunk();
    static std::vector<uint8_t> first;
    FuzzFogs& fogs = FogsFor(side);
    FogOfWar& fog = *fogs.input;
    if (!fog.LoadBody(body.data(), body.size())) {
        WriteInto(first, [&fog](FILE* f) { return fog.Save(f); });
        if (first != fresh) std::abort();
        return;
    }
    WriteInto(first, [&fog](FILE* f) { return fog.Save(f); });
    MakeFresh(fog);
    if (first.size() != kFogChunkLength || !std::equal(body.begin(), body.end(), first.begin() + 8)) std::abort();
    FogOfWar& again = *fogs.again;
    FILE* file = OpenFuzzBytes(first.data() + 8, first.size() - 8);
    if (file == nullptr) return;
    const bool reread = again.Load(file);
    std::fclose(file);
    if (!reread) std::abort();
    const bool same = WritesSame(first, [&again](FILE* f) { return again.Save(f); });
    MakeFresh(again);
    if (!same) std::abort();
}

void FuzzFogChunk(const uint8_t* data, size_t size) {
    if (size < 1) return;
    const int32_t side = 64 * (1 + (data[0] & 3));
    static std::vector<uint8_t> given;
    static PatchedBody patched[4] = {PatchedBody(FogBaseBody(64)), PatchedBody(FogBaseBody(128)),
                                     PatchedBody(FogBaseBody(192)), PatchedBody(FogBaseBody(256))};
    PatchedBody& base = patched[side / 64 - 1];
    const bool asGiven = (data[0] & 0x80) != 0;
    if (asGiven) {
        given.assign(data + 1, data + size);
    } else {
        for (size_t at = 1; at + 4 <= size; at += 4) {
            const size_t offset = data[at] | (data[at + 1] << 8) | (static_cast<size_t>(data[at + 2]) << 16);
            base.Set(offset % kFogBodySize, data[at + 3]);
        }
    }
    CheckFogBody(side, asGiven ? given : base.Bytes());
    if (!asGiven) base.PutBack();
}

template <typename Object, typename Reader>
Object* ReadMapObject(const uint8_t* data, size_t size, uint32_t headLength, Reader read) {
    FILE* file = OpenFuzzBytes(data, size);
    if (file == nullptr) return nullptr;
    Object* built = nullptr;
    SavedMapObjectTail tail;
    const SavedMapObjectResult result = read(file, headLength, &built, tail);
    std::fclose(file);
    if ((result == SavedMapObjectResult::kBuilt) != (built != nullptr)) std::abort();
    return built;
}

// Reads the input, then its own save back: the second save must repeat the first.
template <typename Object, typename Reader, typename Check>
void FuzzMapObject(const uint8_t* data, size_t size, uint32_t headLength, Reader read, Check check) {
    Object* object = ReadMapObject<Object>(data, size, headLength, read);
    if (object == nullptr) return;
    check(*object);
    const std::vector<uint8_t> first = Written([object](FILE* f) { return object->GetSprite()->Save(f); });
    FreeSavedMapObject(object);
    Object* again = ReadMapObject<Object>(first.data() + 8, first.size() - 8, headLength, read);
    if (again == nullptr) std::abort();
    const std::vector<uint8_t> second = Written([again](FILE* f) { return again->GetSprite()->Save(f); });
    FreeSavedMapObject(again);
    if (second != first) std::abort();
}

void FuzzSavedFeature(const uint8_t* data, size_t size) {
    static const bool typesReady = [] {
        gFeatureTypes[0].code = MakeSpriteCode("FTRB");
        gFeatureTypes[1].code = MakeSpriteCode("FRK1");
        gFeatureTypeCount = 2;
        return true;
    }();
    (void)typesReady;
    FuzzMapObject<MapFeature>(data, size, kSavedFeatureSpriteSize + 8, ReadSavedFeature, [](const MapFeature& feature) {
        if (feature.GetOwner() != kMapItemOwner || feature.GetSprite() == nullptr) std::abort();
    });
}

void FuzzSavedItem(const uint8_t* data, size_t size) {
    FuzzMapObject<MapItem>(data, size, kSavedItemSpriteSize + 8, ReadSavedItem, [](const MapItem& item) {
        const MapItemRecord& record = item.Record();
        if (record.entryCount < 0 || record.entryCount > kMapItemEntryCount) std::abort();
        if (record.tileX < 0 || record.tileX >= 256 || record.tileY < 0 || record.tileY >= 256) std::abort();
    });
}

UnitHoldSlot HoldRecord(int32_t holder, int16_t count) {
    UnitHoldSlot record;
    record.reserved = 0x5A;
    record.count = count;
    for (int16_t i = 0; i < count; ++i) {
        record.buildingIds[i] = 2000 + i;
        record.buildingOwners[i] = static_cast<int16_t>(i % 7);
    }
    record.holderId = holder;
    record.holderOwner = 0;
    record.holderX = 40;
    record.holderY = 41;
    record.radius = 7;
    return record;
}

std::vector<uint8_t> HoldBody() {
    uint8_t body[kUnitHoldChunkBodySize];
    UnitHoldTable::EncodeBody(body);
    return {body, body + sizeof body};
}

void FuzzHoldTable(const uint8_t* data, size_t size) {
    if (size < 1) return;
    std::vector<uint8_t> body;
    if ((data[0] & 0x80) != 0) {
        body.assign(data + 1, data + size);
    } else {
        static const std::vector<uint8_t> base = [] {
            UnitHoldTable::Clear();
            for (int i = 0; i < 3; ++i) (void)UnitHoldTable::Store(HoldRecord(100 + i, static_cast<int16_t>(2 + 3 * i)));
            std::vector<uint8_t> bytes = HoldBody();
            UnitHoldTable::Clear();
            return bytes;
        }();
        body = base;
        for (size_t at = 1; at + 3 <= size; at += 3) {
            const size_t offset = static_cast<size_t>(data[at]) | static_cast<size_t>(data[at + 1]) << 8;
            body[offset % kUnitHoldChunkBodySize] = data[at + 2];
        }
    }
    UnitHoldTable::Clear();
    (void)UnitHoldTable::Store(HoldRecord(4242, 1));
    const std::vector<uint8_t> before = HoldBody();
    if (!UnitHoldTable::LoadBody(body.data(), body.size())) {
        if (HoldBody() != before) std::abort();
        return;
    }
    for (int i = 0; i < kUnitHoldSlots; ++i) {
        const UnitHoldSlot& slot = UnitHoldTable::Slot(i);
        if (slot.inUse > 1) std::abort();
        if (slot.inUse == 1 && (slot.count < 0 || slot.count > kUnitHoldStoredBuildings)) std::abort();
    }
    if (HoldBody() != body) std::abort();
    const std::vector<uint8_t> chunk = Written([](FILE* f) { return UnitHoldTable::Save(f); });
    if (chunk.size() != kUnitHoldChunkLength || !std::equal(body.begin(), body.end(), chunk.begin() + 8)) std::abort();
    // Without a world every holder is gone: the check frees each slot and walks only its ids.
    UnitHoldTable::CheckHolders();
    for (int i = 0; i < kUnitHoldSlots; ++i) {
        if (UnitHoldTable::Slot(i).inUse != 0) std::abort();
    }
}

// Plain data through and through, so a copy of the storm made once is the storm made afresh.
static_assert(std::is_trivially_copyable_v<WorldEffects>);

const WorldEffects& Storm() {
    static const WorldEffects* storm = [] {
        auto* effects = new WorldEffects();
        effects->SetNight(true);
        effects->StartMediumStorm();
        for (int f = 0; f < 50; ++f) effects->DrawWeather();
        return effects;
    }();
    return *storm;
}

// World effects running a storm at night, fifty frames in: a copy of Storm() into a block kept for
// the whole run (the effects hold some hundred kilobytes of saved pixels).
WorldEffects& StormyEffects(int which) {
    static WorldEffects* kept[2] = {new WorldEffects(Storm()), new WorldEffects(Storm())};
    WorldEffects& effects = *kept[which];
    effects = Storm();
    return effects;
}

void FuzzWeatherChunk(const uint8_t* data, size_t size) {
    if (size < 1) return;
    WorldEffects* const effects = &StormyEffects(0);
    const std::vector<uint8_t> before = Written([&](FILE* f) { return effects->Save(f); });
    std::vector<uint8_t> record;
    if ((data[0] & 0x80) != 0) {
        record.assign(data + 1, data + size);
    } else {
        record.assign(before.begin() + 8, before.end());
        for (size_t at = 1; at + 2 <= size; at += 2) record[data[at] % kWeatherRecordSize] = data[at + 1];
    }
    if (!effects->LoadRecord(record.data(), record.size())) {
        if (Written([&](FILE* f) { return effects->Save(f); }) != before) std::abort();
        return;
    }
    if (effects->ParticleCount() < 0 || effects->ParticleCount() > kWeatherParticleCount) std::abort();
    if (effects->TargetCount() < 0 || effects->TargetCount() > kWeatherParticleCount) std::abort();
    const DayNightState& d = effects->DayNight();
    if (d.hour >= kHoursPerDay || d.duskHour >= kHoursPerDay || d.dawnHour >= kHoursPerDay) std::abort();
    const std::vector<uint8_t> again = Written([&](FILE* f) { return effects->Save(f); });
    if (again.size() != kWeatherChunkLength || again[8 + 42] != 0) std::abort();
    WorldEffects* const other = &StormyEffects(1);
    if (!other->LoadRecord(again.data() + 8, kWeatherRecordSize)) std::abort();
    if (Written([&](FILE* f) { return other->Save(f); }) != again) std::abort();
    // Frames must run inside the slots and the palette steps whatever was restored.
    for (int f = 0; f < 3; ++f) {
        effects->AdvanceDayNight();
        effects->UpdateRainVolume();
        effects->StepLightning();
        effects->DrawWeather();
    }
    effects->StopWeatherSounds();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    switch (data[0] % 13) {
        case 0: FuzzQueue(data + 1, size - 1); break;
        case 4: FuzzSavedUnit(data + 1, size - 1); break;
        case 1: FuzzRawBody(data + 1, size - 1); break;
        case 3: FuzzTimedEffects(data + 1, size - 1); break;
        case 5: FuzzSavedBuildingSprite(data + 1, size - 1); break;
        case 6: FuzzBuildingChunk(data + 1, size - 1); break;
        case 7: FuzzSavedBuilding(data + 1, size - 1); break;
        case 8: FuzzFogChunk(data + 1, size - 1); break;
        case 9: FuzzSavedFeature(data + 1, size - 1); break;
        case 10: FuzzSavedItem(data + 1, size - 1); break;
        case 11: FuzzHoldTable(data + 1, size - 1); break;
        case 12: FuzzWeatherChunk(data + 1, size - 1); break;
        default: FuzzPatchedBody(data + 1, size - 1); break;
    }
    return 0;
}
