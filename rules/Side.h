#pragma once
// Rule questions asked of one side (0-6) by its index, and the changes that buildings and
// research make to a side. A side outside 0-6 owns nothing, meets nothing and changes nothing.

#include <cstdint>

struct BuildOption;
struct ResearchRandomChoice;

class Side {
public:
    // Whether the side's race may use a type of that race mask: bits 0-2 name the race's column
    // (race mod 3), bits 3-5 its row (race / 3); with bit 6 both must match, else either.
    static bool RaceMatchesMask(int16_t side, int16_t mask);

    // For a family code ('P' ... 'X'): the highest level done, 1-5 for the levels '0'-'4', 0 for
    // none. For any other code: 1 when done. 0 for a side outside 0-6.
    static uint8_t GetResearchLevel(int16_t side, uint32_t code);

    // Owned counts of the technology tree. Adding to the local side may announce what has just
    // become available; removing re-checks silently so that a later gain is announced again.
    static void AddTechCount(int16_t side, uint32_t code);
    static void RemoveTechCount(int16_t side, uint32_t code);
    // A level code (last character '0'-'4') counts for its own and every lower level.
    static void AddBuilding(int16_t side, uint32_t code);
    static void RemoveBuilding(int16_t side, uint32_t code);
    // Whether the side owns at least one of the code: a standing building or a research done.
    static bool HasBuilding(int16_t side, uint32_t code);
    // Whether the side owns every requirement code its race has for the code. A code without an
    // entry fails; a code whose list is empty for the race passes, in its tree or not.
    static bool MeetsRequirements(int16_t side, uint32_t code);

    // Whether the side's hero holds the skill id in one of its eight held slots: the local side's
    // from the current hero record, the others' from the hero skill slots. With onlyLivingHero
    // set, false too while the side has no hero on the map or it has no hit points left.
    static bool HeroHasSkill(int16_t side, int16_t skillId, bool onlyLivingHero);

    // Records a research code as done and applies its immediate effect; the random choices come
    // with the research message, made once by its sender.
    static void ApplyResearch(int16_t side, uint32_t code, const ResearchRandomChoice& choice);
    // Adds amount (add mode) or caps at amount (cap mode) the bonus of that stat kind for each
    // standard unit type selected by target: the type's code (-1 all types, first match only
    // otherwise), or with byMask the ability mask bits it shares (inverted: shares none).
    static void UpgradeUnitStat(int16_t side, bool capMode, int16_t kind, uint8_t amount, uint32_t target,
                                bool byMask, bool inverted);
    static void RefreshSightRanges(int16_t side, uint32_t unitCode);
    // Adds amount to the current and maximum mana of the side's units with mana, heroes aside;
    // unitCode 0 takes every such unit.
    static void AddManaToUnits(int16_t side, int16_t amount, uint32_t unitCode);
    // Scales the hit points of the side's repairable buildings by percent.
    static void ScaleBuildingHitPoints(int16_t side, int16_t percent);
    static void GiveSpecialAttack(int16_t side);
    // Each of the side's AMIX units is primed with an even chance, drawn from seed.
    static void PrimeUnitsAtRandom(int16_t side, uint16_t seed);
    // Adds 10 to the side's granted value of spell (0-82), if the side has a living hero.
    static void GrantRandomSpell(int16_t side, bool advanced, int16_t spell);

    // Sets the available, too-expensive and requirement-missing flags of count options by the
    // technology tree and the side's resources, comparing list prices. Always true.
    static bool CheckBuildOptions(int16_t side, BuildOption* options, int count);
    // The sum of the levels of one item property over the items the side's hero carries.
    static int16_t SumHeroItemBonus(int16_t side, int32_t property);
};
