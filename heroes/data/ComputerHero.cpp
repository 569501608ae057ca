/*
 * Builds a computer side's hero from the side's race alone. Generate looks up the hero race and
 * the naming set by that race, picks one of two fixed profiles by the hero race, and has the
 * skills worked out from the attributes. Both lookups fall back to a default outside 0-8, so an
 * invalid side still yields a full record.
 */
#include "heroes/data/ComputerHero.h"

#include "heroes/data/HeroTables.h"
#include "rules/RandomNames.h"
#include "rules/SideRecord.h"

#include <array>
#include <cstring>

namespace {

// By the side's race 0-8.
constexpr std::array<int16_t, kRaceCount> kUsualHeroRace = {0, 1, 6, 0, 5, 7, 2, 3, 4};
// Indexed by the side's race, not the hero's: side race 2 plays hero race 6 but takes its names
// from set 1.
constexpr std::array<int, kRaceCount> kHeroNamingSet = {2, 8, 1, 0, 1, 1, 7, 7, 11};
constexpr int kStandardNamingSet = 0;

constexpr int16_t kHumanRace = 0;
constexpr int16_t kDarkElfRace = 4;
constexpr int16_t kWarriorClass = 0;
constexpr int16_t kWarriorProfession = 8;
constexpr int16_t kAssassinClass = 1;
constexpr int16_t kAssassinProfession = 12;
// The attribute templates of the two professions.
constexpr int16_t kWarriorAttributes[kHeroAttributeCount] = {5, 4, 4, 4};
constexpr int16_t kAssassinAttributes[kHeroAttributeCount] = {4, 5, 3, 5};

bool IsSideRace(int16_t race) { return race >= 0 && race < kRaceCount; }

}  // namespace

int16_t ComputerHero::UsualHeroRace(int16_t sideRace) {
    return IsSideRace(sideRace) ? kUsualHeroRace[static_cast<size_t>(sideRace)] : kHumanRace;
}

int ComputerHero::NamingSet(int16_t sideRace) {
    return IsSideRace(sideRace) ? kHeroNamingSet[static_cast<size_t>(sideRace)] : kStandardNamingSet;
}

HeroRecord ComputerHero::Generate(int16_t side) {
    HeroRecord hero{};
    hero.recordMark = 1;
    // The -1 fails IsSideRace, which leads both lookups to their defaults.
    const int16_t sideRace = IsValidSide(side) ? gSides[side].race : int16_t{-1};
    hero.race = UsualHeroRace(sideRace);
    hero.raceGroup = gHeroRaceBase[static_cast<size_t>(hero.race)].group;
    const char* name = GetRandomName(NamingSet(sideRace));
    // The copy stops at 19 characters, and the zeroed record supplies the terminator.
    std::strncpy(hero.name, name, kHeroNameSize - 1);

    // Only side race 8 maps to hero race 4, so only that side gets the assassin's values.
    const bool assassin = hero.race == kDarkElfRace;
    hero.heroClass = assassin ? kAssassinClass : kWarriorClass;
    hero.profession = assassin ? kAssassinProfession : kWarriorProfession;
    const int16_t* attributes = assassin ? kAssassinAttributes : kWarriorAttributes;
    for (int a = 0; a < kHeroAttributeCount; ++a) {
        // All three values of a triple start equal: a warrior's first attribute becomes 5, 5, 5.
        for (int v = 0; v < kHeroTripleSize; ++v) hero.attributes[a][v] = attributes[a];
    }
    // Has to follow the attribute loop, since the skills are worked out from those values.
    SetHeroSkillsFromAttributes(hero);

    hero.level = kComputerHeroLevel;
    hero.experience = static_cast<int16_t>(gHeroLevelExperience[static_cast<size_t>(kComputerHeroLevel)]);
    for (int slot = 0; slot < kHeroAbilitySlotCount; ++slot) {
        hero.abilityHeld[slot] = 0;
        // Zero is a valid table row, so an empty slot needs -1; the quick spells below are alike.
        hero.abilityRows[slot] = -1;
    }
    for (ItemRecord& item : hero.items) item.presence = kItemEmptyRecord;
    for (int16_t& spell : hero.quickSpells) spell = -1;
    return hero;
}
