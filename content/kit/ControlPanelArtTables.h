#pragma once
// The constant tables behind ControlPanelArt: the races' materials and upgrade lists, the
// panel's tiny letters and the command icons' pictures.

#include "content/kit/ControlPanelArt.h"

#include <array>
#include <cstdint>

// The drawn signs the icons and the power-up cells are made of.
enum class Pictogram {
    kStop, kMove, kAttack, kPatrol, kFollow, kConvert, kProduction, kBook, kStar, kSkull, kAbility, kCrystal,
    kRaise, kBack, kRepair, kFormationMenu, kRally, kCoin, kShield, kMug, kSun, kMoon, kDrop, kWorker, kNextWorker,
    kCycle, kBuild, kUnload, kWall, kFormation, kTurnRight, kTurnLeft, kMorph, kBolt, kHalo, kHorn, kKeep, kHouse,
    kBow, kArrow, kArmour, kScroll,
};

struct CommandIconArt {
    Pictogram sign;
    int32_t variant;  // which formation, morph or ability pattern
    ArtColour colour;
};

// Icons 1-67 at index icon - 1.
extern const std::array<CommandIconArt, kCommandIconCount> kCommandIconArt;
extern const std::array<RacePanelArt, kRaceCount> kRacePanels;

// Rows of a 3x5 letter, bit 2 the left column; blank for a character the table lacks.
const std::array<uint8_t, 5>& PanelLetterRows(char c);
