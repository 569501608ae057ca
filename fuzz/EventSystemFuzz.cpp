// Feeds arbitrary bytes to the event system's readers of outside data. The first byte picks one:
//   0: an "SEVC" body, read into an event system holding a known state: a refused body must leave
//      that state alone; an accepted one must hold a tick counter of 0-2 and an enabled byte of 0
//      or 1, save the same body again (its byte of no meaning written 0), and tick on from there;
//   1: an "EVSH" table, a base table patched at the places the rest names (three bytes of offset,
//      one of value, repeated): read, it must count the records in use and write the same bytes
//      again, and every player's pass over it (the standard victory check on a world with nothing
//      standing) must stay inside the table;
//   2: an "EVSH" table as given, short bodies padded with zero bytes, then the same.

#include "engine/core/GameClock.h"
#include "fuzz/FuzzFiles.h"
#include "net/PlayerState.h"
#include "rules/SideRecord.h"
#include "scenario/EventSystem.h"
#include "scenario/EventSystemRecords.h"
#include "scenario/GameMode.h"
#include "scenario/GameSessionFlags.h"
#include "scenario/ScenarioFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

std::vector<uint8_t> Saved(const EventSystem& events) {
    std::vector<uint8_t> bytes;
    FILE* file = OpenFuzzSink(bytes);
    if (file == nullptr) std::abort();
    if (!events.Save(file)) std::abort();
    if (std::fclose(file) != 0) std::abort();
    return bytes;
}

void FuzzClockChunk(const uint8_t* data, size_t size) {
    EventSystem events;
    if (!events.Enable()) std::abort();
    events.SetSwitch(5, true);
    const std::vector<uint8_t> before = Saved(events);
    FILE* file = OpenFuzzBytes(data, size);
    if (file == nullptr) return;
    const bool loaded = events.Load(file);
    std::fclose(file);
    const std::vector<uint8_t> after = Saved(events);
    if (!loaded) {
        if (after != before) std::abort();
        return;
    }
    if (events.TickCounter() < 0 || events.TickCounter() >= kEventTicksPerEvaluation) std::abort();
    if (size < kEventSystemChunkBodySize || after.size() != kEventSystemChunkLength) std::abort();
    if (after[8] != data[0] || after[9] != 0 || !std::equal(data + 2, data + 8, after.begin() + 10)) std::abort();
    // Whatever counter was restored, the clock must come round within three ticks.
    SetGameTime(123456);
    for (int t = 0; t < kEventTicksPerEvaluation; ++t) events.Tick();
    if (events.IsEnabled() && events.Elapsed() != 123) std::abort();
}

const std::vector<uint8_t>& BaseTable() {
    static const std::vector<uint8_t> table = [] {
        ClearEventTable();
        EventRecord timed;
        timed.condition = {6, 0, 60, 0, -1, 0, 1};
        timed.time = 60;
        timed.fireLimit = 3;
        timed.inUse = 1;
        timed.areaX = -1;
        timed.areaY = -1;
        timed.actions[0].inUse = 1;
        timed.actions[0].actionKind = 7;
        std::strcpy(timed.actions[0].text, "Horn");
        gEventTable[1] = timed;
        EventRecord area = timed;
        area.condition = {2, 1, 0, 0, -1, 0x0002, 5};
        area.conditionDriven = 1;
        area.areaX = 63;
        area.areaY = 0;
        gEventTable[2] = area;
        std::vector<uint8_t> bytes(kEventTableBytes);
        EncodeEventTable(bytes.data());
        ClearEventTable();
        return bytes;
    }();
    return table;
}

void CheckTable(const std::vector<uint8_t>& table) {
    DecodeEventTable(table.data());
    int16_t inUse = 0;
    for (const EventRecord& record : gEventTable) inUse = static_cast<int16_t>(inUse + (record.inUse == 1 ? 1 : 0));
    if (gEventCount != inUse || gEventCount < 0 || gEventCount > kEventTableCapacity) std::abort();
    static std::vector<uint8_t> again(kEventTableBytes);
    EncodeEventTable(again.data());
    if (again != table) std::abort();

    gLocalPlayer = 0;
    gGameMode = kGameModeSkirmish;
    gGameScenarioHeader.victoryFlag = 1;
    for (int p = 0; p < kSideCount; ++p) gSides[p].active = p < 3 ? 1 : 0;
    EventSystem events;
    if (!events.Enable()) std::abort();
    for (int16_t p = 0; p < kPlayerSideCount; ++p) events.CheckPlayerEvents(p);
    for (int16_t i = -1; i <= kEventTableCapacity; ++i) events.CheckCondition(1, i, nullptr);
    ClearEventTable();
    gGameOver = 0;
}

void FuzzPatchedTable(const uint8_t* data, size_t size) {
    static std::vector<uint8_t> table;
    table = BaseTable();
    for (size_t at = 0; at + 4 <= size; at += 4) {
        const size_t offset = (static_cast<size_t>(data[at]) | static_cast<size_t>(data[at + 1]) << 8 |
                               static_cast<size_t>(data[at + 2]) << 16) %
                              kEventTableBytes;
        table[offset] = data[at + 3];
    }
    CheckTable(table);
}

void FuzzGivenTable(const uint8_t* data, size_t size) {
    static std::vector<uint8_t> table(kEventTableBytes);
    std::fill(table.begin(), table.end(), 0);
    std::copy(data, data + std::min(size, kEventTableBytes), table.begin());
    CheckTable(table);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    switch (data[0] % 3) {
        case 0: FuzzClockChunk(data + 1, size - 1); break;
        case 1: FuzzPatchedTable(data + 1, size - 1); break;
        default: FuzzGivenTable(data + 1, size - 1); break;
    }
    return 0;
}
