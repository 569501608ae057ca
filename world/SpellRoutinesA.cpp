// The effect routines of spells 0-42.
#include "world/Spell.h"

#include "world/Unit.h"

bool Spell::CastShield(Unit*, int16_t) { return false; }
bool Spell::CastSilverArrow(Unit*, int16_t) { return false; }
bool Spell::CastHeroism(Unit*, int16_t) { return false; }
bool Spell::CastHealSelf(Unit*, int16_t) { return false; }
bool Spell::CastCure(Unit*, int16_t) { return false; }
bool Spell::CastBlessing(Unit*, int16_t) { return false; }
bool Spell::CastWhiteWard(Unit*, int16_t) { return false; }
bool Spell::CastHealGroup(Unit*, int16_t) { return false; }
bool Spell::CastInvigorate(Unit*, int16_t) { return false; }
bool Spell::CastSunshine(Unit*, int16_t) { return false; }
bool Spell::CastMajorHealing(Unit*, int16_t) { return false; }
bool Spell::CastLifeWard(Unit*, int16_t) { return false; }
bool Spell::CastResurrection(Unit*, int16_t) { return false; }
bool Spell::CastRaiseSkeleton(Unit*, int16_t, int16_t, int16_t, int32_t) { return false; }
bool Spell::CastRaiseZombie(Unit*, int16_t, int16_t, int16_t, int32_t) { return false; }
bool Spell::CastPoisonCloud(Unit*, int16_t) { return false; }
bool Spell::CastBlackPortal(Unit*, int16_t, int16_t, int16_t, int32_t) { return false; }
bool Spell::CastRaiseWight(Unit*, int16_t, int16_t, int16_t, int32_t) { return false; }
bool Spell::CastVampirism(Unit*, int16_t) { return false; }
bool Spell::CastDarkstorm(Unit*) { return false; }
bool Spell::CastCallTheDead(Unit*, int16_t, int32_t) { return false; }
bool Spell::CastRingOfIce(Unit*, int16_t) { return false; }
bool Spell::CastRaiseChampion(Unit*, int16_t, int16_t, int16_t, int32_t, int16_t) { return false; }
bool Spell::CastHandOfFlame(Unit*, int16_t) { return false; }
bool Spell::CastSoulFlame(Unit*, int16_t) { return false; }
bool Spell::CastCauterize(Unit*, int16_t) { return false; }
bool Spell::CastResistFire(Unit*, int16_t) { return false; }
bool Spell::CastRingOfFire(Unit*, int16_t) { return false; }
bool Spell::CastFirebreath(Unit*, int16_t) { return false; }
bool Spell::CastBerserker(Unit*, int16_t) { return false; }
bool Spell::CastPillarOfFire(Unit*, int16_t) { return false; }
bool Spell::CastFireElemental(Unit*, int16_t, int16_t, int16_t, int32_t) { return false; }
bool Spell::CastArmageddon(Unit*, int16_t) { return false; }
bool Spell::CastSummonSprite(Unit*, int16_t, int16_t, int16_t, int32_t) { return false; }
bool Spell::CastGemberry(Unit*, int16_t) { return false; }
bool Spell::CastEntangle(Unit*, int16_t) { return false; }
bool Spell::CastShillelagh(Unit*, int16_t) { return false; }
bool Spell::CastSummonUnicorn(Unit*, int16_t, int16_t, int16_t, int32_t) { return false; }
bool Spell::CastWallOfThorns(Unit*, int16_t, int16_t, int16_t, int32_t) { return false; }
bool Spell::CastCallLightning(Unit*, int16_t) { return false; }
bool Spell::CastSummonTreant(Unit*, int16_t, int16_t, int16_t, int32_t) { return false; }
bool Spell::CastChangeWeather(Unit*, int16_t, int16_t) { return false; }
bool Spell::CastElementalism(Unit*, int16_t, int16_t, int16_t, int32_t, int16_t) { return false; }
