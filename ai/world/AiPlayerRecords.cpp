/*
 * Converts a computer player's resource plan, own objects and tasks to and from fixed-size byte
 * records. Each Encode function has a Decode function that reads the same offsets, so a changed
 * offset must be changed in both or the fields come back garbled. Pointers between objects and
 * tasks are not stored; the ids are, and the links have to be rebuilt from them after decoding.
 */
#include "ai/world/AiPlayerRecords.h"

#include "engine/core/LittleEndian.h"

#include <cstring>

void EncodeAiResourcePlan(const AiResourcePlan& plan, uint8_t out[kAiResourcePlanSize]) {
    for (int k = 0; k < kAiResourceKindCount; ++k) {
        const AiResourcePlanKind& kind = plan.kinds[k];
        // Kind k starts at byte 5 * k, so kind 2 fills bytes 10 to 14; the has-keep byte follows
        // the last kind at 20.
        uint8_t* at = out + k * kAiResourcePlanBytes;
        at[0] = kind.ownedWeight;
        at[1] = kind.captureWeight;
        at[2] = kind.quota;
        at[3] = kind.workerCapacity;
        at[4] = kind.workers;
    }
    out[kAiResourcePlanSize - 1] = plan.hasKeep;
}

AiResourcePlan DecodeAiResourcePlan(const uint8_t in[kAiResourcePlanSize]) {
    AiResourcePlan plan;
    for (int k = 0; k < kAiResourceKindCount; ++k) {
        AiResourcePlanKind& kind = plan.kinds[k];
        const uint8_t* at = in + k * kAiResourcePlanBytes;
        kind.ownedWeight = at[0];
        kind.captureWeight = at[1];
        kind.quota = at[2];
        kind.workerCapacity = at[3];
        kind.workers = at[4];
    }
    plan.hasKeep = in[kAiResourcePlanSize - 1];
    return plan;
}

void EncodeAiOwnObject(const AiOwnObject& node, uint8_t out[kAiNodeSize]) {
    // Clearing first gives bytes 12 to 15 and 18 to 19 a fixed value, since no store below reaches
    // them.
    std::memset(out, 0, kAiNodeSize);
    StoreI16(out, node.objectId);
    std::memcpy(out + 2, node.reserved2, sizeof node.reserved2);
    StoreI32(out + 4, node.code);
    std::memcpy(out + 8, node.reserved8, sizeof node.reserved8);
    StoreI16(out + 16, node.squad);
}

AiOwnObject DecodeAiOwnObject(const uint8_t in[kAiNodeSize]) {
    AiOwnObject node;
    node.objectId = LoadI16(in);
    std::memcpy(node.reserved2, in + 2, sizeof node.reserved2);
    node.code = LoadI32(in + 4);
    std::memcpy(node.reserved8, in + 8, sizeof node.reserved8);
    node.squad = LoadI16(in + 16);
    return node;
}

// The fields cover all 20 bytes without a gap, so nothing needs clearing beforehand; actor is left
// out.
void EncodeAiTask(const AiTask& task, uint8_t out[kAiNodeSize]) {
    out[0] = task.type;
    out[1] = task.reserved1;
    StoreI16(out + 2, task.actorId);
    StoreI32(out + 4, task.code);
    out[8] = task.state;
    out[9] = task.done;
    StoreI16(out + 10, task.targetX);
    StoreI16(out + 12, task.targetY);
    StoreI16(out + 14, task.siteX);
    StoreI16(out + 16, task.siteY);
    std::memcpy(out + 18, task.reserved18, sizeof task.reserved18);
}

AiTask DecodeAiTask(const uint8_t in[kAiNodeSize]) {
    AiTask task;
    task.type = in[0];
    task.reserved1 = in[1];
    task.actorId = LoadI16(in + 2);
    task.code = LoadI32(in + 4);
    task.state = in[8];
    task.done = in[9];
    task.targetX = LoadI16(in + 10);
    task.targetY = LoadI16(in + 12);
    task.siteX = LoadI16(in + 14);
    task.siteY = LoadI16(in + 16);
    std::memcpy(task.reserved18, in + 18, sizeof task.reserved18);
    return task;
}

// The fields are unsigned, so upper bounds are enough. Actor id, code and positions are not
// checked here.
bool IsStorableAiTask(const AiTask& task) {
    return task.type <= kAiTaskLastStoredType && task.state <= kAiTaskLastState && task.done <= 1;
}
