/*
 * Owns the computer players of a session and shares out their turns: each Tick moves on to the
 * next occupied slot and gives that player one step. The constructor makes sure of the strength
 * table on every machine but makes players only on the host, so elsewhere the slots start empty.
 * Save gathers all records in memory for one write; Load decodes the whole run before it changes a
 * player. The tables, timers and counters are globals, and of these the destructor resets only the
 * strength table's ready flag.
 */
#include "ai/world/AiRoster.h"

#include "ai/world/RaceAi.h"
#include "ai/world/SectorMap.h"
#include "engine/core/GameState.h"
#include "engine/core/LittleEndian.h"
#include "net/NetSession.h"
#include "net/PlayerState.h"
#include "scenario/GameRunState.h"
#include "scenario/GameWorldState.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

AiRoster* gAiRoster = nullptr;
GAME_STATE(gAiRoster);
int32_t gAiRoundRobin = 0;
GAME_STATE(gAiRoundRobin);
int32_t gAiSectorRefreshCount = 0;
GAME_STATE(gAiSectorRefreshCount);
int16_t gUnitStrength[kStrengthEntries] = {};
GAME_STATE(gUnitStrength);
uint8_t gUnitStrengthReady = 0;
GAME_STATE(gUnitStrengthReady);
int16_t gAiDistanceTable[kAiDistanceSide * kAiDistanceSide] = {};
GAME_STATE(gAiDistanceTable);
int32_t gAiSpellTimer[kSideCount] = {};
GAME_STATE(gAiSpellTimer);
int32_t gAiRepairTime[kSideCount] = {};
GAME_STATE(gAiRepairTime);
int16_t gAiRepairSkips[kSideCount] = {};
GAME_STATE(gAiRepairSkips);
uint8_t gAiSpellTableFilled = 0;
GAME_STATE(gAiSpellTableFilled);

namespace {

constexpr int kComputerSlots = kPlayerSideCount;
constexpr int kHeadSize = 8;

bool IsComputerRun(int slot) { return slot >= 0 && slot < kComputerSlots && gComputerPlayer[slot] != 0; }

bool IsKnownRace(int16_t race) { return race >= 0 && race < kRaceCount; }

void AppendHead(std::vector<uint8_t>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
    out.insert(out.end(), 4, 0);
}

// With combat 10, armor 4, 101 hit points, damage 7 and range 3 the sum is 10 + 4 + 25 + 3 + 3 =
// 45.
int16_t UnitStrengthOf(const UnitType& type) {
    // Integer halving by arithmetic shift, as the threat estimates expect of negative values.
    const int32_t value = type.combat + type.armor + (type.hitPoints >> 2) + (type.attack.damage >> 1) +
                          type.attack.range;
    return static_cast<int16_t>(value);
}

// Without attack damage a building counts 0, however many hit points it has. Armor 5, rate 10,
// damage 20 and 400 hit points give 4 * 35 + 800 = 940.
int16_t BuildingStrengthOf(const BuildingType& type) {
    if (type.attack.damage <= 0) return 0;
    const int32_t value = 4 * (type.armor + type.rateOfFire + type.attack.damage) + 2 * type.hitPoints;
    return static_cast<int16_t>(value);
}

}  // namespace

AiRoster::AiRoster() {
    if (gUnitStrengthReady == 0) FillStrengthTable();
    if (!IsHostMachine()) return;
    for (int16_t p = 0; p < kComputerSlots; ++p) {
        if (!IsComputerRun(p) || !IsKnownRace(gSides[p].race)) continue;
        mPlayers[p] = CreateRaceAi(gSides[p].race, p);
        // Out of memory: the remaining sides stay without a computer player.
        if (mPlayers[p] == nullptr) return;
    }
    FillAiDistanceTable();
}

AiRoster::~AiRoster() {
    for (AiPlayer*& player : mPlayers) {
        delete player;
        player = nullptr;
    }
    // The ready flag outlives the roster, so it is cleared here; otherwise the next roster would
    // keep the strengths computed for this one.
    gUnitStrengthReady = 0;
}

void AiRoster::ReportDamage(int16_t damagedPlayer, int16_t amount, int16_t attackingPlayer) {
    if (AiPlayer* player = Player(damagedPlayer)) player->AddDamageFrom(amount, attackingPlayer);
}

void AiRoster::Tick() {
    if (gGameRunState < kGameRunRunning) return;
    if (gAiSectorRefreshCount == 0 && gSectorMap != nullptr) gSectorMap->UpdateStrength();
    // The counter runs 0, 1, 2, 3 and advances even without a sector map or a player to tick.
    gAiSectorRefreshCount = (gAiSectorRefreshCount + 1) % kAiSectorRefreshPeriod;
    // A slot restored out of range starts the search from slot 0's predecessor.
    if (gAiRoundRobin < 0 || gAiRoundRobin >= kComputerSlots) gAiRoundRobin = kComputerSlots - 1;
    AiPlayer* found = nullptr;
    // The slot advances before it is tested, so the search starts after the last one ticked and
    // comes back to it last. With six slots, players in 1 and 4 and slot 1 ticked last, it passes
    // 2 and 3 and stops at 4.
    for (int tried = 0; tried < kComputerSlots && found == nullptr; ++tried) {
        gAiRoundRobin = (gAiRoundRobin + 1) % kComputerSlots;
        found = mPlayers[gAiRoundRobin];
    }
    // A player that is out uses up its turn: no other is tried in this call.
    if (found == nullptr || gPlayerOut[gAiRoundRobin] != 0) return;
    found->Tick();
}

bool AiRoster::CreatePlayer(int16_t slot) {
    // An occupied slot is refused, since overwriting its pointer would leak the player there.
    if (!IsComputerRun(slot) || mPlayers[slot] != nullptr || !IsKnownRace(gSides[slot].race)) return false;
    mPlayers[slot] = CreateRaceAi(gSides[slot].race, slot);
    return mPlayers[slot] != nullptr;
}

AiPlayer* AiRoster::Player(int slot) const { return slot >= 0 && slot < kAiRosterSlots ? mPlayers[slot] : nullptr; }

bool AiRoster::Save(FILE* file) const {
    if (file == nullptr) return false;
    std::vector<uint8_t> bytes;
    for (int16_t p = 0; p < kComputerSlots; ++p) {
        if (!IsComputerRun(p) || mPlayers[p] == nullptr) continue;
        AppendHead(bytes, "SAIH");
        uint8_t index[2];
        StoreI16(index, p);
        bytes.insert(bytes.end(), index, index + sizeof index);
        mPlayers[p]->AppendSaveBody(bytes);
    }
    // Written even when no player was saved, because Load reads on until it meets this tag.
    AppendHead(bytes, "SAIE");
    // One write of the whole run, so a short write anywhere fails the save.
    return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

bool AiRoster::Load(FILE* file) {
    if (file == nullptr) return false;
    struct Decoded {
        int16_t slot;
        AiPlayerState state;
    };
    std::vector<Decoded> decoded;
    bool seen[kComputerSlots] = {};
    for (;;) {
        uint8_t head[kHeadSize];
        if (std::fread(head, 1, sizeof head, file) != sizeof head) return false;
        if (std::memcmp(head, "SAIH", 4) != 0) {
            if (std::memcmp(head, "SAIE", 4) != 0) return false;
            break;
        }
        uint8_t index[2];
        if (std::fread(index, 1, sizeof index, file) != sizeof index) return false;
        const int16_t slot = LoadI16(index);
        // The slot comes from the file: it must name a computer player this roster holds, once.
        if (slot < 0 || slot >= kComputerSlots || mPlayers[slot] == nullptr || seen[slot]) return false;
        seen[slot] = true;
        decoded.push_back(Decoded{slot, {}});
        if (!AiPlayer::ReadBody(file, decoded.back().state)) return false;
    }
    // Reached only once the end tag was read. A player the file does not name keeps its state.
    for (const Decoded& record : decoded) {
        AiPlayer* player = mPlayers[record.slot];
        player->SetPlayerIndex(record.slot);
        player->Restore(record.state);
    }
    return true;
}

void AiRoster::FillStrengthTable() {
    // Zeroing first makes entries without a type answer 0; kUnknownStrength is given only for an
    // index outside the unit or building range.
    std::fill(std::begin(gUnitStrength), std::end(gUnitStrength), int16_t{0});
    const int units = std::min(UnitSlotsWithHeroes(), kStrengthUnitEntries);
    for (int i = 0; i < units; ++i) gUnitStrength[i] = UnitStrengthOf(gUnitTypes[i]);
    const int buildings = std::clamp<int>(gBuildingTypeCount, 0, kBuildingTypeSlots);
    for (int j = 0; j < buildings; ++j) gUnitStrength[kStrengthUnitEntries + j] = BuildingStrengthOf(gBuildingTypes[j]);
    gUnitStrengthReady = 1;
}

int16_t AiRoster::GetUnitStrength(int index) {
    if (index < 0 || index >= kStrengthUnitEntries) return kUnknownStrength;
    return gUnitStrength[index];
}

int16_t AiRoster::GetBuildingStrength(int index) {
    if (index < 0 || index >= kBuildingTypeSlots) return kUnknownStrength;
    return gUnitStrength[kStrengthUnitEntries + index];
}

void FillAiDistanceTable() {
    for (int row = 0; row < kAiDistanceSide; ++row) {
        for (int column = 0; column < kAiDistanceSide; ++column) {
            // Exact in double for these sizes, and truncated rather than rounded.
            const double distance = std::sqrt(static_cast<double>(row * row + column * column));
            // Row 1, column 1 gives 1.41 and stores 1 in entry 101; the largest, row and column
            // 99, gives 140 and fits 16 bits.
            gAiDistanceTable[row * kAiDistanceSide + column] = static_cast<int16_t>(distance);
        }
    }
}

void ResetAiTimers() {
    for (int side = 0; side < kSideCount; ++side) {
        // Side 3 starts with a spell time of 750 and a repair time of 1500.
        gAiSpellTimer[side] = 250 * side;
        gAiRepairTime[side] = 500 * side;
        gAiRepairSkips[side] = 0;
    }
}

void ClearAiSpellTable() { gAiSpellTableFilled = 0; }
