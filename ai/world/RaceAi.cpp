/*
 * Creates the computer player for a race through a table of factory functions, one per race class.
 */
#include "ai/world/RaceAi.h"

#include <new>

namespace {

template <typename Race>
AiPlayer* Make(int16_t player) {
    return new (std::nothrow) Race(player);
}

using Maker = AiPlayer* (*)(int16_t);
// Indexed by the race word.
constexpr Maker kRaceMakers[] = {Make<HumanAi>,    Make<DwarfAi>,   Make<UndeadAi>,
                                 Make<BarbarianAi>, Make<MinotaurAi>, Make<OrcAi>,
                                 Make<HighElfAi>,  Make<WoodElfAi>, Make<DarkElfAi>};
// Stops the build when the table's length changes, since race words 0 to 8 index it directly.
static_assert(sizeof kRaceMakers / sizeof kRaceMakers[0] == 9);

}  // namespace

AiPlayer* CreateRaceAi(int16_t race, int16_t player) {
    if (race < 0 || race >= static_cast<int16_t>(sizeof kRaceMakers / sizeof kRaceMakers[0])) return nullptr;
    return kRaceMakers[race](player);
}
