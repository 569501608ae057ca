#pragma once
// The interface's command record: what a click, a key or a button asks of the selection. Command
// records never leave the machine; the executor turns them into orders and game messages.

#include <cstdint>

class GameObject;

struct PlayerCommand {
    int16_t type = 0;
    // The clicked object or the acting unit, by type.
    GameObject* object = nullptr;
    // A tile, or the left and top edge in map pixels for the rectangle types.
    int16_t x = 0;
    int16_t y = 0;
    // Right and bottom edge in map pixels (rectangle types only).
    int16_t x2 = 0;
    int16_t y2 = 0;
    // The building or transport acted on.
    GameObject* target = nullptr;
};

// Command types; the numbers not named here do nothing.
inline constexpr int16_t kCommandNone = 0;
inline constexpr int16_t kCommandSelect = 1;
inline constexpr int16_t kCommandSelectRect = 2;
inline constexpr int16_t kCommandAttack = 3;
inline constexpr int16_t kCommandMovePaced = 4;
inline constexpr int16_t kCommandClearSelection = 5;
inline constexpr int16_t kCommandDragging = 11;
inline constexpr int16_t kCommandRally = 12;
inline constexpr int16_t kCommandPatrol = 13;
inline constexpr int16_t kCommandQueueWaypoint = 14;
inline constexpr int16_t kCommandSelectType = 15;
inline constexpr int16_t kCommandBuild = 16;
inline constexpr int16_t kCommandHeroSpell = 17;
inline constexpr int16_t kCommandVisit = 18;
inline constexpr int16_t kCommandToggleSelect = 19;
inline constexpr int16_t kCommandAddRect = 20;
inline constexpr int16_t kCommandMovePacedShift = 21;
inline constexpr int16_t kCommandAttackShift = 22;
inline constexpr int16_t kCommandAttackAlt = 23;
inline constexpr int16_t kCommandMovePacedAlt = 24;
inline constexpr int16_t kCommandAttackMove = 26;
inline constexpr int16_t kCommandBuildAlt = 27;
inline constexpr int16_t kCommandBuildShift = 28;
inline constexpr int16_t kCommandRepair = 29;
inline constexpr int16_t kCommandRepairShift = 30;
inline constexpr int16_t kCommandRepairAlt = 31;
inline constexpr int16_t kCommandFollow = 32;
inline constexpr int16_t kCommandMoveFree = 33;
inline constexpr int16_t kCommandMoveFreeShift = 34;
inline constexpr int16_t kCommandMoveFreeAlt = 35;
inline constexpr int16_t kCommandWork = 36;
inline constexpr int16_t kCommandWorkShift = 37;
inline constexpr int16_t kCommandWorkAlt = 38;
inline constexpr int16_t kCommandBoard = 39;
inline constexpr int16_t kCommandBoardShift = 40;
inline constexpr int16_t kCommandGarrison = 42;
inline constexpr int16_t kCommandGarrisonShift = 43;
inline constexpr int16_t kCommandBuildWall = 45;
inline constexpr int16_t kCommandProductionPanel = 48;
inline constexpr int16_t kCommandSelectRectBoarders = 49;
inline constexpr int16_t kCommandSelectRectNonBoarders = 50;
inline constexpr int16_t kCommandAddRectBoarders = 51;
inline constexpr int16_t kCommandAddRectNonBoarders = 52;
inline constexpr int16_t kCommandVisitShift = 53;
inline constexpr int16_t kCommandVisitAlt = 54;

// Carries out one command on this machine; always false. The executor keeps no pointer to it.
bool ExecutePlayerCommand(const PlayerCommand& command);
