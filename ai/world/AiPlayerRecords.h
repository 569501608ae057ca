#pragma once
// The records a computer player keeps and a saved game carries: its unit, building and upgrade
// tables, its resource plan, its own-object nodes and its task records. Bytes without a use of
// their own are kept as read, so a table loaded and saved again writes the same bytes.

#include "engine/core/RecordLayout.h"

#include <cstdint>

inline constexpr int kAiUnitEntryCount = 20;
inline constexpr int kAiBuildingEntryCount = 20;
inline constexpr int kAiUpgradeEntryCount = 50;
inline constexpr int kAiCodeEntrySize = 24;
inline constexpr int kAiUpgradeEntrySize = 20;
inline constexpr int kAiResourceKindCount = 4;
inline constexpr int kAiResourcePlanBytes = 5;
// The plan's four kinds and its has-keep byte.
inline constexpr int kAiResourcePlanSize = kAiResourceKindCount * kAiResourcePlanBytes + 1;
inline constexpr int kAiNodeSize = 20;
inline constexpr int32_t kAiNeverStarted = -1;
inline constexpr int32_t kAiNotRequested = -1;
inline constexpr int16_t kAiNoSquad = -1;
inline constexpr int16_t kAiNoPosition = -1;

// Task types and the highest state a task record may hold.
inline constexpr uint8_t kAiTaskBuild = 0;
inline constexpr uint8_t kAiTaskProduce = 1;
inline constexpr uint8_t kAiTaskCapture = 2;
inline constexpr uint8_t kAiTaskWork = 3;
inline constexpr uint8_t kAiTaskMorph = 4;
inline constexpr uint8_t kAiTaskLastStoredType = kAiTaskMorph;
inline constexpr uint8_t kAiTaskLastState = 3;

// A unit code the race uses.
struct AiUnitEntry {
    int32_t code = 0;
    uint8_t reserved4 = 0;
    uint8_t reserved5 = 0;
    uint8_t available = 0;      // 1 when the code can be made now
    uint8_t reserved7[3] = {};
    uint8_t producing = 0;      // productions started and not yet ended
    uint8_t owned = 0;          // own units of the code
    int32_t startTime = kAiNeverStarted;
    int32_t retryDelay = kAiNotRequested;
    uint8_t inUse = 0;
    uint8_t padding = 0;
    int16_t weight = 0;

    using R = AiUnitEntry;
    using Layout = RecordLayout<R, kAiCodeEntrySize, Field<&R::code, 0>, Field<&R::reserved4, 4>,
                                Field<&R::reserved5, 5>, Field<&R::available, 6>, Field<&R::reserved7, 7>,
                                Field<&R::producing, 10>, Field<&R::owned, 11>, Field<&R::startTime, 12>,
                                Field<&R::retryDelay, 16>, Field<&R::inUse, 20>, Field<&R::padding, 21>,
                                Field<&R::weight, 22>>;
};

// A building code the race uses; a level family holds its levels lowest first.
struct AiBuildingEntry {
    int32_t code = 0;
    uint8_t reserved4 = 0;
    uint8_t owned = 0;          // completed own buildings (a higher level counts for the lower ones)
    uint8_t building = 0;       // builds started and not yet ended
    uint8_t reserved7 = 0;
    uint8_t counted = 0;        // cleared when a building of the code is counted
    uint8_t reserved9[3] = {};
    int32_t startTime = kAiNeverStarted;
    int32_t retryDelay = kAiNotRequested;
    uint8_t inUse = 0;
    uint8_t padding = 0;
    int16_t weight = 0;

    using R = AiBuildingEntry;
    using Layout = RecordLayout<R, kAiCodeEntrySize, Field<&R::code, 0>, Field<&R::reserved4, 4>,
                                Field<&R::owned, 5>, Field<&R::building, 6>, Field<&R::reserved7, 7>,
                                Field<&R::counted, 8>, Field<&R::reserved9, 9>, Field<&R::startTime, 12>,
                                Field<&R::retryDelay, 16>, Field<&R::inUse, 20>, Field<&R::padding, 21>,
                                Field<&R::weight, 22>>;
};

// A research or power code the race uses.
struct AiUpgradeEntry {
    int32_t code = 0;
    uint8_t inUse = 0;
    uint8_t reserved5 = 0;
    uint8_t researched = 0;
    uint8_t underWay = 0;
    uint8_t reserved8[4] = {};
    int32_t startTime = kAiNeverStarted;
    int32_t retryDelay = kAiNotRequested;

    using R = AiUpgradeEntry;
    using Layout = RecordLayout<R, kAiUpgradeEntrySize, Field<&R::code, 0>, Field<&R::inUse, 4>,
                                Field<&R::reserved5, 5>, Field<&R::researched, 6>, Field<&R::underWay, 7>,
                                Field<&R::reserved8, 8>, Field<&R::startTime, 12>, Field<&R::retryDelay, 16>>;
};

// One resource kind of the plan.
struct AiResourcePlanKind {
    uint8_t ownedWeight = 0;
    uint8_t captureWeight = 0;
    uint8_t quota = 0;
    uint8_t workerCapacity = 0;
    uint8_t workers = 0;
};

// The plan as stored: kinds 2, 0, 3 and 1 in this order, then the has-keep byte.
struct AiResourcePlan {
    AiResourcePlanKind kinds[kAiResourceKindCount] = {};
    uint8_t hasKeep = 0;
};

struct AiTask;

// One own object the computer player tracks.
struct AiOwnObject {
    int16_t objectId = 0;
    uint8_t reserved2[2] = {};
    int32_t code = 0;
    uint8_t reserved8[4] = {};
    int16_t squad = kAiNoSquad;
    // The task this object carries out; stored as nothing (its four bytes are written 0 and
    // ignored on reading), since a pointer means nothing in another process.
    AiTask* task = nullptr;
};

// One task: what to build, produce, capture, work or morph into, and who does it.
struct AiTask {
    uint8_t type = kAiTaskBuild;
    uint8_t reserved1 = 0;
    int16_t actorId = 0;
    int32_t code = 0;           // or the site object's id for capture and work
    uint8_t state = 0;
    uint8_t done = 0;
    int16_t targetX = 0;
    int16_t targetY = 0;
    int16_t siteX = kAiNoPosition;
    int16_t siteY = kAiNoPosition;
    uint8_t reserved18[2] = {};
    AiOwnObject* actor = nullptr;
};

// Stored forms of the plan, a node and a task; the node's task link and its byte at 18 are
// written as zeros.
void EncodeAiResourcePlan(const AiResourcePlan& plan, uint8_t out[kAiResourcePlanSize]);
AiResourcePlan DecodeAiResourcePlan(const uint8_t in[kAiResourcePlanSize]);
void EncodeAiOwnObject(const AiOwnObject& node, uint8_t out[kAiNodeSize]);
AiOwnObject DecodeAiOwnObject(const uint8_t in[kAiNodeSize]);
void EncodeAiTask(const AiTask& task, uint8_t out[kAiNodeSize]);
AiTask DecodeAiTask(const uint8_t in[kAiNodeSize]);
// A task a computer player can carry out: a stored type, a state 0-3 and a done flag 0 or 1.
[[nodiscard]] bool IsStorableAiTask(const AiTask& task);
