/*
 * Defines the one hero record shared program-wide, zeroed at start.
 */
#include "heroes/HeroRecord.h"

HeroRecord gCurrentHero = {};
