/*
 * Runs one computer player's think step and keeps, saves and restores its state. A step drops out
 * if another is running; otherwise the player's objects think before the player makes its own
 * decisions. Saving appends the plan, three fixed-size tables and two tagged node runs to a byte
 * vector; loading decodes the same sequence into a separate AiPlayerState, which Restore then
 * applies. Own objects and tasks point at each other, so the objects must be in place before the
 * tasks that name them.
 */
#include "ai/world/AiPlayer.h"

#include "engine/core/GameState.h"
#include "net/ObjectCreation.h"
#include "rules/SideRecord.h"
#include "world/ObjectManager.h"

#include <cstring>

uint8_t gAiTickBusy = 0;
GAME_STATE(gAiTickBusy);

namespace {

constexpr int kHeadSize = 8;

bool ReadExactly(FILE* file, uint8_t* out, size_t size) { return std::fread(out, 1, size, file) == size; }

// A record head: the tag and a length word the computer players' records leave 0.
bool ReadHead(FILE* file, char tag[4]) {
    uint8_t head[kHeadSize];
    if (!ReadExactly(file, head, sizeof head)) return false;
    std::memcpy(tag, head, 4);
    return true;
}

bool IsTag(const char tag[4], const char* expected) { return std::memcmp(tag, expected, 4) == 0; }

void AppendHead(std::vector<uint8_t>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
    out.insert(out.end(), 4, 0);
}

template <typename Entry, int Count>
void AppendTable(std::vector<uint8_t>& out, const Entry (&table)[Count]) {
    // Each entry goes through its Layout, so the stored bytes follow the field offsets and not the
    // struct's own padding: 20 unit entries of 24 bytes give 480 bytes.
    for (const Entry& entry : table) {
        uint8_t bytes[Entry::Layout::kSize];
        Entry::Layout::Encode(entry, bytes);
        out.insert(out.end(), bytes, bytes + sizeof bytes);
    }
}

template <typename Entry, int Count>
bool ReadTable(FILE* file, Entry (&table)[Count]) {
    uint8_t bytes[Entry::Layout::kSize * Count];
    if (!ReadExactly(file, bytes, sizeof bytes)) return false;
    for (int i = 0; i < Count; ++i) table[i] = Entry::Layout::Decode(bytes + i * Entry::Layout::kSize);
    return true;
}

// A run of records, each a head with the given tag and a node, closed by the end tag.
template <typename Node, typename Decode>
bool ReadNodes(FILE* file, const char* nodeTag, const char* endTag, std::vector<Node>& out, Decode decode) {
    // Nodes are appended, so the caller empties the vector first; on failure it keeps the nodes
    // read so far. An empty run is just the end tag.
    for (;;) {
        char tag[4];
        if (!ReadHead(file, tag)) return false;
        if (IsTag(tag, endTag)) return true;
        if (!IsTag(tag, nodeTag)) return false;
        uint8_t bytes[kAiNodeSize];
        if (!ReadExactly(file, bytes, sizeof bytes)) return false;
        out.push_back(decode(bytes));
    }
}

}  // namespace

AiPlayer::AiPlayer(int16_t playerIndex) : mPlayerIndex(playerIndex) {}

AiPlayer::~AiPlayer() = default;

void AiPlayer::Tick() {
    // A step begun while another runs is dropped, not queued; the player waits for its next turn.
    if (gAiTickBusy != 0) return;
    gAiTickBusy = 1;
    (void)mMutex.Acquire();
    // The flag is cleared on every way out: a step left busy would stop every computer player.
    if (gSessionReady != 0) {
        if (gObjects != nullptr) gObjects->ThinkAll(mPlayerIndex);
        // The side is checked before it indexes gSides; an invalid one counts as level 0, so Think
        // is skipped.
        const int16_t level = IsValidSide(mPlayerIndex) ? gSides[mPlayerIndex].computerPlayerSetting : 0;
        if (level != 0) {
            Think(level == kAiLevelRaidOnly);
            // Cleared only after a Think, so IsFirstTick stays true through steps taken at level 0
            // or before the session is ready.
            mFirstTick = 0;
        }
    }
    (void)mMutex.Release();
    gAiTickBusy = 0;
}

void AiPlayer::AddDamageFrom(int32_t amount, int16_t attackerPlayer) {
    if (attackerPlayer < 0 || attackerPlayer >= kAiDamageSlots) return;
    int32_t& counter = mDamageTaken[attackerPlayer];
    // The test comes before the addition: 9990 plus 50 gives 10040, and later reports are then
    // ignored.
    if (counter < kAiDamageCeiling) counter += amount;
}

int32_t AiPlayer::DamageFrom(int16_t player) const {
    return player >= 0 && player < kAiDamageSlots ? mDamageTaken[player] : 0;
}

void AiPlayer::SetUnitEntry(int index, int32_t code, int16_t weight) {
    if (index < 0 || index >= kAiUnitEntryCount) return;
    // A fresh entry replaces the old one whole, so counts, start time and retry delay return to
    // their defaults.
    AiUnitEntry entry;
    entry.code = code;
    entry.weight = weight;
    entry.inUse = 1;
    mUnits[index] = entry;
}

void AiPlayer::SetBuildingEntry(int index, int32_t code, int16_t weight) {
    if (index < 0 || index >= kAiBuildingEntryCount) return;
    AiBuildingEntry entry;
    entry.code = code;
    entry.weight = weight;
    entry.inUse = 1;
    mBuildings[index] = entry;
}

void AiPlayer::SetUpgradeEntry(int index, int32_t code) {
    if (index < 0 || index >= kAiUpgradeEntryCount) return;
    AiUpgradeEntry entry;
    entry.code = code;
    entry.inUse = 1;
    mUpgrades[index] = entry;
}

void AiPlayer::AppendSaveBody(std::vector<uint8_t>& out) const {
    uint8_t plan[kAiResourcePlanSize];
    EncodeAiResourcePlan(mPlan, plan);
    out.insert(out.end(), plan, plan + sizeof plan);
    AppendTable(out, mUnits);
    AppendTable(out, mBuildings);
    AppendTable(out, mUpgrades);
    uint8_t node[kAiNodeSize];
    for (const AiOwnObject& object : mOwnObjects) {
        AppendHead(out, "SAUH");
        EncodeAiOwnObject(object, node);
        out.insert(out.end(), node, node + sizeof node);
    }
    AppendHead(out, "SAUE");
    for (const AiTask& task : mTasks) {
        AppendHead(out, "SAMH");
        EncodeAiTask(task, node);
        out.insert(out.end(), node, node + sizeof node);
    }
    AppendHead(out, "SAME");
}

bool AiPlayer::ReadBody(FILE* file, AiPlayerState& state) {
    if (file == nullptr) return false;
    uint8_t plan[kAiResourcePlanSize];
    if (!ReadExactly(file, plan, sizeof plan)) return false;
    state.plan = DecodeAiResourcePlan(plan);
    if (!ReadTable(file, state.units) || !ReadTable(file, state.buildings) || !ReadTable(file, state.upgrades)) {
        return false;
    }
    state.objects.clear();
    state.tasks.clear();
    if (!ReadNodes(file, "SAUH", "SAUE", state.objects, DecodeAiOwnObject)) return false;
    if (!ReadNodes(file, "SAMH", "SAME", state.tasks, DecodeAiTask)) return false;
    for (const AiTask& task : state.tasks) {
        if (!IsStorableAiTask(task)) return false;
    }
    return true;
}

// The damage counters and the first-tick mark are not part of the body and keep their values.
void AiPlayer::Restore(const AiPlayerState& state) {
    mPlan = state.plan;
    std::memcpy(mUnits, state.units, sizeof mUnits);
    std::memcpy(mBuildings, state.buildings, sizeof mBuildings);
    std::memcpy(mUpgrades, state.upgrades, sizeof mUpgrades);
    mTasks.clear();
    mOwnObjects.clear();
    // Objects go in first because AddTask looks up each actor among them; in the other order every
    // task would end up with a null actor.
    for (const AiOwnObject& object : state.objects) (void)AddOwnObject(object);
    for (const AiTask& task : state.tasks) (void)AddTask(task);
}

bool AiPlayer::Load(FILE* file) {
    AiPlayerState state;
    if (!ReadBody(file, state)) return false;
    Restore(state);
    return true;
}

AiOwnObject& AiPlayer::AddOwnObject(const AiOwnObject& node) {
    mOwnObjects.push_front(node);
    AiOwnObject& added = mOwnObjects.front();
    added.task = nullptr;
    return added;
}

AiTask& AiPlayer::AddTask(const AiTask& task) {
    mTasks.push_front(task);
    // std::list keeps elements in place as others are added, so the pointers between tasks and
    // objects stay valid; a vector could move them.
    AiTask& added = mTasks.front();
    LinkTask(added);
    return added;
}

// Only the first object with the id is linked. With no match the actor stays null and the task is
// still kept in the list.
void AiPlayer::LinkTask(AiTask& task) {
    task.actor = nullptr;
    for (AiOwnObject& object : mOwnObjects) {
        if (object.objectId != task.actorId) continue;
        object.task = &task;
        task.actor = &object;
        return;
    }
}
