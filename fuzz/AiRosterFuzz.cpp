// Feeds arbitrary bytes to the computer players' saved-game reader. The first byte picks the
// input:
//   0: the bytes as a run of "SAIH" records and the "SAIE" end, read into a roster whose players
//      (slots 1, 3 and 4) already hold known state;
//   1: the roster's own saved records, patched at the places the rest names (two bytes of offset,
//      one of value, repeated), read likewise.
// A refused read must leave every player saving as before. An accepted one must save, load into a
// fresh roster and save again to the same bytes after two round trips (each reverses the lists).

#include "ai/world/AiRoster.h"
#include "engine/core/FourCharCode.h"
#include "fuzz/FuzzFiles.h"
#include "net/NetSession.h"
#include "net/ObjectCreation.h"
#include "rules/SideRecord.h"
#include "scenario/GameWorldState.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

void SetUpSides() {
    gNetSession = nullptr;
    for (int p = 0; p < kSideCount; ++p) {
        gSides[p] = {};
        gSides[p].active = 1;
        gSides[p].race = static_cast<int16_t>(p);
        gSides[p].computerPlayerSetting = 2;
        gComputerPlayer[p] = p == 1 || p == 3 || p == 4 ? 1 : 0;
    }
}

void Fill(AiPlayer& player, int16_t firstId) {
    player.SetUnitEntry(0, static_cast<int32_t>(MakeFourCharCode("AHPX")), 30);
    player.SetBuildingEntry(2, static_cast<int32_t>(MakeFourCharCode("BPST")), 12);
    player.SetUpgradeEntry(5, static_cast<int32_t>(MakeFourCharCode("PRA0")));
    for (int16_t i = 0; i < 3; ++i) {
        AiOwnObject node;
        node.objectId = static_cast<int16_t>(firstId + i);
        (void)player.AddOwnObject(node);
    }
    AiTask task;
    task.type = kAiTaskWork;
    task.actorId = firstId;
    (void)player.AddTask(task);
}

std::vector<uint8_t> Saved(const AiRoster& roster) {
    std::vector<uint8_t> bytes;
    FILE* file = OpenFuzzSink(bytes);
    if (file == nullptr) std::abort();
    if (!roster.Save(file)) std::abort();
    if (std::fclose(file) != 0) std::abort();
    return bytes;
}

bool Loaded(AiRoster& roster, const uint8_t* data, size_t size) {
    FILE* file = OpenFuzzBytes(data, size);
    if (file == nullptr) std::abort();
    const bool loaded = roster.Load(file);
    std::fclose(file);
    return loaded;
}

void Check(const uint8_t* data, size_t size) {
    AiRoster roster;
    Fill(*roster.Player(1), 10);
    Fill(*roster.Player(4), 40);
    const std::vector<uint8_t> before = Saved(roster);
    if (!Loaded(roster, data, size)) {
        if (Saved(roster) != before) std::abort();
        return;
    }
    const std::vector<uint8_t> first = Saved(roster);
    AiRoster second;
    if (!Loaded(second, first.data(), first.size())) std::abort();
    const std::vector<uint8_t> again = Saved(second);
    AiRoster third;
    if (!Loaded(third, again.data(), again.size())) std::abort();
    if (Saved(third) != first) std::abort();
}

const std::vector<uint8_t>& BaseRecords() {
    static const std::vector<uint8_t> bytes = [] {
        AiRoster roster;
        Fill(*roster.Player(1), 100);
        Fill(*roster.Player(3), 200);
        Fill(*roster.Player(4), 300);
        return Saved(roster);
    }();
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    FuzzFileScope files;
    SetUpSides();
    gSessionReady = 1;
    if (data[0] % 2 == 0) {
        Check(data + 1, size - 1);
        return 0;
    }
    std::vector<uint8_t> bytes = BaseRecords();
    for (size_t at = 1; at + 3 <= size; at += 3) {
        const size_t offset = (static_cast<size_t>(data[at]) | static_cast<size_t>(data[at + 1]) << 8) % bytes.size();
        bytes[offset] = data[at + 2];
    }
    Check(bytes.data(), bytes.size());
    return 0;
}
