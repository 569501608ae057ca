#pragma once
// The nine races' computer players, one class per race word of the side. Each will supply its
// race's codes, build order, production wishes and task choices; until then they play as the
// base class does.

#include "ai/world/AiPlayer.h"

#include <cstdint>

class HumanAi : public AiPlayer {
public:
    using AiPlayer::AiPlayer;
};
class DwarfAi : public AiPlayer {
public:
    using AiPlayer::AiPlayer;
};
class UndeadAi : public AiPlayer {
public:
    using AiPlayer::AiPlayer;
};
class BarbarianAi : public AiPlayer {
public:
    using AiPlayer::AiPlayer;
};
class MinotaurAi : public AiPlayer {
public:
    using AiPlayer::AiPlayer;
};
class OrcAi : public AiPlayer {
public:
    using AiPlayer::AiPlayer;
};
class HighElfAi : public AiPlayer {
public:
    using AiPlayer::AiPlayer;
};
class WoodElfAi : public AiPlayer {
public:
    using AiPlayer::AiPlayer;
};
class DarkElfAi : public AiPlayer {
public:
    using AiPlayer::AiPlayer;
};

// The race's computer player for the player slot; null for a race outside 0-8 or when it cannot
// be allocated.
AiPlayer* CreateRaceAi(int16_t race, int16_t player);
