#pragma once
// The computer players' roster as the world sees it: the damage reports it takes. The computer
// players derive the real roster from it; until they exist no side has one and reports go
// nowhere.

#include <cstdint>

class AiRoster {
public:
    virtual ~AiRoster() = default;
    // Tells the damaged side's computer player, when it has one, how much damage the attacking
    // player dealt.
    virtual void ReportDamage(int16_t damagedPlayer, int16_t amount, int16_t attackingPlayer) {}
};

// Null while no computer player runs.
extern AiRoster* gAiRoster;
