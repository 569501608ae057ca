/*
 * Lists the naming-set files; the position in the array is the set number given to GetRandomName,
 * so moving an entry changes which names a caller gets.
 */
#include "rules/RandomNames.h"

constexpr std::array<const char*, kNamingSetCount> gNamingSets = {
    "NamingSets\\Standard.nam",       "NamingSets\\GenericEvil.nam",    "NamingSets\\KnightlyMale.nam",
    "NamingSets\\KnightlyFemale.nam", "NamingSets\\HumanMale.nam",      "NamingSets\\HumanFemale.nam",
    "NamingSets\\ElvenMale.nam",      "NamingSets\\ElvenFemale.nam",    "NamingSets\\DwarvenMale.nam",
    "NamingSets\\DwarvenFemale.nam",  "NamingSets\\WizardMale.nam",     "NamingSets\\WizardFemale.nam",
    "NamingSets\\BarbarianMale.nam",  "NamingSets\\BarbarianFemale.nam", "NamingSets\\Draconic.nam",
};
