// A missile's steps and what it hits: the search of the cells under each step by height, the hit
// rules of units and buildings, damage after armour and resistance, splash rings, the bolts' single
// strike and the breath's burn. Only the host deals damage and sends the special effects; the
// other machines show the hit where the host will report it.

#include "map/MissileSprite.h"

#include "audio/world/SceneSound.h"
#include "engine/core/GameClock.h"
#include "engine/core/Options.h"
#include "engine/sprites/SpriteSet.h"
#include "map/Map.h"
#include "map/Scene.h"
#include "map/SpawnEffect.h"
#include "net/MessageRecord.h"
#include "net/NetSession.h"
#include "net/PetrifyListMessage.h"
#include "net/TimedBoostMessage.h"
#include "platform/win/PlatformClock.h"
#include "rules/AbilityMask.h"
#include "rules/Alliances.h"
#include "rules/CombatResolution.h"
#include "rules/ResearchState.h"
#include "world/Building.h"
#include "world/GameObject.h"
#include "world/PathGrid.h"
#include "world/Unit.h"
#include "world/WorldVocabulary.h"

#include <algorithm>

namespace {

// Units this tall are hit at every height of a flight.
constexpr uint32_t kAbilityTall = 1u << 30;
constexpr int16_t kRevivalEffect = 62;
constexpr int16_t kPetrifyReward = 100;
constexpr uint32_t kBreathSoundGapMs = 3000;
// The twelve cells two steps out, read as pairs from (-1, -2) round the square. Its corners, such
// as (2, 2), are left out. Splash and Breathe index both arrays together, so the two must keep the
// same order and length.
constexpr int32_t kRingX[12] = {-1, 0, 1, 2, 2, 2, 1, 0, -1, -2, -2, -2};
constexpr int32_t kRingY[12] = {-2, -2, -2, -1, 0, 1, 2, 2, 2, 1, 0, -1};

bool OnMap(int32_t x, int32_t y) {
    return gMap != nullptr && x >= 0 && y >= 0 && x < gMap->WidthInTiles() && y < gMap->HeightInTiles();
}

GameObject* OccupantAt(int32_t x, int32_t y, int32_t layer) {
    if (gPathGrid == nullptr || !OnMap(x, y)) return nullptr;
    const PathCell* cell = gPathGrid->CellAt(x, y, layer);
    return cell != nullptr ? cell->occupant : nullptr;
}

uint32_t MaskOf(const GameObject* object) {
    const Unit* unit = ObjectCast<Unit>(object);
    return unit != nullptr ? unit->GetAbilityMask() : 0;
}

bool IsUnitOrBuilding(const GameObject* object) {
    return object->GetKind() == kObjectKindUnit || object->GetKind() == kObjectKindBuilding;
}

// Reads the row of player, so argument order matters where two sides disagree: HitCandidate passes
// the target's owner first and so asks whether that side counts the shooter as an ally. An owner
// outside 0 to kSideCount - 1 is allied to nobody.
bool Allied(int32_t player, int32_t other) {
    return player >= 0 && player < kSideCount && other >= 0 && other < kSideCount && gAlliances[player][other] != 0;
}

bool SideHasResearchedPhun(int32_t side) {
    return side >= 0 && side < kSideCount && gResearchFlags[kResearchFlagPHUN][side] != 0;
}

// Resistant targets keep an eighth (at least 1) of what passes the armour.
int16_t ReduceForResistance(int16_t damage, int16_t least, int16_t below) {
    // With least 1 and below 8, a damage of 40 gives 5, and 7, which would divide down to 0, gives
    // 1. With 2 and 16, a damage of 15 gives 2 instead of 1. Callers pass only damage above 0,
    // since 0 would be raised to least.
    return damage < below ? least : static_cast<int16_t>(damage / 8);
}

// The victims of one breath, so each burns once.
struct BreathList {
    GameObject* objects[kBreathVictimCapacity] = {};
    int count = 0;
    bool Holds(const GameObject* object) const { return std::find(objects, objects + count, object) != objects + count; }
};

}  // namespace

// Null once ForgetSource has cleared source, and also when the shooter's sprite is still there but
// its object is dead.
GameObject* MissileSprite::LivingSourceOwner() const {
    GameObject* shooter = source != nullptr ? source->GetOwner() : nullptr;
    if (shooter == nullptr || shooter->GetState() == kObjectStateDead) return nullptr;
    return shooter;
}

void MissileSprite::SpawnAtStep(const MissileStep& step, uint32_t effect) const {
    (void)SpawnEffectAtPoint(step.tileX, step.tileY, step.pixelX, step.pixelY, effect, true, 1, true, nullptr, false,
                             false);
}

void MissileSprite::ShowHitEffect(GameObject* object, int16_t amount) {
    if (Unit* unit = ObjectCast<Unit>(object)) {
        if (!unit->IsLivestock()) unit->SpawnHitEffect(amount);
    } else if (Building* building = ObjectCast<Building>(object)) {
        building->SpawnHitEffect(amount);
    }
}

// Moves on by at most one step per call, however late the call comes, because the next time is
// counted from now. False means the missile is finished; a call before the step is due changes
// nothing.
bool MissileSprite::Animate(int32_t now) {
    if (now < nextStepTime) return true;
    ++position;
    nextStepTime = now + StepTime();

    if (IsBolt()) {
        if (boltHitDone == 0 && position >= 2) {
            boltHitDone = 1;
            AnimateBolt();
        }
        JitterBolts();
        UpdateBounds();
        Invalidate();
        return position < stepCount;
    }
    // A breath does not search the cells under its steps. Its whole burn falls once, round the
    // target tile, and breathDone keeps later steps from repeating it.
    if (isBreath != 0) {
        if (breathDone == 0 && position >= 2) {
            breathDone = 1;
            Breathe(targetTileX, targetTileY);
        }
        return position < stepCount;
    }

    bool splashed = false;
    if (position < stepCount && steps[position].tileChanged != 0 && gScene != nullptr) {
        // The missile leaves its row while it still carries the old tile and enters again with the
        // new one. SearchAndHit starts from tileX and tileY, so this has to come before the
        // search.
        gScene->RemoveFromRow(this);
        tileX = steps[position].tileX;
        tileY = steps[position].tileY;
        gScene->InsertInRow(this);
    }
    // Cutting stepCount to position removes the head and stops further searches, while the trail
    // runs on. A hit at position 7 with a tail of 5 sets stepCount to 7; the missile then lives
    // through position 10 and ends at 11, when step 6 is all that is left of its trail.
    if (position < stepCount && SearchAndHit(&splashed)) stepCount = position;
    // A splash missile that met nothing bursts where it comes down.
    if (position == stepCount - 1 && (flags & kMissileSplash) != 0 && !splashed) {
        // A hit that ended the flight has made stepCount equal to position, so this cannot follow
        // it. The splashed flag covers a piercing missile that burst on its last step without
        // being stopped.
        Splash(nullptr);
        SpawnAtStep(steps[position], MakeSpriteCode("EMX1"));
    }
    if (position < stepCount) {
        pixelX = static_cast<int16_t>(steps[position].pixelX);
        pixelY = static_cast<int16_t>(steps[position].pixelY);
    }
    UpdateBounds();
    Invalidate();
    // A missile with a trail lives on until the trail has caught up.
    return position < stepCount - 1 || position < stepCount - 1 + tailLength;
}

void MissileSprite::AnimateBolt() {
    const MissileStep& last = steps[std::max(stepCount - 1, 0)];
    GameObject* struck = OccupantAt(last.tileX, last.tileY, (flags & kMissileAtFlier) != 0 ? kAirLayer : kGroundLayer);
    // Bolts strike whoever is not the caster's own, allies included, with neither armour nor
    // resistance.
    if (struck != nullptr && struck->GetOwner() != sourcePlayer && IsUnitOrBuilding(struck)) {
        // The full damage comes off here and not through HitObject, which would apply armour,
        // resistance and the specials.
        const int16_t hitPoints = static_cast<int16_t>(struck->GetHitPoints() - damage);
        if (GameObject* shooter = LivingSourceOwner()) {
            if (IsHostMachine()) {
                struck->SetHitPoints(hitPoints, shooter, 1);
            } else {
                ShowHitEffect(struck, damage);
            }
        }
    }
    SpawnAtStep(last, MakeSpriteCode("EMX0"));
}

// Tries the missile's own cell, then its neighbours at y + 1, at x + 1 and at both. The first
// candidate settles the step even when HitCandidate spares it, so the order of the cells matters.
// True tells Animate to end the flight.
bool MissileSprite::SearchAndHit(bool* splashed) {
    const MissileStep& step = steps[position];
    const bool high = step.layer >= 2;
    const int32_t cells[4][2] = {{tileX, tileY}, {tileX, tileY + 1}, {tileX + 1, tileY}, {tileX + 1, tileY + 1}};
    for (const auto& cell : cells) {
        const int32_t x = cell[0];
        const int32_t y = cell[1];
        if (!OnMap(x, y)) continue;
        GameObject* candidate = nullptr;
        if ((flags & kMissileAtFlier) != 0) {
            // A missile aimed at a flier prefers what is in the air and falls back to the ground;
            // one without that flag looks at the ground layer alone.
            candidate = OccupantAt(x, y, kAirLayer);
            if (candidate == nullptr) {
                candidate = OccupantAt(x, y, kGroundLayer);
                // High over the ground only buildings and tall or flying units are in the way.
                if (candidate != nullptr && high &&
                    (candidate->GetKind() == kObjectKindFeature ||
                     (candidate->GetKind() == kObjectKindUnit && (MaskOf(candidate) & (kAbilityAirborne | kAbilityTall)) == 0))) {
                    continue;
                }
            }
        } else {
            candidate = OccupantAt(x, y, kGroundLayer);
        }
        if (candidate == nullptr) continue;
        return HitCandidate(candidate, step, splashed);
    }
    return false;
}

bool MissileSprite::HitCandidate(GameObject* q, const MissileStep& step, bool* splashed) {
    const bool high = step.layer >= 2;
    const int16_t player = q->GetOwner();
    if (q->GetKind() == kObjectKindBuilding) {
        if (player == sourcePlayer || Allied(player, sourcePlayer)) return false;
        MapSprite* sprite = q->GetSprite();
        // Only where the building's picture is painted under the missile.
        if (sprite == nullptr || !sprite->HitTest(step.pixelX - sprite->hitBox.x, step.pixelY - sprite->hitBox.y)) {
            return false;
        }
        // From layer 2 up a building stops only shots that started high, from a building or an
        // airborne unit. If the source is gone, the missile passes over.
        if (high) {
            const GameObject* shooter = source != nullptr ? source->GetOwner() : nullptr;
            const bool shooterHigh = shooter != nullptr && (shooter->GetKind() == kObjectKindBuilding ||
                                                            (MaskOf(shooter) & kAbilityAirborne) != 0);
            if (!shooterHigh) return false;
        }
        if ((flags & kMissileSplash) != 0) {
            Splash(q);
            *splashed = true;
            SpawnAtStep(step, MakeSpriteCode("EMX1"));
        } else {
            HitObject(q, true);
            SpawnAtStep(step, MakeSpriteCode("EMX0"));
        }
        return true;
    }
    if (q->GetKind() != kObjectKindUnit) return false;
    const uint32_t mask = MaskOf(q);
    // From layer 5 up no unit is hit, not even a flier. Buildings were handled above and have no
    // such limit.
    if (step.layer >= 5) return false;
    if (high && (mask & (kAbilityAirborne | kAbilityTall)) == 0) return false;
    if (player == sourcePlayer || Allied(player, sourcePlayer) || q->GetHitPoints() <= 0) return false;
    // A unit met at this height is airborne or tall. A tall one is always reached; a flier that is
    // not tall needs kMissileAtFlier, so a piercing shot aimed only at the ground passes it by.
    if ((flags & kMissileFlyOn) != 0 && high) {
        const bool flier = (mask & kAbilityAirborne) != 0;
        const bool reached = (mask & kAbilityTall) != 0 || ((flags & kMissileAtFlier) != 0 && flier) ||
                             ((flags & kMissileAtGround) != 0 && !flier);
        if (!reached) return false;
    }
    if ((flags & kMissileSplash) != 0) {
        Splash(q);
        *splashed = true;
        SpawnAtStep(step, MakeSpriteCode("EMX1"));
    } else {
        HitObject(q, true);
    }
    // A piercing missile flies on through everything it hits.
    return (flags & kMissileFlyOn) == 0;
}

// Works out the damage to one target on every machine, but only the host applies it. The strength
// comes from the damage field, which Splash and Breathe lower before each ring.
void MissileSprite::HitObject(GameObject* q, bool playSound) {
    DefenseRows rows{};
    q->GetDefense(rows, 1);
    int16_t d = ScaleDamageByGrade(damage, 2, damageKind, rows);
    const Unit* unit = ObjectCast<Unit>(q);
    const bool isUnit = unit != nullptr;
    const bool isBuilding = ObjectCast<Building>(q) != nullptr;
    if (d > 0) {
        if (damageKind >= 0 && damageKind <= 2) {
            // For kinds 0 to 2 this research cancels resistance but not immunity.
            const bool phun = SideHasResearchedPhun(sourcePlayer);
            if (unit != nullptr && unit->IsMissileImmune()) {
                d = 0;
            } else if (unit != nullptr && unit->IsMissileResistant()) {
                if (!phun) d = ReduceForResistance(d, 1, 8);
            } else if (isBuilding && Building::IsHitBy(code)) {
                if (!phun) d = ReduceForResistance(d, 1, 8);
                // Splash does double to such a building: 40 after armour becomes 5 and then 10, or
                // 80 when the research has cancelled the resistance.
                if ((flags & kMissileSplash) != 0) d = static_cast<int16_t>(2 * d);
            }
        } else if (damageKind == 6) {
            // Kind 6 takes no account of the research. Kinds other than 0 to 2 and 6 keep what the
            // armour left.
            if (unit != nullptr && unit->IsMissileImmune()) {
                d = 0;
            } else if ((unit != nullptr && unit->IsMissileResistant()) || (isBuilding && Building::IsHitBy(code))) {
                d = ReduceForResistance(d, 2, 16);
            }
        }
    }
    const int16_t hp = q->GetHitPoints();
    // A missile whose shooter has gone does no damage.
    if (GameObject* shooter = LivingSourceOwner()) {
        if (IsHostMachine()) {
            // The petrify message goes out before SetHitPoints takes the unit down. A unit with 30
            // hit points that takes 30 qualifies, unless it carries a revival effect of positive
            // strength.
            if (special == kMissileSpecialPetrify && isUnit && hp - d <= 0) {
                const TimedEffectData* revival = unit->TimedEffects().FindStrongest(kRevivalEffect);
                if (revival == nullptr || revival->strength <= 0) {
                    PetrifyListRecord record;
                    (void)record.units.Add(static_cast<int16_t>(q->GetId()), q->GetOwner());
                    record.attackerPlayer = shooter->GetOwner();
                    record.attackerId = static_cast<int16_t>(shooter->GetId());
                    record.reward = kPetrifyReward;
                    SendToAll(record);
                }
            }
            // A target already at 0 is not hit again. A damage of 0 still goes through
            // SetHitPoints, with the shooter passed along.
            if (hp != 0) q->SetHitPoints(static_cast<int16_t>(hp - d), shooter, 1);
            // Hit points are read afresh, so a unit killed by this hit gets no boost. The damage
            // does not matter: an immune unit can be boosted if the roll beats its fourth defence
            // row.
            if (special == kMissileSpecialBoost && isUnit && q->GetHitPoints() > 0 && RollDice(1, 2, 2) > rows.rows[3]) {
                TimedBoostRecord record;
                (void)record.units.Add(static_cast<int16_t>(q->GetId()), q->GetOwner());
                record.level = specialValue;
                SendToAll(record);
            }
        } else if (d > 0) {
            ShowHitEffect(q, d);
        }
    }
    if (playSound && gOptions.movementSounds != 0 && gScene != nullptr) {
        const int16_t sound = MissileImpactSound(code, isBuilding);
        if (sound >= 0) gScene->PlayMissileSound(sound, tileX, tileY);
    }
}

// q is the object struck directly, or null when the missile bursts without one. It takes the full
// damage first and is then left out of the rings. Only the first hit of the burst carries the
// impact sound.
void MissileSprite::Splash(GameObject* q) {
    bool sound = true;
    if (q != nullptr) {
        HitObject(q, true);
        sound = false;
    }
    const MissileStep& step = steps[std::clamp<int32_t>(position, 0, kMissileStepCapacity - 1)];
    auto hitAt = [&](int32_t x, int32_t y) {
        GameObject* occupant = OccupantAt(x, y, kGroundLayer);
        // The splash spares only the shooter's own side; allies are hit.
        if (occupant == nullptr || occupant == q || !IsUnitOrBuilding(occupant) || occupant->GetOwner() == sourcePlayer) {
            return;
        }
        HitObject(occupant, sound);
        sound = false;
    };
    // Each ring gets three quarters of the strength before it, rounded down: 50 gives 37 and then
    // 27. The field itself is changed because HitObject reads it there.
    damage = static_cast<int16_t>(3 * damage / 4);
    for (int i = 0; i < 8; ++i) hitAt(step.tileX + kDirectionX[i], step.tileY + kDirectionY[i]);
    damage = static_cast<int16_t>(3 * damage / 4);
    for (int i = 0; i < 12; ++i) hitAt(step.tileX + kRingX[i], step.tileY + kRingY[i]);
}

// Burns outward from the target cell, and the list of victims lets an object that covers several
// cells burn once, at the strength of the first cell where it was found.
void MissileSprite::Breathe(int32_t x, int32_t y) {
    const uint32_t now = PlatformTimeMs();
    if (gBreathSoundTime == 0 || now > static_cast<uint32_t>(gBreathSoundTime) + kBreathSoundGapMs) {
        const char* name = gBreathSoundToggle == 0 ? "DragonBreath0.wav" : "DragonBreath1.wav";
        gBreathSoundToggle = gBreathSoundToggle == 0 ? 1 : 0;
        gBreathSoundTime = static_cast<int32_t>(now);
        PlaySoundAtCell(name, static_cast<int16_t>(x), static_cast<int16_t>(y));
    }

    BreathList list;
    for (int32_t layer : {kGroundLayer, kAirLayer}) {
        GameObject* occupant = OccupantAt(x, y, layer);
        if (occupant == nullptr || !IsUnitOrBuilding(occupant) || occupant->GetOwner() == sourcePlayer) continue;
        if (list.Holds(occupant) || list.count >= kBreathVictimCapacity) continue;
        list.objects[list.count++] = occupant;
        HitObject(occupant, false);
        if (occupant->GetKind() == kObjectKindUnit && (MaskOf(occupant) & kAbilityAirborne) == 0) {
            (void)SpawnEffectAtObject(occupant, MakeSpriteCode("EF01"), true, true, 1, true, nullptr, false, true);
        }
    }
    // False once the list is full: the breath ends there.
    auto burn = [&](int32_t cx, int32_t cy, int32_t layer) {
        GameObject* occupant = OccupantAt(cx, cy, layer);
        if (occupant == nullptr || !IsUnitOrBuilding(occupant) || list.Holds(occupant)) return true;
        if (list.count >= kBreathVictimCapacity) return false;
        list.objects[list.count++] = occupant;
        if (occupant->GetOwner() != sourcePlayer) HitObject(occupant, false);
        return true;
    };
    // Two thirds for the first ring and two thirds of that for the second, rounded down: 50 gives
    // 33 and then 22.
    damage = static_cast<int16_t>(2 * damage / 3);
    for (int32_t layer : {kGroundLayer, kAirLayer}) {
        for (int i = 0; i < 8; ++i) {
            const int32_t cx = x + kDirectionX[i];
            const int32_t cy = y + kDirectionY[i];
            if (OnMap(cx, cy) && !burn(cx, cy, layer)) return;
        }
    }
    damage = static_cast<int16_t>(2 * damage / 3);
    // The outer ring burns the ground layer only, while the inner one reaches the air layer as
    // well.
    for (int i = 0; i < 12; ++i) {
        const int32_t cx = x + kRingX[i];
        const int32_t cy = y + kRingY[i];
        if (OnMap(cx, cy) && !burn(cx, cy, kGroundLayer)) return;
    }
}
