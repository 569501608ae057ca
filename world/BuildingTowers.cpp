// Towers: the target search, the shot interval, the shots themselves and the garrison that
// strengthens a watch tower. The controlling machine picks targets and rolls each shot once; the
// roll travels in kAttackStartMessage so that every machine's missile misses alike.

#include "world/Building.h"

#include "audio/world/SceneSound.h"
#include "engine/core/FourCharCode.h"
#include "engine/core/GameClock.h"
#include "engine/core/GameState.h"
#include "map/BuildingSprite.h"
#include "map/MapSprite.h"
#include "map/MissileSprite.h"
#include "map/Scene.h"
#include "net/AttackStartMessage.h"
#include "net/UngarrisonMessage.h"
#include "net/PlayerState.h"
#include "platform/win/PlatformClock.h"
#include "rules/MissileEffect.h"
#include "rules/SideRecord.h"
#include "scenario/GameWorldState.h"
#include "world/InterfaceHooks.h"
#include "world/ObjectManager.h"
#include "world/Unit.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Picks a target for a building, paces its shots, launches its missiles, and takes units in and
// lets them out. Think settles mTargetId and mTargetPlayer, and UpdateTowerShot uses mNextShot to
// decide when FireAtTarget sends an attack record. The missile itself comes from ShootAt, which
// reads the action that StoreShotAction left in slot 0, so the store has to come first. mGarrison
// and mCrew tie the rest together: the ids in use sit at the front of the array, and combat, fire
// rate, damage and range are summed from them afresh on each request. mTargetOrdered separates a
// target given through SetTowerTarget from one that Think found itself.
constexpr uint32_t C(const char* text) { return MakeFourCharCode(text); }

// Percent chance by skill, one entry for each skill from 0 to 25. ComputeHitChance clamps its
// index to that range, so a change in the table's length needs a matching change there.
constexpr int16_t kTowerHitChance[26] = {10, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75,
                                         78, 81, 84, 87, 90, 92, 94, 95, 96, 97, 98, 99, 99};
// Negative, so that dividing a unit's speed by it gives a penalty to add: speed 12 becomes -2.
constexpr int32_t kSpeedHitDivisor = -6;
constexpr uint32_t kRangedAbility = 0x40000;
constexpr uint32_t kVeteranAbility = 0x8000;
constexpr uint8_t kAnyScore = 255;
// Let-out units are looked for round the cell this many rows below the tower's anchor.
constexpr int32_t kExitRowsBelow = 3;
constexpr int32_t kExitMovementClass = 0;
constexpr int32_t kExitSize = 2;
constexpr uint32_t kSoundThrottleMs = 1000;
// The strongest ranged unit inside lends its attack; anything beats this start value.
constexpr int32_t kNoGarrisonCombat = -10;

// What one garrisoned unit adds to its tower.
struct GarrisonBonus {
    // BonusOf fills these by position, so the order of the fields matters.
    int16_t combat;
    int16_t fireRate;
    int16_t damage;
    int16_t range;
};

// Either the ability bit or a special extra ranged attack is enough. BonusOf and ShootAt share
// this test, so a unit that adds range can also lend its missile.
bool IsRangedUnit(const Unit& unit) {
    return (unit.GetAbilityMask() & kRangedAbility) != 0 || unit.Special().extraRangedAttack != 0;
}

// The hero test comes first, so a hero with a ranged attack gets the hero's bonus and not the
// ranged one. Ranged units add damage and range but no combat or fire rate; other units do the
// reverse. A veteran ranged unit thus gives 10 damage and 1 range, a plain melee unit 2 combat and
// 1 fire rate.
GarrisonBonus BonusOf(const Unit& unit) {
    const bool veteran = (unit.GetAbilityMask() & kVeteranAbility) != 0;
    if (unit.IsHero()) return {4, 2, 10, 2};
    if (IsRangedUnit(unit)) return {0, 0, static_cast<int16_t>(veteran ? 10 : 5), 1};
    return veteran ? GarrisonBonus{3, 2, 0, 0} : GarrisonBonus{2, 1, 0, 0};
}

// A computer player's towers aim better at its higher levels.
int16_t ComputerCombatBonus(int16_t owner) {
    // The validity test must come first, because owner is the index into both arrays.
    if (!IsValidSide(owner) || gComputerPlayer[owner] == 0) return 0;
    switch (gSides[owner].computerPlayerSetting) {
    case 2: return 1;
    case 3: return 3;
    case 5: return 5;
    default: return 0;
    }
}

uint32_t gGarrisonSoundTime = 0;
GAME_STATE(gGarrisonSoundTime);
uint32_t gUngarrisonSoundTime = 0;
GAME_STATE(gUngarrisonSoundTime);

// The two sounds keep separate stamps, so a unit going in does not silence one coming out. A stamp
// of 0 means nothing has played yet. The unsigned difference stays right when the millisecond
// clock wraps round, and a call exactly 1000 ms after the last one is still silent.
void PlayThrottled(uint32_t& stamp, const char* sound, const MapSprite* at) {
    const uint32_t now = PlatformTimeMs();
    if (stamp != 0 && now - stamp <= kSoundThrottleMs) return;
    stamp = now;
    if (at != nullptr) PlaySoundAtCell(sound, at->GetTileColumn(), at->GetTileRow());
}

template <typename T>
uint8_t Saturate(T value, int32_t top) {
    // Clamping before the narrowing cast matters: with a top of 255, 300 becomes 255 and not 44,
    // and -1 becomes 0 and not 255.
    return static_cast<uint8_t>(std::clamp<int32_t>(static_cast<int32_t>(value), 0, top));
}

}  // namespace

// Returns 0 for a building that cannot hold units and also while work is pending, so the garrison
// bonuses vanish during that time. With checkFull set, a full tower also answers 0, which lets a
// caller ask whether one more unit fits.
int16_t Building::GetGarrisonCapacity(bool checkFull) const {
    if (mWorkPending != 0) return 0;
    if (checkFull && mCrew > kGarrisonCapacity - 1) return 0;
    const uint32_t code = GetCode();
    if (code == C("BWT0") || code == C("BWTC") || code == C("BWTM") || code == C("BWTR")) return kGarrisonCapacity;
    return 0;
}

bool Building::IsEnemyTargetable() const {
    const uint32_t code = GetCode();
    // Tested ahead of the pending work, so this code counts as targetable even on an unfinished
    // site.
    if (code == C("BMFL")) return true;
    if (mWorkPending != 0) return false;
    const char second = static_cast<char>((code >> 8) & 0xFF);
    if (second != 'A' && second != 'K' && second != 'P' && second != 'R') return false;
    if (GetGarrisonCapacity(false) > 0 && mCrew > 0) return false;
    return mStats.hitPoints > 0 && mRegrowing == 0;
}

// Looks the target up by id and player each time instead of holding a pointer, so an object that
// has gone shows up as null.
GameObject* Building::GetTowerTarget() const {
    if (mHasTarget == 0 || gObjects == nullptr) return nullptr;
    return gObjects->FindById(mTargetId, mTargetPlayer);
}

void Building::SetTowerTarget(int32_t id, int16_t player) {
    // With no earlier target the schedule is reset and the first shot goes off at the next update.
    // When one target replaces another, mNextShot stays, so switching targets cannot speed up the
    // fire.
    if (mHasTarget == 0) mNextShot = 0;
    mTargetId = id;
    mTargetPlayer = static_cast<uint8_t>(player);
    mHasTarget = 1;
    mTargetOrdered = 1;
}

void Building::ClearTowerTarget() {
    // A target that Think found by itself is left alone here; Think replaces or drops it at its
    // next search.
    if (mTargetOrdered == 0) return;
    mHasTarget = 0;
    mNextShot = 0;
    mTargetOrdered = 0;
}

// Mode 0 gives the bare value. Other modes add the computer player's bonus and the garrison's:
// armor 5, a computer setting of 3, a hero and a plain melee unit make 5 + 3 + 4 + 2 = 14.
int16_t Building::GetCombat(int16_t mode) const {
    if (mode == 0) return mStats.armor;
    int32_t combat = mStats.armor + ComputerCombatBonus(mOwner);
    if (GetGarrisonCapacity(false) > 0 && gObjects != nullptr) {
        // The clamp keeps the loop inside mGarrison whatever mCrew holds. An id that no longer
        // finds a unit adds nothing.
        for (int i = 0; i < std::clamp<int>(mCrew, 0, kGarrisonCapacity); ++i) {
            const Unit* unit = gObjects->FindUnit(mGarrison[i]);
            if (unit == nullptr) continue;
            combat += BonusOf(*unit).combat;
        }
    }
    return static_cast<int16_t>(combat);
}

int16_t Building::GetFireRate(bool withGarrison) const {
    int32_t rate = mStats.rateOfFire;
    if (withGarrison && GetGarrisonCapacity(false) > 0 && gObjects != nullptr) {
        for (int i = 0; i < std::clamp<int>(mCrew, 0, kGarrisonCapacity); ++i) {
            const Unit* unit = gObjects->FindUnit(mGarrison[i]);
            if (unit == nullptr) continue;
            rate += BonusOf(*unit).fireRate;
        }
    }
    return static_cast<int16_t>(rate);
}

// Has to run again after the garrison changes. UpdateTowerShot does so before each shot, so a new
// unit inside affects the very next interval.
void Building::UpdateShotInterval() { mShotInterval = ShotIntervalFor(GetFireRate(true)); }

// Starts from the building's own attack and adds to damage and range, while damageKind stays as it
// is. Base damage 20 and range 6 with a hero and a veteran ranged unit inside become 40 and 9.
void Building::GetAttackValues(AttackValues& out, int16_t mode) const {
    out = mStats.attack;
    if (mode == 0 || GetGarrisonCapacity(false) == 0 || gObjects == nullptr) return;
    int32_t damage = out.damage;
    int32_t range = out.range;
    for (int i = 0; i < std::clamp<int>(mCrew, 0, kGarrisonCapacity); ++i) {
        const Unit* unit = gObjects->FindUnit(mGarrison[i]);
        if (unit == nullptr) continue;
        const GarrisonBonus bonus = BonusOf(*unit);
        damage += bonus.damage;
        range += bonus.range;
    }
    out.damage = static_cast<int16_t>(damage);
    out.range = static_cast<int16_t>(range);
}

bool Building::Think() {
    // Tests the building's own damage, without the garrison, so units inside cannot arm a building
    // that has no attack.
    if (mStats.attack.damage <= 0) return true;
    // An ordered target is kept as long as its object can be found, and no search competes with
    // it. Once it is gone, the fields are cleared and the code falls through, so a new target can
    // be found in the same call.
    if (mHasTarget != 0 && mTargetOrdered != 0) {
        if (GetTowerTarget() != nullptr) return true;
        mHasTarget = 0;
        mTargetOrdered = 0;
        mTargetId = -1;
    }
    // Queued orders hold back the automatic search; a target already chosen stays in place.
    if (!mOrders.IsEmpty()) return true;
    if (gObjects == nullptr || mSprite == nullptr) return true;

    AttackValues attack{};
    GetAttackValues(attack, kCurrentValue);
    int32_t x = mSprite->GetTileColumn();
    int32_t y = mSprite->GetTileRow();
    // A building sprite measures range from its centre tile; any other sprite uses its own tile
    // position.
    if (const auto* sprite = dynamic_cast<const BuildingSprite*>(mSprite)) {
        x = sprite->centreTileX;
        y = sprite->centreTileY;
    }
    GameObject* found = gObjects->FindBestTarget(mOwner, x, y, attack.range, this, &mTargetCategory, kAnyScore);
    if (found == nullptr) {
        mHasTarget = 0;
        mTargetOrdered = 0;
        mTargetPlayer = kNoTargetPlayer;
        mTargetId = -1;
        mNextShot = 0;
        return true;
    }
    // Owner and id are compared together, since the lookup needs both to name an object. Finding
    // the same target again changes nothing, and a new one leaves mNextShot alone, so the pace of
    // fire carries over.
    if (mHasTarget == 0 || found->GetId() != mTargetId || found->GetOwner() != mTargetPlayer) {
        mHasTarget = 1;
        mTargetOrdered = 0;
        mTargetPlayer = static_cast<uint8_t>(found->GetOwner());
        mTargetId = found->GetId();
    }
    return true;
}

void Building::UpdateTowerShot(int32_t now) {
    if (mStats.attack.damage <= 0 || mHasTarget == 0) return;
    // Zero means that no shot is scheduled, so the tower fires at once and counts the interval
    // from now.
    if (mNextShot == 0) {
        UpdateShotInterval();
        (void)FireAtTarget(mTargetPlayer, mTargetId);
        mNextShot = now + mShotInterval;
    } else if (now >= mNextShot) {
        UpdateShotInterval();
        (void)FireAtTarget(mTargetPlayer, mTargetId);
        // Counts from the time the shot was due, not from now, so late updates do not slow the
        // tower. With a shot due at 10000, an interval of 2000 and an update at 10050, the next is
        // due at 12000.
        mNextShot += mShotInterval;
    }
}

// Sends the attack record and creates no missile here. False means nothing was sent, because the
// target is gone or dead, a sprite is missing, or there is no damage or range to shoot with.
bool Building::FireAtTarget(int16_t player, int32_t id) {
    GameObject* target = gObjects != nullptr ? gObjects->FindById(id, player) : nullptr;
    if (target == nullptr || target->GetState() == kObjectStateDead || target->GetHitPoints() <= 0) return false;
    if (mSprite == nullptr || target->GetSprite() == nullptr) return false;
    const MapSprite* to = target->GetSprite();
    if (mTargetOrdered != 0) {
        const int32_t distance = std::max(std::abs(to->GetTileColumn() - mSprite->GetTileColumn()),
                                          std::abs(to->GetTileRow() - mSprite->GetTileRow()));
        if (distance > mStats.attack.range) {
            mTargetOrdered = 0;
            mNextShot = 0;
            mHasTarget = 0;
            return false;
        }
    }
    AttackValues attack{};
    GetAttackValues(attack, kCurrentValue);
    if (attack.damage <= 0 || attack.range <= 0) return false;

    AttackStartRecord record;
    record.attackerId = static_cast<uint16_t>(mId & kAttackIdMask);
    record.targetId = static_cast<uint16_t>(id & kAttackIdMask);
    record.attackerPlayer = static_cast<uint8_t>(mOwner);
    record.value = static_cast<uint16_t>(std::clamp<int32_t>(attack.damage, 0, kAttackMaxValue));
    record.sequence = static_cast<uint8_t>(mSprite->NextSequenceNumber());
    record.attackerTileX = Saturate(mSprite->GetTileColumn(), 255);
    record.attackerTileY = Saturate(mSprite->GetTileRow(), 255);
    record.targetTileX = Saturate(to->GetTileColumn(), 255);
    record.targetTileY = Saturate(to->GetTileRow(), 255);
    // The one random draw of the shot. It travels in the record, so receivers must use this value
    // and not roll again.
    record.roll = static_cast<uint8_t>(RollDice(1, 100, 0));
    record.missileParameter = Saturate(attack.range, kAttackMaxMissileParameter);
    record.targetPlayer = static_cast<uint8_t>(target->GetOwner());
    record.attackStyle = Saturate(attack.damageKind, kAttackMaxStyle);
    SendAttackStart(record);
    return true;
}

// Slot 0 holds one shot at a time; storing another overwrites it.
void Building::StoreShotAction(const SpriteAction& shot) { mSpriteActions[0] = shot; }

void Building::ShootAt(GameObject* target) {
    if (target != nullptr) {
        const Building* site = ObjectCast<Building>(target);
        const bool regrowingSite = site != nullptr && site->YieldsResources() && site->IsRegrowing();
        // No missile leaves for a target without hit points or for a resource building that is
        // growing back. A null target skips this test, because it stands for a shot at a point on
        // the map.
        if (regrowingSite || target->GetHitPoints() <= 0) {
            ClearTowerTarget();
            return;
        }
    }
    if (mSprite == nullptr || gScene == nullptr) return;
    const SpriteAction& shot = mSpriteActions[0];

    // Damage, kind and range come from the stored action and not from the tower's present values,
    // so a garrison change after the shot was sent does not alter them.
    AttackValues attack{shot.damage, shot.attackStyle, shot.missileParameter};
    uint32_t shooterCode = GetCode();
    // The best ranged unit inside shoots its own missile.
    if (GetGarrisonCapacity(false) > 0 && gObjects != nullptr) {
        int32_t best = kNoGarrisonCombat;
        for (int i = 0; i < std::clamp<int>(mCrew, 0, kGarrisonCapacity); ++i) {
            const Unit* unit = gObjects->FindUnit(mGarrison[i]);
            if (unit == nullptr) continue;
            if (!IsRangedUnit(*unit)) continue;
            const int32_t combat = unit->GetCombat(0);
            // The strict comparison lets the first of several equally strong units win. Just the
            // damage kind and the shooter's code are taken from it; the amount of damage stays
            // that of the stored shot.
            if (combat > best) {
                best = combat;
                AttackValues own{};
                unit->GetAttackValues(own, 0);
                attack.damageKind = own.damageKind;
                shooterCode = unit->GetCode();
            }
        }
    }
    const uint32_t missileCode = GetMissileEffectCode(attack, shooterCode, mOwner);
    const int32_t combat = GetCombat(kCurrentValue);
    MapSprite* targetSprite = target != nullptr ? target->GetSprite() : nullptr;
    MissileSprite* missile =
        targetSprite != nullptr
            ? new MissileSprite(missileCode, mSprite, targetSprite, combat, shot.missileParameter, -1)
            : MissileSprite::MissileSpriteToPoint(missileCode, mSprite, shot.pointX, shot.pointY, combat,
                                                  shot.missileParameter, -1);
    missile->Launch();
    missile->SetDamage(attack.damageKind, shot.damage);
    gScene->AddToActiveList(missile);
}

// Halving comes before the speed penalty, so speed counts in full at close range. Skill 9 against
// an adjacent unit of speed 12 gives 9 / 2 = 4, then 4 - 2 = 2, and entry 2 of the table is 25
// percent. Targets that are not units skip both steps.
int16_t Building::ComputeHitChance(const GameObject* target) const {
    int32_t skill = GetCombat(kCurrentValue);
    const MapSprite* to = target != nullptr ? target->GetSprite() : nullptr;
    const Unit* unit = ObjectCast<Unit>(target);
    if (unit != nullptr && to != nullptr) {
        // A target at the tower's foot is hard to hit from above.
        if (mSprite != nullptr && std::abs(mSprite->GetTileColumn() - to->GetTileColumn()) <= 1 &&
            std::abs(mSprite->GetTileRow() - to->GetTileRow()) <= 1) {
            skill /= 2;
        }
        skill += unit->GetSpeed(kCurrentValue) / kSpeedHitDivisor;
    }
    return kTowerHitChance[std::clamp<int32_t>(skill, 0, 25)];
}

bool Building::IsHitBy(uint32_t missileCode) {
    for (const char* code : {"EMA0", "EMA1", "EMA2", "EMA3", "EMA4", "EMA5", "EMM3"}) {
        if (MakeFourCharCode(code) == missileCode) return true;
    }
    return false;
}

void Building::GarrisonUnit(Unit* unit) {
    // A full tower ignores the call and leaves the unit untouched.
    if (unit == nullptr || mCrew > kGarrisonCapacity - 1) return;
    if (mCrew < 0) mCrew = 0;
    unit->EnterContainer();
    // The id goes into the first unused place before the count rises, which keeps the used entries
    // together at the front.
    mGarrison[mCrew] = static_cast<int16_t>(unit->GetId());
    ++mCrew;
    unit->SetGarrisoned(true);
    if (mOwner == gLocalPlayer) {
        if (unit->IsSelected() && gObjects != nullptr) {
            (void)unit->Deselect();
            // If the unit was the whole selection, the tower is selected in its place, so the
            // player is not left with nothing selected.
            if (gObjects->GetSelectionCount() == 0) (void)Select(false);
        }
        PlayThrottled(gGarrisonSoundTime, "Garrison.wav", mSprite);
    }
    gInterfaceHooks->ObjectChanged(PanelEvent::Changed, mOwner, mId);
}

// Index -1 lets everyone out, and 0 to mCrew - 1 lets out one unit. The garrison is not changed
// here: the ids are copied into a message, and UngarrisonUnit takes each unit off the list.
void Building::Ungarrison(int32_t index, bool falling) {
    if (mCrew <= 0 || index >= mCrew || index < -1 || mSprite == nullptr) return;
    UngarrisonRecord record;
    record.towerId = static_cast<int16_t>(mId);
    record.owner = static_cast<uint8_t>(mOwner);
    record.falling = falling ? 1 : 0;
    int32_t x = mSprite->GetTileColumn();
    int32_t y = mSprite->GetTileRow() + kExitRowsBelow;
    if (gObjects != nullptr) {
        const FreeCell cell = gObjects->FindFreeCell(x, y, kExitMovementClass, nullptr, 0, 0, nullptr, kExitSize);
        // A negative x means that no free cell was found, and the default cell below the tower is
        // kept.
        if (cell.x >= 0) {
            x = cell.x;
            y = cell.y;
        }
    }
    record.x = Saturate(x, 255);
    record.y = Saturate(y, 255);
    if (index < 0) {
        record.count = static_cast<uint8_t>(std::min<int>(mCrew, kGarrisonCapacity));
        for (int i = 0; i < record.count; ++i) record.unitIds[i] = mGarrison[i];
    } else {
        record.count = 1;
        record.unitIds[0] = mGarrison[index];
    }
    SendUngarrison(record);
}

// Searches for a free cell again round the position passed in, then takes the unit off the list
// and puts it back on the map with no orders and in the idle state.
void Building::UngarrisonUnit(Unit* unit, int32_t x, int32_t y) {
    if (unit == nullptr) return;
    if (gObjects != nullptr) {
        const FreeCell cell = gObjects->FindFreeCell(x, y, kExitMovementClass, nullptr, 0, 0, nullptr, kExitSize);
        if (cell.x >= 0) {
            x = cell.x;
            y = cell.y;
        }
    }
    const int16_t id = static_cast<int16_t>(unit->GetId());
    const int count = std::clamp<int>(mCrew, 0, kGarrisonCapacity);
    for (int i = 0; i < count; ++i) {
        if (mGarrison[i] != id) continue;
        // Closes the gap so that the used entries stay at the front: with three units inside, 5,
        // 9, 12 without 9 becomes 5, 12, -1. The loop stops after one match, so mCrew drops by one
        // at most.
        for (int j = i; j + 1 < count; ++j) mGarrison[j] = mGarrison[j + 1];
        mGarrison[count - 1] = -1;
        --mCrew;
        break;
    }
    unit->SetGarrisoned(false);
    unit->LeaveContainer(x, y);
    if (unit->GetSprite() != nullptr) unit->GetSprite()->Invalidate();
    // The current order is finished before the list is cleared, because clearing first would leave
    // no head to finish.
    if (OrderNode* head = unit->Orders().Head()) (void)unit->FinishOrder(head);
    unit->Orders().Clear();
    unit->SetState(kObjectStateIdle);
    gInterfaceHooks->ObjectChanged(PanelEvent::Changed, unit->GetOwner(), unit->GetId());
    gInterfaceHooks->ObjectChanged(PanelEvent::Changed, mOwner, mId);
    if (mOwner == gLocalPlayer) PlayThrottled(gUngarrisonSoundTime, "UnGarrison.wav", mSprite);
}
