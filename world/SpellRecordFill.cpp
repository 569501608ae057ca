/*
 * Builds a spell's cast record in steps and sends it to the host. Begin returns a zeroed record,
 * the filling steps write their own groups of fields into it, and Send passes it on; the larger
 * helpers chain these once they know that this machine runs the caster. SetAction, Summon and
 * SpellBuilding share the action field, so the last one called decides it. Nothing is kept here
 * between calls: the record carries everything.
 */
#include "world/SpellRecordFill.h"

#include "engine/sprites/SpriteSet.h"
#include "map/MapSprite.h"
#include "net/MessageRecord.h"
#include "net/ObjectCreation.h"
#include "rules/RuleLookups.h"
#include "rules/SideRecord.h"
#include "world/PlayerHeroes.h"
#include "world/Spell.h"
#include "world/Unit.h"

#include <algorithm>

namespace {

constexpr int16_t kMaxSpellCommandRadius = 19;

// Pins a value to the int16_t range instead of letting it wrap: 40000 becomes 32767, where a bare
// cast would give -25536.
int16_t Saturate16(int32_t value) {
    return static_cast<int16_t>(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX));
}

}  // namespace

// The null test comes first, and the send helpers rely on it: they dereference the caster right
// after a true result.
bool SpellRecordFill::IsRunHere(const GameObject* caster) {
    return caster != nullptr && IsObjectLocallyControlled(caster);
}

SpellCastRecord SpellRecordFill::Begin(const GameObject& caster, uint8_t key, uint8_t sound) {
    SpellCastRecord record{};
    record.casterId = static_cast<int16_t>(caster.GetId());
    record.casterPlayer = static_cast<uint8_t>(caster.GetOwner());
    record.hostFirst = 1;
    record.key = key;
    record.sound = sound;
    // Zero would count as a mode, because targets take any sprite mode of 0 or more, so the zeroed
    // record needs -1 here.
    record.spriteMode = -1;
    return record;
}

int SpellRecordFill::LevelIndex(int16_t level) { return std::clamp<int>(level, 0, 2); }

int16_t SpellRecordFill::CommandRadius(const Unit& caster) {
    return std::clamp<int16_t>(caster.GetCommandRadius(kCurrentValue), 0, kMaxSpellCommandRadius);
}

void SpellRecordFill::TargetSelf(SpellCastRecord& record, const Unit& caster) {
    record.TargetCaster(caster);
    record.radius = 0;
}

// Drops targets set earlier by resetting the count, so it replaces TargetSelf rather than adding
// to it.
void SpellRecordFill::TargetArea(SpellCastRecord& record, int32_t radius, uint8_t side, uint8_t objects,
                                 bool includeCaster, uint8_t hitPoints, uint32_t excluded, uint32_t required) {
    record.targetCount = 0;
    // Clamped before narrowing: 300 becomes 255, where the cast alone would give 44.
    record.radius = static_cast<uint8_t>(std::clamp<int32_t>(radius, 0, 255));
    record.sideFilter = side;
    record.objectFilter = objects;
    record.includeCaster = includeCaster ? 1 : 0;
    record.hitPointFilter = hitPoints;
    record.excludedFlags = excluded;
    record.requiredFlags = required;
}

void SpellRecordFill::AddTimedEffect(SpellCastRecord& record, int32_t kind, int32_t strength, int32_t value0,
                                     int32_t value1, int32_t value2) {
    // An effect beyond the array is dropped and the caller is not told. Order matters too: the
    // first effect added is the one that holds the attached sprite on the target.
    if (record.timedEffectCount >= kSpellEffectTimedEffects) return;
    TimedEffectData& effect = record.effects[record.timedEffectCount++];
    effect = TimedEffectData{};
    effect.kind = kind;
    effect.strength = strength;
    effect.values[0] = value0;
    effect.values[1] = value1;
    effect.values[2] = value2;
}

void SpellRecordFill::SetSprites(SpellCastRecord& record, uint32_t attached, uint32_t atCaster, uint32_t atTarget) {
    record.attachedSprite = attached;
    record.casterSprite = atCaster;
    record.targetSprite = atTarget;
}

void SpellRecordFill::SetAction(SpellCastRecord& record, int16_t action, int16_t a, int16_t b, int16_t c) {
    record.action = action;
    record.actionValues[0] = a;
    record.actionValues[1] = b;
    record.actionValues[2] = c;
}

void SpellRecordFill::Summon(SpellCastRecord& record, uint32_t code, int16_t count, int16_t x, int16_t y,
                             int16_t experience) {
    // Keeps the loop below inside the cell arrays; a negative count becomes 0 and fills no cells.
    count = std::clamp<int16_t>(count, 0, kSpellEffectTargets);
    SetAction(record, kSpellActionSummon, count, experience);
    record.code = code;
    for (int i = 0; i < count; ++i) {
        record.cellX[i] = x;
        record.cellY[i] = y;
    }
}

void SpellRecordFill::SpellBuilding(SpellCastRecord& record, uint32_t code, int16_t x, int16_t y,
                                    int32_t durationMs) {
    record.action = kSpellActionSpellBuilding;
    record.code = code;
    record.cellX[0] = x;
    record.cellY[0] = y;
    record.duration = durationMs;
}

int16_t SpellRecordFill::HeroSummoningBonus(int16_t player) {
    if (!IsValidSide(player)) return 0;
    const Unit* hero = gPlayerHeroes[player];
    // A fallen hero gives no bonus, just like a missing one.
    if (hero == nullptr || hero->GetHitPoints() <= 0) return 0;
    return Saturate16(StatLevelBonus(hero->GetHeroSummoning(kCurrentValue)));
}

// The spawn adds the hero's bonus later, so it is subtracted here. With a bonus of 15 and 10
// wanted, -5 is sent and the unit starts at 10; negative results are therefore normal.
int16_t SpellRecordFill::CancelHeroBonus(int16_t player, int16_t experience) {
    return Saturate16(int32_t{experience} - HeroSummoningBonus(player));
}

int16_t SpellRecordFill::SummonLevelBonus(int16_t level, bool levelThreeBonus) {
    static constexpr int16_t kBonus[3] = {0, 10, 20};
    // Tested before the table, because LevelIndex folds 3 into 2: level 3 gives 40 with the flag
    // and 20 without it.
    if (level >= 3 && levelThreeBonus) return 40;
    return kBonus[LevelIndex(level)];
}

bool SpellRecordFill::MaySummon(const Unit& caster, uint32_t code) {
    return Spell::CheckSummonLimit(caster.GetOwner(), code);
}

bool SpellRecordFill::Send(const SpellCastRecord& record) {
    SendToHost(record);
    return true;
}

bool SpellRecordFill::SendSpellBuilding(Unit* caster, uint8_t id, uint8_t sound, const char (&code)[5], int16_t x,
                                        int16_t y, int32_t seconds, uint32_t atTarget) {
    if (!IsRunHere(caster)) return false;
    SpellCastRecord record = Begin(*caster, id, sound);
    // Seconds become milliseconds, so 60 is stored as 60000; above 2147483 seconds the product no
    // longer fits int32_t.
    SpellBuilding(record, S(code), x, y, seconds * kMs);
    SetSprites(record, 0, 0, atTarget);
    return Send(record);
}

bool SpellRecordFill::SendSummon(Unit* caster, uint8_t id, uint8_t sound, uint32_t code, int16_t count, int16_t x,
                                 int16_t y, int16_t experience, int16_t action, int32_t durationMs,
                                 uint32_t atTarget) {
    if (!IsRunHere(caster)) return false;
    // Checked before anything is built, so a refused summon sends no record and returns false.
    if (!MaySummon(*caster, code)) return false;
    SpellCastRecord record = Begin(*caster, id, sound);
    Summon(record, code, count, x, y, experience);
    // Must follow Summon, which sets the plain summon action; replacing it lets illusions share
    // the same filling.
    record.action = action;
    record.duration = durationMs;
    SetSprites(record, 0, 0, atTarget);
    return Send(record);
}

bool SpellRecordFill::SendExactSummon(Unit* caster, uint8_t id, uint8_t sound, const char (&code)[5], int16_t x,
                                      int16_t y, int16_t experience, int32_t durationMs, uint32_t atTarget) {
    // Needed although SendSummon checks the caster as well: the owner is read below, while the
    // arguments are prepared.
    if (caster == nullptr) return false;
    return SendSummon(caster, id, sound, S(code), 1, x, y, CancelHeroBonus(caster->GetOwner(), experience),
                      kSpellActionSummon, durationMs, atTarget);
}

bool SpellRecordFill::SendLevelSummon(Unit* caster, uint8_t id, uint8_t sound, const char (&code)[5],
                                      int16_t level, int16_t x, int16_t y, bool levelThreeBonus,
                                      uint32_t atTarget) {
    return SendExactSummon(caster, id, sound, code, x, y, SummonLevelBonus(level, levelThreeBonus), 0, atTarget);
}

bool SpellRecordFill::IsBoneSprite(const MapSprite& sprite) {
    // A matching code is not enough: a sprite of another kind is refused before its code is read.
    if (sprite.GetSpriteKind() != kSpriteKindTimedAnimation) return false;
    const uint32_t code = sprite.GetCode();
    return code == MakeSpriteCode("EDT1") || code == MakeSpriteCode("EDT2") || code == MakeSpriteCode("EDTH");
}
