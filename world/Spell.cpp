// Spell::Cast: the payment, the failed cast's burst, and the table from spell id to effect
// routine with the arguments each routine takes; the army test of summons.

#include "world/Spell.h"

#include "audio/MusicManager.h"
#include "heroes/data/PlayerHeroState.h"
#include "map/ParticleSprite.h"
#include "map/Scene.h"
#include "net/PlayerState.h"
#include "rules/SideRecord.h"
#include "rules/TypeLookup.h"
#include "rules/UnitType.h"
#include "scenario/GameWorldState.h"
#include "world/InterfaceHooks.h"
#include "world/ObjectManager.h"
#include "world/SpellCostTable.h"
#include "world/Unit.h"

#include <algorithm>
#include <cstring>

namespace {

// The two abilities' routines are otherwise called straight after taking this much mana from
// the unit, so a cast order for them costs the same.
constexpr int16_t kManaDrainCost = 40;
constexpr int16_t kVolleyCost = 20;

constexpr int32_t kFailedBurstCount = 20;
constexpr int32_t kFailedBurstColours = 62;
constexpr int32_t kFailedBurstKind = 1;
constexpr int32_t kFailedBurstSize = 1;
constexpr int32_t kNewSerial = -1;
constexpr int kFailedCastMusicCue = 10;
constexpr int16_t kFullArmyAnnouncement = 2;
// Shared by the value choice of spell 41 and the second-value choice of 22 and 42: choices run
// from 0 to 3.
constexpr int32_t kChoiceCount = 4;

// What a routine takes after the caster; "value" and "second" are the target's fields at
// offsets 4 and 12.
enum class Arguments : uint8_t {
    kNone,          // no routine
    kLevel,         // level
    kCasterOnly,    // nothing more
    kCellValue,     // level, x, y, value
    kCellSecond,    // level, x, y, second
    kValue,         // level, value
    kChoiceValue,   // level, value as i16
    kCellChoice,    // level, x, y, value, second as i16
};

using LevelRoutine = bool (*)(Unit*, int16_t);
using CasterRoutine = bool (*)(Unit*);
using CellRoutine = bool (*)(Unit*, int16_t, int16_t, int16_t, int32_t);
using ValueRoutine = bool (*)(Unit*, int16_t, int32_t);
using ChoiceRoutine = bool (*)(Unit*, int16_t, int16_t);
using CellChoiceRoutine = bool (*)(Unit*, int16_t, int16_t, int16_t, int32_t, int16_t);

// One table row: a tag and one pointer for each routine signature. Only the pointer that belongs
// to the tag is set, and CallRoutine trusts the tag without testing the pointer, so the two have
// to be set together, as the one-letter builders below do.
struct RoutineEntry {
    Arguments arguments = Arguments::kNone;
    LevelRoutine level = nullptr;
    CasterRoutine casterOnly = nullptr;
    CellRoutine cell = nullptr;
    ValueRoutine value = nullptr;
    ChoiceRoutine choice = nullptr;
    CellChoiceRoutine cellChoice = nullptr;
};

// Each builder fills the tag and its matching pointer. The parameter type makes the compiler
// reject a routine of another signature, except between V and S: both take a CellRoutine, and the
// letter alone decides whether the routine gets the target's value or its second field.
constexpr RoutineEntry L(LevelRoutine r) { RoutineEntry e; e.arguments = Arguments::kLevel; e.level = r; return e; }
constexpr RoutineEntry C(CasterRoutine r) { RoutineEntry e; e.arguments = Arguments::kCasterOnly; e.casterOnly = r; return e; }
constexpr RoutineEntry V(CellRoutine r) { RoutineEntry e; e.arguments = Arguments::kCellValue; e.cell = r; return e; }
constexpr RoutineEntry S(CellRoutine r) { RoutineEntry e; e.arguments = Arguments::kCellSecond; e.cell = r; return e; }
constexpr RoutineEntry W(ValueRoutine r) { RoutineEntry e; e.arguments = Arguments::kValue; e.value = r; return e; }
constexpr RoutineEntry K(ChoiceRoutine r) { RoutineEntry e; e.arguments = Arguments::kChoiceValue; e.choice = r; return e; }
constexpr RoutineEntry X(CellChoiceRoutine r) { RoutineEntry e; e.arguments = Arguments::kCellChoice; e.cellChoice = r; return e; }

// Indexed by spell id; 83 and 84 are the abilities.
constexpr RoutineEntry kRoutines[kSpellIdCount] = {
    L(&Spell::CastShield),              // 0
    L(&Spell::CastSilverArrow),         // 1
    L(&Spell::CastHeroism),             // 2
    L(&Spell::CastHealSelf),            // 3
    L(&Spell::CastCure),                // 4
    L(&Spell::CastBlessing),            // 5
    L(&Spell::CastWhiteWard),           // 6
    L(&Spell::CastHealGroup),           // 7
    L(&Spell::CastInvigorate),          // 8
    L(&Spell::CastSunshine),            // 9
    L(&Spell::CastMajorHealing),        // 10
    L(&Spell::CastLifeWard),            // 11
    L(&Spell::CastResurrection),        // 12
    V(&Spell::CastRaiseSkeleton),       // 13
    V(&Spell::CastRaiseZombie),         // 14
    L(&Spell::CastPoisonCloud),         // 15
    S(&Spell::CastBlackPortal),         // 16
    V(&Spell::CastRaiseWight),          // 17
    L(&Spell::CastVampirism),           // 18
    C(&Spell::CastDarkstorm),           // 19
    W(&Spell::CastCallTheDead),         // 20
    L(&Spell::CastRingOfIce),           // 21
    X(&Spell::CastRaiseChampion),       // 22
    L(&Spell::CastHandOfFlame),         // 23
    L(&Spell::CastSoulFlame),           // 24
    L(&Spell::CastCauterize),           // 25
    L(&Spell::CastResistFire),          // 26
    L(&Spell::CastRingOfFire),          // 27
    L(&Spell::CastFirebreath),          // 28
    L(&Spell::CastBerserker),           // 29
    L(&Spell::CastPillarOfFire),        // 30
    V(&Spell::CastFireElemental),       // 31
    L(&Spell::CastArmageddon),          // 32
    V(&Spell::CastSummonSprite),        // 33
    L(&Spell::CastGemberry),            // 34
    L(&Spell::CastEntangle),            // 35
    L(&Spell::CastShillelagh),          // 36
    V(&Spell::CastSummonUnicorn),       // 37
    S(&Spell::CastWallOfThorns),        // 38
    L(&Spell::CastCallLightning),       // 39
    V(&Spell::CastSummonTreant),        // 40
    K(&Spell::CastChangeWeather),       // 41
    X(&Spell::CastElementalism),        // 42
    L(&Spell::CastCreateItem),          // 43
    L(&Spell::CastTransmute),           // 44
    L(&Spell::CastCharm),               // 45
    S(&Spell::CastClayGolem),           // 46
    L(&Spell::CastCreateItem),          // 47
    L(&Spell::CastAcquire),             // 48
    S(&Spell::CastStoneGolem),          // 49
    L(&Spell::CastCreateItem),          // 50
    S(&Spell::CastIronGolem),           // 51
    L(&Spell::CastCreateItem),          // 52
    V(&Spell::CastSummonSpriteGreater), // 53
    S(&Spell::CastCircleOfPower),       // 54
    L(&Spell::CastPhantomSteed),        // 55
    C(&Spell::CastBlink),               // 56
    V(&Spell::CastSummonImp),           // 57
    V(&Spell::CastEyeOfOros),           // 58
    C(&Spell::CastHomePortal),          // 59
    V(&Spell::CastWindcall),            // 60
    L(&Spell::CastBanish),              // 61
    V(&Spell::CastDaemongate),          // 62
    L(&Spell::CastShadowform),          // 63
    L(&Spell::CastScare),               // 64
    C(&Spell::CastLightDarkness),       // 65
    L(&Spell::CastAwe),                 // 66
    V(&Spell::CastSpectralHorde),       // 67
    V(&Spell::CastDragonfear),          // 68
    L(&Spell::CastInvisibility),        // 69
    V(&Spell::CastCallShadow),          // 70
    L(&Spell::CastMutate),              // 71
    L(&Spell::CastTransform),           // 72
    L(&Spell::CastStoneskin),           // 73
    L(&Spell::CastGemOfWisdom),         // 74
    L(&Spell::CastDig),                 // 75
    L(&Spell::CastEarthpower),          // 76
    L(&Spell::CastResistMagic),         // 77
    L(&Spell::CastDoomstones),          // 78
    S(&Spell::CastStoneGolem),          // 79
    L(&Spell::CastResistMissile),       // 80
    L(&Spell::CastRuneItem),            // 81
    V(&Spell::CastStonecall),           // 82
    C(&Spell::CastManaDrain),           // 83
    L(&Spell::CastVolley),              // 84
};

// Null for an id outside 0-84 or a row without a routine. If kSpellIdCount grew without a new row,
// the added row would be default-built with the tag kNone and end up here as null instead of as a
// call through a null pointer.
const RoutineEntry* EntryOf(int16_t spell) {
    if (spell < 0 || spell >= kSpellIdCount) return nullptr;
    const RoutineEntry& entry = kRoutines[spell];
    return entry.arguments == Arguments::kNone ? nullptr : &entry;
}

bool InChoiceRange(int32_t choice) { return choice >= 0 && choice < kChoiceCount; }

// The abilities spend the unit's own mana; a hero's lives in its player's pool.
bool IsAbility(int16_t spell) { return spell == kSpellIdManaDrain || spell == kSpellIdVolley; }

// Only an ability cast by a unit that is not a hero draws on the unit's own mana. A hero casting
// an ability, and any caster of an ordinary spell, draws on the owner's pool.
void Pay(Unit& caster, int16_t spell, int16_t cost) {
    const int16_t owner = caster.GetOwner();
    if (IsAbility(spell) && !caster.IsHero()) {
        caster.SpendMana(cost);
        return;
    }
    // The owner indexes gPlayerHeroStates, so a caster whose owner is no valid side pays nothing.
    if (!IsValidSide(owner)) return;
    int16_t& pool = gPlayerHeroStates[owner].mana;
    // The subtraction is done in 32 bits and stops at zero: a pool of 25 less a cost of 40 becomes
    // 0, not -15. Nothing is reported back when the pool is too small, and the cast goes on.
    pool = static_cast<int16_t>(std::max<int32_t>(0, pool - cost));
}

// The failed cast's sparks, filed one row below the caster so that they draw over it.
void ShowFailedCast(Unit& caster) {
    MapSprite* sprite = caster.GetSprite();
    // The burst is only for show: without a sprite or a scene it is left out and the cast still
    // counts as failed.
    if (sprite == nullptr || gScene == nullptr) return;
    auto* burst = new ParticleSprite(sprite->pixelX - sprite->baseOffsetX, sprite->pixelY - sprite->baseOffsetY,
                                     kFailedBurstCount, kFailedBurstColours, kFailedBurstKind, kFailedBurstSize,
                                     kNewSerial);
    burst->SetTile(sprite->GetTileColumn(), sprite->GetTileRow() + 1);
}

// The tag picks both the pointer and the target fields handed over. A new Arguments value needs a
// case here, and one in AimsAtCell or HasChoiceInRange if it takes a cell or a choice.
bool CallRoutine(const RoutineEntry& entry, Unit* caster, int16_t level, const CastTarget& target) {
    switch (entry.arguments) {
    case Arguments::kLevel: return entry.level(caster, level);
    case Arguments::kCasterOnly: return entry.casterOnly(caster);
    case Arguments::kCellValue: return entry.cell(caster, level, target.x, target.y, target.value);
    case Arguments::kCellSecond: return entry.cell(caster, level, target.x, target.y, target.second);
    case Arguments::kValue: return entry.value(caster, level, target.value);
    // The cast keeps the low 16 bits, so the range has to be tested on the full value beforehand,
    // as HasChoiceInRange does.
    case Arguments::kChoiceValue: return entry.choice(caster, level, static_cast<int16_t>(target.value));
    case Arguments::kCellChoice:
        return entry.cellChoice(caster, level, target.x, target.y, target.value, static_cast<int16_t>(target.second));
    case Arguments::kNone: break;
    }
    return false;
}

}  // namespace

// The abilities are answered first because their costs are constants here and not rows of the cost
// table. The free-spells cheat is left to Cast, so this stays the plain price.
int16_t Spell::ManaCostOf(int16_t spell) {
    if (spell == kSpellIdManaDrain) return kManaDrainCost;
    if (spell == kSpellIdVolley) return kVolleyCost;
    const SpellCostRow* row = SpellCostRowOf(spell);
    return row != nullptr ? row->manaCost : int16_t{-1};
}

// The order is fixed: reject an unknown id, pay, tell the panels, then fail or call the routine. A
// false result therefore does not mean that no mana was spent: a failed cast, or a routine that
// returns false, has already been paid for.
bool Spell::Cast(Unit* caster, int16_t spell, int16_t level, const CastTarget* target) {
    const RoutineEntry* entry = EntryOf(spell);
    // An id without a routine is neither paid nor cast.
    if (caster == nullptr || entry == nullptr) return false;
    const int16_t cost = gFreeSpellsCheat != 0 ? int16_t{0} : ManaCostOf(spell);
    // ManaCostOf gives -1 for an id without a cost row. Unclamped, Pay would subtract -1 and so
    // add a point to the pool.
    Pay(*caster, spell, std::max<int16_t>(cost, 0));
    // Sent after Pay, so that the hooks find the mana already reduced.
    gInterfaceHooks->ObjectChanged(PanelEvent::Changed, caster->GetOwner(), caster->GetId());
    // A hero's mana is its side's, shown in the hero box.
    if (caster->IsHero()) gInterfaceHooks->ObjectChanged(PanelEvent::HeroBox, caster->GetOwner(), caster->GetId());

    // A negative level marks a failed cast. The test comes after the payment, so failing costs as
    // much as succeeding, and the routine is never called with a negative level.
    if (level < 0) {
        ShowFailedCast(*caster);
        // The sparks are shown whoever owns the caster, but the cue plays only where the caster
        // belongs to the local player.
        if (caster->GetOwner() == gLocalPlayer) PlayMusicCue(kFailedCastMusicCue);
        return false;
    }
    // Stands in for a null target: cell (0, 0), value 0 and second 0, so a spell with a choice
    // takes its first one.
    const CastTarget none{-1, 0, 0, 0, 0, 0};
    return CallRoutine(*entry, caster, level, target != nullptr ? *target : none);
}

bool Spell::Cast(Unit* caster, int16_t spell, int16_t level, const uint8_t* target) {
    CastTarget aim{-1, 0, 0, 0, 0, 0};
    // The stored bytes are copied because a byte pointer need not be aligned for the 32-bit
    // fields. A target that is not null must have all 16 bytes readable.
    if (target != nullptr) std::memcpy(&aim, target, sizeof aim);
    // &aim is a CastTarget pointer, so this resolves to the overload above and does not call
    // itself.
    return Cast(caster, spell, level, &aim);
}

// Answered from the routine table, so a new row is covered without a second list. Spells 13 and 22
// give true; 41, which takes only a choice, gives false, as does an unknown id.
bool Spell::AimsAtCell(int16_t spell) {
    const RoutineEntry* entry = EntryOf(spell);
    if (entry == nullptr) return false;
    return entry->arguments == Arguments::kCellValue || entry->arguments == Arguments::kCellSecond ||
           entry->arguments == Arguments::kCellChoice;
}

// Tests the full 32-bit number, before CallRoutine narrows it: 65537 is refused here, although its
// low 16 bits would read as choice 1. A spell that takes no choice passes whatever the target
// holds; an unknown id fails.
bool Spell::HasChoiceInRange(int16_t spell, const CastTarget& target) {
    const RoutineEntry* entry = EntryOf(spell);
    if (entry == nullptr) return false;
    if (entry->arguments == Arguments::kChoiceValue) return InChoiceRange(target.value);
    if (entry->arguments == Arguments::kCellChoice) return InChoiceRange(target.second);
    return true;
}

// Only compares and reserves nothing: gArmyCount stays as it is, so a second check made before the
// first unit is counted sees the same free places.
bool Spell::CheckSummonLimit(int16_t player, uint32_t code) {
    if (!IsValidSide(player)) return false;
    int32_t size = 1;
    if (code != 0) {
        const UnitType* type = FindUnitType(code);
        // A code without a unit type is refused silently, since its size is unknown; the
        // announcement is kept for a full army.
        if (type == nullptr) return false;
        size = type->populationCost;
    }
    // Reaching the limit exactly is allowed. With 18 of 20 places taken, a type of cost 2 gives 20
    // and passes, while one of cost 3 gives 21 and is refused.
    if (gArmyCount[player] + size > gArmyLimit[player]) {
        if (player == gLocalPlayer && gScene != nullptr) (void)gScene->PlayAnnouncement(kFullArmyAnnouncement);
        return false;
    }
    return true;
}
