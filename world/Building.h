#pragma once
// A building on the map. Only what the rules ask of it so far; the building code adds
// production, construction, garrisons and repairs.

#include "rules/BuildingStats.h"
#include "world/GameObject.h"
#include "world/OrderQueue.h"
#include "world/UnitRecord.h"

#include <cstdint>

inline constexpr int kCharacterNameSize = 20;
// Construction states: 0 finished, 1 under construction.
inline constexpr uint8_t kConstructionFinished = 0;
inline constexpr uint8_t kConstructionUnderWay = 1;
inline constexpr int kGarrisonCapacity = 4;

class Building : public GameObject {
public:
    // Enters the id table unless a saved game is being loaded.
    Building(int32_t id, int16_t owner, const BuildingStats& stats);

    int16_t GetKind() const override { return kObjectKindBuilding; }

    BuildingStats& Stats() { return mStats; }
    const BuildingStats& Stats() const { return mStats; }

    int16_t GetHitPoints() const override { return mStats.hitPoints; }
    // Whether enemies may choose the building as a target: while it stands with hit points.
    virtual bool IsEnemyTargetable() const { return mState != kObjectStateDead && mStats.hitPoints > 0; }
    // Whether it yields resources; none does until production and resource yield exist.
    virtual bool YieldsResources() const { return false; }

    // Not a BASH building and no work under way.
    virtual bool CanBeRepaired() const;
    // Mode 1 adds the computer-player and garrison bonuses, which the least form does not have.
    virtual int16_t GetArmor(int16_t mode) const { return mStats.armor; }

    void SetWorkUnderWay(bool underWay) { mWorkUnderWay = underWay; }

    // Deselecting a building is a feature's deselection.
    bool Deselect() override;

    // --- path grid footprint (BuildingFootprint.cpp) ---
    // Takes the footprint cells below the sprite's tile where no object stands yet, while the
    // building is registered, and rebuilds the sector map there.
    void OccupyCells(int32_t unused) override;
    // Leaves the cells and rebuilds the sector map there.
    void ClearFootprint();
    // The same cell writes without the sector map, for a search that lifts the building briefly.
    void MarkFootprintCells();
    void ClearFootprintCells();
    // Production and rally orders.
    OrderQueue& Orders() { return mOrders; }
    // What the building adds to its owner's population limit; none grants any yet.
    virtual int16_t GetPopulationContribution() const { return 0; }
    // 4 for the watch towers, else 0; 0 while work is pending, and when checkFull is set and the
    // garrison already holds more than 3 units.
    int16_t GetGarrisonCapacity(bool checkFull) const;
    // The tower's garrison count (a resource site's crew, a trainer's stance: one word, three
    // uses) and the garrisoned ids, the first Crew() of kGarrisonCapacity valid.
    int16_t& Crew() { return mCrew; }
    int16_t* Garrison() { return mGarrison; }
    // Host migration starts both hit-point update sequences again.
    void ResetNetSequences();

    // --- damage (BuildingDamage.cpp; least forms until building damage and destruction are built) ---
    // The host's word on the building's hit points (at least 0), told to every machine in 312.
    void SetHitPoints(int16_t hitPoints, GameObject* attacker, int32_t flag) override;
    // Every machine's reaction to message 312; the least form only redraws the sprite.
    void ApplyDamage(GameObject* attacker, int16_t damage);
    // The debris of a blow seen on a machine that does not decide damage; none yet.
    void SpawnHitEffect(int16_t damage);
    int32_t GetHitPointSequence() const { return mHitPointSequence; }
    void SetHitPointsSequence(int32_t sequence) { mHitPointSequence = sequence; }

    // --- capture (BuildingCapture.cpp; least form until buildings change hands) ---
    // The building passes to the captor's side (message 322 from the host); the least form keeps
    // its owner.
    void Capture(int16_t mode, GameObject* captor, int32_t flag);
    // --- towers (BuildingTowers.cpp; least forms until towers and garrisons are built) ---
    // Percent 0-25 that the tower's missile hits the target (null: a point on the ground).
    int16_t ComputeHitChance(const GameObject* target) const;
    // The arrows, spears and the stone-breaker missile lose most of their damage on buildings.
    static bool IsHitBy(uint32_t missileCode);
    // [0] the shot being fired, kept from its message: its roll decides the miss on every machine.
    SpriteAction* SpriteActions() { return mSpriteActions; }
    const SpriteAction* SpriteActions() const { return mSpriteActions; }

    // Held by a running keep conversion; the local player's searches pass it by.
    bool IsHeld() const { return mHeld != 0; }
    void SetHeld(bool held) { mHeld = held ? 1 : 0; }
    // The object a tower shoots at; towers choose none until they fight.
    virtual GameObject* GetTowerTarget() const { return nullptr; }

    // A building with a character shows that character's portrait video when selected.
    bool HasCharacter() const { return mCharacterFlag != 0; }
    // Zero-terminated within kCharacterNameSize characters.
    const char* GetCharacterName() const { return mCharacterName; }
    void SetCharacter(bool flag, const char* name);
    uint8_t GetConstructionState() const { return mConstructionState; }
    int16_t GetCompletion() const { return mCompletion; }
    void SetConstruction(uint8_t state, int16_t completionPercent) {
        mConstructionState = state;
        mCompletion = completionPercent;
    }

private:
    BuildingStats mStats;
    bool mWorkUnderWay = false;
    uint8_t mCharacterFlag = 0;
    char mCharacterName[kCharacterNameSize] = {};
    uint8_t mConstructionState = kConstructionFinished;
    int16_t mCompletion = 100;
    OrderQueue mOrders;
    int16_t mCrew = 0;
    int16_t mGarrison[kGarrisonCapacity] = {-1, -1, -1, -1};
    int32_t mHitPointSequence = 0;
    int32_t mDamageSequence = 0;
    uint8_t mHeld = 0;
    // Towers (BuildingTowers.cpp).
    SpriteAction mSpriteActions[2];
};
