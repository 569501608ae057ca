#pragma once
// The single registry of the world's game objects, one per game (gObjects): each player's object
// list, the local selection, the id table through which messages and saved references find their
// objects, the staggered once-a-second update, the units waiting out a blocked path, the aura
// node pool and distance table, and the army counts the interface shows. Saved as "SDIS".

#include "rules/ResourceAmounts.h"
#include "rules/SideRecord.h"
#include "world/WorldVocabulary.h"

#include <cstdint>
#include <cstdio>

class Building;
class GameObject;
class Unit;

inline constexpr int32_t kObjectIdCount = 14000;
inline constexpr int32_t kIdsPerPlayer = 2000;
inline constexpr int32_t kNoObjectId = -1;
inline constexpr int32_t kSelectionWeightLimit = 32;
inline constexpr int32_t kSelectionSlotCount = 32;
inline constexpr int32_t kSelectionSlotColumns = 8;
inline constexpr int32_t kAuraPoolSize = 128;
inline constexpr int32_t kDistanceTableSide = 20;
inline constexpr int32_t kHighestArmyLimit = 999;
// The id entry's stored form, and the "SDIS" chunk: an 8-byte head whose length field is the
// fixed value 320 (readers never skip by it) and a body of kObjectChunkBodySize bytes.
inline constexpr int32_t kObjectIdEntrySize = 20;
inline constexpr uint32_t kObjectChunkLengthField = 320;
inline constexpr int32_t kObjectChunkBodySize = kObjectIdCount * kObjectIdEntrySize + 14 + 2 + 28 + 800;
// The filters of box selection, by ability bit 21 (cannot board a transport).
inline constexpr int32_t kSelectAll = 0;
inline constexpr int32_t kSelectBoarders = 1;
inline constexpr int32_t kSelectNonBoarders = 2;

// A map cell as the cell searches return it; -1, -1 when none was found.
struct FreeCell {
    int16_t x;
    int16_t y;
};

struct ObjectIdEntry {
    int16_t player = 0;          // owner when registered
    int16_t currentPlayer = 0;   // owner after later changes
    uint8_t inUse = 0;           // the id has been used; with no object it is a tombstone
    GameObject* object = nullptr;
    int32_t tombstoneTime = 0;   // game time of the removal on the host; -1 after ReleaseId
    // Game time at registration, on the clock of the tombstones and of the host's state stamps,
    // so the id repair protocol compares like with like; 0 when not known.
    uint32_t registrationTime = 0;
};

struct WaitNode {
    Unit* unit;
    WaitNode* next;
};

// A hero's command radius (kind 0) or a fear-type aura (kinds 1-4) found by the aura pass.
struct AuraNode {
    uint8_t kind = 0;
    int16_t x = 0;
    int16_t y = 0;
    uint8_t radius = 0;
    uint8_t strength = 0;
    AuraNode* next = nullptr;
    uint8_t inUse = 0;
};

// A command the interface or an event defers to the object manager: kind 3 queues production.
struct TriggeredAction {
    int16_t kind;
    int16_t side;
    int32_t objectId;
    uint32_t code;
};

// Per player, as last computed by RecountPlayer.
extern int32_t gArmyCount[kSideCount];
extern int32_t gArmyLimit[kSideCount];
// 1 once a player's objects were given up because the player left.
extern uint8_t gPlayerRemoved[kSideCount];

class ObjectManager {
public:
    ObjectManager();
    virtual ~ObjectManager();
    ObjectManager(const ObjectManager&) = delete;
    ObjectManager& operator=(const ObjectManager&) = delete;

    // Destroys every object of every list. The id table and the selection are not touched.
    void DeleteAll();
    // Clears the path grid's occupants and lets every object occupy its cells again.
    void ReoccupyAllCells();

    // --- player lists (players 0-6) ---
    // Appends at the tail of the owner's list, first leaving the list it is still marked in.
    // False for null or an owner outside 0-6.
    bool AddToPlayerList(GameObject* object);
    void RemoveFromPlayerList(GameObject* object);
    // The head of the player's list (oldest first); null for a player outside 0-6.
    GameObject* FirstObjectOf(int player) const;
    void ThinkAll(int player);
    void MoveLivestock();
    bool PlayerHasBuildingType(int player, uint32_t code) const;
    // One 12-byte record per hero of the local player {u8 player, 3 bytes, i32 id, u8 0, 3 bytes};
    // out holds 12 bytes per hero the player may have (one). Returns the count.
    int32_t ListHeroes(uint8_t* out) const;

    // --- selection (the local player's) ---
    void AddToSelection(GameObject* object);
    void RemoveFromSelection(GameObject* object);
    GameObject* GetFirstSelected() const { return mSelectionHead; }
    int32_t GetSelectionCount() const;
    GameObject* GetSelectedAt(int32_t n) const;
    int32_t GetSelectionWeight() const;
    GameObject* GetSelectionLeader() const;
    void ClearSelection();
    // Rectangles in map pixels; filter kSelectAll, kSelectBoarders or kSelectNonBoarders.
    void SelectInRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t filter);
    void AddRectToSelection(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t filter);
    void SelectTypeInRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t code);
    // The object shown in panel slot 0-31 (4 rows of 8), null when none.
    GameObject* GetSelectionSlot(int32_t slot) const;
    // Units only: a building's stance would land in its crew count.
    void SetSelectionStance(int16_t stance);
    int16_t GetSelectionStance() const;

    // --- ids ---
    // The player's next id, or -1 once its block of 2000 is used up (or for a player outside 0-6).
    int32_t AllocateId(int player);
    int32_t AllocateIdFor(int player) { return AllocateId(player); }
    void RegisterObject(GameObject* object);
    void UnregisterId(int32_t id);
    void SetIdPlayer(int32_t id, int16_t player);
    // The live object of the id, or null; ids come from messages and saves, so any id outside
    // 0-13999 finds nothing. owner -1 accepts any owner, else the object must belong to it.
    GameObject* FindById(int32_t id, int32_t owner = -1) const;
    // The same, only when the object is a unit (a building); null otherwise.
    Unit* FindUnit(int32_t id, int32_t owner = -1) const;
    Building* FindBuilding(int32_t id, int32_t owner = -1) const;
    // 1 for an id outside 0-13999; -1 for an unused id or one whose object lives; else the time
    // of the removal.
    int32_t GetIdTombstone(int32_t id) const;
    void SetIdTombstone(int32_t id, int32_t time);
    void ReleaseId(int32_t id);
    uint32_t GetIdRegistrationTime(int32_t id) const;
    // After host migration: each player's counter 10 past the highest id in use in its block.
    void RebuildIdCounters();
    const ObjectIdEntry& IdEntry(int32_t id) const { return mIdTable[id]; }
    int16_t NextId(int player) const { return mNextId[player]; }

    // --- updates ---
    void ResetUpdateTimers(int32_t now);
    void UpdatePlayers(int32_t now);
    int32_t UpdateDue(int player) const { return mUpdateDue[player]; }
    void AddWaitingUnit(Unit* unit);
    void RemoveWaitingUnit(Unit* unit);
    virtual void WakeWaitingUnits();
    bool IsUnitWaiting(const Unit* unit) const;

    // --- auras ---
    // --- aura pass (ObjectManagerAuras.cpp) ---
    // Called once per scene tick while the game runs; every 40th call is a pass: the sources are
    // collected again, disease and the condition and leaving countdowns move on, units in their
    // own hero's command radius are marked (every machine), and on the host the other players'
    // fear-type auras take hold on units that fail a saving throw (kConditionsMessage after each throw).
    virtual void ApplyAuras();
    // Frees and rebuilds every active player's lists: list 0 the heroes' command radii (cut to 19),
    // list 1 the fear-type auras, newest first; a player's collection ends when the pool runs dry.
    void CollectAuras();
    // The head of a player's list 0 or 1 as the last pass left it; null for none or out of range.
    const AuraNode* GetAuraList(int player, int list) const;
    AuraNode* AllocAuraNode();
    void FreeAuraNode(AuraNode* node);
    void ClearAuraPool();
    // Truncated Euclidean distance for |dx|, |dy| below 20.
    int16_t Distance(int32_t dx, int32_t dy) const { return mDistanceTable[dx][dy]; }
    // 0 when the player owns no keep, else the strongest keep's level 1-5.
    int16_t GetStrongestKeep(int player) const;

    // --- target search (ObjectManagerTargets.cpp) ---
    // The best target for the searcher in the square of radius cells round (x, y), scanned row by
    // row from the top, left to right, ground layer before air; the first of equal scores wins.
    // floor only sets the starting best score (255: none): the first candidate is taken whatever
    // it scores. Writes the winning score (0 when nothing was found); a searcher that cannot
    // attack gets null and leaves the score byte as it was.
    GameObject* FindBestTarget(int16_t player, int32_t x, int32_t y, int32_t radius, GameObject* searcher,
                               uint8_t* scoreOut, uint8_t floor) const;
    // How much the searcher wants the target: 50-61 by nearness, +30 for one that fights the
    // searcher's side, -40 for one that fights unarmed; 0 never.
    static uint8_t ScoreTarget(const GameObject* searcher, const GameObject* target);
    // Cells from the unit's tile to the nearest footprint cell the object holds: -1 for a null
    // argument, 1000 when the object holds none (inside a building, not yet on its cells).
    static int32_t GetDistanceToObject(const GameObject* unit, const GameObject* object);

    // --- conversion (ObjectManagerConversion.cpp) ---
    // Sends kConvertedListMessage with up to 8 buildings of sides hostile to the new owner (and neutral
    // ones) within the radius of cell (x, y), resource sites only with workingOnly; nothing is
    // sent when none is found. The host hands them over.
    void BroadcastConverted(int16_t newOwner, int32_t x, int32_t y, int32_t radius, bool workingOnly) const;

    // --- group moves and formations (ObjectManagerGroups.cpp) ---
    // A group is a chain linked through nextSelected; a null group stands for the selection.
    // Moves the group in its leader's formation round (x, y), turning the formation toward a
    // distant target. keepPace makes every unit walk at the slowest one's speed; a move that is
    // not firm lets the units fight what they meet on the way.
    void MoveGroup(int32_t x, int32_t y, bool keepPace, GameObject* group, QueuePlacement issue, bool firm);
    // One cell per object, written at the object's position in the chain: slots go by longest
    // range, then lowest combat, then chain order. False when the group does not start with a
    // unit, holds more than 32 objects, or the shape or facing lies outside 0-7.
    bool PlanFormation(int32_t x, int32_t y, FreeCell* cells, int32_t shape, int32_t facing,
                       GameObject* group) const;
    // The unit of highest damage, the first in chain order on a tie; null when the group is empty
    // or does not start with a unit.
    Unit* GetFormationLeader(GameObject* group) const;
    // The n-th object of the chain, null past its end.
    GameObject* GetNthInGroup(int32_t n, GameObject* group) const;
    // Sets every selected unit's formation when the selection starts with a unit.
    void SetSelectionFormation(uint8_t shape, uint8_t facing);
    // A selection headed by a tower hands it the target when its attack class reaches it; units
    // each take an attack order.
    void AttackWithGroup(GameObject* target, GameObject* group, bool keepPace, uint8_t mode, bool automatic,
                         QueuePlacement issue);
    // Every selected unit patrols the packed-cell waypoints, scattered a little more the further
    // down the selection it stands; false unless the selection starts with a unit.
    bool PatrolGroup(const uint32_t* waypoints, int32_t count);

    // --- counts ---
    void CountPlayerForces(int player, int32_t& army, int32_t& limit) const;
    bool RecountPlayer(int player);
    // Income of one collection over the player's objects (rates) and the largest limit any of
    // them grants (caps, at least 1000 each); apply marks the resources at their limit for the
    // objects. Returns the research bonus added to each earning resource.
    virtual int16_t SumResourceRates(int player, ResourceAmounts& rates, ResourceAmounts& caps, int apply,
                                     int multiplier);
    void ResetNetSequences();

    // --- removal ---
    virtual void RemoveReferences(GameObject* object);
    void RemovePlayer(int player);
    void RunTriggeredAction(const TriggeredAction& action);

    // The nearest free passable cell around (x, y) for a unit of that movement class and size.
    virtual FreeCell FindFreeCell(int32_t x, int32_t y, int32_t movementClass, const FreeCell* avoid,
                                  int32_t avoidCount, int32_t extraCondition, const FreeCell* preferred,
                                  int32_t size);

    // --- saved games ---
    // "SDIS": head and body; false when a write fails.
    [[nodiscard]] bool Save(FILE* file) const;
    // Reads the body after the head the caller has consumed. The whole body is read and checked
    // (in-use flags, owners of used ids, each player's counter inside its block, the distance
    // table) before anything is applied; a short or damaged body gives false and changes nothing.
    [[nodiscard]] bool Load(FILE* file);
    // The same from a body in memory (kObjectChunkBodySize bytes).
    [[nodiscard]] bool LoadBody(const uint8_t* body, size_t size);
    void RelinkOrders();

private:
    void BuildDistanceTable();

    GameObject* mSelectionHead = nullptr;
    GameObject* mPlayerLists[kSideCount] = {};
    GameObject* mPlayerTails[kSideCount] = {};
    ObjectIdEntry mIdTable[kObjectIdCount];
    int16_t mNextId[kSideCount] = {};
    int32_t mUpdateDue[kSideCount] = {};
    WaitNode* mWaitingList = nullptr;
    AuraNode* mAuraLists[kSideCount][2] = {};
    int16_t mDistanceTable[kDistanceTableSide][kDistanceTableSide] = {};
    AuraNode mAuraPool[kAuraPoolSize];
};

// Null outside a game.
extern ObjectManager* gObjects;

// --- aura pass (ObjectManagerAuras.cpp) ---
// Scene ticks since the last aura pass (0-39); kept across games, counting only while one runs.
extern int32_t gAuraTickCounter;
inline constexpr int32_t kAuraPassPeriod = 40;
