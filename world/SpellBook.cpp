// Casting with a choice: the success roll, the aim of every spell, the pending order and its
// completion by the pick-one panels, the item offers and the spell book's contents.

#include "world/SpellBook.h"

#include "audio/world/SceneSound.h"
#include "engine/core/GameClock.h"
#include "engine/core/GameState.h"
#include "engine/sprites/SpriteSet.h"
#include "engine/ui/InterfaceManager.h"
#include "heroes/data/PlayerHeroState.h"
#include "map/Map.h"
#include "map/MapPopup.h"
#include "map/MapSprite.h"
#include "map/Scene.h"
#include "net/MessageRecord.h"
#include "net/PlayerState.h"
#include "rules/CostsHelpers.h"
#include "rules/FreeCellNear.h"
#include "rules/Items.h"
#include "rules/RuleLookups.h"
#include "scenario/GameWorldState.h"
#include "world/InterfaceHooks.h"
#include "world/ObjectManager.h"
#include "world/PlayerHeroes.h"
#include "world/SpellCostTable.h"
#include "world/SpellRecordFill.h"
#include "world/Unit.h"
#include "world/WorldVocabulary.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>

// A cast runs in one direction through this code: CastWithChoice checks the caster and the mana,
// rolls a level, and hands over to AimAndSend, which fills the shared gPendingCast.order from the
// aim that GetTargeting finds. The order then either goes out at once through SendPending or waits
// in gPendingCast for a map click or for one of the On...Chosen callbacks, which writes the last
// field and sends it. There is one pending order, so a new aim replaces one still waiting. The
// choice sets are shared too and must be brought up to date before OpenChoice shows them.
PendingCast gPendingCast;
GAME_STATE(gPendingCast);
int16_t gSpellPower[kSideCount] = {};
GAME_STATE(gSpellPower);

namespace {

// A built-in set: four pictures in row 0, all enabled, one action, labelled by four
// consecutive text rows.
template <size_t LabelSize>
constexpr SpellChoiceSet MakeChoiceSet(const char* const (&codes)[kSpellChoiceCount], int16_t action,
                                       const int16_t (&frames)[kSpellChoiceCount], char (*labels)[LabelSize]) {
    // Value-initialising leaves every rows entry at 0, which is the picture row the built-in sets
    // rely on.
    SpellChoiceSet set{};
    for (int i = 0; i < kSpellChoiceCount; ++i) {
        set.codes[i] = MakeSpriteCode(codes[i]);
        set.actions[i] = action;
        set.frames[i] = frames[i];
        // Stores the address of text row i, not its contents, so text written into that row later
        // shows up without rebuilding the set.
        set.labels[i] = labels[i];
        set.enabled[i] = 1;
    }
    return set;
}

}  // namespace

constinit SpellChoiceSet gWeatherChoices =
    MakeChoiceSet({"EWTH", "EWTH", "EWTH", "EWTH"}, 0, {0, 1, 2, 3}, gSpellDialogTexts + kSpellTextWeatherChoice);
GAME_STATE(gWeatherChoices);
// The water entry's frame and enabled flag are rewritten for each Elementalism aim, so the values
// here are only the starting state.
constinit SpellChoiceSet gElementChoices =
    MakeChoiceSet({"AAEA", "AAEE", "AAEF", "AAEW"}, 8, {3, 3, 3, 3}, gSpellDialogTexts + kSpellTextElementChoice);
GAME_STATE(gElementChoices);
constinit SpellChoiceSet gChampionChoices =
    MakeChoiceSet({"AULX", "AUMX", "AUGX", "AUXX"}, 8, {3, 3, 3, 3}, gSpellDialogTexts + kSpellTextChampionChoice);
GAME_STATE(gChampionChoices);
// The labels point into gPendingCast.itemNames. OfferItems refills those names along with the
// rows, frames and flags, so only the codes and label pointers keep their initial values.
constinit SpellChoiceSet gItemChoices =
    MakeChoiceSet({"IDLG", "IDLG", "IDLG", "IDLG"}, 0, {0, 0, 0, 0}, gPendingCast.itemNames);
GAME_STATE(gItemChoices);

// Meaningful only while sHasChosenItem is true; clearing the choice leaves the old bytes here.
ItemRecord SpellBook::sChosenItem{};
bool SpellBook::sHasChosenItem = false;

namespace {

constexpr uint32_t C(const char* text) { return MakeSpriteCode(text); }

constexpr int16_t kSpellChangeWeather = 41;
constexpr int16_t kSpellElementalism = 42;
constexpr int16_t kSpellRaiseChampion = 22;
constexpr int16_t kSpellCallTheDead = 20;

// The water entry of the element set, and its pictures with and without water near.
constexpr int kWaterChoice = 3;
constexpr int16_t kWaterFrame = 3;
constexpr int16_t kNoWaterFrame = 4;
constexpr int32_t kWaterTerrainClass = 2;
constexpr int32_t kWaterSearchSpacings = 9;

// The command mode of aiming a spell, the control panel's state meanwhile, and the radius when
// the player's hero is gone.
constexpr int16_t kAimSpellCommandMode = 9;
constexpr int16_t kAimingPanelState = 6;
constexpr int16_t kRadiusWithoutHero = 5;

// The item offer: draws per slot, the span of worth below the value, the value from which
// strong items are drawn, and the pick-one panel's two numbers.
constexpr int32_t kItemOfferTries = 251;
// With a value of 12, an item worth 7 to 12 is accepted, both ends included.
constexpr int32_t kItemWorthSpan = 5;
constexpr int16_t kStrongItemValue = 30;
constexpr int16_t kItemOfferSpacing = 20;

// Upper bound of a rolled level. A summon from a building adds one afterwards, so an order can
// still carry level 3.
constexpr int16_t kMostSpellPower = 2;

// One row per spell, since the lookup stops at the first match. A building of 0 means that the
// spell uses none.
struct AimRow {
    int16_t spell;
    int16_t kind;
    // What the kind reads: the spell building of a point spell, the spell building a summon
    // comes out of when one stands near.
    uint32_t building;
};

// Every spell that needs an aim; the rest go out at once.
constexpr AimRow kAimRows[] = {
    {13, kSpellAimAtOnce, C("BMBP")}, {14, kSpellAimAtOnce, C("BMBP")}, {17, kSpellAimAtOnce, C("BMBP")},
    {53, kSpellAimAtOnce, C("BMCP")}, {57, kSpellAimAtOnce, C("BMCP")}, {60, kSpellAimAtOnce, C("BMCP")},
    {62, kSpellAimAtOnce, C("BMCP")}, {31, kSpellAimAtOnce, 0},         {33, kSpellAimAtOnce, 0},
    {37, kSpellAimAtOnce, 0},         {40, kSpellAimAtOnce, 0},         {58, kSpellAimAtOnce, 0},
    {67, kSpellAimAtOnce, 0},         {68, kSpellAimAtOnce, 0},         {70, kSpellAimAtOnce, 0},
    {82, kSpellAimAtOnce, 0},         {20, kSpellAimAtOnce, 0},         {16, kSpellAimPoint, C("BMBP")},
    {38, kSpellAimPoint, C("BWBR")},  {46, kSpellAimPoint, C("BWGC")},  {49, kSpellAimPoint, C("BWGS")},
    {51, kSpellAimPoint, C("BWGI")},  {54, kSpellAimPoint, C("BMCP")},  {79, kSpellAimPoint, C("BWGS")},
    {41, kSpellAimWeather, 0},        {42, kSpellAimElement, 0},        {22, kSpellAimChampion, 0},
    {43, kSpellAimItem, 0},           {47, kSpellAimItem, 0},           {50, kSpellAimItem, 0},
    {81, kSpellAimItem, 0},           {52, kSpellAimItem, 0},
};

// Several spells may share a unit code, but each spell should appear once because the first match
// wins.
struct ArmyCode {
    int16_t spell;
    uint32_t code;
};

// The unit a spell brings, for the army test before the order goes out.
constexpr ArmyCode kArmyCodes[] = {
    {13, C("AUIX")}, {20, C("AUIX")}, {14, C("AUBX")}, {17, C("AUJX")}, {22, C("AUGX")}, {31, C("AAEF")},
    {33, C("AASP")}, {53, C("AASP")}, {37, C("AEDX")}, {40, C("AWJX")}, {42, C("AAEA")}, {60, C("AAEA")},
    {57, C("AAIM")}, {58, C("AAEY")}, {62, C("AADE")}, {67, C("AHIX")}, {68, C("AADR")}, {70, C("AUXX")},
    {82, C("AAEE")},
};

// Null is an ordinary answer here and means that the spell needs no aim. The pointer leads into a
// constant table, so it stays valid.
const AimRow* FindAimRow(int16_t spell) {
    for (const AimRow& row : kAimRows) {
        if (row.spell == spell) return &row;
    }
    return nullptr;
}

uint32_t ArmyCodeOf(int16_t spell) {
    for (const ArmyCode& entry : kArmyCodes) {
        if (entry.spell == spell) return entry.code;
    }
    return 0;
}

// Guards every use of a spell number as an index into the per-spell arrays.
bool IsBookSpell(int16_t spell) { return spell >= 0 && spell < kSpellCount; }

bool IsAlive(const Unit* unit) { return unit != nullptr && !unit->HasDied() && unit->GetHitPoints() > 0; }

// The side is checked before it is used as an index, so an out-of-range player simply counts as
// having no living hero.
bool HeroLives(int16_t player) { return IsValidSide(player) && IsAlive(gPlayerHeroes[player]); }

// On failure x and y stay as they were, which is why callers that ignore the result set them to 0
// first.
bool CellOf(const Unit* unit, int32_t& x, int32_t& y) {
    const MapSprite* sprite = unit != nullptr ? unit->GetSprite() : nullptr;
    if (sprite == nullptr) return false;
    x = sprite->GetTileColumn();
    y = sprite->GetTileRow();
    return true;
}

// The target cell: the free cell nearest (x, y), or (x, y) itself when none is free.
void AimAtFreeCellNear(int32_t x, int32_t y, CastTarget& target) {
    int32_t freeX = -1;
    int32_t freeY = -1;
    if (FindFreeCellNear(x, y, freeX, freeY, 0, 1)) {
        x = freeX;
        y = freeY;
    }
    target.x = static_cast<int16_t>(x);
    target.y = static_cast<int16_t>(y);
}

// The hero's cell moved by 1d5-3 in x, then in y, then the nearest free cell.
void CellNearHero(const Unit* hero, CastTarget& target) {
    // Without a hero or a sprite the search starts from cell (0, 0).
    int32_t x = 0;
    int32_t y = 0;
    (void)CellOf(hero, x, y);
    // 1d5-3 gives -2 to +2. Rolling x and y in separate statements fixes the order in which the
    // dice are drawn.
    x += RollDice(1, 5, -3);
    y += RollDice(1, 5, -3);
    AimAtFreeCellNear(x, y, target);
}

// A summon comes out of the spell building of the code within the hero's command radius, one
// level higher; elsewhere it comes out beside the hero.
void SummonCell(const Unit* hero, uint32_t building, CastTarget& target) {
    int32_t heroX = 0;
    int32_t heroY = 0;
    const MapSprite* site = nullptr;
    // The order of the tests matters: CellOf fails for a null hero, so the dereference for the
    // command radius is reached only with a real one.
    if (building != 0 && gScene != nullptr && CellOf(hero, heroX, heroY)) {
        site = gScene->FindNearestWithCode(building, heroX, heroY, Fill::CommandRadius(*hero));
    }
    if (site == nullptr) {
        CellNearHero(hero, target);
        target.second = 0;
        return;
    }
    AimAtFreeCellNear(site->GetTileColumn(), site->GetTileRow(), target);
    // For at-once spells, second carries the extra level, which AimAndSend adds to the rolled
    // level.
    target.second = 1;
}

// Turns the cast level into the highest worth of the offered items. For levels 0 to 2, spell 43
// gives 2 to 4, spell 47 gives 6 to 10, spells 50 and 81 give 12 to 18, and the remaining item
// spell, 52, gives 30 to 50. A failed roll (-1) also yields a value, such as 1 for spell 43 or 20
// for spell 52.
int32_t ItemValueOf(int16_t spell, int16_t level) {
    switch (spell) {
    case 43: return level + 2;
    case 47: return 2 * level + 6;
    case 50:
    case 81: return 3 * level + 12;
    default: return 10 * level + 30;
    }
}

// Passed to DescribeItemProperties as its text source. A missing interface, list or line gives
// null instead of an out-of-range read.
const char* InterfaceLine(int list, int line) {
    if (gInterface == nullptr) return nullptr;
    const StringList* strings = gInterface->GetStringList(list);
    if (strings == nullptr || line < 0 || line >= strings->lineCount) return nullptr;
    return strings->lines[line];
}

// Rejects the negative index of a cancelled panel as well as anything past the last picture, so a
// callback may index with what passes.
bool ValidChoice(int32_t choice) { return choice >= 0 && choice < kSpellChoiceCount; }

}  // namespace

// Adds up in 32 bits and clamps before narrowing, so extreme values saturate instead of wrapping.
// A school chance of 5, a bonus of 10 and a modifier of -2 give 13. A spell without a cost row
// simply has no modifier.
int16_t SpellBook::SuccessSkill(const Unit& hero, int16_t player, int16_t spell) {
    if (!IsBookSpell(spell) || !IsValidSide(player)) return 0;
    const SpellCostRow* row = SpellCostRowOf(spell);
    const int32_t skill = hero.GetSpellSuccessChance(static_cast<int16_t>(SpellSchoolOf(spell))) +
                          gSpellSuccessBonus[player][spell] + (row != nullptr ? row->successModifier : 0);
    return static_cast<int16_t>(std::clamp<int32_t>(skill, INT16_MIN, INT16_MAX));
}

// The skill is first turned into a percentage through the level table, and the next-spell bonus is
// added after that, so the bonus counts in full percent points. The result is not limited to
// 0-100.
int16_t SpellBook::SuccessChance(const Unit& hero, int16_t player, int16_t spell) {
    if (!IsBookSpell(spell) || !IsValidSide(player)) return 0;
    int16_t percent = 0;
    LookupLevelPercent(SuccessSkill(hero, player, spell), &percent);
    return static_cast<int16_t>(std::clamp<int32_t>(percent + gNextSpellBonus[player], INT16_MIN, INT16_MAX));
}

int16_t SpellBook::RollCastLevel(const Unit& hero, int16_t player, int16_t spell) {
    const int16_t chance = SuccessChance(hero, player, spell);
    // With a chance of 35, rolls 1 to 35 succeed. A chance of 100 or more cannot fail, and one of
    // 0 or less cannot succeed, though a die is still drawn.
    if (RollDice(1, 100, 0) > chance) return kCastLevelFailed;
    return IsValidSide(player) ? std::clamp<int16_t>(gSpellPower[player], 0, kMostSpellPower) : int16_t{0};
}

// Only tests; no mana is deducted here. The range checks come before the cheat, so an invalid
// player or spell is refused even while spells are free.
bool SpellBook::CanPay(int16_t player, int16_t spell) {
    if (!IsValidSide(player) || !IsBookSpell(spell)) return false;
    if (gFreeSpellsCheat != 0) return true;
    const int16_t cost = Spell::ManaCostOf(spell);
    // A negative cost means the spell cannot be paid for, and a cost equal to the remaining mana
    // is still affordable.
    return cost >= 0 && cost <= gPlayerHeroStates[player].mana;
}

void SpellBook::BuildContents(int16_t player, int32_t heroId, SpellBookContents& out) {
    // Clears the affordable flags and the spare byte too, so the caller gets a fully defined
    // record even when the player is invalid.
    std::memset(&out, 0, sizeof out);
    out.heroId = heroId;
    if (!IsValidSide(player)) return;
    for (int16_t spell = 0; spell < kSpellCount; ++spell) {
        // Three independent ways to know a spell: the cheat, the player's command slot, or any
        // non-zero bonus for it.
        const bool known = gFreeSpellsCheat != 0 || IsCommandSlotAvailable(player, spell) ||
                           gSpellSuccessBonus[player][spell] != 0;
        if (!known) continue;
        out.known[spell] = 1;
        out.schools[SpellSchoolOf(spell)] = 1;
        out.schools[0] = 1;
    }
    // The loop marks only schools that own a spell; under the cheat every school is opened,
    // including one with none.
    if (gFreeSpellsCheat != 0) std::memset(out.schools, 1, sizeof out.schools);
}

// Returns true whenever the aim was not refused, so true can also mean that the cast is still
// waiting for a click or a panel choice. Payment is tested before the roll, so a cast that cannot
// be paid for draws no dice and leaves the pending order untouched.
bool SpellBook::CastWithChoice(Unit* caster, int16_t spell, SpellBookAiming* panel) {
    if (!IsAlive(caster) || !IsBookSpell(spell)) return false;
    const int16_t player = caster->GetOwner();
    if (!IsValidSide(player)) return false;
    if (!CanPay(player, spell)) {
        // Only the local player's own hero answers aloud; for any other caster the cast fails
        // silently.
        if (player == gLocalPlayer && caster == gPlayerHeroes[player]) PlayUnitSpellSound(kHeroManaReply);
        return false;
    }
    // A failed roll does not end the cast: the order is still aimed and goes out with level -1.
    const int16_t level = RollCastLevel(*caster, player, spell);
    return AimAndSend(*caster, spell, level, panel) != SpellAimResult::kRefused;
}

SpellAimResult SpellBook::AimAndSend(Unit& hero, int16_t spell, int16_t level, SpellBookAiming* panel) {
    CastTarget aim{};
    // Passing the local player, not the owner, makes GetTargeting refresh armyTestCode on every
    // call. The summon test below reads that code.
    const bool needsAim = GetTargeting(spell, aim, hero.GetId(), static_cast<int16_t>(gLocalPlayer), level);
    // A reference to the global, so each assignment below changes the pending order directly and
    // overwrites any cast still waiting.
    CastOrderRecord& order = gPendingCast.order;
    order.spell = spell;
    // The caster's own player, so that every machine finds the caster under it.
    order.player = hero.GetOwner();
    order.casterId = hero.GetId();
    order.level = level;
    // The reserved words go out as every sender fills them; the kind stays here.
    order.target = CastTarget{-1, 0, 0, 0, 0, 0};
    gPendingCast.kind = needsAim ? aim.reserved0 : kSpellAimNone;
    if (!needsAim) {
        SendPending();
        return SpellAimResult::kSent;
    }
    // Copied field by field so that the reserved words of the order keep the values set above.
    order.target.value = aim.value;
    order.target.x = aim.x;
    order.target.y = aim.y;
    order.target.second = aim.second;

    switch (gPendingCast.kind) {
    case kSpellAimPoint: {
        int32_t x = 0;
        int32_t y = 0;
        (void)CellOf(&hero, x, y);
        // HeroLives looks at the player's registered hero, while the radius itself is read from
        // the caster passed in.
        const int16_t radius = HeroLives(order.player) ? Fill::CommandRadius(hero) : kRadiusWithoutHero;
        // For a point spell, aim.value holds the building's sprite code. Nothing is sent in this
        // branch; the order waits for the map click.
        gInterfaceHooks->SetCommandMode(kAimSpellCommandMode, aim.value, radius, static_cast<int16_t>(x),
                                        static_cast<int16_t>(y));
        if (panel != nullptr) panel->SetAimingOnMap();
        gInterfaceHooks->SetPanelAreaState(kPanelAreaCommands, kAimingPanelState);
        return SpellAimResult::kAimOnMap;
    }
    case kSpellAimAtOnce:
        // A refusal leaves the filled order in gPendingCast, but it is never sent from here.
        if (!Spell::CheckSummonLimit(order.player, gPendingCast.armyTestCode)) return SpellAimResult::kRefused;
        // A summon out of a portal or circle comes one level higher; a failed roll stays failed.
        order.level = level >= 0 ? static_cast<int16_t>(level + aim.second) : kCastLevelFailed;
        // The extra level is already part of the order's level, so it must not travel a second
        // time in second.
        order.target.second = 0;
        SendPending();
        return SpellAimResult::kSent;
    case kSpellAimWeather:
        return OpenChoice(gSpellTable[kSpellChangeWeather].name, gWeatherChoices, &SpellBook::OnWeatherChosen, 0, 0)
                   ? SpellAimResult::kChoiceOpened
                   : SpellAimResult::kRefused;
    case kSpellAimElement: {
        // The set is shared between casts, so the flags are reset before water is judged again for
        // this cell.
        std::fill(std::begin(gElementChoices.enabled), std::end(gElementChoices.enabled), uint8_t{1});
        // Searches around the cell GetTargeting picked near the hero, not around the hero's own
        // cell.
        const bool water = FindWaterNear(aim.x, aim.y) >= 0;
        gElementChoices.enabled[kWaterChoice] = water ? 1 : 0;
        gElementChoices.frames[kWaterChoice] = water ? kWaterFrame : kNoWaterFrame;
        return OpenChoice(gSpellTable[kSpellElementalism].name, gElementChoices, &SpellBook::OnUnitChosen, 0, 0)
                   ? SpellAimResult::kChoiceOpened
                   : SpellAimResult::kRefused;
    }
    case kSpellAimChampion:
        return OpenChoice(gSpellTable[kSpellRaiseChampion].name, gChampionChoices, &SpellBook::OnUnitChosen, 0, 0)
                   ? SpellAimResult::kChoiceOpened
                   : SpellAimResult::kRefused;
    case kSpellAimItem:
        // The worth limit only steers the offer, so it is taken out of the order; aim.value still
        // holds it for the call below.
        order.target.value = 0;
        return OfferItems(static_cast<int16_t>(aim.value)) ? SpellAimResult::kChoiceOpened : SpellAimResult::kRefused;
    default: break;
    }
    return SpellAimResult::kRefused;
}

bool SpellBook::GetTargeting(int16_t spell, CastTarget& target, int32_t casterId, int16_t player, int16_t level) {
    // Reset first, so the target is defined even when the function returns false.
    target = CastTarget{kSpellAimNone, 0, 0, 0, 0, 0};
    if (player == gLocalPlayer) gPendingCast.armyTestCode = ArmyCodeOf(spell);
    const AimRow* row = FindAimRow(spell);
    if (row == nullptr) return false;
    target.reserved0 = row->kind;
    // May be null; the cell helpers accept that and fall back to cell (0, 0).
    const Unit* hero = gObjects != nullptr ? gObjects->FindUnit(casterId) : nullptr;
    switch (row->kind) {
    case kSpellAimAtOnce:
        // Call the Dead finds its bones itself.
        if (spell != kSpellCallTheDead) SummonCell(hero, row->building, target);
        break;
    case kSpellAimPoint: target.value = static_cast<int32_t>(row->building); break;
    case kSpellAimElement:
    // The cell is fixed before the panel opens, so the player's choice adds only which unit comes.
    case kSpellAimChampion: CellNearHero(hero, target); break;
    case kSpellAimItem: target.value = ItemValueOf(spell, level); break;
    default: break;
    }
    return true;
}

bool SpellBook::OfferItems(int16_t value) {
    int32_t kinds[kSpellChoiceCount] = {};
    for (int i = 0; i < kSpellChoiceCount; ++i) {
        bool repeat = true;
        while (repeat) {
            // Gives 0 to kRandomItemTypeCount - 1. A kind already held by an earlier slot is drawn
            // again, so the loop ends only if there are at least four kinds.
            kinds[i] = RollDice(1, kRandomItemTypeCount, -1);
            repeat = std::find(kinds, kinds + i, kinds[i]) != kinds + i;
        }
    }
    const bool strong = value >= kStrongItemValue;
    for (int i = 0; i < kSpellChoiceCount; ++i) {
        ItemRecord& item = gPendingCast.items[i];
        // The cap keeps the search finite. If no draw fits, the slot keeps the last item
        // generated, whose kind or worth may lie outside the request.
        for (int32_t attempt = 0; attempt < kItemOfferTries; ++attempt) {
            GenerateRandomItem(item, strong);
            if (item.type == kinds[i] && item.worth >= value - kItemWorthSpan && item.worth <= value) break;
        }
    }
    std::memset(gPendingCast.itemNames, 0, sizeof gPendingCast.itemNames);
    for (int i = 0; i < kSpellChoiceCount; ++i) {
        const ItemRecord& item = gPendingCast.items[i];
        gItemChoices.actions[i] = 0;
        // For items, the picture row is the type and the frame is the variant, unlike the built-in
        // sets, which stay in row 0.
        gItemChoices.rows[i] = static_cast<int16_t>(item.type);
        gItemChoices.frames[i] = static_cast<int16_t>(item.variant);
        gItemChoices.enabled[i] = 1;
        DescribeItemProperties(item, gPendingCast.itemNames[i], kOfferedItemNameSize, &InterfaceLine);
    }
    // Forgets the previous offer's answer, so -1 stands until OnItemChosen accepts a new one.
    gPendingCast.chosenItem = -1;
    return OpenChoice("", gItemChoices, &SpellBook::OnItemChosen, kItemOfferSpacing, kItemOfferSpacing);
}

void SpellBook::OnWeatherChosen(int32_t choice) {
    // A cancelled panel stops here, so the order stays unsent until a new aim overwrites it.
    if (!ValidChoice(choice)) return;
    gPendingCast.order.target.value = choice;
    SendPending();
}

void SpellBook::OnUnitChosen(int32_t choice) {
    if (!ValidChoice(choice)) return;
    // Here second is the picture index, 0 to 3, not the extra level it holds for an at-once
    // summon. The cell in x and y was filled in before the panel opened.
    gPendingCast.order.target.second = choice;
    SendPending();
}

void SpellBook::OnItemChosen(int32_t choice) {
    if (!ValidChoice(choice)) return;
    gPendingCast.chosenItem = static_cast<int16_t>(choice);
    // The item is kept separately because the order fields filled here do not describe it. It is
    // stored before sending, so it is already in place when the order goes out.
    SetChosenItem(gPendingCast.items[choice]);
    SendPending();
}

// Samples points, not areas: each spacing tests the corners, edge middles and centre of a square.
// Water between those points is missed, for example at an offset of (1, 2).
int32_t SpellBook::FindWaterNear(int32_t x, int32_t y) {
    if (gMap == nullptr) return -1;
    for (int32_t i = 0; i < kWaterSearchSpacings; ++i) {
        for (int32_t a = 0; a < 3; ++a) {
            for (int32_t b = 0; b < 3; ++b) {
                // As a goes 0, 1, 2, this gives x - i, x and x + i; for x = 10 and i = 3 that is
                // 7, 10 and 13. At spacing 0 all nine points are the centre itself.
                const int32_t px = x - i + a * i;
                const int32_t py = y - i + b * i;
                // Points off the map are skipped, not clamped, so a search near the edge just
                // tests fewer cells.
                if (px < 0 || py < 0 || px >= gMap->WidthInTiles() || py >= gMap->HeightInTiles()) continue;
                if (gMap->TerrainClassAt(px, py) == kWaterTerrainClass) {
                    // Cell (7, 2) becomes 7 + 2 * 65536 = 131079. Callers take any value of 0 or
                    // more as found, which relies on the row staying below 32768.
                    return static_cast<int32_t>(static_cast<uint32_t>(px) | (static_cast<uint32_t>(py) << 16));
                }
            }
        }
    }
    return -1;
}

bool SpellBook::OpenChoice(const char* title, const SpellChoiceSet& set, SpellChoiceCallback callback, int16_t a,
                           int16_t b) {
    if (gMap == nullptr) return false;
    // The new panel is created before the old one is closed, so a failure leaves the player's
    // current panel open.
    MapPopup* panel = gInterfaceHooks->CreatePickOnePanel(title, set, callback, a, b);
    if (panel == nullptr) return false;
    // The pick-one panel takes the place of the spell book (or whatever panel is open).
    gMap->ClosePopup();
    gMap->AttachPopup(panel);
    gInterfaceHooks->RefreshPanel(0);
    return true;
}

// Leaves gPendingCast as it is; the sent order stays there until the next aim overwrites it.
void SpellBook::SendPending() { SendToAll(gPendingCast.order); }

// Keeps a copy, so the chosen item survives a later offer that refills gPendingCast.items.
void SpellBook::SetChosenItem(const ItemRecord& item) {
    sChosenItem = item;
    sHasChosenItem = true;
}

void SpellBook::ClearChosenItem() { sHasChosenItem = false; }

// Reading does not use up the choice: repeated calls return the same item until it is replaced or
// cleared. When nothing is chosen, out is left unchanged.
bool SpellBook::GetChosenItem(ItemRecord& out) {
    if (!sHasChosenItem) return false;
    out = sChosenItem;
    return true;
}
