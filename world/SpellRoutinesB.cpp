// The effect routines of spells 43-84 and the corpse harvest. Each fills the record of its spell
// and sends it to the host; the few that act first (conversion, the next-spell bonus, teleport
// cells, the harvest's rolls, the transmute panel, the rune item's pile) say so.
#include "world/Spell.h"

#include "audio/MusicManager.h"
#include "engine/core/GameClock.h"
#include "engine/core/GameState.h"
#include "engine/core/GameText.h"
#include "engine/sprites/SpriteSet.h"
#include "map/Map.h"
#include "map/MapPopup.h"
#include "map/MapSprite.h"
#include "map/Scene.h"
#include "map/UnitSprite.h"
#include "map/WorldEffects.h"
#include "net/ItemRecordMessage.h"
#include "net/MapItemCreateMessage.h"
#include "net/MessageRecord.h"
#include "net/NetSession.h"
#include "net/PlayerState.h"
#include "rules/FreeCellNear.h"
#include "rules/SideRecord.h"
#include "rules/UnitType.h"
#include "world/InterfaceHooks.h"
#include "world/MapItem.h"
#include "world/ObjectManager.h"
#include "world/PathGrid.h"
#include "world/SpellBook.h"
#include "world/SpellRecordFill.h"
#include "world/SpellTable.h"
#include "world/Unit.h"
#include "world/WorldVocabulary.h"

#include <algorithm>
#include <cstdio>

// One entry for each side, written by CastGemOfWisdom with 20, 30 or 40. An owner must pass
// IsValidSide before it is used as an index.
int16_t gNextSpellBonus[kSideCount] = {};
GAME_STATE(gNextSpellBonus);

namespace {

// The caster shows Rune Item's laying in this sprite mode for this long.
constexpr int16_t kRuneItemSpriteMode = 2;
// Added to gGameTimeMs to give the moment the mode ends, so it is a length of game time and not a
// count of frames.
constexpr int32_t kRuneItemSpriteModeMs = 400;
// Timed effect kinds the spells of this range give.
constexpr int32_t kKindMerchant = 11;
// The strength of this kind falls as the level rises: Dig sends 75, 66 and 50.
constexpr int32_t kKindBuildTime = 63;
constexpr int32_t kKindMagicImmunity = 81;
constexpr int32_t kKindMissileImmunity = 82;
// Action 13's values: special state 1 (fear) and state 4 (awe).
constexpr int16_t kStateScared = 0;
constexpr int16_t kStateAwed = 3;
// The school whose success chance drives Mutate.
constexpr int16_t kSchoolOfMutate = 7;
// Volley: the range floor, and the stand-in when the caster has no level.
constexpr int32_t kVolleyMinRange = 10;
// Added to twice the caster's level whatever that level is: level 0 gives 50 damage, level 10
// gives 70.
constexpr int16_t kVolleyBaseDamage = 50;
// Harvest: the rows and the squared cells searched, the bones' cleared radius, the texts of the
// four amounts.
constexpr int32_t kHarvestRows = 7;
// Compared with a squared distance and inclusive, so the reach is 6 cells: 6 columns off in the
// same row counts (36), 5 columns and 4 rows off does not (41).
constexpr int32_t kHarvestReach2 = 36;
constexpr int16_t kHarvestClearRadius = 7;
// The text of resource i is this number plus i, so the texts must stand in resource order without
// gaps; resource 3 uses 188.
constexpr int32_t kHarvestFirstText = 185;
// Transmute: option of the panel and its rate by level.
constexpr int16_t kTransmuteOption = 1;
constexpr int16_t kMusicCueSpell = 9;
// Also the index into gSpellTable from which the panel takes its title.
constexpr int16_t kSpellIdTransmute = 44;

// The caster alone with one timed effect.
bool SendSelfTimed(Unit* caster, uint8_t id, uint8_t sound, int32_t kind, int32_t strength, int32_t seconds,
                   uint32_t attached, uint32_t atCaster, int16_t spriteMode = -1) {
    // Must pass before the caster is dereferenced by Begin; on false nothing is sent.
    if (!Fill::IsRunHere(caster)) return false;
    SpellCastRecord record = Fill::Begin(*caster, id, sound);
    Fill::TargetSelf(record, *caster);
    Fill::AddTimedEffect(record, kind, strength);
    Fill::SetSprites(record, attached, atCaster, 0);
    record.duration = seconds * kMs;
    // Written on each cast, with -1 where the caller names no mode. Stoneskin passes 6 and Resist
    // Magic 7.
    record.spriteMode = spriteMode;
    return Fill::Send(record);
}

// Fear (A = 0) or awe (A = 3) over the living enemy units within a radius growing by level.
bool SendFear(Unit* caster, uint8_t id, uint8_t sound, int16_t level, int16_t state) {
    if (!Fill::IsRunHere(caster)) return false;
    const int32_t cr = Fill::CommandRadius(*caster);
    SpellCastRecord record = Fill::Begin(*caster, id, sound);
    // The half is cut to whole cells: a command radius of 5 reaches 5, 7 or 10. Units with ability
    // 2 are left out of both fear and awe.
    Fill::TargetArea(record, Fill::ByLevel<int32_t>(level, cr, cr + cr / 2, 2 * cr), kSpellSideEnemy,
                     kSpellObjectsUnits, false, kSpellHitPointsLiving, AbilityBits(2));
    Fill::SetAction(record, kSpellActionSpecialState, state);
    Fill::SetSprites(record, 0, S("EZ00"), 0);
    return Fill::Send(record);
}

// The ethereal form with the bytes A, B, C by level.
void SetEthereal(SpellCastRecord& record, int16_t level) {
    // Sets action and time but no target, so the caller has to choose one: the friends for Phantom
    // Steed, the caster for Shadowform. Index 2 sends 4, 6 and 3 for 180 seconds.
    Fill::SetAction(record, kSpellActionEthereal, Fill::ByLevel<int16_t>(level, 2, 3, 4),
                    Fill::ByLevel<int16_t>(level, 2, 4, 6), Fill::ByLevel<int16_t>(level, 1, 2, 3));
    record.duration = Fill::ByLevel(level, 60, 120, 180) * kMs;
}

// The caster moves to the free cell nearest (x, y) for its type (action 18). False when the map
// has no cell for it.
bool SendTeleport(Unit* caster, uint8_t id, uint8_t sound, int32_t x, int32_t y) {
    // Does not test the caster itself; both callers have passed IsRunHere before they come here.
    if (gObjects == nullptr) return false;
    const UnitType* type = caster->Type();
    const int32_t movement = type != nullptr ? type->movementClass : 0;
    // The search works with a square, so the longer side of the footprint counts: 2 by 3 needs
    // size 3. A footprint of 0, or a caster without a type, is taken as 1.
    const int32_t size =
        type != nullptr ? std::max<int32_t>(1, std::max(type->footprintWidth, type->footprintHeight)) : 1;
    const FreeCell cell = gObjects->FindFreeCell(x, y, movement, nullptr, 0, 0, nullptr, size);
    // A negative column means that no cell was found. Leaving here, before the record is begun,
    // means a failed teleport sends nothing.
    if (cell.x < 0) return false;
    SpellCastRecord record = Fill::Begin(*caster, id, sound);
    Fill::TargetSelf(record, *caster);
    Fill::SetAction(record, kSpellActionTeleport);
    // The destination travels in the first cell entry of the record; the action itself carries no
    // values.
    record.cellX[0] = cell.x;
    record.cellY[0] = cell.y;
    Fill::SetSprites(record, 0, 0, S("EZ34"));
    return Fill::Send(record);
}

bool IsFallenUnitSprite(const MapSprite& sprite) {
    // The kind is tested along with the dying action, so a sprite of another kind with the same
    // action number is not taken for a fallen unit.
    if (sprite.GetSpriteKind() != kSpriteKindUnit || sprite.action != kUnitActionDie) return false;
    const GameObject* unit = sprite.GetOwner();
    // A sprite without an owner and a unit already hidden are both passed over, so neither yields
    // a harvest.
    return unit != nullptr && !unit->IsHidden();
}

// Writes text with its one integer: "%d" or "%i" once, "%%" as "%", nothing else taken as a
// conversion, so a text from the language file can never read arguments that are not there.
void AppendFormatted(char* out, size_t outSize, size_t& length, const char* format, int32_t value) {
    // Sixteen bytes hold any 32-bit number: the longest, -2147483648, takes 11 characters and the
    // terminator. The length returned is therefore the number of characters really written.
    char number[16];
    const int numberLength = std::snprintf(number, sizeof number, "%d", static_cast<int>(value));
    bool numberPut = false;
    auto put = [&](const char* text, size_t count) {
        // Keeps one byte for the terminator and silently drops what does not fit. As long as
        // length comes in below outSize it stays below it.
        for (size_t i = 0; i < count && length + 1 < outSize; ++i) out[length++] = text[i];
    };
    for (const char* at = format; *at;) {
        // Tested before the conversions, so with value 5 the text "%d%%" becomes "5%". A single %
        // at the very end is followed by the terminator, matches neither test and is copied.
        if (at[0] == '%' && at[1] == '%') {
            put("%", 1);
            at += 2;
        } else if (at[0] == '%' && (at[1] == 'd' || at[1] == 'i') && !numberPut) {
            // Only the first conversion gets the number; a second "%d" is copied as the two
            // characters it is.
            put(number, static_cast<size_t>(numberLength));
            numberPut = true;
            at += 2;
        } else {
            put(at, 1);
            ++at;
        }
    }
    // The terminator is not counted in length, so the next call on the same line writes over it
    // and the pieces join up.
    out[length] = '\0';
}

// The harvest's line: every amount above 0 with its text and three blanks, in resource order.
void ShowHarvest(const int16_t (&amounts)[kResourceCount]) {
    if (gWorldEffects == nullptr) return;
    char line[256] = {};
    size_t length = 0;
    for (int i = 0; i < kResourceCount; ++i) {
        // Resources without yield get no text. When all are 0 the line stays empty and the box is
        // still shown.
        if (amounts[i] == 0) continue;
        AppendFormatted(line, sizeof line, length, GetGameText(kHarvestFirstText + i), amounts[i]);
        // The blanks contain no conversion, so the 0 passed with them never appears.
        AppendFormatted(line, sizeof line, length, "   ", 0);
    }
    gWorldEffects->SetMessageText(line, kMainMessageBox);
    gWorldEffects->ShowMessageBox(1, 3, 0, -1);
}

int16_t AddSaturated(int16_t total, int32_t amount) {
    // The sum is made in 32 bits and then capped: 32760 plus 20 gives 32767 instead of wrapping to
    // a negative amount. Only the upper end is limited; the callers add dice rolls, which are
    // above 0.
    return static_cast<int16_t>(std::min<int32_t>(INT16_MAX, int32_t{total} + amount));
}

}  // namespace

// Lays an item in exactly the way Rune Item does; the level passed along is not used there.
bool Spell::CastCreateItem(Unit* caster, int16_t level) { return CastRuneItem(caster, level); }

bool Spell::CastTransmute(Unit* caster, int16_t level) {
    // The owner is read in the next test, so this one has to come first.
    if (!Fill::IsRunHere(caster)) return false;
    // The panel is the local player's own: a computer player's cast on the host opens nothing.
    if (caster->GetOwner() != gLocalPlayer || gMap == nullptr) return false;
    // Sends no spell record: the cast ends with the panel open, and true means only that. The rate
    // handed to it is 50, 70 or 90.
    MapPopup* panel = gInterfaceHooks->CreateTransmutePanel(
        gSpellTable[kSpellIdTransmute].name, Fill::ByLevel<int16_t>(level, 50, 70, 90), kTransmuteOption);
    if (panel == nullptr) return false;
    // The panel is handed to the map only after the null test above, and is attached before the
    // interface is refreshed.
    gMap->AttachPopup(panel);
    gInterfaceHooks->RefreshPanel(0);
    PlayMusicCue(kMusicCueSpell);
    return true;
}

bool Spell::CastCharm(Unit* caster, int16_t level) {
    // Strength and time rise together: 2 for 120 seconds, 4 for 240, 6 for 360.
    return SendSelfTimed(caster, 45, 43, kKindMerchant, Fill::ByLevel(level, 2, 4, 6),
                         Fill::ByLevel(level, 120, 240, 360), S("EZ39"), S("EZ20"));
}

bool Spell::CastClayGolem(Unit* caster, int16_t level, int16_t x, int16_t y, int32_t) {
    // The three golem spells share their times, sound and sprite; only the spell id and the
    // building code tell them apart.
    return Fill::SendSpellBuilding(caster, 46, 24, "BWGC", x, y, Fill::ByLevel(level, 240, 420, 600), S("EZ35"));
}

bool Spell::CastAcquire(Unit* caster, int16_t level) {
    if (!Fill::IsRunHere(caster)) return false;
    // The conversion goes out on its own before the record, with 5, 7 or 10 by level. Without an
    // object manager it is skipped, and the record is sent all the same.
    if (gObjects != nullptr) {
        gObjects->BroadcastConverted(caster->GetOwner(), ObjectTileColumn(caster), ObjectTileRow(caster),
                                     Fill::ByLevel(level, 5, 7, 10), true);
    }
    SpellCastRecord record = Fill::Begin(*caster, 48, 46);
    // This record holds only sprites and sound, without target or action, because the work was
    // done by the broadcast above.
    Fill::SetSprites(record, 0, 0, S("EZ20"));
    return Fill::Send(record);
}

bool Spell::CastStoneGolem(Unit* caster, int16_t level, int16_t x, int16_t y, int32_t) {
    return Fill::SendSpellBuilding(caster, 49, 24, "BWGS", x, y, Fill::ByLevel(level, 240, 420, 600), S("EZ35"));
}

bool Spell::CastIronGolem(Unit* caster, int16_t level, int16_t x, int16_t y, int32_t) {
    return Fill::SendSpellBuilding(caster, 51, 24, "BWGI", x, y, Fill::ByLevel(level, 240, 420, 600), S("EZ35"));
}

bool Spell::CastSummonSpriteGreater(Unit* caster, int16_t level, int16_t x, int16_t y, int32_t) {
    // Summons the same unit code as CastSummonSprite; what differs is the spell id, 53 instead of
    // 33, and the sprite at the spot.
    return Fill::SendLevelSummon(caster, 53, 5, "AASP", level, x, y, true, S("EZ34"));
}

bool Spell::CastCircleOfPower(Unit* caster, int16_t level, int16_t x, int16_t y, int32_t) {
    return Fill::SendSpellBuilding(caster, 54, 42, "BMCP", x, y, Fill::ByLevel(level, 60, 120, 180), S("EZ36"));
}

bool Spell::CastPhantomSteed(Unit* caster, int16_t level) {
    if (!Fill::IsRunHere(caster)) return false;
    SpellCastRecord record = Fill::Begin(*caster, 55, 34);
    // The excluded mask is 0 and ability 17 goes in the argument after it. The radius does not
    // grow with level; only the values of SetEthereal do.
    Fill::TargetArea(record, Fill::CommandRadius(*caster), kSpellSideFriendly, kSpellObjectsUnits, false,
                     kSpellHitPointsLiving, 0, AbilityBits(17));
    SetEthereal(record, level);
    Fill::SetSprites(record, 0, S("EZ37"), 0);
    return Fill::Send(record);
}

bool Spell::CastBlink(Unit* caster) {
    if (!Fill::IsRunHere(caster) || gMap == nullptr) return false;
    const int32_t cr = Fill::CommandRadius(*caster);
    const int32_t x = ObjectTileColumn(caster);
    const int32_t y = ObjectTileRow(caster);
    // The square around the caster is cut so that the outermost row and column of the map are
    // never rolled: on a map 64 wide the columns run from 1 to 62.
    const int32_t x0 = std::max(1, x - cr);
    const int32_t x1 = std::min(gMap->WidthInTiles() - 2, x + cr);
    const int32_t y0 = std::max(1, y - cr);
    const int32_t y1 = std::min(gMap->HeightInTiles() - 2, y + cr);
    // A square that lies wholly outside those limits leaves no column or row to roll, and the dice
    // below would get no sides.
    if (x1 < x0 || y1 < y0) return false;
    // The die gives 1 to the number of columns and x0 - 1 shifts it onto them: with x0 = 4 and x1
    // = 10 it is one die of 7 plus 3, so 4 to 10.
    const int32_t tx = RollDice(1, static_cast<int16_t>(x1 - x0 + 1), x0 - 1);
    const int32_t ty = RollDice(1, static_cast<int16_t>(y1 - y0 + 1), y0 - 1);
    // The rolled cell is only where the search starts, so the caster may land outside the square
    // when the cells there are taken.
    return SendTeleport(caster, 56, 39, tx, ty);
}

bool Spell::CastSummonImp(Unit* caster, int16_t level, int16_t x, int16_t y, int32_t) {
    return Fill::SendLevelSummon(caster, 57, 38, "AAIM", level, x, y, true, S("EZ34"));
}

bool Spell::CastEyeOfOros(Unit* caster, int16_t level, int16_t x, int16_t y, int32_t) {
    // The time is passed already multiplied by kMs, unlike the times given to the spell buildings.
    // The 0 before it is the experience.
    return Fill::SendExactSummon(caster, 58, 37, "AAEY", x, y, 0, Fill::ByLevel(level, 30, 60, 90) * kMs, S("EZ34"));
}

bool Spell::CastHomePortal(Unit* caster) {
    if (!Fill::IsRunHere(caster)) return false;
    const int16_t side = caster->GetOwner();
    // The owner indexes gSides next, so one that is no valid side ends the cast without a record.
    if (!IsValidSide(side)) return false;
    return SendTeleport(caster, 59, 38, gSides[side].startX, gSides[side].startY);
}

bool Spell::CastWindcall(Unit* caster, int16_t level, int16_t x, int16_t y, int32_t) {
    return Fill::SendLevelSummon(caster, 60, 32, "AAEA", level, x, y, true, S("EZ34"));
}

bool Spell::CastBanish(Unit* caster, int16_t level) {
    if (!Fill::IsRunHere(caster)) return false;
    SpellCastRecord record = Fill::Begin(*caster, 61, 30);
    Fill::TargetArea(record, Fill::CommandRadius(*caster), kSpellSideEnemy, kSpellObjectsUnits, false,
                     kSpellHitPointsLiving, 0, AbilityBits(13));
    // The strength goes 1, 3, 10 by level while the radius stays the same; ability 13 stands in
    // the mask after the excluded one.
    Fill::SetAction(record, kSpellActionBanish, Fill::ByLevel<int16_t>(level, 1, 3, 10));
    Fill::SetSprites(record, 0, S("EZ37"), S("EZ37"));
    return Fill::Send(record);
}

bool Spell::CastDaemongate(Unit* caster, int16_t level, int16_t x, int16_t y, int32_t) {
    return Fill::SendLevelSummon(caster, 62, 21, "AADE", level, x, y, true, S("EZ35"));
}

bool Spell::CastShadowform(Unit* caster, int16_t level) {
    if (!Fill::IsRunHere(caster)) return false;
    SpellCastRecord record = Fill::Begin(*caster, 63, 22);
    // The caster alone is targeted at each level, while Phantom Steed puts the same form on its
    // friends.
    Fill::TargetSelf(record, *caster);
    SetEthereal(record, level);
    Fill::SetSprites(record, 0, S("EZ00"), 0);
    return Fill::Send(record);
}

bool Spell::CastScare(Unit* caster, int16_t level) { return SendFear(caster, 64, 31, level, kStateScared); }

bool Spell::CastLightDarkness(Unit* caster) {
    if (!Fill::IsRunHere(caster)) return false;
    // Day and night swap; the rain stays as it is.
    const bool night = gWorldEffects != nullptr && gWorldEffects->IsNight();
    const bool rain = gWorldEffects != nullptr && gWorldEffects->IsWeatherActive();
    // Night with rain becomes 1 and night without it 0; day with rain becomes 3 and day without it
    // 2.
    const int16_t weather = night ? (rain ? 1 : 0) : (rain ? 3 : 2);
    SpellCastRecord record = Fill::Begin(*caster, 65, 17);
    Fill::SetAction(record, kSpellActionWeather, weather);
    Fill::SetSprites(record, 0, S("EZ19"), 0);
    return Fill::Send(record);
}

bool Spell::CastAwe(Unit* caster, int16_t level) { return SendFear(caster, 66, 43, level, kStateAwed); }

bool Spell::CastSpectralHorde(Unit* caster, int16_t level, int16_t x, int16_t y, int32_t) {
    // Indexed by the race number, so the entries must follow the order of the races.
    static constexpr uint32_t kIllusionByRace[kRaceCount] = {S("AHIX"), S("ADSX"), S("AUIX"), S("ABIX"), S("AMIX"),
                                                             S("AOIX"), S("AEIX"), S("AWIX"), S("AKIX")};
    if (caster == nullptr) return false;
    const int16_t side = caster->GetOwner();
    // An owner that is no valid side gets race -1, which fails the range test below and falls back
    // to AUBX instead of indexing either table.
    const int16_t race = IsValidSide(side) ? gSides[side].race : int16_t{-1};
    const uint32_t code = race >= 0 && race < kRaceCount ? kIllusionByRace[race] : S("AUBX");
    // Gives 4, 6 or 8 illusions by level index.
    const int16_t count = static_cast<int16_t>(2 * Fill::LevelIndex(level) + 4);
    return Fill::SendSummon(caster, 67, 42, code, count, x, y, Fill::CancelHeroBonus(side, 0), kSpellActionIllusions,
                      Fill::ByLevel(level, 120, 180, 240) * kMs, S("EZ34"));
}

bool Spell::CastDragonfear(Unit* caster, int16_t level, int16_t x, int16_t y, int32_t) {
    if (caster == nullptr) return false;
    // One illusion of a fixed unit, whatever the race; the level only lengthens its time from 120
    // to 180 and 240 seconds.
    return Fill::SendSummon(caster, 68, 44, S("AADR"), 1, x, y, Fill::CancelHeroBonus(caster->GetOwner(), 0),
                      kSpellActionIllusions, Fill::ByLevel(level, 120, 180, 240) * kMs, S("EZ34"));
}

bool Spell::CastInvisibility(Unit* caster, int16_t level) {
    if (!Fill::IsRunHere(caster)) return false;
    SpellCastRecord record = Fill::Begin(*caster, 69, 40);
    if (Fill::LevelIndex(level) == 0) {
        Fill::TargetSelf(record, *caster);
    } else {
        // Units with ability 14, 23 or 30 are left out here, but the caster at level index 0 is
        // not tested for them.
        Fill::TargetArea(record, Fill::CommandRadius(*caster), kSpellSideFriendly, kSpellObjectsUnits, true,
                         kSpellHitPointsLiving, AbilityBits(14, 23, 30));
    }
    Fill::SetAction(record, kSpellActionInvisibility);
    // The time doubles from index 0 to 1 and stays at 120 seconds for index 2.
    record.duration = Fill::ByLevel(level, 60, 120, 120) * kMs;
    Fill::SetSprites(record, 0, S("EZ00"), 0);
    return Fill::Send(record);
}

bool Spell::CastCallShadow(Unit* caster, int16_t level, int16_t x, int16_t y, int32_t) {
    return Fill::SendLevelSummon(caster, 70, 16, "AUXX", level, x, y, false, S("EZ08"));
}

bool Spell::CastMutate(Unit* caster, int16_t level) {
    if (!Fill::IsRunHere(caster)) return false;
    SpellCastRecord record = Fill::Begin(*caster, 71, 29);
    Fill::TargetArea(record, Fill::CommandRadius(*caster), kSpellSideEnemy, kSpellObjectsUnits, false,
                     kSpellHitPointsLiving, AbilityBits(14, 23));
    // The level shifts the caster's own chance by -4, 0 or +4: a chance of 50 is sent as 46, 50 or
    // 54.
    const int32_t chance = caster->GetSpellSuccessChance(kSchoolOfMutate) + 4 * Fill::LevelIndex(level) - 4;
    Fill::SetAction(record, kSpellActionMutate, static_cast<int16_t>(chance));
    Fill::SetSprites(record, 0, S("EZ00"), S("EZ12"));
    return Fill::Send(record);
}

bool Spell::CastTransform(Unit* caster, int16_t level) {
    if (!Fill::IsRunHere(caster)) return false;
    SpellCastRecord record = Fill::Begin(*caster, 72, 42);
    // Abilities 14, 21, 23, 30 and 31 are excluded, while 28 and 29 go in the mask after that; the
    // order of the two arguments matters.
    Fill::TargetArea(record, Fill::CommandRadius(*caster), kSpellSideFriendly, kSpellObjectsUnits, false,
                     kSpellHitPointsLiving, AbilityBits(14, 21, 23, 30, 31), AbilityBits(28, 29));
    const int16_t sides = Fill::ByLevel<int16_t>(level, 9, 10, 11);
    // Two dice less 2 start at 0 and end at 16, 18 or 20 by level, so only the highest roll of
    // index 2, 22 - 2 = 20, needs the clamp to 19. It is rolled once per cast, before sending, and
    // one entry goes out for all targets.
    const int32_t entry = std::clamp(RollDice(2, sides, -2), 0, 19);
    Fill::SetAction(record, kSpellActionTransform, static_cast<int16_t>(entry),
                    Fill::ByLevel<int16_t>(level, 5, 10, 15));
    Fill::SetSprites(record, 0, S("EZ00"), 0);
    return Fill::Send(record);
}

bool Spell::CastStoneskin(Unit* caster, int16_t level) {
    // Attaches no sprite; sprite mode 6 is sent instead, where Shield attaches one and sets no
    // mode.
    return SendSelfTimed(caster, 73, 33, kKindArmour, Fill::ByLevel(level, 2, 3, 4), Fill::ByLevel(level, 60, 120, 180),
                         0, S("EZ20"), 6);
}

bool Spell::CastGemOfWisdom(Unit* caster, int16_t level) {
    if (!Fill::IsRunHere(caster)) return false;
    const int16_t side = caster->GetOwner();
    // Replaces the side's entry and does not add to it, so two casts at index 0 leave 20, not 40.
    // The record sent afterwards has no action and only shows the cast.
    if (IsValidSide(side)) gNextSpellBonus[side] = Fill::ByLevel<int16_t>(level, 20, 30, 40);
    SpellCastRecord record = Fill::Begin(*caster, 74, 13);
    Fill::SetSprites(record, 0, S("EZ20"), 0);
    return Fill::Send(record);
}

bool Spell::CastDig(Unit* caster, int16_t level) {
    // A higher level gives a lower strength for a longer time: 75 for 120 seconds down to 50 for
    // 360.
    return SendSelfTimed(caster, 75, 42, kKindBuildTime, Fill::ByLevel(level, 75, 66, 50),
                         Fill::ByLevel(level, 120, 240, 360), S("EZ39"), S("EZ20"));
}

bool Spell::CastEarthpower(Unit* caster, int16_t level) {
    if (!Fill::IsRunHere(caster)) return false;
    SpellCastRecord record = Fill::Begin(*caster, 76, 24);
    // Picks damaged friendly buildings, with the same fixed radius of 255 that Major Healing uses.
    Fill::TargetArea(record, 255, kSpellSideFriendly, kSpellObjectsBuildings, false, kSpellHitPointsWounded);
    Fill::SetAction(record, kSpellActionHeal, Fill::ByLevel<int16_t>(level, 200, 400, 800));
    Fill::SetSprites(record, 0, S("EZ00"), S("EZ00"));
    return Fill::Send(record);
}

bool Spell::CastResistMagic(Unit* caster, int16_t level) {
    // The strength is 5 at all levels and only the time grows.
    return SendSelfTimed(caster, 77, 36, kKindMagicImmunity, 5, Fill::ByLevel(level, 60, 120, 180), 0, S("EZ20"), 7);
}

bool Spell::CastDoomstones(Unit* caster, int16_t level) {
    if (!Fill::IsRunHere(caster)) return false;
    const int16_t cr = Fill::CommandRadius(*caster);
    SpellCastRecord record = Fill::Begin(*caster, 78, 27);
    // Strikes objects of all kinds, where Hand of Flame takes units only. The radius is used again
    // as the third action value below, so both must come from the same reading.
    Fill::TargetArea(record, cr, kSpellSideEnemy, kSpellObjectsAll, false, kSpellHitPointsLiving);
    Fill::SetAction(record, kSpellActionMissiles, Fill::ByLevel<int16_t>(level, 20, 40, 60), 1, cr);
    return Fill::Send(record);
}

bool Spell::CastResistMissile(Unit* caster, int16_t level) {
    return SendSelfTimed(caster, 80, 39, kKindMissileImmunity, 1, Fill::ByLevel(level, 60, 120, 180), S("EZ40"), 0);
}

bool Spell::CastRuneItem(Unit* caster, int16_t) {
    if (!Fill::IsRunHere(caster)) return false;
    ItemRecord item{};
    // With no item chosen the cast ends before any place is looked for.
    if (!SpellBook::GetChosenItem(item)) return false;
    // The answer decides between three ways: add to a pile that has room, create one here on the
    // host, or ask the host for one.
    const RuneItemPlace place = FindRuneItemPlace(*caster);
    if (place.pile != nullptr) {
        ItemRecordMessageRecord message;
        message.item = item;
        // Entries count from 0, so the current count is the next free slot: a pile of 3 gets its
        // item in slot 3 and is told its new amount, 4.
        message.slot = place.pile->Record().entryCount;
        message.holderId = place.pile->GetId();
        message.toMapItem = 1;
        message.amount = static_cast<int16_t>(place.pile->Record().entryCount + 1);
        SendToAll(message);
    } else if (IsHostMachine() && gObjects != nullptr) {
        MapItemCreateRecord create;
        create.tileX = place.x;
        create.tileY = place.y;
        // The id must be drawn before anything is sent, since both messages carry it. A negative
        // id ends the cast with nothing sent.
        create.id = gObjects->AllocateId(kMapItemOwner);
        if (create.id < 0) return false;
        create.player = caster->GetOwner();
        // The pile's creation goes out before its item, because the second message refers to the
        // pile by the id made known here.
        SendToAll(create);
        ItemRecordMessageRecord message;
        message.item = item;
        message.holderId = create.id;
        message.toMapItem = 1;
        message.amount = 1;
        SendToAll(message);
    } else {
        // A client asks the host for the pile and fills it once the host's 401 names it.
        RequestPileForItems(place.x, place.y, &item, 1);
    }
    // A caster without a sprite still lays the item; only the short display is skipped. These
    // fields are set on this machine's sprite and are not part of the messages above.
    if (MapSprite* sprite = caster->GetSprite()) {
        sprite->flashEffect = kRuneItemSpriteMode;
        sprite->flashEnd = gGameTimeMs + kRuneItemSpriteModeMs;
    }
    return true;
}

RuneItemPlace FindRuneItemPlace(const Unit& caster) {
    // A result with a pile means add to it; one with a null pile means a new pile is wanted at x,
    // y.
    const int32_t cx = ObjectTileColumn(&caster);
    const int32_t cy = ObjectTileRow(&caster);
    // Returns a pile only if it can take another entry. A null result alone is ambiguous, so
    // occupied tells an empty cell from one whose pile is full or has a negative id.
    auto roomyPile = [](int32_t x, int32_t y, bool& occupied) -> MapItem* {
        const PathCell* cell = gPathGrid != nullptr ? gPathGrid->CellAt(x, y, kGroundLayer) : nullptr;
        MapItem* pile = cell != nullptr ? cell->itemPile : nullptr;
        occupied = pile != nullptr;
        if (pile == nullptr || pile->GetId() < 0) return nullptr;
        return pile->Record().entryCount < kMapItemEntryCount ? pile : nullptr;
    };
    bool occupied = false;
    // The caster's own cell is taken at once only when it holds a pile with room; without a pile
    // the neighbours are tried first.
    if (MapItem* pile = roomyPile(cx, cy, occupied)) return RuneItemPlace{cx, cy, pile};
    // The four straight neighbours come before the diagonal ones, and the first that fits wins.
    static constexpr int kNeighbours[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    for (const auto& step : kNeighbours) {
        int32_t x = -1;
        int32_t y = -1;
        // The free cell found may differ from the neighbour asked for, so everything after this
        // uses x and y, not the step.
        if (!FindFreeCellNear(cx + step[0], cy + step[1], x, y, 0, 1)) continue;
        MapItem* pile = roomyPile(x, y, occupied);
        if (pile != nullptr) return RuneItemPlace{x, y, pile};
        // A cell without a pile is taken for a new one; a cell with a full pile sends the search
        // on to the next neighbour.
        if (!occupied) return RuneItemPlace{x, y, nullptr};
    }
    // When no neighbour fits, the caster's own cell is named with a null pile.
    return RuneItemPlace{cx, cy, nullptr};
}

bool Spell::CastStonecall(Unit* caster, int16_t level, int16_t x, int16_t y, int32_t) {
    // The level sets the experience, 0, 20 or 40, and the time is 0; Eye of Oros uses the same
    // call the other way round.
    return Fill::SendExactSummon(caster, 82, 32, "AAEE", x, y, Fill::ByLevel<int16_t>(level, 0, 20, 40), 0, S("EZ34"));
}

bool Spell::CastManaDrain(Unit* caster) {
    if (!Fill::IsRunHere(caster)) return false;
    // Mana Drain, Volley and the corpse harvest all send this one key in place of a spell id, so
    // it does not tell them apart; their actions do.
    SpellCastRecord record = Fill::Begin(*caster, kAbilitySpellKey, 4);
    Fill::TargetArea(record, 8, kSpellSideEnemy, kSpellObjectsUnits, false, kSpellHitPointsLiving);
    Fill::SetAction(record, kSpellActionDrainMana);
    Fill::SetSprites(record, 0, S("EZ15"), S("EZ15"));
    return Fill::Send(record);
}

bool Spell::CastVolley(Unit* caster, int16_t) {
    if (!Fill::IsRunHere(caster)) return false;
    // Cleared first, so the range is 0 and falls back to the floor if the call below leaves it
    // unset.
    AttackValues attack{};
    caster->GetAttackValues(attack, kCurrentValue);
    // A range of 6 is raised to 10, one of 14 stays.
    const int32_t range = std::max<int32_t>(kVolleyMinRange, attack.range);
    const int32_t damage = 2 * int32_t{caster->GetLevel()} + kVolleyBaseDamage;
    SpellCastRecord record = Fill::Begin(*caster, kAbilitySpellKey, 5);
    Fill::TargetArea(record, range, kSpellSideEnemy, kSpellObjectsAll, false, kSpellHitPointsLiving);
    // The action value has 16 bits, so the range is capped before the cast, while the target area
    // above gets it uncut.
    Fill::SetAction(record, kSpellActionMissiles, static_cast<int16_t>(damage), 0,
                    static_cast<int16_t>(std::min<int32_t>(range, INT16_MAX)));
    return Fill::Send(record);
}

bool Spell::CastHarvestCorpses(Unit* caster, int16_t) {
    if (!Fill::IsRunHere(caster)) return false;
    // Both counts stay 0 without a scene or a caster sprite; the cast then goes on and sends a
    // record with no yield.
    int32_t bones = 0;
    int32_t fallen = 0;
    const MapSprite* own = caster->GetSprite();
    if (gScene != nullptr && own != nullptr) {
        const int32_t cx = own->GetTileColumn();
        const int32_t cy = own->GetTileRow();
        // The rows searched reach one past the circle on each side and are cut to the scene; the
        // squared distance decides which sprites count.
        const int32_t first = std::max<int32_t>(0, cy - kHarvestRows);
        const int32_t last = std::min<int32_t>(gScene->RowCount() - 1, cy + kHarvestRows);
        for (int32_t row = first; row <= last; ++row) {
            for (const MapSprite* sprite = gScene->RowHead(row); sprite != nullptr; sprite = sprite->GetNextInRow()) {
                const int32_t dx = sprite->GetTileColumn() - cx;
                const int32_t dy = sprite->GetTileRow() - cy;
                if (dx * dx + dy * dy > kHarvestReach2) continue;
                // Bones are tested first and the other test hangs on the else, so no sprite is
                // counted twice.
                if (Fill::IsBoneSprite(*sprite)) {
                    ++bones;
                } else if (IsFallenUnitSprite(*sprite)) {
                    ++fallen;
                }
            }
        }
    }
    int16_t amounts[kResourceCount] = {};
    // Each set of bones gives 1 to 20 of the first resource: three of them give 3 to 60.
    for (int32_t i = 0; i < bones; ++i) amounts[0] = AddSaturated(amounts[0], RollDice(1, 20, 0));
    for (int32_t i = 0; i < fallen; ++i) {
        // 1-2 the first resource, 3-4 the second, 5 the third, 6 the fourth.
        static constexpr int kResourceByRoll[6] = {0, 0, 1, 1, 2, 3};
        // The clamp keeps the index below within the six entries. A fallen unit rolls twice, once
        // for the resource and once for the amount: a 5 and then a 12 add 12 of the third
        // resource.
        const int32_t roll = std::clamp(RollDice(1, 6, 0), 1, 6);
        const int resource = kResourceByRoll[roll - 1];
        amounts[resource] = AddSaturated(amounts[resource], RollDice(1, 20, 0));
    }
    // The amounts are rolled once, before this, so the line shown and the record sent agree. Other
    // players' harvests show nothing here.
    if (caster->GetOwner() == gLocalPlayer) ShowHarvest(amounts);

    SpellCastRecord record = Fill::Begin(*caster, kAbilitySpellKey, 6);
    // SetAction takes three values, so the radius and the first two amounts go through it and the
    // last two are written directly to entries 3 and 4 below.
    Fill::SetAction(record, kSpellActionResources, kHarvestClearRadius, amounts[0], amounts[1]);
    record.actionValues[3] = amounts[2];
    record.actionValues[4] = amounts[3];
    Fill::SetSprites(record, 0, S("EZ44"), 0);
    return Fill::Send(record);
}
