#pragma once
// A building on the map: keeps, producers, towers, walls, resource sites and special sites. The
// class is implemented in several files, one group each, as its sections below say; the record
// lies in the private part, in the order of the saved fields, for every group to use.

#include "engine/core/LittleEndian.h"
#include "rules/BuildingStats.h"
#include "rules/ResourceAmounts.h"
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
    static constexpr int16_t kKind = kObjectKindBuilding;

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
    // Whether a keep's conversion may take the building (BuildingTowers.cpp).
    virtual bool IsEnemyTargetable() const;

    BuildingStats& Stats() { return mStats; }
    const BuildingStats& Stats() const { return mStats; }
    int16_t GetTypeIndex() const { return mTypeIndex; }
    // The player the local side last saw owning the building (-1 never seen); the minimap draws
    // its mark in that player's colour.
    int16_t GetShownPlayer() const { return mShownPlayer; }
    void SetShownPlayer(int16_t player) { mShownPlayer = player; }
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
    // 0 while nothing is in production.
    int16_t GetProgressPercent() const { return GetProductPercent(); }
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

    // --- work on a site, repairs and keep conversion (BuildingWork.cpp) ---
    // The once-a-second step: construction, decay, production, regrowth, removal, repairs and
    // keep conversion. Always true.
    bool Update(int32_t now) override;
    // The host's kBuildingTimerMessage on every machine: the work is done and the worker comes out.
    void FinishWork();
    // The panel's command: the worker leaves the site (kBuildingWorkMessage with the release flag).
    void ReleaseWorker();
    // What the site and work messages apply (270, 272): a new site with its builder inside, a
    // worker going in with the progress kept, a worker that left. Spans of 0 or less count as
    // 1 ms, so no later step divides by zero.
    void StartSite(Unit* builder, int32_t now, int32_t buildTimeMs);
    void ResumeWork(Unit* worker, int32_t now, int32_t remainingMs, int32_t totalMs);
    void StopWork(int32_t now);
    // A paid repair over seconds (kPaidRepairMessage), only below the full hit points; seconds of 0 or
    // less start nothing.
    void StartTimedRepair(int16_t value, int16_t amount, int16_t seconds);
    // now 0 takes the game clock.
    void UpdateRepair(int32_t now);
    // Adds hit points up to the maximum, putting out the fires whose thresholds it passes.
    void Heal(int16_t amount);
    bool IsRepairActive() const { return mRepairActive != 0; }
    // How far the paid repair has come, 0-100.
    int32_t GetRepairPercent() const { return mRepairPercent; }
    // Set once an update saw the site at 90-94 % and played the near-completion sound.
    bool IsFinishSoundPlayed() const { return mFinishSoundPlayed != 0; }
    void SetRegrowing(bool regrowing, int32_t end) {
        mRegrowing = regrowing ? 1 : 0;
        mRegrowEnd = end;
    }
    void SetRemoveTime(int32_t time) { mRemoveTime = time; }
    // A keep converts the enemy buildings around it: 28 cells in 150 s, 32 in 120 s for a
    // computer player.
    void StartConversion();
    int16_t GetConversionPercent() const;
    void ClearConversion();

    // --- production queue, research and upgrades (BuildingProduction.cpp) ---
    // Starts the product when the building lists it and the owner can pay (a computer player
    // always can); an unaffordable one leaves the product waiting (kProductWaiting). Codes that
    // are no unit, upgrade or research are accepted and ignored.
    bool QueueProduction(uint32_t code);
    // Gives the running product's costs back and drops every queued product.
    void CancelAllProduction();
    // 0 the running product (then the queue starts), n the n-th queued one.
    void CancelProduction(int32_t index);
    bool IsProducing() const { return GetProductCode() != 0; }
    bool GetRallyPoint(int32_t* x, int32_t* y) const;
    // Where a trained unit appears (towards the rally point, on level ground only), and the cell
    // in front of the building.
    void GetExitCell(int32_t* x, int32_t* y) const;
    void GetFrontCell(int32_t* x, int32_t* y) const;
    ResourceAmounts GetProductCosts() const;
    void SetProductCosts(const ResourceAmounts& costs);

    // --- resource yield (BuildingYield.cpp) ---
    void ProduceResources(int16_t* rates, int16_t* caps, bool apply, int16_t multiplier,
                          const uint8_t* atLimit) override;
    // The first resource with a rate, and the first stock above 0, in the order 0, 2, 3, 1.
    int16_t GetResourceKind() const;
    int16_t GetResourceStock() const;
    void SetResourceStock(int16_t value);
    bool IsExhausted() const { return mExhausted != 0; }

    // Least forms in Building.cpp.
    virtual bool YieldsResources() const;
    // Not a BASH building and no rate above 0.
    virtual bool CanBeRepaired() const;
    // What the building adds to its owner's population limit; none grants any yet.
    virtual int16_t GetPopulationContribution() const { return 0; }
    // Stores the rally cell (-1, -1 none).
    void SetRallyPoint(int16_t x, int16_t y) { SetRallyCell(x, y); }

    // --- towers and garrisons (BuildingTowers.cpp) ---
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
    // Slot 23, on the machine that thinks for the owner: a tower keeps its ordered target while it
    // exists, else picks the best target in range. Always true.
    bool Think() override;
    // Step 3 of Update for a tower with a target: shoots when the next shot is due.
    void UpdateTowerShot(int32_t now);
    // One shot at (player, id) as kAttackStartMessage, with the roll every machine's missile takes; false
    // when the target is gone or dead, an ordered target is out of range, or there is no attack.
    bool FireAtTarget(int16_t player, int32_t id);
    // kAttackStartMessage on every machine: the shot record goes into SpriteActions()[0], then ShootAt.
    void StoreShotAction(const SpriteAction& shot);
    // Launches the missile of SpriteActions()[0] at target (null: at the record's point).
    void ShootAt(GameObject* target);
    void SetTowerTarget(int32_t id, int16_t player);
    // Only a player-ordered target is cleared.
    void ClearTowerTarget();
    // The target found by id while one is set, else null.
    virtual GameObject* GetTowerTarget() const;
    bool IsTargetOrdered() const { return mTargetOrdered != 0; }
    int32_t GetNextShot() const { return mNextShot; }
    // Mode 0 the stored combat skill; 1 adds the computer player's level bonus and the garrison's.
    int16_t GetCombat(int16_t mode) const;
    // The combat skill stands for the armour too.
    virtual int16_t GetArmor(int16_t mode) const { return GetCombat(mode); }
    int16_t GetFireRate(bool withGarrison) const;
    void UpdateShotInterval();
    // Mode 1 adds each garrisoned unit's damage and range bonus.
    void GetAttackValues(AttackValues& out, int16_t mode) const override;
    // Milliseconds between shots by fire rate; rates above 16 count as 16.
    static int16_t ShotIntervalFor(int16_t fireRate) {
        constexpr int16_t kIntervals[17] = {6000, 3000, 2400, 1900, 1600, 1400, 1200, 1000, 900,
                                            800,  700,  600,  500,  450,  400,  350,  300};
        return kIntervals[fireRate < 0 ? 0 : (fireRate > 16 ? 16 : fireRate)];
    }
    // Percent that the tower's missile hits the target (null: a point on the ground).
    int16_t ComputeHitChance(const GameObject* target) const;
    // The arrows, spears and the stone-breaker missile lose most of their damage on buildings.
    static bool IsHitBy(uint32_t missileCode);
    // [0] the shot being fired, kept from its message: its roll decides the miss on every machine.
    SpriteAction* SpriteActions() { return mSpriteActions; }
    const SpriteAction* SpriteActions() const { return mSpriteActions; }
    // Held by a running keep conversion; the local player's searches pass it by.
    bool IsHeld() const { return mHeld != 0; }
    void SetHeld(bool held) { mHeld = held ? 1 : 0; }
    // kGarrisonMessage: the unit goes inside; a fifth is ignored.
    void GarrisonUnit(Unit* unit);
    // index -1 lets every unit out, else garrison[index]; sends 523 to the host, which answers
    // with 524 per unit, or with 525 when the tower is falling.
    void Ungarrison(int32_t index, bool falling);
    // kLeaveGarrisonMessage: the unit comes out at the free cell nearest (x, y) and stands idle.
    void UngarrisonUnit(Unit* unit, int32_t x, int32_t y);

    // --- damage (BuildingDamage.cpp) ---
    // Slot 13 on the host: stores the hit points, shows the debris and tells every machine in 312.
    void SetHitPoints(int16_t hitPoints, GameObject* attacker, int32_t flag) override;
    // Every machine's reaction to kHitPointsMessage, with the hit points already stored: fires as the
    // hit points fall, destruction at 0, the out-of-view alert.
    void ApplyDamage(GameObject* attacker, int16_t damage);
    // The debris of a blow seen on a machine that does not decide damage.
    void SpawnHitEffect(int16_t damage);
    int32_t GetHitPointSequence() const { return mHitPointSequence; }
    void SetHitPointsSequence(int32_t sequence) { mHitPointSequence = sequence; }

    // --- destruction, razing and plunder (BuildingDestruction.cpp) ---
    // Hit points at 0: a building that can be repaired is destroyed (state 8, id released); a
    // resource site is plundered and a BASH razed, both passing to the neutral player.
    void OnDestroyed(GameObject* attacker, bool alreadyDead);
    bool IsRegrowing() const { return mRegrowing != 0; }
    int32_t GetRegrowEnd() const { return mRegrowEnd; }

    // --- capture (BuildingCapture.cpp) ---
    // The building passes to the captor's owner (mode 0: kObjectStateMessage from the host); the host
    // tells the others in 322. Nothing for a dead building or a captor of the same owner.
    void Capture(int16_t mode, GameObject* captor, int32_t flag);
    // Leaves the owner's list and joins the new owner's, with the id and the stats' side.
    void ChangeOwner(int16_t newOwner);
    // What every change of hands shares: production cancelled, conversion and the held mark
    // cleared, out of the selection unless the local player takes it, then ChangeOwner.
    void HandOverTo(int16_t newOwner);

    // --- the sprite's type change (map/BuildingSprite.cpp) ---
    // Set when the sprite counts a new code in the owner's tech tree.
    void SetCounted(bool counted) { mCounted = counted ? 1 : 0; }

    // --- the site's payment (net/BuildingSiteMessage.cpp) ---
    // What the owner paid for the site, by resource 0-3; callers keep the index in range.
    void SetPaidCost(int resource, int16_t cost) { mPaidCosts[resource] = cost; }

    // --- quests of special sites (BuildingQuest.cpp) ---
    // Draws a quest of the site's file for a visiting player's hero into the site (dice: one per
    // enabled quest, one for the pick, eight for the race chances). False leaves the site as it
    // was: resting, no file, or no quest the player may take.
    bool CreateQuest(int16_t player);
    // false: offered again for the quest's time limit plus 20 s; true: taken, resting.
    void MarkQuestOffered(bool taken);
    // true: the rest is over, standard pictures; false: the quest leaves, the site rests.
    void ExpireQuest(bool restOver);
    // The quest timers a special site runs in its once-a-second update; true when it changed.
    bool UpdateQuestTimers(int32_t now);
    bool IsQuestPresent() const { return mQuestPresent != 0; }
    bool IsQuestTaken() const { return mQuestTaken != 0; }
    int32_t GetQuestTime() const { return mQuestTime; }
    // The site's own record (a copy of the drawn quest); false when it has none.
    bool GetQuest(struct QuestRecord& out) const;

private:
    // The "SDAB" record's layout over the fields below (BuildingSave.cpp).
    struct SavedRecord;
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
    int16_t mShownPlayer = -1;
    int32_t mConversionStart = 0;

    // Production (BuildingProduction.cpp): starts queued products while the queue's head is a
    // product; dropFailed drops an unaffordable one instead of waiting. True when one started.
    bool StartQueuedProducts(bool dropFailed);
    // Delivers the finished product; false while the army limit holds a unit back.
    bool CompleteProduct();
    // The product step of Update; true when the panel must be told.
    bool StepProduction(int32_t now);
    // Work (BuildingWork.cpp): the construction step of Update; true when the panel must be told.
    bool StepConstruction(int32_t now);
    // The end of a keep conversion.
    void FinishConversion();

    // Kept outside the record.
    int32_t mDamageSequence = 0;              // towers: the second hit-point update sequence
    uint8_t mCharacterFlag = 0;
    char mCharacterName[kCharacterNameSize] = {};
};

