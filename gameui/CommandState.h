#pragma once
// The pointer's command state between commands: the command mode and its code, the keep flags,
// the queued patrol waypoints, the rectangle selection and the double-click memory. The game
// screen's mouse code, the executor and the control panel share it.

#include <cstdint>

class GameObject;

inline constexpr int16_t kCommandModeNone = 0;
inline constexpr int16_t kCommandModeMove = 1;
inline constexpr int16_t kCommandModeAttack = 2;
inline constexpr int16_t kCommandModePatrol = 4;
inline constexpr int16_t kCommandModeFollow = 5;
inline constexpr int16_t kCommandModeRally = 7;
inline constexpr int16_t kCommandModeBuild = 8;
inline constexpr int16_t kCommandModeHeroSpell = 9;
inline constexpr int16_t kCommandModeClosed = -1;

inline constexpr int kMaxWaypoints = 15;
// Ticks within which a second click on the same unit is a double click.
inline constexpr int32_t kDoubleClickTicks = 8;
// The click age a double click leaves, so that a third quick click is an ordinary one.
inline constexpr int32_t kClickAgeSpent = 1000;

struct TilePoint {
    int16_t x;
    int16_t y;
};

extern int16_t gCommandMode;
extern uint32_t gCommandModeArg;
extern uint8_t gKeepCommandMode;
extern uint8_t gKeepBuildMode;
extern TilePoint gWaypoints[kMaxWaypoints];
extern int16_t gWaypointCount;
extern TilePoint gWaypointOrigin;

extern uint8_t gSelectPressPending;
extern int32_t gDragAnchor[2];
extern int32_t gDragCurrent[2];
extern uint8_t gDragSelecting;
extern GameObject* gLastClickedObject;
// gGameScreenTickCount (scenario/GameTick.h) counts the ticks since the last single-object click.
extern uint32_t gDoubleClickTypeCode;
extern uint8_t gButtonDown;

// The pending points the order lines draw: count, origin and point i (false out of range).
int16_t GetPendingPointCount();
TilePoint GetPendingPointOrigin();
bool GetPendingPoint(int16_t index, int16_t* tileX, int16_t* tileY);
