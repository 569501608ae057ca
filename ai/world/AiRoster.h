#pragma once
// The computer players' roster as the world sees it: the damage reports it takes, the one step
// the game screen gives it every tenth tick, and the per-side timers every start resets. The
// computer players derive the real roster from it; until they exist no side has one, reports go
// nowhere and the step does nothing.

#include "rules/SideRecord.h"

#include <cstdint>

class AiRoster {
public:
    virtual ~AiRoster() = default;
    // Tells the damaged side's computer player, when it has one, how much damage the attacking
    // player dealt.
    virtual void ReportDamage(int16_t damagedPlayer, int16_t amount, int16_t attackingPlayer) {}
    // One computer player's turn (they take turns, one per call).
    virtual void Step() {}
};

// Null while no computer player runs.
extern AiRoster* gAiRoster;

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
