#pragma once
// Spells: the cast order (kCastOrderMessage), Spell::Cast with its table from spell id to effect
// routine, the army test of summons, and one effect routine per spell. A routine changes nothing
// itself: it describes its effect in a SpellCastRecord and sends it to the host as kSpellEffectMessage;
// the host picks targets, rolls and creates, then every machine applies the record.
//
// Files: Spell.cpp (Cast, the dispatch table, CheckSummonLimit, the cast order), SpellRoutines*.cpp
// (the effect routines by id range), SpellRecordFill.h (filling the record), net/SpellEffectMessage
// (the record itself, and kSpellEffectMessage: sender, the host's part and the part every machine runs).

#include "rules/SideRecord.h"

#include <cstdint>

class GameObject;
class Unit;

// The 16 bytes a cast aims with; kept in the caster's record for its pending cast and carried in
// kCastOrderMessage.
struct CastTarget {
    int16_t reserved0;   // -1 from every sender
    int16_t reserved1;   // 0 from every sender
    int32_t value;       // weather choice (41); the previewed building code for point spells
    int16_t x;
    int16_t y;
    int32_t second;      // champion choice (22), element choice (42)
};
static_assert(sizeof(CastTarget) == 16);

// Spell ids 0-82 are the spell table's; 83 and 84 are unit abilities whose routines are called
// directly.
inline constexpr int16_t kSpellIdManaDrain = 83;
inline constexpr int16_t kSpellIdVolley = 84;
inline constexpr int16_t kSpellIdCount = 85;
// The key of the two abilities' timed effects.
inline constexpr uint8_t kAbilitySpellKey = 255;

class Spell {
public:
    // --- casting (Spell.cpp) ---
    // Pays the mana (also for a failed cast, level < 0, which shows its burst), then calls the
    // routine of the id. True when the routine sent its effect.
    static bool Cast(Unit* caster, int16_t spell, int16_t level, const CastTarget* target);
    // The least form's signature, kept for the cast frame: target is the 16 stored bytes or null.
    static bool Cast(Unit* caster, int16_t spell, int16_t level, const uint8_t* target);
    // Whether the player may add one unit of the code (0 counts as one army place).
    static bool CheckSummonLimit(int16_t player, uint32_t code);
    // What a cast order must hold for its spell (the order's handler asks): whether the spell's
    // routine takes the target cell, and whether its choice, for the spells that take one (22 and
    // 42 the second value, 41 the value), lies within the four entries of its table.
    static bool AimsAtCell(int16_t spell);
    static bool HasChoiceInRange(int16_t spell, const CastTarget& target);
    // The mana a cast of the id costs before the cheat (the table's cost; 40 and 20 for the two
    // abilities); -1 for an id that is not cast.
    static int16_t ManaCostOf(int16_t spell);

    // --- effect routines (SpellRoutines*.cpp); each returns true when it sent its record ---
    static bool CastShield(Unit* caster, int16_t level);  // 0
    static bool CastSilverArrow(Unit* caster, int16_t level);  // 1
    static bool CastHeroism(Unit* caster, int16_t level);  // 2
    static bool CastHealSelf(Unit* caster, int16_t level);  // 3
    static bool CastCure(Unit* caster, int16_t level);  // 4
    static bool CastBlessing(Unit* caster, int16_t level);  // 5
    static bool CastWhiteWard(Unit* caster, int16_t level);  // 6
    static bool CastHealGroup(Unit* caster, int16_t level);  // 7
    static bool CastInvigorate(Unit* caster, int16_t level);  // 8
    static bool CastSunshine(Unit* caster, int16_t level);  // 9
    static bool CastMajorHealing(Unit* caster, int16_t level);  // 10
    // The same healing round any caster that has a place and an owner (a healing building).
    static bool CastMajorHealingBy(GameObject* caster, int16_t level);
    static bool CastLifeWard(Unit* caster, int16_t level);  // 11
    static bool CastResurrection(Unit* caster, int16_t level);  // 12
    static bool CastRaiseSkeleton(Unit* caster, int16_t level, int16_t x, int16_t y, int32_t ignored);  // 13
    static bool CastRaiseZombie(Unit* caster, int16_t level, int16_t x, int16_t y, int32_t ignored);  // 14
    static bool CastPoisonCloud(Unit* caster, int16_t level);  // 15
    static bool CastBlackPortal(Unit* caster, int16_t level, int16_t x, int16_t y, int32_t ignored);  // 16
    static bool CastRaiseWight(Unit* caster, int16_t level, int16_t x, int16_t y, int32_t ignored);  // 17
    static bool CastVampirism(Unit* caster, int16_t level);  // 18
    static bool CastDarkstorm(Unit* caster);  // 19
    static bool CastCallTheDead(Unit* caster, int16_t level, int32_t ignored);  // 20
    static bool CastRingOfIce(Unit* caster, int16_t level);  // 21
    static bool CastRaiseChampion(Unit* caster, int16_t level, int16_t x, int16_t y, int32_t ignored, int16_t choice);  // 22
    static bool CastHandOfFlame(Unit* caster, int16_t level);  // 23
    static bool CastSoulFlame(Unit* caster, int16_t level);  // 24
    static bool CastCauterize(Unit* caster, int16_t level);  // 25
    static bool CastResistFire(Unit* caster, int16_t level);  // 26
    static bool CastRingOfFire(Unit* caster, int16_t level);  // 27
    static bool CastFirebreath(Unit* caster, int16_t level);  // 28
    static bool CastBerserker(Unit* caster, int16_t level);  // 29
    static bool CastPillarOfFire(Unit* caster, int16_t level);  // 30
    static bool CastFireElemental(Unit* caster, int16_t level, int16_t x, int16_t y, int32_t ignored);  // 31
    static bool CastArmageddon(Unit* caster, int16_t level);  // 32
    static bool CastSummonSprite(Unit* caster, int16_t level, int16_t x, int16_t y, int32_t ignored);  // 33
    static bool CastGemberry(Unit* caster, int16_t level);  // 34
    static bool CastEntangle(Unit* caster, int16_t level);  // 35
    static bool CastShillelagh(Unit* caster, int16_t level);  // 36
    static bool CastSummonUnicorn(Unit* caster, int16_t level, int16_t x, int16_t y, int32_t ignored);  // 37
    static bool CastWallOfThorns(Unit* caster, int16_t level, int16_t x, int16_t y, int32_t ignored);  // 38
    static bool CastCallLightning(Unit* caster, int16_t level);  // 39
    static bool CastSummonTreant(Unit* caster, int16_t level, int16_t x, int16_t y, int32_t ignored);  // 40
    static bool CastChangeWeather(Unit* caster, int16_t ignored, int16_t choice);  // 41
    static bool CastElementalism(Unit* caster, int16_t level, int16_t x, int16_t y, int32_t ignored, int16_t choice);  // 42
    static bool CastCreateItem(Unit* caster, int16_t level);  // 43, 47, 50, 52
    static bool CastTransmute(Unit* caster, int16_t level);  // 44
    static bool CastCharm(Unit* caster, int16_t level);  // 45
    static bool CastClayGolem(Unit* caster, int16_t level, int16_t x, int16_t y, int32_t ignored);  // 46
    static bool CastAcquire(Unit* caster, int16_t level);  // 48
    static bool CastStoneGolem(Unit* caster, int16_t level, int16_t x, int16_t y, int32_t ignored);  // 49, 79
    static bool CastIronGolem(Unit* caster, int16_t level, int16_t x, int16_t y, int32_t ignored);  // 51
    static bool CastSummonSpriteGreater(Unit* caster, int16_t level, int16_t x, int16_t y, int32_t ignored);  // 53
    static bool CastCircleOfPower(Unit* caster, int16_t level, int16_t x, int16_t y, int32_t ignored);  // 54
    static bool CastPhantomSteed(Unit* caster, int16_t level);  // 55
    static bool CastBlink(Unit* caster);  // 56
    static bool CastSummonImp(Unit* caster, int16_t level, int16_t x, int16_t y, int32_t ignored);  // 57
    static bool CastEyeOfOros(Unit* caster, int16_t level, int16_t x, int16_t y, int32_t ignored);  // 58
    static bool CastHomePortal(Unit* caster);  // 59
    static bool CastWindcall(Unit* caster, int16_t level, int16_t x, int16_t y, int32_t ignored);  // 60
    static bool CastBanish(Unit* caster, int16_t level);  // 61
    static bool CastDaemongate(Unit* caster, int16_t level, int16_t x, int16_t y, int32_t ignored);  // 62
    static bool CastShadowform(Unit* caster, int16_t level);  // 63
    static bool CastScare(Unit* caster, int16_t level);  // 64
    static bool CastLightDarkness(Unit* caster);  // 65
    static bool CastAwe(Unit* caster, int16_t level);  // 66
    static bool CastSpectralHorde(Unit* caster, int16_t level, int16_t x, int16_t y, int32_t ignored);  // 67
    static bool CastDragonfear(Unit* caster, int16_t level, int16_t x, int16_t y, int32_t ignored);  // 68
    static bool CastInvisibility(Unit* caster, int16_t level);  // 69
    static bool CastCallShadow(Unit* caster, int16_t level, int16_t x, int16_t y, int32_t ignored);  // 70
    static bool CastMutate(Unit* caster, int16_t level);  // 71
    static bool CastTransform(Unit* caster, int16_t level);  // 72
    static bool CastStoneskin(Unit* caster, int16_t level);  // 73
    static bool CastGemOfWisdom(Unit* caster, int16_t level);  // 74
    static bool CastDig(Unit* caster, int16_t level);  // 75
    static bool CastEarthpower(Unit* caster, int16_t level);  // 76
    static bool CastResistMagic(Unit* caster, int16_t level);  // 77
    static bool CastDoomstones(Unit* caster, int16_t level);  // 78
    static bool CastResistMissile(Unit* caster, int16_t level);  // 80
    static bool CastRuneItem(Unit* caster, int16_t level);  // 81
    static bool CastStonecall(Unit* caster, int16_t level, int16_t x, int16_t y, int32_t ignored);  // 82
    static bool CastManaDrain(Unit* caster);  // 83
    static bool CastVolley(Unit* caster, int16_t level);  // 84
    static bool CastHarvestCorpses(Unit* caster, int16_t level);  // no id: an ability
};

// --- next-spell bonus (SpellRoutinesB.cpp) ---
// Per player: percent points added to the chance of the player's next cast from the spell book,
// set by Gem of Wisdom; the spell book adds it to its roll and clears it.
extern int16_t gNextSpellBonus[kSideCount];

// --- rune item's place (SpellRoutinesB.cpp) ---
class MapItem;
// Where Rune Item lays its item: the pile on the caster's cell when it has room, else the first
// of the eight neighbours (east, west, south, north, south-east, south-west, north-east,
// north-west) whose nearest free cell holds no pile or a pile with room, else a new pile on the
// caster's cell. pile is the pile to join, null for a new pile at (x, y).
struct RuneItemPlace {
    int32_t x;
    int32_t y;
    MapItem* pile;
};
RuneItemPlace FindRuneItemPlace(const Unit& caster);
