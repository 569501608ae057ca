#pragma once
// A skirmish as the game set-up starts one, hosted here as player 0: every player side takes part
// with its race and its own colour and players 1-5 are run by the computer, so the host makes
// their objects. The world fixture's guard gives the sides, the computer players, the in-game flag
// and the game mode back when the test ends.

#include "heroes/data/ComputerHero.h"
#include "heroes/data/HeroRecord.h"
#include "net/ObjectCreation.h"
#include "rules/SideRecord.h"
#include "scenario/GameMode.h"
#include "scenario/ScenarioFile.h"
#include "scenario/GameWorldState.h"
#include "scenario/SideSetup.h"
#include "world/PlayerHeroes.h"

namespace worldtest {

class Skirmish {
public:
    // raceOf(p) gives player p's race.
    template <typename RaceOf>
    void Start(RaceOf raceOf) const {
        gInGame = 1;
        gGameMode = kGameModeSkirmish;
        for (int p = 0; p < kSideCount; ++p) {
            gSides[p] = SideRecord{};
            gComputerPlayer[p] = p > 0 && p < kPlayerSideCount ? 1 : 0;
        }
        for (int p = 0; p < kPlayerSideCount; ++p) {
            gSides[p].active = 1;
            gSides[p].race = static_cast<int16_t>(raceOf(p));
            gSides[p].colour = static_cast<int16_t>(p);
        }
        gSides[kNeutralSide].colour = kNeutralSide;
    }
};

// The kit scenario places no heroes: the player's hero joins at side 0's start when play begins.
// As the start does it, with a hero of side 0's race for the current hero; null when none came.
inline Unit* JoinLocalHeroAtStart() {
    gCurrentHero = ComputerHero::Generate(0);
    gGameScenarioHeader.heroFlag = 1;
    SetupSidesAtStart(0);
    FlushPendingCreations();
    return gPlayerHeroes[0];
}

}  // namespace worldtest
