#pragma once
// Casting with a choice: the success roll and the level every cast order carries, the aim each
// spell needs (a point on the map, one of four pictures, a summon's cell found at once, or
// nothing), the pending order that waits for its aim, the item offers of the item-making spells,
// and the contents the spell book panel shows. The panels are screens: the model opens them only
// through the interface hooks, and the spell book panel calls in here.

#include "heroes/data/ItemRecord.h"
#include "net/CastOrderMessage.h"
#include "rules/ResearchState.h"
#include "rules/SideRecord.h"
#include "world/Spell.h"
#include "world/SpellTable.h"

#include <cstdint>

class Unit;

// What the panel shows: the hero, the schools with a known spell (school 0 also when any spell
// is known), the known spells and those the player can pay for.
#pragma pack(push, 1)
struct SpellBookContents {
    int32_t heroId;
    uint8_t schools[kSpellSchoolCount];
    uint8_t known[kSpellCount];
    uint8_t affordable[kSpellCount];
    uint8_t spare;
};
#pragma pack(pop)
static_assert(sizeof(SpellBookContents) == 180);

inline constexpr int kSpellChoiceCount = 4;
// Room of an offered item's display name, terminator included.
inline constexpr int kOfferedItemNameSize = 64;

// The four pictures of a pick-one panel. Held in memory only, so the labels are plain pointers.
struct SpellChoiceSet {
    uint32_t codes[kSpellChoiceCount];
    int16_t actions[kSpellChoiceCount];
    // The picture row (facing); 0 but for offered items, whose row is the item's type.
    int16_t rows[kSpellChoiceCount];
    int16_t frames[kSpellChoiceCount];
    const char* labels[kSpellChoiceCount];
    uint8_t enabled[kSpellChoiceCount];
};

// The choice index, or a negative value when the panel was cancelled.
using SpellChoiceCallback = void (*)(int32_t choice);

// The aim a spell needs (the kind in the first word of the targeting record).
inline constexpr int16_t kSpellAimNone = 0;
inline constexpr int16_t kSpellAimPoint = 7;
inline constexpr int16_t kSpellAimAtOnce = 8;
inline constexpr int16_t kSpellAimWeather = 9;
inline constexpr int16_t kSpellAimElement = 10;
inline constexpr int16_t kSpellAimChampion = 11;
inline constexpr int16_t kSpellAimItem = 12;

// The cast order being prepared on this machine: it waits for the map click (point spells) or
// the pick-one panel's callback, and a new aim overwrites it. The last school page shown lives
// here too, so the book opens on it again.
struct PendingCast {
    CastOrderRecord order;
    int16_t kind = kSpellAimNone;
    uint32_t armyTestCode = 0;
    int16_t lastSchool = 0;
    ItemRecord items[kSpellChoiceCount] = {};
    char itemNames[kSpellChoiceCount][kOfferedItemNameSize] = {};
    int16_t chosenItem = -1;
};
extern PendingCast gPendingCast;

// The four built-in sets; their labels point at the spell dialogue texts and the offered names.
extern SpellChoiceSet gWeatherChoices;
extern SpellChoiceSet gElementChoices;
extern SpellChoiceSet gChampionChoices;
extern SpellChoiceSet gItemChoices;

// Per player: the number (0-2) of the hero's two spell power skills, the level of a successful
// cast. Set when the sides are set up.
extern int16_t gSpellPower[kSideCount];
// Per player and spell: percent points of a spell power-up. The research that grants a spell
// keeps them, and a spell with points is known even without the hero's own knowledge.
inline int16_t (&gSpellSuccessBonus)[kSideCount][kGrantedSpellSlots] = gGrantedSpells;

// What a cast made from the spell book's panel tells the panel.
class SpellBookAiming {
public:
    virtual ~SpellBookAiming() = default;
    // The player now aims the spell on the map.
    virtual void SetAimingOnMap() = 0;
};

// How an aim ended.
enum class SpellAimResult : uint8_t {
    kRefused,       // nothing sent (a summon the army has no room for)
    kSent,          // the order went out
    kAimOnMap,      // waits for the map click
    kChoiceOpened,  // a pick-one panel replaced whatever panel was on the map
};

class SpellBook {
public:
    // The chance in percent a hero of the player casts the spell with, and the skill behind it:
    // the hero's school skill, the player's power-up points for the spell and the spell's own
    // modifier; the chance adds the player's next-spell bonus to the table's percent.
    static int16_t SuccessSkill(const Unit& hero, int16_t player, int16_t spell);
    static int16_t SuccessChance(const Unit& hero, int16_t player, int16_t spell);
    // Rolls 1d100 against the chance: the player's spell power on success, else -1.
    static int16_t RollCastLevel(const Unit& hero, int16_t player, int16_t spell);

    // The player can pay for the spell from the hero's pool (always while spells are free).
    static bool CanPay(int16_t player, int16_t spell);
    // Fills the panel's contents for the player's hero; affordable flags stay clear.
    static void BuildContents(int16_t player, int32_t heroId, SpellBookContents& out);

    // Casts the spell for the caster without the panel (quick-spell keys, digit keys, computer
    // players): rolls with the caster's player's values (the next-spell bonus stays), aims and
    // sends. With a panel, a point spell marks it aiming and a choice closes it first. False
    // when the caster is gone or cannot pay (the local hero then says so).
    static bool CastWithChoice(Unit* caster, int16_t spell, SpellBookAiming* panel);
    // The aim and send steps both cast paths share, for a level rolled already.
    static SpellAimResult AimAndSend(Unit& hero, int16_t spell, int16_t level, SpellBookAiming* panel);

    // The aim of a spell into target (the kind in reserved0, reserved1 0); true when the spell
    // needs aiming. For the local player it also keeps the army test's unit code.
    static bool GetTargeting(int16_t spell, CastTarget& target, int32_t casterId, int16_t player, int16_t level);

    // Offers four items of different kinds worth value - 5 to value on a pick-one panel; false
    // when no panel could be opened.
    static bool OfferItems(int16_t value);

    // The pick-one panels' answers; a negative choice does nothing.
    static void OnWeatherChosen(int32_t choice);
    static void OnUnitChosen(int32_t choice);
    static void OnItemChosen(int32_t choice);

    // The first cell of water around (x, y) in rings of spacing 0-8, nine points a ring, as
    // x | y << 16; -1 when none.
    static int32_t FindWaterNear(int32_t x, int32_t y);

    // The item a player chose for an item-making spell, kept until the next choice or
    // ClearChosenItem; false while nothing is chosen.
    static void SetChosenItem(const ItemRecord& item);
    static void ClearChosenItem();
    [[nodiscard]] static bool GetChosenItem(ItemRecord& out);

private:
    // Opens a pick-one panel over a set, in place of whatever panel the map shows.
    static bool OpenChoice(const char* title, const SpellChoiceSet& set, SpellChoiceCallback callback,
                           int16_t a, int16_t b);
    static void SendPending();

    static ItemRecord sChosenItem;
    static bool sHasChosenItem;
};
