#pragma once
// A unit, creature or hero on the map. Only what the rules ask of it so far; the unit code adds
// orders, movement, and the bonuses of upgrades, effects and weather to the queries below.

#include "rules/AttackValues.h"
#include "rules/DefenseRows.h"
#include "rules/UnitStats.h"
#include "world/GameObject.h"
#include "world/OrderQueue.h"
#include "world/TimedEffectList.h"

#include <cstdint>

inline constexpr int kHeroSkillSlotCount = 8;
inline constexpr int16_t kNoHeroSkill = -1;
// Mode of the value queries: 0 the stored value, 1 the current value with its bonuses.
inline constexpr int16_t kStoredValue = 0;
inline constexpr int16_t kCurrentValue = 1;
inline constexpr int kTransportCapacity = 8;

class Unit : public GameObject {
public:
    // Enters the id table unless a saved game is being loaded (its loader registers every unit
    // once all exist).
    Unit(int32_t id, int16_t owner, const UnitStats& stats);

    int16_t GetKind() const override { return kObjectKindUnit; }

    UnitStats& Stats() { return mStats; }
    const UnitStats& Stats() const { return mStats; }
    // A player's hero, whose mana lives in the player's record.
    bool IsHero() const { return mStats.heroFlag != 0; }

    int16_t GetHitPoints() const override { return mStats.hitPoints; }
    virtual int16_t GetCombat(int16_t mode) const { return mStats.combat; }
    void GetAttackValues(AttackValues& out, int16_t mode) const override { out = mStats.attack; }
    void GetDefense(DefenseRows& out, int16_t mode) const override { out = mStats.defense; }
    virtual int16_t GetResistance(int16_t mode) const { return mStats.resistance; }
    // Outright-kill chance in percent: 4 for each of the hero skills 15 and 58-61 a hero holds.
    virtual int16_t GetKillChance() const;
    virtual int16_t GetHeroSpellcraft(int16_t mode) const { return mHeroSpellcraft; }
    virtual int16_t GetHeroAttribute11(int16_t mode) const { return mHeroAttribute11; }
    // Recomputes the target search radius; the least form keeps no radius yet.
    virtual void UpdateSightRange() {}

    // --- path grid footprint (UnitFootprint.cpp) ---
    // Takes the footprint cells round the sprite's tile on the unit's layer (air for fliers)
    // where no object stands yet, while the unit is registered, on the map and alive.
    void OccupyCells(int32_t unused) override;
    // Leaves every cell the unit holds.
    void ClearFootprint();
    // Whether the unit stays in the way of a path search of that player. Until units carry
    // paths none is known to step aside, so every unit does.
    virtual bool BlocksPathOf(int16_t player) const { return true; }

    int16_t GetMana() const { return mMana; }
    int16_t GetMaxMana() const { return mMaxMana; }
    void SetMana(int16_t mana, int16_t maxMana);
    bool HasMana(int16_t amount) const { return mMana >= amount && mMaxMana > 0; }

    // The byte Unit::ApplyDamage sets to 1, and the counter of the once-only removal of up to four
    // units (which a transport uses to count its passengers).
    uint8_t GetDamageFlag() const { return mDamageFlag; }
    void SetDamageFlag(uint8_t flag) { mDamageFlag = flag; }
    int16_t GetActionCounter() const { return mActionCounter; }
    void SetActionCounter(int16_t counter) { mActionCounter = counter; }

    // The hero's eight skill slots, each a skill id or kNoHeroSkill.
    bool HasHeroSkill(int16_t skillId) const;
    void SetHeroSkill(int slot, int16_t skillId);
    void SetHeroAttributes(int16_t spellcraft, int16_t attribute11);

    // The attack sound variant for the current target, kept while the unit has none.
    virtual int16_t GetAttackSoundVariant() const { return mAttackSoundVariant; }
    void SetAttackSoundVariant(int16_t variant) { mAttackSoundVariant = variant; }

    TimedEffectList& TimedEffects() { return mTimedEffects; }
    const TimedEffectList& TimedEffects() const { return mTimedEffects; }

    // The order queue (its head is the current order) and the current action.
    OrderQueue& Orders() { return mOrders; }
    const OrderQueue& Orders() const { return mOrders; }
    OrderNode& Action() { return mAction; }
    // The object the unit fights or visits, and the one its last blow hit here.
    GameObject* GetTarget() const { return mTarget; }
    void SetTarget(GameObject* target) { mTarget = target; }
    GameObject* GetHitObject() const { return mHitObject; }
    void SetHitObject(GameObject* object) { mHitObject = object; }
    // Travelling in a transport; inside the building its visit order reached.
    bool IsAboard() const { return mAboard != 0; }
    void SetAboard(bool aboard) { mAboard = aboard ? 1 : 0; }
    bool HasVisited() const { return mVisited != 0; }
    void SetVisited(bool visited) { mVisited = visited ? 1 : 0; }
    // A transport's passengers: the first CarriedCount() ids of kTransportCapacity.
    int16_t& CarriedCount() { return mCarriedCount; }
    int16_t* Passengers() { return mPassengers; }
    int16_t GetStance() const { return mStance; }
    void SetStance(int16_t stance) { mStance = stance; }
    // Who leads a selection: 10000 for heroes, else from combat, speed and hit points.
    int16_t GetWorth() const { return mWorth; }
    void SetWorth(int16_t worth) { mWorth = worth; }
    uint32_t GetAbilityMask() const { return mAbilityMask; }
    void SetAbilityMask(uint32_t mask) { mAbilityMask = mask; }
    // The army size the unit takes: 0 for heroes and units without hit points.
    int16_t GetPopulation() const;
    // Heroes have none until the hero values reach the unit; a computer player's unit 10, else 8.
    virtual int16_t GetCommandRadius(int16_t mode) const;

    // A blocked unit's wait, counted down by the object manager's scene-tick pass: true exactly
    // when the last tick ran out.
    bool CountDownWait();
    // Leaves the waiting list; resuming runs the order state machine again, else the unit idles.
    void StopWaiting(bool resume);
    // The order state machine after a step or animation ends; the least form has no orders to run.
    virtual bool OnStepFinished(int32_t mode) { return false; }
    // A neutral head of livestock's idle wander; livestock does not wander yet.
    virtual void WanderLivestock() {}
    // Host migration starts every hit-point update sequence again.
    void ResetNetSequences();
    // Takes the unit out of play (petrification, capture, removal): deselected, hidden, dead, its
    // sprite left to the scene's active list. The kill is not credited until kills are counted.
    void RemoveFromPlay(bool creditKill);

private:
    UnitStats mStats;
    int16_t mMana = 0;
    int16_t mMaxMana = 0;
    uint8_t mDamageFlag = 0;
    int16_t mActionCounter = 0;
    int16_t mHeroSkills[kHeroSkillSlotCount];
    int16_t mHeroSpellcraft = 0;
    int16_t mHeroAttribute11 = 0;
    int16_t mAttackSoundVariant = 0;
    TimedEffectList mTimedEffects;
    OrderQueue mOrders;
    OrderNode mAction;
    GameObject* mTarget = nullptr;
    GameObject* mHitObject = nullptr;
    uint8_t mAboard = 0;
    uint8_t mVisited = 0;
    int16_t mCarriedCount = 0;
    int16_t mPassengers[kTransportCapacity];
    int16_t mStance = 0;
    int16_t mWorth = 0;
    uint32_t mAbilityMask = 0;
    int32_t mHitPointSequence = 0;
    int32_t mStatusSequence = 0;
    int32_t mConditionsTime = 0;
};
