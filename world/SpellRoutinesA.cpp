// The effect routines of spells 0-42. Each fills the record of its spell and sends it to the host;
// nothing here changes the world.
#include "world/Spell.h"

#include "engine/sprites/SpriteSet.h"
#include "map/MapSprite.h"
#include "map/Scene.h"
#include "scenario/SideSetup.h"
#include "world/SpellRecordFill.h"
#include "world/Unit.h"

#include <algorithm>

namespace {

// HealAmount adds this flat extra; it is not a factor, so with the bonus a heal of 50 becomes 70
// and one of 500 becomes 520.
constexpr int16_t kHealBonusAmount = 20;
// Timed effect kinds the spells of this range give.
constexpr int32_t kKindCombat = 1;
// The strength of this kind is signed: Invigorate and Berserker send it positive, Entangle sends
// -4 to -8.
constexpr int32_t kKindSpeed = 5;
constexpr int32_t kKindResistance = 6;
constexpr int32_t kKindMorale = 7;
constexpr int32_t kKindCommandRadius = 10;
// Silver Arrow and Firebreath leave the strength of this kind at 0 and carry its numbers in the
// three extra values of the effect.
constexpr int32_t kKindRangedAttack = 23;
constexpr int32_t kKindLifeDrain = 60;
// CastLifeWard both sends this kind and looks it up on the caster, so the two uses must stay the
// same constant for the check on a running ward to work.
constexpr int32_t kKindDeathWard = 62;
constexpr int32_t kKindFireImmunity = 80;
// Action 13's value for poison, and the two damage kinds (armour rows) the damage spells use:
// fire for the flames, 4 for ice and lightning.
constexpr int16_t kStatePoisoned = 4;
constexpr int16_t kDamageFire = 3;
constexpr int16_t kDamageKind4 = 4;
// The choices of the spell book's dialogs.
constexpr int16_t kChoiceCount = 4;

// Refuses -1 and 4 alike. The callers index four-entry tables with the choice, or send it on as
// the weather value, without another check.
bool IsChoice(int16_t choice) { return choice >= 0 && choice < kChoiceCount; }

// Takes a GameObject, not a Unit, because Major Healing passes one. The side is checked before it
// indexes gHealBonus, so an owner that is no valid side simply gets the plain amount.
int16_t HealAmount(const GameObject& caster, int16_t amount) {
    const int16_t player = caster.GetOwner();
    const bool bonus = IsValidSide(player) && gHealBonus[player] != 0;
    return static_cast<int16_t>(amount + (bonus ? kHealBonusAmount : 0));
}

// The caster alone gets one timed effect (the common shape of the self spells).
bool SendSelfTimed(Unit* caster, uint8_t id, uint8_t sound, int32_t kind, int32_t strength, int32_t seconds,
                   uint32_t attached, uint32_t atCaster, int32_t value0 = 0, int32_t value1 = 0,
                   int32_t value2 = 0) {
    // Comes before the record is begun, because Begin and TargetSelf dereference the caster. On
    // false nothing has been sent.
    if (!Fill::IsRunHere(caster)) return false;
    SpellCastRecord record = Fill::Begin(*caster, id, sound);
    Fill::TargetSelf(record, *caster);
    Fill::AddTimedEffect(record, kind, strength, value0, value1, value2);
    Fill::SetSprites(record, attached, atCaster, 0);
    // Callers pass seconds and the record holds them multiplied by kMs; passing an already scaled
    // value would scale it twice.
    record.duration = seconds * kMs;
    return Fill::Send(record);
}

// Level 0 the caster alone; levels 1-2 the living friendly units within the command radius,
// the caster among them.
void TargetSelfOrFriends(SpellCastRecord& record, const Unit& caster, int16_t level, uint32_t excluded = 0) {
    // The level goes through LevelIndex, as with the tables of the other spells, so the targets
    // and the strengths of one cast come from the same index.
    if (Fill::LevelIndex(level) == 0) {
        Fill::TargetSelf(record, caster);
    } else {
        // The excluded ability bits count in this branch alone. At level index 0 the caster is
        // targeted whatever abilities it has itself.
        Fill::TargetArea(record, Fill::CommandRadius(caster), kSpellSideFriendly, kSpellObjectsUnits, true,
                         kSpellHitPointsLiving, excluded);
    }
}

// Damage A graded B of kind C to the living enemy objects within radius.
bool SendAreaDamage(Unit* caster, uint8_t id, uint8_t sound, int32_t radius, int16_t damage, int16_t grade,
                    int16_t kind, uint32_t atCaster, uint32_t atTarget) {
    if (!Fill::IsRunHere(caster)) return false;
    SpellCastRecord record = Fill::Begin(*caster, id, sound);
    // The mask takes objects of every kind, not units alone, and the false leaves the caster out,
    // the reverse of the friendly areas in TargetSelfOrFriends.
    Fill::TargetArea(record, radius, kSpellSideEnemy, kSpellObjectsAll, false, kSpellHitPointsLiving);
    // Callers lower the grade as the level rises, for instance 2, 1, 0 in Ring of Ice, often with
    // the damage itself unchanged.
    Fill::SetAction(record, kSpellActionDamage, damage, grade, kind);
    Fill::SetSprites(record, 0, atCaster, atTarget);
    return Fill::Send(record);
}

// The weather of action 4: A = 0 day and fine, 1 day and rain, 2 night and fine, 3 night and rain.
bool SendWeather(Unit* caster, uint8_t id, uint8_t sound, int16_t weather, uint32_t atCaster) {
    if (!Fill::IsRunHere(caster)) return false;
    SpellCastRecord record = Fill::Begin(*caster, id, sound);
    // The record gets an action but no target, since the weather is not addressed to objects. The
    // value is sent as given, so callers must keep it within 0-3.
    Fill::SetAction(record, kSpellActionWeather, weather);
    Fill::SetSprites(record, 0, atCaster, 0);
    return Fill::Send(record);
}

// The bones within radius of the caster's cell, in scene order (rows top to bottom, each by
// column), at most one per cell entry of the record. Returns their count.
int16_t CollectBones(SpellCastRecord& record, const Unit& caster, int16_t radius) {
    // Writes the cells straight into the record, so the record must have been begun first. Without
    // a scene or a caster sprite it returns 0 and leaves the cells alone.
    const MapSprite* own = caster.GetSprite();
    if (gScene == nullptr || own == nullptr) return 0;
    const int32_t cx = own->GetTileColumn();
    const int32_t cy = own->GetTileRow();
    // The row window is 4 wider than the radius on both sides and cut to the scene; the circle
    // test below decides. With the caster in row 2 and radius 5 the rows run from 0, not -7, to
    // 11. An empty scene gives a last row of -1 and the loop never runs.
    const int32_t first = std::max<int32_t>(0, cy - radius - 4);
    const int32_t last = std::min<int32_t>(gScene->RowCount() - 1, cy + radius + 4);
    int16_t count = 0;
    for (int32_t row = first; row <= last; ++row) {
        for (const MapSprite* sprite = gScene->RowHead(row); sprite != nullptr; sprite = sprite->GetNextInRow()) {
            if (!Fill::IsBoneSprite(*sprite)) continue;
            const int32_t dx = sprite->GetTileColumn() - cx;
            const int32_t dy = sprite->GetTileRow() - cy;
            // Compares squared distances and keeps the rim: at radius 5 a bone 3 columns and 4
            // rows off counts (25), one 4 and 4 off does not (32).
            if (dx * dx + dy * dy > int32_t{radius} * radius) continue;
            record.cellX[count] = sprite->GetTileColumn();
            record.cellY[count] = sprite->GetTileRow();
            // Leaving as soon as the count reaches the limit keeps the next write inside the cell
            // arrays. What is dropped then is whatever comes later in scene order, not what lies
            // farthest away.
            if (++count == kSpellEffectTargets) return count;
        }
    }
    return count;
}

}  // namespace

bool Spell::CastShield(Unit* caster, int16_t level) {
    // Strength and time both follow the index: 2 for 30 seconds, 3 for 60, 4 for 90.
    const int32_t l = Fill::LevelIndex(level);
    return SendSelfTimed(caster, 0, 2, kKindArmour, l + 2, 30 * (l + 1), S("EZ03"), S("EZ00"));
}

bool Spell::CastSilverArrow(Unit* caster, int16_t level) {
    const int32_t l = Fill::LevelIndex(level);
    // The middle extra value is 0 here and 3 in Firebreath, which uses the same kind. At level
    // index 2 the values are 35, 0 and 10 for 90 seconds.
    return SendSelfTimed(caster, 1, 3, kKindRangedAttack, 0, 30 * (l + 1), S("EZ04"), S("EZ00"),
                         Fill::ByLevel(level, 25, 30, 35), 0, Fill::ByLevel(level, 6, 8, 10));
}

bool Spell::CastHeroism(Unit* caster, int16_t level) {
    const int32_t l = Fill::LevelIndex(level);
    // The strength comes from the table and the time from the index, so index 1 gives 4 for 60
    // seconds.
    return SendSelfTimed(caster, 2, 1, kKindCommandRadius, Fill::ByLevel(level, 2, 4, 6), 30 * (l + 1), S("EZ10"),
                         S("EZ00"));
}

// Also run by Sunshine at level index 1, always with level 0, so a change to the first amount
// changes that spell as well.
bool Spell::CastHealSelf(Unit* caster, int16_t level) {
    if (!Fill::IsRunHere(caster)) return false;
    SpellCastRecord record = Fill::Begin(*caster, 3, 11);
    Fill::TargetSelf(record, *caster);
    // The bonus is added after the level is looked up: index 1 heals 100, or 120 for a side with
    // the heal bonus.
    Fill::SetAction(record, kSpellActionHeal, HealAmount(*caster, Fill::ByLevel<int16_t>(level, 50, 100, 500)));
    Fill::SetSprites(record, 0, S("EZ11"), 0);
    return Fill::Send(record);
}

bool Spell::CastCure(Unit* caster, int16_t level) {
    if (!Fill::IsRunHere(caster)) return false;
    SpellCastRecord record = Fill::Begin(*caster, 4, 15);
    TargetSelfOrFriends(record, *caster, level);
    // Level adds in two steps: index 1 widens the cure from the caster to the friends, index 2
    // also heals. The 50 is sent as it stands, without HealAmount, so the side's heal bonus does
    // not enter.
    if (Fill::LevelIndex(level) == 2) Fill::SetAction(record, kSpellActionHealAndCure, 50);
    else Fill::SetAction(record, kSpellActionCure);
    Fill::SetSprites(record, 0, S("EZ20"), S("EZ20"));
    return Fill::Send(record);
}

bool Spell::CastBlessing(Unit* caster, int16_t level) {
    return SendSelfTimed(caster, 5, 8, kKindMorale, Fill::ByLevel(level, 2, 4, 6), Fill::ByLevel(level, 60, 120, 180),
                         S("EZ21"), S("EZ20"));
}

bool Spell::CastWhiteWard(Unit* caster, int16_t level) {
    if (!Fill::IsRunHere(caster)) return false;
    SpellCastRecord record = Fill::Begin(*caster, 6, 7);
    // Units with ability 27 are left out at level index 1 and 2; at index 0 the caster gets the
    // ward regardless.
    TargetSelfOrFriends(record, *caster, level, AbilityBits(27));
    Fill::AddTimedEffect(record, kKindResistance, Fill::ByLevel(level, 8, 10, 12));
    Fill::SetSprites(record, S("EZ22"), S("EZ20"), 0);
    // One duration covers the whole record: index 2 gives strength 12 for 240 seconds to each unit
    // targeted.
    record.duration = Fill::ByLevel(level, 60, 120, 240) * kMs;
    return Fill::Send(record);
}

// Unlike Cure it covers the command radius at each level; the level sets only the amount. Sunshine
// runs it with level 0 at its own level index 2.
bool Spell::CastHealGroup(Unit* caster, int16_t level) {
    if (!Fill::IsRunHere(caster)) return false;
    SpellCastRecord record = Fill::Begin(*caster, 7, 11);
    // Asking for the wounded, not the living, keeps unhurt units from being picked as targets of
    // the heal.
    Fill::TargetArea(record, Fill::CommandRadius(*caster), kSpellSideFriendly, kSpellObjectsUnits, true,
                     kSpellHitPointsWounded);
    Fill::SetAction(record, kSpellActionHeal, HealAmount(*caster, Fill::ByLevel<int16_t>(level, 50, 100, 500)));
    Fill::SetSprites(record, 0, S("EZ11"), S("EZ11"));
    return Fill::Send(record);
}

bool Spell::CastInvigorate(Unit* caster, int16_t level) {
    if (!Fill::IsRunHere(caster)) return false;
    SpellCastRecord record = Fill::Begin(*caster, 8, 12);
    // The area is used at all levels, so level index 0 already reaches the friends; units with
    // ability 2 are left out.
    Fill::TargetArea(record, Fill::CommandRadius(*caster), kSpellSideFriendly, kSpellObjectsUnits, true,
                     kSpellHitPointsLiving, AbilityBits(2));
    Fill::AddTimedEffect(record, kKindSpeed, Fill::ByLevel(level, 2, 3, 4));
    Fill::SetSprites(record, S("EZ23"), S("EZ20"), 0);
    record.duration = Fill::ByLevel(level, 60, 120, 180) * kMs;
    return Fill::Send(record);
}

bool Spell::CastSunshine(Unit* caster, int16_t level) {
    // If the weather is not sent, the heal that goes with it is not tried either.
    if (!SendWeather(caster, 9, 10, 0, S("EZ19"))) return false;
    const int l = Fill::LevelIndex(level);
    // Index 1 heals the caster and index 2 the group, never both. They pass level 0, so the heal
    // is 50 before the side's bonus however high Sunshine itself is, and it goes out as a second
    // record with its own spell id.
    if (l == 1) (void)CastHealSelf(caster, 0);
    if (l == 2) (void)CastHealGroup(caster, 0);
    // The weather has gone out by now, so the cast counts as done even if the heal's own send
    // returned false.
    return true;
}

bool Spell::CastMajorHealing(Unit* caster, int16_t level) {
    return CastMajorHealingBy(caster, level);
}

// Works on any GameObject, which is why it uses only Fill and HealAmount and none of the helpers
// that need a Unit.
bool Spell::CastMajorHealingBy(GameObject* caster, int16_t level) {
    if (!Fill::IsRunHere(caster)) return false;
    SpellCastRecord record = Fill::Begin(*caster, 10, 11);
    // A fixed radius of 255 takes the place of the command radius, which the code asks for only on
    // units.
    Fill::TargetArea(record, 255, kSpellSideFriendly, kSpellObjectsUnits, true, kSpellHitPointsWounded);
    const int16_t amount = HealAmount(*caster, Fill::ByLevel<int16_t>(level, 50, 100, 500));
    // Index 0 only heals; index 1 and 2 cure too. With the side's bonus, index 2 heals 520 and
    // cures.
    Fill::SetAction(record, Fill::LevelIndex(level) == 0 ? kSpellActionHeal : kSpellActionHealAndCure, amount);
    Fill::SetSprites(record, 0, S("EZ11"), S("EZ11"));
    return Fill::Send(record);
}

bool Spell::CastLifeWard(Unit* caster, int16_t level) {
    // SendSelfTimed makes the same check again, but the caster is dereferenced here first, so the
    // check above cannot be dropped.
    if (!Fill::IsRunHere(caster)) return false;
    // A ward still running is not renewed; the mana is spent all the same.
    const TimedEffectData* ward = caster->TimedEffects().FindStrongest(kKindDeathWard);
    // Only a ward with strength above 0 blocks the cast; one found with strength 0 does not.
    if (ward != nullptr && ward->strength > 0) return false;
    return SendSelfTimed(caster, 11, 13, kKindDeathWard, 1, Fill::ByLevel(level, 120, 180, 240), S("EZ24"), S("EZ20"));
}

bool Spell::CastResurrection(Unit* caster, int16_t level) {
    if (!Fill::IsRunHere(caster)) return false;
    // Raising takes army places: a full army raises nothing, as with the other summons.
    if (!Fill::MaySummon(*caster, 0)) return false;
    SpellCastRecord record = Fill::Begin(*caster, 12, 14);
    // At level index 2 the fallen of any side may be raised; below that only the caster's friends.
    const uint8_t side = Fill::LevelIndex(level) == 2 ? kSpellSideAny : kSpellSideFriendly;
    // Picks the dead, where the other areas of these spells ask for the living or the wounded.
    // Units with ability 2, 14 or 23 stay dead.
    Fill::TargetArea(record, Fill::CommandRadius(*caster), side, kSpellObjectsUnits, false, kSpellHitPointsDead,
                     AbilityBits(2, 14, 23));
    Fill::SetAction(record, kSpellActionRaiseDead);
    Fill::SetSprites(record, 0, S("EZ20"), S("EZ13"));
    return Fill::Send(record);
}

bool Spell::CastRaiseSkeleton(Unit* caster, int16_t level, int16_t x, int16_t y, int32_t) {
    return Fill::SendLevelSummon(caster, 13, 16, "AUIX", level, x, y, true, S("EZ08"));
}

bool Spell::CastRaiseZombie(Unit* caster, int16_t level, int16_t x, int16_t y, int32_t) {
    return Fill::SendLevelSummon(caster, 14, 16, "AUBX", level, x, y, true, S("EZ08"));
}

bool Spell::CastPoisonCloud(Unit* caster, int16_t level) {
    if (!Fill::IsRunHere(caster)) return false;
    SpellCastRecord record = Fill::Begin(*caster, 15, 18);
    // The level multiplies the radius: a command radius of 6 reaches 6, 12 or 18. The excluded
    // mask is 0 and the ability bits go in the argument after it, so the two must not change
    // places.
    Fill::TargetArea(record, Fill::CommandRadius(*caster) * (Fill::LevelIndex(level) + 1), kSpellSideEnemy,
                     kSpellObjectsUnits, false, kSpellHitPointsLiving, 0, AbilityBits(0, 1, 3, 4, 5, 7));
    Fill::SetAction(record, kSpellActionSpecialState, kStatePoisoned);
    Fill::SetSprites(record, 0, S("EZ19"), S("EZ25"));
    return Fill::Send(record);
}

bool Spell::CastBlackPortal(Unit* caster, int16_t level, int16_t x, int16_t y, int32_t) {
    // The 60, 120 or 180 is handed over without kMs, unlike the durations written into a record by
    // hand.
    return Fill::SendSpellBuilding(caster, 16, 19, "BMBP", x, y, Fill::ByLevel(level, 60, 120, 180), S("EZ05"));
}

bool Spell::CastRaiseWight(Unit* caster, int16_t level, int16_t x, int16_t y, int32_t) {
    return Fill::SendLevelSummon(caster, 17, 16, "AUJX", level, x, y, true, S("EZ08"));
}

bool Spell::CastVampirism(Unit* caster, int16_t level) {
    if (!Fill::IsRunHere(caster)) return false;
    SpellCastRecord record = Fill::Begin(*caster, 18, 20);
    Fill::TargetArea(record, Fill::CommandRadius(*caster), kSpellSideFriendly, kSpellObjectsUnits, true,
                     kSpellHitPointsLiving, AbilityBits(14, 18, 23));
    Fill::AddTimedEffect(record, kKindLifeDrain, Fill::ByLevel(level, 1, 2, 3));
    Fill::SetSprites(record, S("EZ26"), S("EZ27"), 0);
    // Index 2 raises the strength from 2 to 3 but keeps the 120 seconds of index 1.
    record.duration = Fill::ByLevel(level, 60, 120, 120) * kMs;
    return Fill::Send(record);
}

bool Spell::CastDarkstorm(Unit* caster) { return SendWeather(caster, 19, 21, 3, S("EZ27")); }

bool Spell::CastCallTheDead(Unit* caster, int16_t level, int32_t) {
    if (!Fill::IsRunHere(caster)) return false;
    // Read once, since the same radius must serve the search for bones and go out as the third
    // action value.
    const int16_t radius = Fill::CommandRadius(*caster);
    SpellCastRecord record = Fill::Begin(*caster, 20, 22);
    // Has to follow Begin, as it fills the cells of this record; the count returned tells how many
    // of them are valid and becomes the first action value.
    const int16_t bones = CollectBones(record, *caster, radius);
    // The army is asked about only when there is something to raise. Without bones the record
    // still goes out with a count of 0, so the sprites and sound are sent.
    if (bones > 0 && !Fill::MaySummon(*caster, 0)) return false;
    const int16_t experience = Fill::CancelHeroBonus(caster->GetOwner(), Fill::SummonLevelBonus(level, false));
    Fill::SetAction(record, kSpellActionRaiseFromBones, bones, experience, radius);
    // The same unit code that CastRaiseSkeleton summons.
    record.code = S("AUIX");
    Fill::SetSprites(record, 0, S("EZ27"), S("EZ08"));
    return Fill::Send(record);
}

bool Spell::CastRingOfIce(Unit* caster, int16_t level) {
    // Radius 7 and damage 80 hold at all levels; only the grade changes, falling from 2 to 0.
    return SendAreaDamage(caster, 21, 23, 7, 80, Fill::ByLevel<int16_t>(level, 2, 1, 0), kDamageKind4, S("EZ07"), 0);
}

bool Spell::CastRaiseChampion(Unit* caster, int16_t level, int16_t x, int16_t y, int32_t, int16_t choice) {
    static constexpr uint32_t kChampions[kChoiceCount] = {S("AULX"), S("AUMX"), S("AUGX"), S("AUXX")};
    // Runs parallel to kChampions by choice, so a change of order must be made in both. It applies
    // at level index 2 only: choice 2 gets 10, the others 40, and lower levels give 0.
    static constexpr int16_t kTopExperience[kChoiceCount] = {40, 40, 10, 40};
    // Must stand before the tables are indexed; a choice of 4 would read past their end.
    if (caster == nullptr || !IsChoice(choice)) return false;
    // The hero's bonus is left to add to these.
    const int16_t experience = Fill::LevelIndex(level) == 2 ? kTopExperience[choice] : int16_t{0};
    return Fill::SendSummon(caster, 22, 17, kChampions[choice], 1, x, y, experience, kSpellActionSummon, 0, S("EZ08"));
}

bool Spell::CastHandOfFlame(Unit* caster, int16_t level) {
    if (!Fill::IsRunHere(caster)) return false;
    const int16_t radius = Fill::CommandRadius(*caster);
    SpellCastRecord record = Fill::Begin(*caster, 23, 27);
    Fill::TargetArea(record, radius, kSpellSideEnemy, kSpellObjectsUnits, false, kSpellHitPointsLiving);
    // The radius goes in twice, to pick the targets above and as the third action value here. The
    // second value differs among the missile spells: 3 here, 1 in Doomstones, 0 in Volley.
    Fill::SetAction(record, kSpellActionMissiles, Fill::ByLevel<int16_t>(level, 20, 30, 40), 3, radius);
    return Fill::Send(record);
}

bool Spell::CastSoulFlame(Unit* caster, int16_t level) {
    if (!Fill::IsRunHere(caster)) return false;
    SpellCastRecord record = Fill::Begin(*caster, 24, 15);
    // The false leaves the caster out, so it gains nothing from its own spell.
    Fill::TargetArea(record, Fill::CommandRadius(*caster), kSpellSideFriendly, kSpellObjectsUnits, false,
                     kSpellHitPointsLiving);
    // The two tables part after index 0: 10 and 10, then 15 and 20, then 20 and 30.
    Fill::SetAction(record, kSpellActionExperience, Fill::ByLevel<int16_t>(level, 10, 15, 20),
                    Fill::ByLevel<int16_t>(level, 10, 20, 30));
    Fill::SetSprites(record, 0, S("EZ30"), S("EF01"));
    return Fill::Send(record);
}

bool Spell::CastCauterize(Unit* caster, int16_t level) {
    if (!Fill::IsRunHere(caster)) return false;
    SpellCastRecord record = Fill::Begin(*caster, 25, 11);
    Fill::TargetArea(record, Fill::CommandRadius(*caster), kSpellSideFriendly, kSpellObjectsUnits, true,
                     kSpellHitPointsWounded);
    // These amounts skip HealAmount, so 20, 50 and 200 are the same for each side, heal bonus or
    // not.
    Fill::SetAction(record, kSpellActionHeal, Fill::ByLevel<int16_t>(level, 20, 50, 200));
    Fill::SetSprites(record, 0, S("EF04"), S("EF04"));
    return Fill::Send(record);
}

bool Spell::CastResistFire(Unit* caster, int16_t level) {
    if (!Fill::IsRunHere(caster)) return false;
    SpellCastRecord record = Fill::Begin(*caster, 26, 25);
    TargetSelfOrFriends(record, *caster, level);
    // The strength is 1 at each level; level only widens the targets and lengthens the time.
    Fill::AddTimedEffect(record, kKindFireImmunity, 1);
    Fill::SetSprites(record, S("EZ28"), S("EZ29"), 0);
    record.duration = Fill::ByLevel(level, 60, 120, 240) * kMs;
    return Fill::Send(record);
}

bool Spell::CastRingOfFire(Unit* caster, int16_t level) {
    // Reaches one cell less than Ring of Ice and deals 60 instead of 80; the grades by level are
    // the same.
    return SendAreaDamage(caster, 27, 47, 6, 60, Fill::ByLevel<int16_t>(level, 2, 1, 0), kDamageFire, S("EZ06"), 0);
}

bool Spell::CastFirebreath(Unit* caster, int16_t level) {
    if (!Fill::IsRunHere(caster)) return false;
    SpellCastRecord record = Fill::Begin(*caster, 28, 26);
    TargetSelfOrFriends(record, *caster, level);
    // Index 1 keeps the numbers of index 0 (20, 3, 5) and gains only in targets; index 2 sends 30,
    // 3 and 8. The time is 120 seconds throughout.
    Fill::AddTimedEffect(record, kKindRangedAttack, 0, Fill::ByLevel(level, 20, 20, 30), 3,
                         Fill::ByLevel(level, 5, 5, 8));
    Fill::SetSprites(record, S("EZ33"), S("EZ31"), 0);
    record.duration = 120 * kMs;
    return Fill::Send(record);
}

bool Spell::CastBerserker(Unit* caster, int16_t level) {
    if (!Fill::IsRunHere(caster)) return false;
    SpellCastRecord record = Fill::Begin(*caster, 29, 28);
    Fill::TargetArea(record, Fill::CommandRadius(*caster), kSpellSideFriendly, kSpellObjectsUnits, false,
                     kSpellHitPointsLiving, AbilityBits(14, 23));
    // This action goes out at all levels, so index 0 is not empty although it adds no timed
    // effect.
    Fill::SetAction(record, kSpellActionTimedBoost, 2);
    const int l = Fill::LevelIndex(level);
    // Two effects share one record and its duration: index 1 gives combat 2 and speed 1, index 2
    // combat 4 and speed 2.
    if (l > 0) {
        Fill::AddTimedEffect(record, kKindCombat, 2 * l);
        Fill::AddTimedEffect(record, kKindSpeed, l);
    }
    Fill::SetSprites(record, 0, S("EZ30"), 0);
    record.duration = 180 * kMs;
    return Fill::Send(record);
}

bool Spell::CastPillarOfFire(Unit* caster, int16_t level) {
    // The narrowest of the three damage spells centred on a fixed radius, 3 cells, and the
    // strongest at 160.
    return SendAreaDamage(caster, 30, 35, 3, 160, Fill::ByLevel<int16_t>(level, 2, 1, 0), kDamageFire, S("EZ32"), 0);
}

bool Spell::CastFireElemental(Unit* caster, int16_t level, int16_t x, int16_t y, int32_t) {
    return Fill::SendLevelSummon(caster, 31, 32, "AAEF", level, x, y, false, S("EZ14"));
}

bool Spell::CastArmageddon(Unit* caster, int16_t level) {
    // The command radius is read from the caster while the arguments are built, before
    // SendAreaDamage makes its own check, so null must be caught here.
    if (caster == nullptr) return false;
    // Index 1 raises the damage from 100 to 150, index 2 lowers the grade from 2 to 1. The sprite
    // is set at the targets and none at the caster.
    return SendAreaDamage(caster, 32, 9, Fill::CommandRadius(*caster), Fill::ByLevel<int16_t>(level, 100, 150, 150),
                          Fill::ByLevel<int16_t>(level, 2, 2, 1), kDamageFire, 0, S("EZ32"));
}

bool Spell::CastSummonSprite(Unit* caster, int16_t level, int16_t x, int16_t y, int32_t) {
    return Fill::SendLevelSummon(caster, 33, 5, "AASP", level, x, y, true, S("EZ14"));
}

bool Spell::CastGemberry(Unit* caster, int16_t level) {
    if (!Fill::IsRunHere(caster)) return false;
    SpellCastRecord record = Fill::Begin(*caster, 34, 15);
    TargetSelfOrFriends(record, *caster, level, AbilityBits(2, 13, 14, 23));
    const bool top = Fill::LevelIndex(level) == 2;
    // Index 1 heals the same 50 as index 0 but for the friends too; index 2 heals 200 and cures.
    // The side's heal bonus is not added.
    Fill::SetAction(record, top ? kSpellActionHealAndCure : kSpellActionHeal,
                    Fill::ByLevel<int16_t>(level, 50, 50, 200));
    Fill::SetSprites(record, 0, S("EZ15"), S("EZ15"));
    return Fill::Send(record);
}

bool Spell::CastEntangle(Unit* caster, int16_t level) {
    if (!Fill::IsRunHere(caster)) return false;
    SpellCastRecord record = Fill::Begin(*caster, 35, 40);
    Fill::TargetArea(record, Fill::CommandRadius(*caster), kSpellSideEnemy, kSpellObjectsUnits, false,
                     kSpellHitPointsLiving, AbilityBits(21, 23), AbilityBits(22));
    // Negative strengths slow the targets. Index 1 deepens the effect from -4 to -6 within the
    // same 60 seconds; index 2 gives -8 for 120.
    Fill::AddTimedEffect(record, kKindSpeed, Fill::ByLevel(level, -4, -6, -8));
    Fill::SetSprites(record, S("EZ16"), S("EZ19"), 0);
    record.duration = Fill::ByLevel(level, 60, 60, 120) * kMs;
    return Fill::Send(record);
}

bool Spell::CastShillelagh(Unit* caster, int16_t level) {
    return SendSelfTimed(caster, 36, 29, kKindCombat, Fill::ByLevel(level, 3, 6, 10),
                         Fill::ByLevel(level, 120, 180, 240),
                         S("EZ17"), 0);
}

bool Spell::CastSummonUnicorn(Unit* caster, int16_t level, int16_t x, int16_t y, int32_t) {
    return Fill::SendLevelSummon(caster, 37, 34, "AEDX", level, x, y, false, S("EZ18"));
}

bool Spell::CastWallOfThorns(Unit* caster, int16_t level, int16_t x, int16_t y, int32_t) {
    // As with the other spell buildings the time is passed without kMs: 600, 1200 or 1800.
    return Fill::SendSpellBuilding(caster, 38, 28, "BWBR", x, y, Fill::ByLevel(level, 600, 1200, 1800), S("EZ18"));
}

bool Spell::CastCallLightning(Unit* caster, int16_t level) {
    if (caster == nullptr) return false;
    // The halving is in whole numbers, so a command radius of 7 strikes within 3. Level matters
    // only at index 2, where the grade drops to 1.
    return SendAreaDamage(caster, 39, 9, Fill::CommandRadius(*caster) / 2, 60, Fill::ByLevel<int16_t>(level, 2, 2, 1),
                          kDamageKind4, 0, S("EZ09"));
}

bool Spell::CastSummonTreant(Unit* caster, int16_t level, int16_t x, int16_t y, int32_t) {
    return Fill::SendLevelSummon(caster, 40, 33, "AWJX", level, x, y, false, S("EZ18"));
}

bool Spell::CastChangeWeather(Unit* caster, int16_t, int16_t choice) {
    if (!IsChoice(choice)) return false;
    // The choice is the weather value itself, so the order of the dialog's entries must match it:
    // choice 2 is night and fine.
    return SendWeather(caster, 41, 17, choice, S("EZ19"));
}

bool Spell::CastElementalism(Unit* caster, int16_t level, int16_t x, int16_t y, int32_t, int16_t choice) {
    // The order is that of the dialog's choices; changing it changes what each choice summons.
    static constexpr uint32_t kElementals[kChoiceCount] = {S("AAEA"), S("AAEE"), S("AAEF"), S("AAEW")};
    if (caster == nullptr || !IsChoice(choice)) return false;
    // The 0, 10 or 80 passes through CancelHeroBonus first, where Raise Champion sends its numbers
    // unchanged.
    const int16_t experience = Fill::CancelHeroBonus(caster->GetOwner(), Fill::ByLevel<int16_t>(level, 0, 10, 80));
    return Fill::SendSummon(caster, 42, 32, kElementals[choice], 1, x, y, experience, kSpellActionSummon, 0, S("EZ14"));
}
