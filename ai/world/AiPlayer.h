#pragma once
// The computer player of one player slot: its tables of the codes its race uses, its resource
// plan, the own objects and tasks it tracks, the damage each player dealt it, and the lock its
// think step holds. The roster makes one per computer-run slot on the host and gives it its turn.
// The race classes derive from it and supply the race's decisions; the think step runs the
// objects' own thinking and hands the rest to Think, which the full computer players fill.

#include "ai/world/AiPlayerRecords.h"
#include "platform/win/PlatformMutex.h"

#include <cstdint>
#include <cstdio>
#include <list>
#include <vector>

// Set while any computer player's think step runs, so no step starts inside another.
extern uint8_t gAiTickBusy;

inline constexpr int kAiDamageSlots = 7;
// A damage counter stops growing once it reaches this (so it may end a little above it).
inline constexpr int32_t kAiDamageCeiling = 10000;
// The level that only raids.
inline constexpr int16_t kAiLevelRaidOnly = 4;

// A computer player's part of a saved game, decoded and checked but not yet applied: the own
// objects and tasks in the order the file gives them.
struct AiPlayerState {
    AiResourcePlan plan;
    AiUnitEntry units[kAiUnitEntryCount];
    AiBuildingEntry buildings[kAiBuildingEntryCount];
    AiUpgradeEntry upgrades[kAiUpgradeEntryCount];
    std::vector<AiOwnObject> objects;
    std::vector<AiTask> tasks;
};

class AiPlayer {
public:
    explicit AiPlayer(int16_t playerIndex);
    virtual ~AiPlayer();
    AiPlayer(const AiPlayer&) = delete;
    AiPlayer& operator=(const AiPlayer&) = delete;

    // The think step: the player's objects think, then (unless its level is 0) the player does.
    virtual void Tick();
    // Counts the damage the attacker dealt while its counter is below the ceiling.
    void AddDamageFrom(int32_t amount, int16_t attackerPlayer);

    void SetUnitEntry(int index, int32_t code, int16_t weight);
    void SetBuildingEntry(int index, int32_t code, int16_t weight);
    void SetUpgradeEntry(int index, int32_t code);

    // The body of the player's saved record (resource plan, tables, nodes, tasks), appended.
    void AppendSaveBody(std::vector<uint8_t>& out) const;
    // Reads a body from the file into state without touching any player; false on a short file,
    // an unknown tag or a task no player can carry out.
    [[nodiscard]] static bool ReadBody(FILE* file, AiPlayerState& state);
    // Replaces the tables, the plan, the own objects and the tasks by a read body. The objects
    // are pushed at the front one by one and so are the tasks: each round trip reverses both.
    void Restore(const AiPlayerState& state);
    // ReadBody, then Restore when it succeeded.
    [[nodiscard]] bool Load(FILE* file);

    int16_t PlayerIndex() const { return mPlayerIndex; }
    void SetPlayerIndex(int16_t index) { mPlayerIndex = index; }
    int32_t DamageFrom(int16_t player) const;
    const AiUnitEntry& UnitEntry(int index) const { return mUnits[index]; }
    const AiBuildingEntry& BuildingEntry(int index) const { return mBuildings[index]; }
    const AiUpgradeEntry& UpgradeEntry(int index) const { return mUpgrades[index]; }
    const AiResourcePlan& ResourcePlan() const { return mPlan; }
    AiResourcePlan& ResourcePlan() { return mPlan; }
    const std::list<AiOwnObject>& OwnObjects() const { return mOwnObjects; }
    const std::list<AiTask>& Tasks() const { return mTasks; }
    // Tracks an own object (at the front) and a task for it (at the head of the task list,
    // linked to the first node of its actor).
    AiOwnObject& AddOwnObject(const AiOwnObject& node);
    AiTask& AddTask(const AiTask& task);
    bool IsFirstTick() const { return mFirstTick != 0; }
    uint8_t HasConverter() const { return mHasConverter; }
    PlatformMutex& Mutex() { return mMutex; }

protected:
    // The player's own thinking after its objects have thought, under its lock; raidOnly for a
    // player of the raiding level. Nothing yet: the full computer players fill it.
    virtual void Think(bool raidOnly) {}

private:
    void LinkTask(AiTask& task);

    PlatformMutex mMutex;
    int16_t mPlayerIndex = 0;
    AiUnitEntry mUnits[kAiUnitEntryCount];
    AiBuildingEntry mBuildings[kAiBuildingEntryCount];
    AiUpgradeEntry mUpgrades[kAiUpgradeEntryCount];
    AiResourcePlan mPlan;
    std::list<AiOwnObject> mOwnObjects;
    std::list<AiTask> mTasks;
    int32_t mDamageTaken[kAiDamageSlots] = {};
    uint8_t mFirstTick = 1;
    uint8_t mHasConverter = 1;
};
