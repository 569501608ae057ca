#pragma once
// One order of a unit or building, a node of its order queue. The same record serves as a unit's
// current action.

#include <cstdint>

class GameObject;
class PathSearch;

// What an order asks for; 0 and 8 are not used.
enum OrderKind : int16_t {
    kOrderWait = 1,
    // A building's queued product; the target id holds the product code.
    kOrderProduce = 2,
    kOrderPatrol = 3,
    kOrderMove = 4,
    kOrderBuild = 5,
    kOrderAttack = 6,
    kOrderConvert = 7,
    kOrderCast = 9,
    kOrderMerge = 10,
    kOrderVisit = 11,
    kOrderApproachAndConvert = 12,
    kOrderBuildOrRepair = 13,
    kOrderWork = 14,
    kOrderBoard = 15,
    kOrderPickUp = 16,
    kOrderUnload = 17,
    kOrderGarrison = 18,
};

// Whether the order may be interrupted.
inline constexpr uint8_t kOrderModeFixed = 0;
inline constexpr uint8_t kOrderModeResumable = 1;
inline constexpr uint8_t kOrderModeReplaceable = 2;

struct OrderNode {
    OrderNode* next = nullptr;
    OrderNode* prev = nullptr;
    int16_t kind = 0;
    int16_t targetPlayer = 0;
    int16_t x = 0;
    int16_t y = 0;
    // The target's id; a building code, spell id or count for some kinds.
    int32_t targetId = 0;
    // Not saved: found again by id after loading for the kinds that name an object.
    GameObject* target = nullptr;
    int16_t fromX = 0;
    int16_t fromY = 0;
    uint8_t mode = kOrderModeFixed;
    uint8_t autoIssued = 0;
    // Walking speed imposed while moving with a group; -1 none.
    int16_t groupSpeed = -1;
    // The path search of this leg; owned by the node once it is in a queue.
    PathSearch* search = nullptr;
    int16_t returnX = -1;
    int16_t returnY = -1;
};

// Whether a kind is one an order can have.
bool IsOrderKind(int32_t kind);
// The kinds whose target is found again by id after loading: attack, visit, board.
bool IsRelinkedOrderKind(int32_t kind);
