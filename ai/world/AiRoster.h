#pragma once
// The computer players of one game session: one for each player slot the computer runs, made on
// the hosting machine only (so only the host thinks for them). The game's tick gives the roster
// one step every tenth tick, and each step gives one computer player its turn, round-robin. The
// roster also writes and reads the computer players' part of a saved game, forwards the damage
// reports of the world, and keeps the strength table the threat estimates use and the distance
// table. The session makes it through its roster factory; tests may put a fake in its place.

#include "ai/world/AiPlayer.h"
#include "rules/GameDataTables.h"
#include "rules/SideRecord.h"

#include <cstdint>
#include <cstdio>

inline constexpr int kAiRosterSlots = 7;
// Unit types take entries 0-139 of the strength table, building types the entries after them.
inline constexpr int kStrengthUnitEntries = 140;
inline constexpr int kStrengthEntries = kStrengthUnitEntries + kBuildingTypeSlots;
inline constexpr int16_t kUnknownStrength = 200;
inline constexpr int kAiDistanceSide = 100;
// The strength grid is considered on every this many steps.
inline constexpr int32_t kAiSectorRefreshPeriod = 4;

class AiRoster {
public:
    // Fills the strength table when it is not ready and, on the host, makes the computer player of
    // every computer-run slot of a race 0-8, then the distance table.
    AiRoster();
    virtual ~AiRoster();
    AiRoster(const AiRoster&) = delete;
    AiRoster& operator=(const AiRoster&) = delete;

    // Tells the damaged side's computer player, when it has one, how much damage the attacking
    // player dealt.
    virtual void ReportDamage(int16_t damagedPlayer, int16_t amount, int16_t attackingPlayer);
    // One computer player's turn (they take turns, one per call) while the game runs.
    virtual void Tick();
    // Makes the computer player of a slot the computer now runs (a side handed to it, a new
    // host); true when one was made.
    bool CreatePlayer(int16_t slot);
    // The computer players' records of a saved game. Every write is checked: a short write fails.
    [[nodiscard]] virtual bool Save(FILE* file) const;
    // Reads them back into the players the roster already holds. Every record is decoded and
    // checked before any player changes, so a refused file leaves every player as it was.
    [[nodiscard]] virtual bool Load(FILE* file);

    // The player of slot 0-6, or null.
    AiPlayer* Player(int slot) const;

    static void FillStrengthTable();
    // Entry index (unit type index) and entry 140 + index (building type index); a negative or
    // too large index answers the strength of an unknown type.
    static int16_t GetUnitStrength(int index);
    static int16_t GetBuildingStrength(int index);

private:
    AiPlayer* mPlayers[kAiRosterSlots] = {};
};

// The session's roster; null while no session exists.
extern AiRoster* gAiRoster;
// The slot ticked last (0-5) and the step counter of the strength refresh (0-3).
extern int32_t gAiRoundRobin;
extern int32_t gAiSectorRefreshCount;
extern int16_t gUnitStrength[kStrengthEntries];
// Set once gUnitStrength is filled for this session; the roster's end clears it.
extern uint8_t gUnitStrengthReady;
// Entry [row * 100 + column]: the whole part of the distance sqrt(row * row + column * column).
extern int16_t gAiDistanceTable[kAiDistanceSide * kAiDistanceSide];
void FillAiDistanceTable();

// Per side: the game time of the next spell of a computer player, of its next repair, and the
// repairs it skipped.
extern int32_t gAiSpellTimer[kSideCount];
extern int32_t gAiRepairTime[kSideCount];
extern int16_t gAiRepairSkips[kSideCount];
// Set once the computer players' spell table is filled for this game.
extern uint8_t gAiSpellTableFilled;

// The timers' start values: spells 250 ms apart by side, repairs 500 ms apart, nothing skipped.
void ResetAiTimers();
// The spell table is filled again on its first use.
void ClearAiSpellTable();
