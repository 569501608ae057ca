#pragma once
// A building on the map: keeps, producers, towers, walls, resource sites and special sites. The
// class is implemented in several files, one group each, as its sections below say; the record
// lies in the private part, in the order of the saved fields, for every group to use.

#include "engine/core/LittleEndian.h"
#include "rules/BuildingStats.h"
#include "world/GameObject.h"
#include "world/OrderQueue.h"
#include "world/UnitRecord.h"

#include <cstdint>
#include <cstdio>

class Unit;

inline constexpr int kCharacterNameSize = 20;
// What the select sound asks: 0 finished, 1 under construction or repair.
inline constexpr uint8_t kConstructionFinished = 0;
inline constexpr uint8_t kConstructionUnderWay = 1;
inline constexpr int kGarrisonCapacity = 4;
inline constexpr int kBuildingResourceCount = 4;
inline constexpr int kBuildingSpriteActionCount = 2;
// The saved building: an 8-byte head and a 240-byte record, then the quest record while a
// quest is present, then the order queue.
inline constexpr int kBuildingRecordSize = 240;
inline constexpr uint32_t kBuildingChunkLength = 248;
inline constexpr int kBuildingQuestRecordSize = 2054;
// A trainer's crew word when its units keep their own default stance.
inline constexpr int16_t kOwnDefaultStance = -1;
// productCode while a product waits to start.
inline constexpr uint32_t kProductWaiting = 0xFFFFFFFFu;

class Building : public GameObject {
public:
    // --- construction, selection, removal, hit points and defence (Building.cpp) ---
    // id: -1 takes the next id of the player's block, -2 none (-1 kept), else that id. Enters the
    // id table unless a saved game is being loaded. The sprite's code picks the type row (0 when
    // none matches); without a sprite the statistics' row stands.
    Building(const BuildingStats& stats, int16_t player, MapSprite* sprite, int32_t id);
    // For code that places the sprite afterwards (readers, tests): no sprite, the id as above.
    Building(int32_t id, int16_t owner, const BuildingStats& stats);
    ~Building() override;

    int16_t GetKind() const override { return kObjectKindBuilding; }
    bool Select(bool playVoice) override;
    // Deselecting a building is a feature's deselection.
    bool Deselect() override;
    void Remove() override;
    int16_t GetHitPoints() const override { return mStats.hitPoints; }
    int16_t GetMaxHitPoints(int16_t mode) const override;
    void GetDefense(DefenseRows& out, int16_t mode) const override;
    // Whether the building counts as present for the viewing player's defeat test.
    bool IsTargetable(int16_t viewingPlayer) const override { return IsActive(viewingPlayer); }
    bool IsActive(int16_t viewingPlayer) const;
    // Whether enemies may choose the building as a target: while it stands with hit points.
    virtual bool IsEnemyTargetable() const { return mState != kObjectStateDead && mStats.hitPoints > 0; }

    BuildingStats& Stats() { return mStats; }
    const BuildingStats& Stats() const { return mStats; }
    int16_t GetTypeIndex() const { return mTypeIndex; }
    void SetTypeIndex(int16_t index) { mTypeIndex = index; }
    // The sprite's code, 0 without a sprite.
    uint32_t GetCode() const;
    OrderQueue& Orders() { return mOrders; }
    const OrderQueue& Orders() const { return mOrders; }

    // The statistics' building fields: the name (20 bytes from offset 3, not always
    // terminated), the named flag (23), level (58), stocks (60-66), rates (68-74) and the product
    // block from offset 80. Resource indexes are 0-3; callers keep them in range.
    bool IsNamed() const { return mStats.ownValuesFlag != 0; }
    // Copies the name, cut to 20 characters and terminated.
    void GetStatsName(char (&out)[kCharacterNameSize + 1]) const;
    uint8_t GetLevel() const { return mStats.flag58; }
    void SetLevel(uint8_t level) { mStats.flag58 = level; }
    int16_t GetStock(int resource) const { return mStats.counters[resource]; }
    void SetStock(int resource, int16_t value) { mStats.counters[resource] = value; }
    int16_t GetRate(int resource) const { return mStats.counters[kBuildingResourceCount + resource]; }
    void SetRate(int resource, int16_t value) { mStats.counters[kBuildingResourceCount + resource] = value; }
    uint32_t GetProductCode() const { return LoadU32(mStats.worldData80 + 0); }
    void SetProductCode(uint32_t code) { StoreU32(mStats.worldData80 + 0, code); }
    int16_t GetProductCost(int resource) const { return LoadI16(mStats.worldData80 + 4 + 2 * resource); }
    void SetProductCost(int resource, int16_t v) { StoreI16(mStats.worldData80 + 4 + 2 * resource, v); }
    int16_t GetProductPercent() const { return LoadI16(mStats.worldData80 + 12); }
    void SetProductPercent(int16_t percent) { StoreI16(mStats.worldData80 + 12, percent); }
    int32_t GetProductEnd() const { return LoadI32(mStats.worldData80 + 14); }
    void SetProductEnd(int32_t time) { StoreI32(mStats.worldData80 + 14, time); }
    int32_t GetProductStart() const { return LoadI32(mStats.worldData80 + 18); }
    void SetProductStart(int32_t time) { StoreI32(mStats.worldData80 + 18, time); }
    // The rally cell's two words, -1 none; SetRallyPoint is the operation that sets it.
    int16_t GetRallyX() const { return LoadI16(mStats.worldData80 + 22); }
    int16_t GetRallyY() const { return LoadI16(mStats.worldData80 + 24); }
    void SetRallyCell(int16_t x, int16_t y) {
        StoreI16(mStats.worldData80 + 22, x);
        StoreI16(mStats.worldData80 + 24, y);
    }
    bool IsLimitWarned() const { return mStats.worldData80[26] != 0; }
    void SetLimitWarned(bool warned) { mStats.worldData80[26] = warned ? 1 : 0; }
    bool IsProductPaused() const { return mStats.worldData80[27] != 0; }
    void SetProductPaused(bool paused) { mStats.worldData80[27] = paused ? 1 : 0; }

    // Record fields other groups and tests read.
    bool IsWorkPending() const { return mWorkPending != 0; }
    void SetWorkPending(bool pending) { mWorkPending = pending ? 1 : 0; }
    int16_t GetWorkPercent() const { return mWorkPercent; }
    Unit* GetWorker() const { return mWorker; }
    int32_t GetWorkerId() const { return mWorkerId; }
    int32_t GetWorkStart() const { return mWorkStart; }
    int32_t GetWorkEnd() const { return mWorkEnd; }
    int16_t GetPaidCost(int resource) const { return mPaidCosts[resource]; }
    bool IsCounted() const { return mCounted != 0; }
    bool IsConverting() const { return mConverting != 0; }
    int32_t GetRemoveTime() const { return mRemoveTime; }
    bool IsSpecialSite() const { return mSpecialSite != 0; }
    bool HasTowerTarget() const { return mHasTarget != 0; }
    int32_t GetTowerTargetId() const { return mTargetId; }
    int16_t GetShotInterval() const { return mShotInterval; }
    // The select sound's view of the work: the work-pending byte and the progress.
    uint8_t GetConstructionState() const { return mWorkPending; }
    int16_t GetCompletion() const { return mWorkPercent; }
    void SetConstruction(uint8_t state, int16_t completionPercent) {
        mWorkPending = state;
        mWorkPercent = completionPercent;
    }

    // --- names, kinds and race tables (BuildingCharacter.cpp) ---
    // The type's name with its level, or a named building's own name; at most size - 1
    // characters into out.
    void FormatName(char* out, size_t size) const;
    bool IsKeep() const;
    static bool IsSpecial(uint32_t code);
    bool IsUnitProducer() const;
    bool IsProductionBuilding() const;
    int16_t GetArmySupport() const;
    bool IsFirstSelected() const;
    // A building with a character shows that character's portrait video when selected.
    bool HasCharacter() const { return mCharacterFlag != 0; }
    // Zero-terminated within kCharacterNameSize characters.
    const char* GetCharacterName() const { return mCharacterName; }
    void SetCharacter(bool flag, const char* name);

    // --- path grid footprint (BuildingFootprint.cpp) ---
    // Takes the footprint cells below the sprite's tile where no object stands yet, with the
    // building weight of each cell, while the building is registered; destroys the map items in
    // them and rebuilds the sector map there.
    void OccupyCells(int32_t unused) override;
    // Leaves the cells and rebuilds the sector map there.
    void ClearFootprint();
    // The same cell writes without the items and the sector map, for a search that lifts the
    // building briefly.
    void MarkFootprintCells();
    void ClearFootprintCells();

    // --- commands (BuildingCommands.cpp) ---
    // The product options of the type's list the owner's race may train (categories bit 1).
    int16_t GetCommands(int16_t categories, BuildOption* list, int32_t check) override;

    // --- saving and loading (BuildingSave.cpp) ---
    // "SDAB", the quest record while one is present, then the order queue; false at the first
    // failed write.
    bool Save(FILE* file) override;
    // The "SDAB" record as the building stands; bytes without a field are 0.
    void EncodeSavedRecord(uint8_t (&record)[kBuildingRecordSize]) const;
    // A record whose crew and garrison fit their places, whose flags are 0 or 1 and whose
    // sprite-action slots hold known kinds.
    [[nodiscard]] static bool IsValidSavedRecord(const uint8_t (&record)[kBuildingRecordSize]);
    // Copies a checked record back after the reader rebuilt the building from its sprite's
    // chunk. A tower keeps the garrison its ids name; the worker comes back with RelinkWorker.
    void Load(const uint8_t (&record)[kBuildingRecordSize]);
    // The file stands at the "SDAB" head: reads it, the quest record and the "SDOQ" orders, all
    // checked before anything is applied. False leaves the building as it was.
    [[nodiscard]] bool LoadSavedChunks(FILE* file);
    // After every object is read: the worker named by its saved id again, when it exists.
    void RelinkWorker();
    const uint8_t* GetQuestRecord() const { return mQuest; }

    // --- work, production and yield (BuildingWork.cpp, BuildingProduction.cpp, BuildingYield.cpp) ---
    // Least forms until work and production are built.
    virtual bool YieldsResources() const;
    // Not a BASH building and no rate above 0.
    virtual bool CanBeRepaired() const;
    // What the building adds to its owner's population limit; none grants any yet.
    virtual int16_t GetPopulationContribution() const { return 0; }
    // Stores the rally cell (-1, -1 none).
    void SetRallyPoint(int16_t x, int16_t y) { SetRallyCell(x, y); }

    // --- towers and garrisons (BuildingTowers.cpp; least forms until towers and garrisons are built) ---
    // 4 for the watch towers, else 0; 0 while work is pending, and when checkFull is set and the
    // garrison already holds more than 3 units.
    int16_t GetGarrisonCapacity(bool checkFull) const;
    // The tower's garrison count (a resource site's crew, a trainer's stance: one word, three
    // uses) and the garrisoned ids, the first Crew() of kGarrisonCapacity valid.
    int16_t& Crew() { return mCrew; }
    int16_t GetCrew() const { return mCrew; }
    int16_t* Garrison() { return mGarrison; }
    const int16_t* Garrison() const { return mGarrison; }
    // Host migration starts both hit-point update sequences again.
    void ResetNetSequences();
    // Mode 1 adds the computer-player and garrison bonuses, which the least form does not have.
    virtual int16_t GetArmor(int16_t mode) const { return mStats.armor; }
    // Milliseconds between shots by fire rate; rates above 16 count as 16.
    static int16_t ShotIntervalFor(int16_t fireRate) {
        constexpr int16_t kIntervals[17] = {6000, 3000, 2400, 1900, 1600, 1400, 1200, 1000, 900,
                                            800,  700,  600,  500,  450,  400,  350,  300};
        return kIntervals[fireRate < 0 ? 0 : (fireRate > 16 ? 16 : fireRate)];
    }
    // Percent 0-25 that the tower's missile hits the target (null: a point on the ground).
    int16_t ComputeHitChance(const GameObject* target) const;
    // The arrows, spears and the stone-breaker missile lose most of their damage on buildings.
    static bool IsHitBy(uint32_t missileCode);
    // [0] the shot being fired, kept from its message: its roll decides the miss on every machine.
    SpriteAction* SpriteActions() { return mSpriteActions; }
    const SpriteAction* SpriteActions() const { return mSpriteActions; }
    // The object a tower shoots at; towers choose none until they fight.
    virtual GameObject* GetTowerTarget() const { return nullptr; }
    // Held by a running keep conversion; the local player's searches pass it by.
    bool IsHeld() const { return mHeld != 0; }
    void SetHeld(bool held) { mHeld = held ? 1 : 0; }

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

private:
    // The record, in the order of the saved fields; every group's methods use it directly.
    BuildingStats mStats;
    OrderQueue mOrders;                       // kind-2 nodes whose target id holds the product code
    int16_t mTypeIndex = 0;
    int16_t mCrew = 0;                        // garrison count, work crew or trained units' stance
    uint8_t mWorkPending = 0;
    int16_t mReserved = 0;                    // saved and restored; nothing reads it
    int16_t mWorkPercent = 0;                 // 1-100
    Unit* mWorker = nullptr;                  // hidden inside while it works
    int32_t mWorkStart = 0;
    int32_t mWorkEnd = 0;
    int16_t mPaidCosts[kBuildingResourceCount] = {};
    int32_t mDecayTime = 0;
    int16_t mGarrison[kGarrisonCapacity] = {-1, -1, -1, -1};
    int32_t mWorkerId = -1;                   // from a saved game, until RelinkWorker
    uint8_t mFinishSoundPlayed = 0;
    uint8_t mRepairActive = 0;
    int16_t mRepairValue = 0;
    int16_t mRepairSeconds = 0;
    int16_t mRepairAmount = 0;
    int16_t mRepairDone = 0;
    int32_t mRepairStart = 0;
    int32_t mRepairEnd = 0;
    int32_t mRepairPercent = 0;
    uint8_t mRegrowing = 0;
    int32_t mRegrowEnd = 0;
    uint8_t mExhausted = 0;
    int32_t mRemoveTime = 0;
    uint8_t mSpecialSite = 0;
    uint8_t mQuestPresent = 0;
    uint8_t mQuestTaken = 0;
    int32_t mQuestTime = 0;
    uint8_t* mQuest = nullptr;                // kBuildingQuestRecordSize bytes, owned
    uint8_t mHasTarget = 0;
    uint8_t mTargetPlayer = kNoTargetPlayer;
    int32_t mTargetId = -1;
    uint8_t mTargetOrdered = 0;
    int32_t mNextShot = 0;
    uint8_t mTargetCategory = 0;
    int16_t mShotInterval = 0;
    uint8_t mHeld = 0;
    uint8_t mCounted = 0;
    SpriteAction mSpriteActions[kBuildingSpriteActionCount];
    int32_t mHitPointSequence = 0;
    int32_t mSpareTime = 0;                   // saved; nothing reads it
    uint8_t mConverting = 0;
    int16_t mConversionRadius = 0;
    int32_t mConversionEnd = 0;
    int32_t mConversionStart = 0;

    // Kept outside the record.
    int32_t mDamageSequence = 0;              // towers: the second hit-point update sequence
    uint8_t mCharacterFlag = 0;
    char mCharacterName[kCharacterNameSize] = {};
};
