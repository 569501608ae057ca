#pragma once
// The new-hero wizard: the working record a new hero is made in, its reset and its race, and
// the steps' entries. So far the race and name steps are their least form: one page (the name
// step's bar 215 and panel 218) that takes a name and a password for a hero of the race given,
// stores it and goes on as the finished wizard does; cancel goes back to the main menu.

#include "heroes/data/HeroRecord.h"

#include <cstdint>

struct InterfaceEvent;

inline constexpr int32_t kWizardNameBarDialog = 215;
inline constexpr int32_t kWizardNamePanelDialog = 218;

// The wizard's working record; zero until the first ResetHero.
extern HeroRecord gNewHeroWizardHero;

namespace NewHeroWizard {

// The values of a hero about to be made; the level, the games counters, the retinue, the fallen
// units and the retinue and campaign names are left as they are.
void ResetHero();
// race 0-7: the race, level 1, the race group, the race's starting attributes and the skills
// they give, each in all three values of its triple.
void SetRace(int16_t race);
HeroRecord& CopyHero(HeroRecord& out);

void OpenRaceStep(uint8_t multiplayer, uint8_t lobbyWizard);
void OpenNameStep(HeroRecord hero, uint8_t multiplayer, uint8_t lobbyWizard);
int32_t HandleNameStep(InterfaceEvent* event);
bool IsNameStepOpen();

// Why the name step refuses a name; each but kNone has its line (value - 1) in the step's
// message list.
enum class NameRefusal : int32_t { kNone, kEmpty, kCharacters, kEdges, kTaken, kNotStored };

// The name step's own check: empty, characters a name may not hold (or too many), a space or
// full stop at either end. Whether a hero of the name exists is the store's to say.
NameRefusal CheckName(const char* name);

// What the name step stores: the hero as typed, ready for the store (games, level 1, the retinue
// name, the campaign name and an empty retinue). False for a name CheckName refuses: the name
// becomes the hero's entries, folders and voice folder.
bool PrepareNamedHero(HeroRecord& hero, const char* name, const char* password);

}  // namespace NewHeroWizard
