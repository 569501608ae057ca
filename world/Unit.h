#pragma once
// A unit, creature, hero or head of livestock on the map. The class is implemented in several
// files, one group of methods each (the section headings name them); the record's fields sit in
// the private part, the plain groups of them in UnitRecord.h.

#include "rules/AttackValues.h"
#include "rules/DefenseRows.h"
#include "rules/UnitStats.h"
#include "world/GameObject.h"
#include "world/OrderNode.h"
#include "world/OrderQueue.h"
#include "world/TimedEffectList.h"
#include "world/UnitRecord.h"
#include "world/WorldVocabulary.h"

#include <cstdint>

class PathSearch;
struct BuildOption;
struct UnitType;

// Mode of the value queries: 0 the stored value, 1 the current value with its bonuses.
inline constexpr int16_t kStoredValue = 0;
inline constexpr int16_t kCurrentValue = 1;
inline constexpr int kTransportCapacity = 8;
// The third mode of the value queries: the bonus over the type's base value.
inline constexpr int16_t kBonusValue = 2;
// The longest build menu: four tiers of a race, then the tower, three walls and the gate.
inline constexpr int kUnitBuildListCapacity = 14;
// Construction ids: take the next id of the player's block, or none at all.
inline constexpr int32_t kAllocateUnitId = -1;
inline constexpr int32_t kNoUnitId = -2;
inline constexpr int16_t kMaxUnitLevel = 7;
inline constexpr int16_t kHeroWorth = 10000;
// The current action's kind: the kind of the order it carries out.
inline constexpr int16_t kActionWait = kOrderWait;
inline constexpr int16_t kActionWalk = kOrderMove;
inline constexpr int16_t kActionPlace = kOrderBuild;
inline constexpr int16_t kActionFight = kOrderAttack;
inline constexpr int16_t kActionConvert = kOrderConvert;
inline constexpr int16_t kActionCast = kOrderCast;
inline constexpr int16_t kActionMerge = kOrderMerge;
inline constexpr int16_t kActionVisit = kOrderVisit;
// Stances.
inline constexpr int16_t kStanceKeepAway = 0;
inline constexpr int16_t kStanceEngage = 1;
inline constexpr int16_t kStanceEngageAndReturn = 2;
inline constexpr int16_t kStanceRoam = 4;
// The stats name of an illusion made by a spell.
inline constexpr const char* kIllusionName = "Illusion_Data_Only";
// A return point given as "the unit's own cell", and an order without one.
inline constexpr int32_t kNoReturnCell = -1;

class Unit : public GameObject {
public:
    static constexpr int16_t kKind = kObjectKindUnit;

    // --- construction and destruction (Unit.cpp) ---
    // id: kAllocateUnitId takes the next id of the player's block, kNoUnitId keeps -1 (the unit
    // is then never found through the id table), anything else is kept. Enters the id table
    // unless a saved game is being loaded (its loader registers every unit once all exist).
    Unit(const UnitStats& stats, int16_t player, MapSprite* sprite, int32_t id, uint8_t retinueMember,
         int16_t retinueIndex);
    // A unit whose sprite is attached later (tools and tests): its type row is the stats' one.
    Unit(int32_t id, int16_t owner, const UnitStats& stats);
    ~Unit() override;

    int16_t GetKind() const override { return kObjectKindUnit; }
    // Clears the footprint, stops the looping sound, empties the orders, lets go of the side's
    // hero slot and of a building's worker slot, then leaves the lists.
    void Remove() override;
    // Whether the unit still counts as in play for the viewing player.
    bool IsTargetable(int16_t viewingPlayer) const override;
    // Takes the unit out of play (petrification, capture, death in a container): deselected,
    // hidden, dead, off its cells, its sprite left to the scene's active list.
    void RemoveFromPlay(bool creditKill);

    // --- selection and formation (Unit.cpp) ---
    bool Select(bool playVoice) override;
    bool SelectInRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1) override;
    bool ToggleSelect(bool playVoice) override;
    bool Deselect() override;
    bool DeselectIfSelected() override;
    void SetFormationLeader(int32_t id);
    void ClearFormationLeader() { mFormation.hasLeader = 0; }
    bool HasFormationLeader() const { return mFormation.hasLeader != 0; }
    int32_t GetFormationLeaderId() const { return mFormation.leaderId; }
    // Only for the local player's units that keep formation: whether the leader is selected.
    bool IsFormationLeaderSelected() const;
    void RotateFormationRight();
    void RotateFormationLeft();
    void SetFormationShape(uint8_t shape) { mFormation.shape = shape; }
    void SetFormationFacing(uint8_t facing) { mFormation.facing = facing; }
    UnitFormation& Formation() { return mFormation; }
    const UnitFormation& Formation() const { return mFormation; }

    // --- names and boarding (Unit.cpp) ---
    // The unit's own name when it has one (in the tutorial only for heroes), else its type's.
    const char* GetDisplayName() const;
    bool CanBoardTransport() const;
    // The row in gUnitTypes, found from the sprite's code at construction; null off the table.
    const UnitType* Type() const;
    int16_t GetTypeIndex() const { return mTypeIndex; }
    void SetTypeIndex(int16_t index) { mTypeIndex = index; }
    // The sprite's code, 0 without a sprite.
    uint32_t GetCode() const;
    bool IsIllusion() const;

    UnitStats& Stats() { return mStats; }
    const UnitStats& Stats() const { return mStats; }
    // A player's hero, whose mana lives in the player's record.
    bool IsHero() const { return mStats.heroFlag != 0; }

    // --- hit points and mana (UnitRegeneration.cpp) ---
    int16_t GetHitPoints() const override { return mStats.hitPoints; }
    // Named units: mode 0 and 1 the maximum; others: 0 the type's base, 1 the maximum, 2 the
    // bonus over the base; other modes 0.
    int16_t GetMaxHitPoints(int16_t mode) const override;
    // now 0 stands for the current game time. True when the hit points changed.
    bool RegenerateHitPoints(int32_t now);
    int32_t GetHitPointTime() const { return mHitPointTime; }
    void SetHitPointTime(int32_t time) { mHitPointTime = time; }
    // 0-7 for the panel's bar; -1 for a unit without mana.
    int16_t GetManaBarLevel() const;
    int16_t GetMana() const { return mMana; }
    int16_t GetMaxMana() const { return mMaxMana; }
    // A plain setter of both values, for research and set-up.
    void SetMana(int16_t mana, int16_t maxMana);
    // The executor of the mana message: sets the mana and tells the panel.
    void SetMana(int16_t mana);
    bool HasMana(int16_t amount) const { return mMana >= amount && mMaxMana > 0; }
    void SpendMana(int16_t amount);
    // True when a mana point was added (to the side's pool for a hero).
    bool RegenerateMana(int32_t now);
    int32_t GetManaTime() const { return mManaTime; }
    void SetManaTime(int32_t time) { mManaTime = time; }

    // --- the once-a-second update (UnitUpdate.cpp) ---
    bool Update(int32_t now) override;

    // --- quests (UnitQuest.cpp) ---
    // Stores the quest in the owner's slot with its deadline and giver; nothing while the slot
    // holds a quest.
    void TakeQuest(const struct QuestRecord& quest, class Building* site);
    // The held quest's own timer: a slot past its deadline, or whose giver is gone from player
    // 6's objects, is cleared (announcement 21). True when it was cleared.
    bool UpdateHeldQuest(int32_t now);

    // --- path grid footprint (UnitFootprint.cpp) ---
    // Takes the footprint cells round the sprite's tile on the unit's layer (air for fliers)
    // where no object stands yet, while the unit is registered, on the map and alive.
    void OccupyCells(int32_t unused) override;
    // Leaves every cell the unit holds.
    void ClearFootprint();
    // Whether the unit stays in the way of a path search of that player (UnitMovement.cpp): only
    // a living ally walking a move, patrol or attack path, neither fighting nor waiting, steps aside.
    virtual bool BlocksPathOf(int16_t player) const;

    // --- livestock (UnitLivestock.cpp) ---
    // A neutral head of livestock's idle wander, called by the object manager's pass.
    virtual void WanderLivestock();
    // Sheep, cows and goats.
    bool IsLivestock() const;

    // --- special states (UnitSpecialStates.cpp) ---
    // The sprite code's ability mask, and the poison and disease immunities it gives.
    void RefreshAbilityMask();
    // What the unit's race answers to a condition class 1-6 (5 poison, 6 disease): bit 1 immune,
    // the other bits as the conditions read them; 0 nothing.
    int32_t HasAbility(int32_t effectClass) const;
    // Empowerment, worth, special ability and a caster type's starting mana.
    void InitSpecial();
    // The end of empowerment: the flag cleared, its effect sprite detached and destroyed.
    void EndEmpowerment();
    void SetInvisible(bool invisible, int32_t end);
    // On: 120 s of immunity to every condition for 20 of resource 0 (paid unless the owner is a
    // computer player), only for a unit that can be empowered and whose owner holds 20. Off ends it.
    void SetEmpowered(bool on);
    // Signed bonuses to defence, speed and resistance until end (game time).
    void StartTimedBonus(int32_t end, int8_t defenceBonus, int8_t speedBonus, int8_t resistanceBonus);
    // On death, on the controlling machine: asks the host (kMapItemDropMessage) to lay the hero's items
    // around the unit's cell; the local player's item panels close first.
    void DropCarriedItems();
    // Ends a conversion and drops a conversion order (kinds 7 and 12) from the queue.
    void StopConversion();
    void CancelConversion() { StopConversion(); }
    // The end callback of the control panel's unit talk video: the clip is forgotten, the
    // excluded rectangle cleared and the panel redrawn.
    static void EndUnitTalkVideo();
    // A resource 2 a tick for the "AEAX" unit; every other unit yields nothing.
    void ProduceResources(int16_t* rates, int16_t* caps, bool apply, int16_t multiplier,
                          const uint8_t* atLimit) override;

    // --- experience and levels (UnitExperience.cpp) ---
    // Experience from kills and spells; heroes keep theirs in the side's record and gain nothing
    // here. Reaching a threshold gains levels (several at once), shown and heard for the local
    // player, and the panel is told.
    void AddExperience(int32_t points);
    // The stat gains of the unit's level-gain class for each level from newLevel - count + 1 to
    // newLevel, then the caps.
    void ApplyLevelGains(int16_t newLevel, int16_t count);
    // The experience a level needs (levels 1-7), INT32_MAX above 7.
    static int32_t ExperienceForLevel(int16_t level);

    // --- conversion (UnitConversion.cpp) ---
    // Modes of StartConversion: convert now replacing the queue, append an approach-then-convert
    // order, convert now in front of the queue.
    static constexpr int32_t kConvertNow = 0;
    static constexpr int32_t kConvertAfterQueue = 1;
    static constexpr int32_t kConvertFirst = 2;
    // Whether the unit can convert, with its duration in seconds and its radius (either out
    // pointer may be null; the seconds' research and tutorial steps run only when asked).
    bool GetConversionParams(int32_t* seconds, int16_t* radius) const;
    // 1-100 while a conversion runs, 0 otherwise.
    int32_t GetConversionProgress() const;
    // Starts a conversion of the hostile and neutral buildings in the unit's radius; false when
    // the unit cannot convert or nothing is in range (the local player is told).
    bool StartConversion(int32_t mode);
    // The end of a conversion order: with its time over the holds are released and the buildings
    // in the radius go to the host for their new owner; a conversion still running stops.
    void FinishConversionOrder();

    // --- blows (UnitDamage.cpp) ---
    // The sprite's blow landing on a unit or building: on the host the damage is dealt, on the
    // other machines only the hit shows. Always true.
    bool Attack(GameObject* target) override;
    // Host only: the hit points the blow leaves, poison and disease rolls, the blow's special type
    // (1 timed boost, 3 petrify a unit it kills, 4 an effect at the target), then the hit applied.
    bool DealDamage(GameObject* target, int16_t damage, int16_t specialType, int32_t specialValue) override;
    // The resistance a condition's saving throw meets (poison, disease and the fear-type auras):
    // better for a race the condition favours, worse for one it hurts, none for one it takes at
    // once. Immunity is the caller's to test.
    int32_t GetConditionResistance(int32_t conditionClass) const;
    // The object the next ApplyHitObject hits (its hit points to leave reset to 0).
    void SetHitObject(GameObject* object);
    void SetHitObjectHitPoints(int16_t hitPoints) { mTargeting.hitObjectHitPoints = hitPoints; }
    // On the host, the hit object takes its new hit points from this unit.
    void ApplyHitObject();
    // The host's word on the unit's hit points: a kind-62 effect revives at 0, kHitPointsMessage tells
    // every machine, blood shows and a computer player hears of the damage.
    void SetHitPoints(int16_t hitPoints, GameObject* attacker, int32_t flag) override;
    // Blood particles of a blow seen on a machine that does not decide damage.
    void SpawnHitEffect(int16_t damage);
    // Every machine's reaction to kHitPointsMessage: empowerment wish, conversion broken, life drain of
    // the attacker (host), fleeing, regeneration and music, death; alerts out of view.
    void ApplyDamage(GameObject* attacker, int16_t loss);
    // kHitPointUpdateMessage: this unit heals by amount on every machine.
    void SendLifeDrain(int16_t amount);
    // Counts the kill for the attacker's side (UnitDeath.cpp).
    void CreditKill(GameObject* attacker);

    // --- conditions, the timed boost and petrification (UnitConditions.cpp) ---
    // Poison and disease drain a hit point per interval from the next one on; disease also ends
    // its combat penalty when it goes. No change when the state is already as asked.
    void SetPoisoned(bool on);
    void SetDiseased(bool on);
    // Poison and disease exclude each other, and neither takes a unit whose own attack carries it.
    bool CanBePoisoned() const;
    bool CanBeDiseased() const;
    // kConditionsMessage: the conditions the host decided, to every machine.
    void SendConditions();
    // The six condition bytes, the aura countdown and flags as kConditionsMessage lays them out (bytes 6-15).
    void GetConditions(uint8_t record[10]) const;
    // Other machines take the host's conditions unless an as new or newer record came; a unit
    // that became stunned here stops.
    void ApplyConditions(const uint8_t record[10], int32_t time);
    // A spell's condition (aura bit 1, 2, 4 or 8) for a number of aura passes the race's answer
    // sets; false when the race is immune, true and nothing changed for any other bit. Bit 2 stuns.
    bool ApplyCondition(int16_t bit);
    // Levels 0-2: hit points paid per tick for a while; a lower level replaces a running boost.
    void StartTimedBoost(int16_t level);
    // Turned to stone by the attacker's blow: out of play, then dead.
    void Petrify(int16_t attackerPlayer, int32_t attackerId);

    // --- death (UnitDeath.cpp) ---
    // The unit dies on this machine: statistics, the killer's rewards, the hero rules, quests,
    // livestock caught; its sprite plays the death and the id leaves the table (on the host
    // tombstoned and announced with kObjectStateMessage). A second call does nothing.
    void Die(GameObject* killer);
    bool HasDied() const { return mDied != 0; }

    // --- hero death rules (UnitHeroDeath.cpp) ---
    // Rule 2: the current hero goes back into "HeroData.xcr" with the points of its level.
    void SaveHeroAfterDefeat();
    // Rule 3: the current hero leaves "HeroData.xcr", its roster line and its saved games. False
    // when the roster index is missing or damaged; nothing after the entry's removal is done then.
    bool DeleteHeroAfterDeath();

    // --- actions at animation frames (UnitAction.cpp) ---
    // Code 2, the missile frame of a blow: the missile flies (or a blow of range 0 lands at once);
    // code 7, the cast frame: the pending spell goes off (without one it counts as code 2).
    void DoAction(int32_t actionCode) override;

    // Recomputes the target search radius (Targeting().searchRadius): the range with its upgrade,
    // plus 1, at least 8. Research completion calls it.
    virtual void UpdateSightRange();

    // --- saving (UnitSave.cpp) ---
    static constexpr uint32_t kSavedRecordSize = 312;
    // "SDAA" (the record below), an "SSPC" per timed effect, then the order queue; false at the
    // first failed write.
    bool Save(FILE* file) override;
    // The "SDAA" record as the unit stands; bytes without a field are 0.
    void EncodeSavedRecord(uint8_t (&record)[kSavedRecordSize]) const;
    // A record whose carried count fits the passenger places, whose sprite-action slots hold
    // known kinds, whose pending cast names a spell, running boost a level 0-2 and retinue member
    // an entry; nothing else in it indexes a table.
    [[nodiscard]] static bool IsValidSavedRecord(const uint8_t (&record)[kSavedRecordSize]);
    // Copies a checked record back after the reader rebuilt the unit from its sprite's chunk; the
    // selection, the last target and the message sequences keep their constructor values. A
    // waiting unit goes back on the waiting list with a wait action.
    void Load(const uint8_t (&record)[kSavedRecordSize]);
    // In a tower's garrison.
    bool IsGarrisoned() const { return mGarrisoned != 0; }
    void SetGarrisoned(bool garrisoned) { mGarrisoned = garrisoned ? 1 : 0; }

    // --- combat values (UnitCombatValues.cpp) ---
    // Modes of these and the statistics below: kStoredValue the unit's own value, kCurrentValue
    // with every modifier (day and night, weather, disease, leadership, upgrades, effects, items,
    // boosts, race affinity, auras), kBonusValue the bonus over the type's base value (a named
    // unit has no base, so it counts the modifiers alone). Combat and speed are at least 1.
    int16_t GetCombat(int16_t mode) const;
    int16_t GetSpeed(int16_t mode) const;
    int16_t GetCurrentSpeed() const { return GetSpeed(kCurrentValue); }
    // The pace of the walk step: the group's common speed while walking with a group, else the
    // current speed.
    int16_t GetStepSpeed() const;
    // Percent 1-99 that this unit's missile hits the target (null: a point on the ground).
    int16_t ComputeHitChance(const GameObject* target) const;
    // Percent points of a spell of that school (0-8): 10 for units that are no heroes.
    int16_t GetSpellSuccessChance(int16_t school) const;
    // The unit's skill as worker and builder, 0 for units that are no workers; heroes 10.
    int16_t GetBuildSkill() const;
    // The interface's names for the build skill and the work value.
    int16_t GetBuildPower() const { return GetBuildSkill(); }
    int16_t GetWorkerKind() const { return GetWorkValue(); }
    // What the unit counts in a building's work crew: 0, 1 or 2.
    int16_t GetWorkValue() const;
    // The impact category of the current target (or the one the last attack message named),
    // kept for when the unit has none: 3 a building, 5 one that falls to rubble, else the type's.
    int16_t GetTargetCategory();
    int16_t GetSoundSet() const;
    int16_t GetMovementSound() const;

    // --- statistics and command lists (UnitStatistics.cpp) ---
    // A worker's build menu: category bit 2 the race's buildings up to the set-up level, bit 8 the
    // tower, walls and gate behind them. list holds kUnitBuildListCapacity options; with check
    // the side marks what it may and can afford. Returns the count, 0 for a non-worker.
    int16_t GetCommands(int16_t categories, BuildOption* list, int32_t check) override;
    // Rows 0-8 index the armour table, 9 is immune; modifiers never raise a row above 8.
    void GetDefense(DefenseRows& out, int16_t mode) const override;
    void GetAttackValues(AttackValues& out, int16_t mode) const override;
    int16_t GetResistance(int16_t mode) const;
    // Heroes: their radius with effects, items and research; others 8, a computer player's 10.
    virtual int16_t GetCommandRadius(int16_t mode) const;
    // What a hero's command radius adds to the side's population limit; 0 for others.
    int16_t GetPopulationBonus() const;
    // The army size the unit takes: 0 for heroes, units without hit points and the retinue.
    int16_t GetPopulation() const;
    // A hero's attributes from its side's record with their bonuses; 0 for other units.
    int16_t GetHeroAttribute0() const;
    int16_t GetHeroAttribute1() const;
    int16_t GetHeroAttribute2() const;
    int16_t GetHeroAttribute3() const;
    int16_t GetHeroRegeneration(int16_t mode) const;
    int16_t GetHeroLeadership(int16_t mode) const;
    int16_t GetHeroSpellcraft(int16_t mode) const;
    int16_t GetHeroSummoning(int16_t mode) const;
    // Other units: 5 for a converter, else 0.
    int16_t GetHeroConversion(int16_t mode) const;
    // The hero's price attribute.
    int16_t GetHeroAttribute11(int16_t mode) const;
    // Sets the spellcraft and price attribute in the hero's side record (set-up and tools).
    void SetHeroAttributes(int16_t spellcraft, int16_t attribute11);
    // The side's record for its hero on the map, the stats for every other unit.
    int16_t GetLevel() const;
    int32_t GetExperience() const;
    // Percent of a blow that kills outright or strikes specially.
    int16_t GetSpecialHitChance() const;
    int16_t GetLifeDrain() const;
    int16_t GetKillExperience() const;
    // Missiles of kinds 0-2 and 6 do no damage; missiles of kinds 0-2 do less.
    bool IsMissileImmune() const;
    bool IsMissileResistant() const;
    // The current attack has another damage kind than the unit's own, or range it lacks.
    bool HasModifiedAttack() const;
    // Hit points up to the maximum; the sprite is redrawn and the panel told.
    void SetHitPointsCapped(int16_t hitPoints);
    // kWalkStepCount step weights of the walk step.
    const uint8_t* GetWalkParams() const;

    // The byte Unit::ApplyDamage sets to 1, and the counter of the once-only removal of up to four
    // units (which a transport uses to count its passengers).
    uint8_t GetDamageFlag() const { return mDamageFlag; }
    void SetDamageFlag(uint8_t flag) { mDamageFlag = flag; }
    int16_t GetActionCounter() const { return mActionCounter; }
    void SetActionCounter(int16_t counter) { mActionCounter = counter; }
    // The flag of the unit-list message 515 ("PTHA" on an "AMIX"): once set, the panel no longer
    // offers the ability for the unit.
    bool IsListFlagSet() const { return mListFlag != 0; }
    void SetListFlag(bool on) { mListFlag = on ? 1 : 0; }
    // The units a merge gathers, the gathering unit first (-1 an empty place); the merge order of
    // the gathering unit waits for all of them at its cell.
    int32_t GetMergePartner(int index) const {
        return index >= 0 && index < kMergePartnerCount ? mMergePartners[index] : -1;
    }
    void SetMergePartner(int index, int32_t id) {
        if (index >= 0 && index < kMergePartnerCount) mMergePartners[index] = id;
    }

    // The attack sound variant for the current target, kept while the unit has none.
    virtual int16_t GetAttackSoundVariant() const { return mAttackSoundVariant; }
    void SetAttackSoundVariant(int16_t variant) { mAttackSoundVariant = variant; }

    // --- the record (fields of the unit's saved record, by group) ---
    TimedEffectList& TimedEffects() { return mTimedEffects; }
    const TimedEffectList& TimedEffects() const { return mTimedEffects; }
    // The order queue (its head is the current order) and the current action.
    OrderQueue& Orders() { return mOrders; }
    const OrderQueue& Orders() const { return mOrders; }
    OrderNode& Action() { return mAction; }
    const OrderNode& Action() const { return mAction; }
    // The path being walked, borrowed from the current order node.
    PathSearch* GetPath() const { return mPath; }
    void SetPath(PathSearch* path) { mPath = path; }
    // The object the unit fights or visits, and the one its last blow hit here.
    GameObject* GetTarget() const { return mTarget; }
    void SetTarget(GameObject* target) { mTarget = target; }
    GameObject* GetHitObject() const { return mHitObject; }
    UnitTargeting& Targeting() { return mTargeting; }
    const UnitTargeting& Targeting() const { return mTargeting; }
    int16_t GetStance() const { return mStance; }
    void SetStance(int16_t stance) { mStance = stance; }
    // Transports: passengers; livestock throwers: head carried; merging units: 1 once started.
    int16_t& CarriedCount() { return mCarriedCount; }
    int16_t GetCarriedCount() const { return mCarriedCount; }
    // A transport's passengers: the first CarriedCount() ids of kTransportCapacity.
    int16_t* Passengers() { return mPassengers; }
    const int16_t* Passengers() const { return mPassengers; }
    UnitConversion& Conversion() { return mConversion; }
    const UnitConversion& Conversion() const { return mConversion; }
    UnitCast& Cast() { return mCast; }
    const UnitCast& Cast() const { return mCast; }
    UnitConditions& Conditions() { return mConditions; }
    const UnitConditions& Conditions() const { return mConditions; }
    UnitBoost& Boost() { return mBoost; }
    const UnitBoost& Boost() const { return mBoost; }
    UnitBonus& Bonus() { return mBonus; }
    const UnitBonus& Bonus() const { return mBonus; }
    UnitSpecialStates& Special() { return mSpecial; }
    const UnitSpecialStates& Special() const { return mSpecial; }
    // Race bits and the bits tested by name (rules/AbilityMask.h), from the sprite's code.
    uint32_t GetAbilityMask() const { return mAbilityMask; }
    void SetAbilityMask(uint32_t mask) { mAbilityMask = mask; }
    // Travelling in a transport; inside the building its visit order reached.
    bool IsAboard() const { return mAboard != 0; }
    void SetAboard(bool aboard) { mAboard = aboard ? 1 : 0; }
    bool HasVisited() const { return mVisited != 0; }
    void SetVisited(bool visited) { mVisited = visited ? 1 : 0; }
    bool IsRetinueMember() const { return mRetinueMember != 0; }
    int16_t GetRetinueIndex() const { return mRetinueIndex; }
    // The type may convert (third letter of its code 'G').
    bool IsConverter() const { return mConverter != 0; }
    // Who leads a selection: 10000 for heroes, else from combat, speed and hit points.
    int16_t GetWorth() const { return mWorth; }
    void SetWorth(int16_t worth) { mWorth = worth; }
    // A step or attack received from another machine is being played.
    bool IsRemoteStepActive() const { return mRemoteStepActive != 0; }
    void SetRemoteStepActive(bool active) { mRemoteStepActive = active ? 1 : 0; }
    // A picture of the unit's own name exists.
    bool HasOwnPicture() const { return mOwnPicture != 0; }
    // [0] the remote animation playing, [1] the one waiting behind it.
    SpriteAction* SpriteActions() { return mSpriteActions; }
    const SpriteAction* SpriteActions() const { return mSpriteActions; }
    int32_t GetHitPointSequence() const { return mHitPointSequence; }
    void SetHitPointsSequence(int32_t sequence) { mHitPointSequence = sequence; }
    int32_t GetConditionsTime() const { return mConditionsTime; }
    void SetConditionsTime(int32_t time) { mConditionsTime = time; }
    // Host migration starts every hit-point update sequence again.
    void ResetNetSequences();

    // --- waiting (the walking code completes it) ---
    // A blocked unit's wait, counted down by the object manager's scene-tick pass: true exactly
    // when the last tick ran out.
    bool CountDownWait();
    // Leaves the waiting list; resuming runs the order state machine again, else the unit idles.
    void StopWaiting(bool resume);

    // --- movement along a path (UnitMovement.cpp) ---
    // Kinds of the remote sprite-action slots.
    static constexpr uint8_t kSpriteActionWalk = 1;
    static constexpr uint8_t kSpriteActionAttack = 2;
    static constexpr uint8_t kSpriteActionSpecial = 6;
    // The head order's current action, planning a fresh path where one is needed; false when the
    // order cannot go on.
    bool FollowPath();
    // The same at the end of a step, walking on along the unit's path.
    bool ContinuePath();
    // Aims an attack or boarding path at the target's new cell, once the target has moved by
    // more than an eighth of the distance.
    void RetargetPath(OrderNode& order);
    // Blocked: waits that many scene ticks (255, the byte -1, stands for 5) on the waiting list.
    void StartWaiting(int32_t ticks);
    void SetPendingSpriteAction(int32_t slot, const SpriteAction& record);
    // A step, blow or animation from the machine that runs the unit: true when it plays now
    // (slot 0, remote step active); otherwise it waits in slot 1, replacing what waited there,
    // so a remote unit never lags more than one animation behind.
    bool QueueRemoteSpriteAction(const SpriteAction& record);

    // --- orders: issuing and automatic behaviour (UnitOrderIssue.cpp) ---
    // returnPoint is a packed cell, or kNoReturnCell for the unit's own cell when hasReturnPoint
    // is set. False when a firm order refuses an automatic one.
    bool OrderMove(int32_t x, int32_t y, int16_t groupSpeed, uint8_t mode, bool automatic, QueuePlacement issue,
                   bool hasReturnPoint, int32_t returnPoint = kNoReturnCell);
    // True also when the target is refused (attack class, kind, fear); false without a target or
    // when a firm order refuses an automatic attack.
    bool OrderAttack(GameObject* target, int16_t groupSpeed, uint8_t mode, bool automatic, QueuePlacement issue,
                     bool hasReturnPoint, int32_t returnPoint = kNoReturnCell);
    // Waypoints as packed cells; every leg is planned first, and a leg that cannot be leaves the
    // queue as it was (false).
    bool OrderPatrol(const uint32_t* waypoints, int32_t count);
    // Heroes only. Front walks there first and then visits.
    bool OrderVisitHero(GameObject* building, QueuePlacement issue);
    // target: the 16-byte record for the spell dispatcher, or null. False while hidden.
    bool OrderCastSpell(int16_t spell, int16_t value, const uint8_t* target);
    // A plain replacing move; always false.
    bool MoveTo(int32_t x, int32_t y, int32_t unused) override;
    // Formation keeping and target picking by stance, on every think pass.
    bool Think() override;
    // Up to two hops of four cells away from the enemy.
    void KeepAway(GameObject* enemy);
    bool RunToRandomCell();

    // --- containers (UnitContainer.cpp) ---
    // Hidden inside a transport, tower or building: off its cells, its looping sound stopped.
    void EnterContainer() override;
    // Out again at the free cell nearest (x, y); x below 0 or the own tile means where it stood.
    void LeaveContainer(int32_t x, int32_t y) override;

    // --- tasks: issuing (UnitTasks.cpp) ---
    // Lay down a building of code with its footprint's middle column at x and top row at y. False
    // when a computer player's sector map already holds part of the footprint.
    bool OrderBuild(uint32_t code, int32_t x, int32_t y, QueuePlacement mode);
    // Build or repair, join the work crew of, or garrison the building (player, id); (x, y) is
    // where the free cell next to it is searched from. Garrisons take Replace and Append only.
    bool OrderRepair(int16_t player, int32_t buildingId, int32_t x, int32_t y, QueuePlacement mode);
    bool OrderWorkAt(int16_t player, int32_t buildingId, int32_t x, int32_t y, QueuePlacement mode);
    bool OrderGarrison(int16_t player, int32_t towerId, int32_t x, int32_t y, QueuePlacement mode);
    // x or y below 0 stands for the transport's own cell. Replace and Append only.
    bool OrderBoard(int16_t player, int32_t transportId, QueuePlacement mode, int32_t x, int32_t y);
    // On a transport: fetch the unit (player, id) at a meeting cell next to it, written to the
    // out pointers (either may be null); the unit's boarders heading elsewhere are sent there.
    bool OrderPickUp(int16_t player, int32_t unitId, int32_t* outX, int32_t* outY);

    // --- tasks: arrival (UnitBuildTasks.cpp) ---
    // Run by ExecuteOrder at the order's place; each only tests and sends its message. False
    // when the task cannot be done, which drops the order.
    bool PlaceBuilding(uint32_t code, int32_t x, int32_t y);
    bool StartRepair(int16_t player, int32_t buildingId, int32_t x, int32_t y);
    bool StartWorkAt(int16_t player, int32_t buildingId, int32_t x, int32_t y);
    bool StartGarrison(int16_t player, int32_t towerId, int32_t x, int32_t y);

    // --- transports (UnitTransport.cpp) ---
    // A transport carries kTransportCapacity places; a passenger takes its size, at least 1.
    bool IsTransport() const;
    int16_t GetPassengerSize() const;
    bool IsCarrying(int16_t unitId) const;
    // Places taken by passengers that still exist; ids that name nothing leave the list.
    int32_t CountTakenPlaces();
    static bool IsTransportFull(Unit* transport);
    // Arrival of a board order: the transport must carry and have room; sends 519.
    bool StartBoard(int16_t player, int32_t transportId);
    // On a transport: mode 1 with orders queues an unload; otherwise unload now (index -1 every
    // passenger, 0-7 one by the panel's ranking) when land lies near. Sends 520.
    bool StartUnload(int16_t mode, int16_t index);
    // kBoardTransportMessage on every machine: the boarder goes inside when there is still room.
    static void BoardTransport(Unit* transport, Unit* unit);
    // kUnloadPassengerMessage on every machine: the passenger comes out at the free cell nearest (x, y).
    static void UnloadPassenger(Unit* transport, Unit* passenger, int32_t x, int32_t y);

    // --- orders: the state machine (UnitOrders.cpp) ---
    // Takes orders from the head until one gives an action and starts it; false when the queue
    // ran out and the unit idles.
    bool StartNextOrder();
    bool IsOrderDone(OrderNode& order);
    // Carries out the current action; false for a dead unit.
    bool ExecuteOrder();
    // The clean-up of an order that ends; it stays in the queue.
    bool FinishOrder(OrderNode* order);
    // After a step or animation ends (mode 3: nothing for the unit's own orders); a remote unit
    // plays its pending animation. True when nothing more is to be done.
    virtual bool OnStepFinished(int32_t mode);

private:
    // Order helpers (UnitOrders.cpp, UnitOrderIssue.cpp).
    void StopLoopSound();
    void ForgetAutoTarget();
    void StopFollowingUnlessLeaderSelected();
    void SetReturnPoint(OrderNode& node, bool hasReturnPoint, int32_t returnPoint) const;
    PathSearch* PlanLeg(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY);
    // A finished head order leaves: a patrol leg is planned again and goes to the back, any other
    // is dropped. True when an approach order's conversion started instead.
    bool RetireHeadOrder(OrderNode* head);
    bool ReplayNextSpriteAction();
    // Task helpers (UnitTasks.cpp): the free cell next to (x, y) for this unit's movement and
    // size, from its own cell (false: none); a task node with its walk, by the task modes.
    bool FindTaskCell(int32_t x, int32_t y, int16_t& cellX, int16_t& cellY) const;
    bool IssueTaskAt(OrderNode node, QueuePlacement mode, bool stopFirst, bool allowFront);
    // Movement helpers (UnitMovement.cpp).
    bool AttackBlocker(const OrderNode& order);
    PathSearch* PlanFreshPath(OrderNode& order, int32_t toX, int32_t toY, GameObject* ignored, bool avoidUnits);
    void DropPath(OrderNode& order);
    // The next step of the current path for a move or patrol: wait on the own cell, attack a
    // blocker or walk on; false when the search gave up.
    bool TakePathStep(OrderNode& order, uint32_t own);
    bool StepTowardTarget(OrderNode& order, bool fresh);
    bool StepTowardBuilding(OrderNode& order, bool fresh);
    bool StepTowardTransport(OrderNode& order, bool fresh);
    void ExecuteMerge();
    int16_t FightFacing(const GameObject* target) const;

    void InitRecord(MapSprite* sprite, uint8_t retinueMember, int16_t retinueIndex);
    // The "SDAA" record's layout over the fields below (UnitSave.cpp).
    struct SavedRecord;
    // The cells OccupyCells took last, so that they can be left without the sprite (which the
    // world deletes before the unit).
    void ClearHeldCells();

    UnitStats mStats;
    int16_t mTypeIndex = 0;
    TimedEffectList mTimedEffects;
    OrderQueue mOrders;
    OrderNode mAction;
    UnitFormation mFormation;
    int16_t mCarriedCount = 0;
    int32_t mMergePartners[kMergePartnerCount] = {-1, -1, -1, -1};
    int16_t mPassengers[kTransportCapacity];
    int16_t mStance = 0;
    UnitTargeting mTargeting;
    PathSearch* mPath = nullptr;
    GameObject* mTarget = nullptr;
    GameObject* mHitObject = nullptr;
    int32_t mHitPointTime = 0;
    UnitConversion mConversion;
    UnitCast mCast;
    int32_t mManaTime = 0;
    UnitConditions mConditions;
    uint32_t mAbilityMask = 0;
    uint8_t mAboard = 0;
    uint8_t mVisited = 0;
    uint8_t mRetinueMember = 0;
    int16_t mRetinueIndex = -1;
    uint8_t mConverter = 0;
    UnitBoost mBoost;
    UnitBonus mBonus;
    UnitSpecialStates mSpecial;
    int16_t mMana = 0;
    int16_t mMaxMana = 0;
    int16_t mWorth = 0;
    uint8_t mRemoteStepActive = 0;
    uint8_t mOwnPicture = 0;
    UnitSpares mSpares;
    SpriteAction mSpriteActions[2];
    int32_t mHitPointSequence = 0;
    int32_t mConditionsTime = 0;

    // Held footprint (UnitFootprint.cpp): a rectangle of cells on one layer, width 0 for none.
    int32_t mHeldLeft = 0;
    int32_t mHeldTop = 0;
    int32_t mHeldWidth = 0;
    int32_t mHeldHeight = 0;
    int32_t mHeldMovementKind = 0;

    // Conditions (UnitConditions.cpp): a stunned unit's stop, its orders and target dropped.
    void StopStunned();

    // Saved with the record (UnitSave.cpp); the towers' garrison code sets it.
    uint8_t mGarrisoned = 0;

    // Death (UnitDeath.cpp): 1 once Die ran, so the host's 322 that reaches a machine which
    // already saw the death through 312 does not kill the unit twice.
    uint8_t mDied = 0;

    // Values kept until the hero and combat code reaches the unit.
    uint8_t mDamageFlag = 0;
    int16_t mActionCounter = 0;
    uint8_t mListFlag = 0;
    int16_t mAttackSoundVariant = 0;

    // Helpers of the combat values and statistics (UnitCombatValues.cpp, UnitStatistics.cpp).
    uint16_t AuraFlags() const { return static_cast<uint16_t>(mStats.conditionFlags); }
    // Step 1 of combat and speed: the own value in mode 1, the bonus over the type's base in
    // mode 2 (0 for a named unit), 0 in other modes.
    int16_t BaseValue(int16_t mode, int16_t own, int16_t typeBase) const;
    // The strength of the strongest timed effect of that kind, 0 without one.
    int32_t StrongestEffectStrength(int16_t kind) const;
    bool HasEffect(int16_t kind) const;
    // A hero's share of its resistance in each defence row below 9, capped at 8.
    void AddResistanceShare(DefenseRows& rows, int16_t resistance) const;
};
