#pragma once
// The steps every effect routine shares when it fills its SpellCastRecord: the caster's part,
// self and area targets, timed effects, sprites, summons and spell buildings at a cell, the
// experience that cancels the hero's summoning bonus, and the send to the host; with the
// shorthands and whole sends both files of routines use.

#include "net/SpellEffectMessage.h"

#include <cstdint>

class GameObject;
class MapSprite;
class Unit;

// A mask of ability flag bits (the excluded and required flags of a record).
constexpr uint32_t AbilityBits() { return 0; }
template <typename... Rest>
constexpr uint32_t AbilityBits(int bit, Rest... rest) {
    return (uint32_t{1} << bit) | AbilityBits(rest...);
}

class SpellRecordFill {
public:
    // The caster exists and this machine runs it; routines do nothing elsewhere. A few casts
    // come from a building, so only what every object has is read.
    static bool IsRunHere(const GameObject* caster);
    // The caster's id and player, host first, key and sound; no targets, no sprite mode.
    static SpellCastRecord Begin(const GameObject& caster, uint8_t key, uint8_t sound);
    // The index of a three-entry level table: 3 (a summon at a portal) reads as 2, anything
    // below 0 as 0.
    static int LevelIndex(int16_t level);
    // The entry of a table of three values for levels 0/1/2 (3 reads as 2).
    template <typename T>
    static T ByLevel(int16_t level, T l0, T l1, T l2) {
        const T values[3] = {l0, l1, l2};
        return values[LevelIndex(level)];
    }
    // The caster's command radius with its bonuses, 0-19.
    static int16_t CommandRadius(const Unit& caster);

    // The caster alone, as target 0.
    static void TargetSelf(SpellCastRecord& record, const Unit& caster);
    // No targets: the host takes the objects within radius cells (clamped to 0-255) that pass
    // the filters and masks.
    static void TargetArea(SpellCastRecord& record, int32_t radius, uint8_t side, uint8_t objects,
                           bool includeCaster, uint8_t hitPoints, uint32_t excluded = 0, uint32_t required = 0);
    // The next timed effect (at most two); values are those kinds 23 and others read.
    static void AddTimedEffect(SpellCastRecord& record, int32_t kind, int32_t strength, int32_t value0 = 0,
                               int32_t value1 = 0, int32_t value2 = 0);
    static void SetSprites(SpellCastRecord& record, uint32_t attached, uint32_t atCaster, uint32_t atTarget);
    // Action with its first values A, B, C (the rest stay 0).
    static void SetAction(SpellCastRecord& record, int16_t action, int16_t a = 0, int16_t b = 0, int16_t c = 0);

    // Action 6: count units (at most 24) of the code, every cell entry at x, y, with experience B.
    static void Summon(SpellCastRecord& record, uint32_t code, int16_t count, int16_t x, int16_t y,
                       int16_t experience);
    // Action 7: a building of the code at x, y, lasting durationMs.
    static void SpellBuilding(SpellCastRecord& record, uint32_t code, int16_t x, int16_t y, int32_t durationMs);

    // What a spawn adds for the player's hero while it lives: StatLevelBonus of its summoning.
    static int16_t HeroSummoningBonus(int16_t player);
    // The experience to send so that a spawned unit starts with exactly experience.
    static int16_t CancelHeroBonus(int16_t player, int16_t experience);
    // A summon's level bonus: 0, 10 or 20; 40 at level 3 for the summons that allow it (else 20).
    static int16_t SummonLevelBonus(int16_t level, bool levelThreeBonus);
    // Spell::CheckSummonLimit for the caster's player.
    static bool MaySummon(const Unit& caster, uint32_t code);

    // Sends the record to the host (kSpellEffectMessage). Always true: the routine has sent its effect.
    static bool Send(const SpellCastRecord& record);

    // A spell building of the code at the cell for seconds.
    static bool SendSpellBuilding(Unit* caster, uint8_t id, uint8_t sound, const char (&code)[5], int16_t x,
                                  int16_t y, int32_t seconds, uint32_t atTarget);
    // count units of the code at the cell, made with action (6 summon, 24 illusions) and
    // experience B, living durationMs (0: for good).
    static bool SendSummon(Unit* caster, uint8_t id, uint8_t sound, uint32_t code, int16_t count, int16_t x,
                           int16_t y, int16_t experience, int16_t action, int32_t durationMs, uint32_t atTarget);
    // One summon that starts with exactly the experience given.
    static bool SendExactSummon(Unit* caster, uint8_t id, uint8_t sound, const char (&code)[5], int16_t x,
                                int16_t y, int16_t experience, int32_t durationMs, uint32_t atTarget);
    // One summon that starts with its level bonus (40 at level 3 where levelThreeBonus allows it).
    static bool SendLevelSummon(Unit* caster, uint8_t id, uint8_t sound, const char (&code)[5], int16_t level,
                                int16_t x, int16_t y, bool levelThreeBonus, uint32_t atTarget);

    // The bones a fallen unit leaves: a timed animation EDT1, EDT2 or EDTH.
    static bool IsBoneSprite(const MapSprite& sprite);
};

// The routines' shorthands: the filling steps, seconds to milliseconds, a sprite code from its
// four letters.
using Fill = SpellRecordFill;
inline constexpr int32_t kMs = 1000;
constexpr uint32_t S(const char (&code)[5]) { return SpellSpriteCode(code); }
// The timed effect kind spells of both ranges give (the rest stay beside their spells).
inline constexpr int32_t kKindArmour = 24;
