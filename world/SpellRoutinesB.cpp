// The effect routines of spells 43-84 and the corpse harvest.
#include "world/Spell.h"

#include "world/Unit.h"

bool Spell::CastCreateItem(Unit*, int16_t) { return false; }
bool Spell::CastTransmute(Unit*, int16_t) { return false; }
bool Spell::CastCharm(Unit*, int16_t) { return false; }
bool Spell::CastClayGolem(Unit*, int16_t, int16_t, int16_t, int32_t) { return false; }
bool Spell::CastAcquire(Unit*, int16_t) { return false; }
bool Spell::CastStoneGolem(Unit*, int16_t, int16_t, int16_t, int32_t) { return false; }
bool Spell::CastIronGolem(Unit*, int16_t, int16_t, int16_t, int32_t) { return false; }
bool Spell::CastSummonSpriteGreater(Unit*, int16_t, int16_t, int16_t, int32_t) { return false; }
bool Spell::CastCircleOfPower(Unit*, int16_t, int16_t, int16_t, int32_t) { return false; }
bool Spell::CastPhantomSteed(Unit*, int16_t) { return false; }
bool Spell::CastBlink(Unit*) { return false; }
bool Spell::CastSummonImp(Unit*, int16_t, int16_t, int16_t, int32_t) { return false; }
bool Spell::CastEyeOfOros(Unit*, int16_t, int16_t, int16_t, int32_t) { return false; }
bool Spell::CastHomePortal(Unit*) { return false; }
bool Spell::CastWindcall(Unit*, int16_t, int16_t, int16_t, int32_t) { return false; }
bool Spell::CastBanish(Unit*, int16_t) { return false; }
bool Spell::CastDaemongate(Unit*, int16_t, int16_t, int16_t, int32_t) { return false; }
bool Spell::CastShadowform(Unit*, int16_t) { return false; }
bool Spell::CastScare(Unit*, int16_t) { return false; }
bool Spell::CastLightDarkness(Unit*) { return false; }
bool Spell::CastAwe(Unit*, int16_t) { return false; }
bool Spell::CastSpectralHorde(Unit*, int16_t, int16_t, int16_t, int32_t) { return false; }
bool Spell::CastDragonfear(Unit*, int16_t, int16_t, int16_t, int32_t) { return false; }
bool Spell::CastInvisibility(Unit*, int16_t) { return false; }
bool Spell::CastCallShadow(Unit*, int16_t, int16_t, int16_t, int32_t) { return false; }
bool Spell::CastMutate(Unit*, int16_t) { return false; }
bool Spell::CastTransform(Unit*, int16_t) { return false; }
bool Spell::CastStoneskin(Unit*, int16_t) { return false; }
bool Spell::CastGemOfWisdom(Unit*, int16_t) { return false; }
bool Spell::CastDig(Unit*, int16_t) { return false; }
bool Spell::CastEarthpower(Unit*, int16_t) { return false; }
bool Spell::CastResistMagic(Unit*, int16_t) { return false; }
bool Spell::CastDoomstones(Unit*, int16_t) { return false; }
bool Spell::CastResistMissile(Unit*, int16_t) { return false; }
bool Spell::CastRuneItem(Unit*, int16_t) { return false; }
bool Spell::CastStonecall(Unit*, int16_t, int16_t, int16_t, int32_t) { return false; }
bool Spell::CastManaDrain(Unit*) { return false; }
bool Spell::CastVolley(Unit*, int16_t) { return false; }
bool Spell::CastHarvestCorpses(Unit*, int16_t) { return false; }
