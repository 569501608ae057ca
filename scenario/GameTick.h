#pragma once
// The running game's 50 ms tick in its fixed order: event checks every 18th tick, idle animations
// every 5th, the per-player object pass and the weather roll, pending income, one computer player
// every 10th tick, the map frame, the occupancy refresh every 202nd frame, and the first tick's
// set-up. The game screen runs it from the interface timer with its own parts (cursor, control
// panel, scrolling, panels) filled in; headless runs call it with no screen at all.

#include <cstdint>

// The tick does its work (set by the session lifecycle).
extern uint8_t gGameScreenActive;
// The first tick's set-up has been done.
extern uint8_t gGameScreenStarted;
// Incremented by every active tick.
extern int32_t gGameScreenTickCount;
extern uint8_t gCountdownEnabled;
extern int32_t gCountdownSeconds;
// Set by the all-players-finished message of a network start.
extern uint8_t gAllPlayersFinished;
class GameObject;
// The object under the pointer, redrawn on every tick while the game is paused.
extern GameObject* gHighlightedObject;

inline constexpr int32_t kEventTickPeriod = 18;
inline constexpr int32_t kIdleTickPeriod = 5;
inline constexpr int32_t kAiTickPeriod = 10;
inline constexpr int32_t kOccupancyRefreshFrames = 200;

void SetGameScreenActive(uint8_t active);
void SetGameScreenStarted(uint8_t started);
void SetGameScreenCountdown(uint8_t enabled, int32_t seconds);
// The event, idle and occupancy counters back to their start (a new game, the screen left).
void ResetGameTickCounters();

// The screen's parts of the tick, in the order the tick calls them. Each does nothing by default.
class GameTickScreen {
public:
    virtual ~GameTickScreen() = default;
    // Shift released: a queued patrol starts, a shift-build ends; order lines follow Shift or Alt.
    virtual void ShiftReleaseWork() {}
    virtual void UpdateCursor() {}
    virtual void ControlPanelTick() {}
    // Edge and arrow-key scrolling.
    virtual void Scroll() {}
    virtual void DrawScoreOverlay(int32_t mode) {}
    virtual void InvalidateControlPanel() {}
    // The open in-game panel's tick; true when it ends the tick.
    virtual bool PanelTick() { return false; }
    virtual void SendHeroItems() {}
    virtual void PlaceMinimap() {}
    // The waiting banner of a network game, on its first tick.
    virtual void ShowWaitingBanner() {}
};

// The world's work the tick schedules, one call each. The standing set works on the world's
// objects (skipping those that do not exist); tests put counting fakes in its place.
class GameTickWorld {
public:
    virtual ~GameTickWorld() = default;
    // The creations the start queued become objects.
    virtual void FlushCreations();
    virtual void EventCheck();
    virtual void RandomIdle();
    virtual void UpdatePlayers(int32_t now);
    virtual void RollWeather(int32_t now);
    virtual void DeliverIncome(int32_t now);
    // One computer player's turn; the scene's hold keeps them all still.
    virtual void ComputerPlayerStep();
    // The think step of one side's objects: towers and idle units look for targets.
    virtual void ThinkObjects(int16_t player);
    // The neutral livestock's wandering step.
    virtual void StepLivestock();
    virtual void RenderFrame();
    virtual void RefreshOccupancy();
};

// Null puts the standing set back.
void SetGameTickWorld(GameTickWorld* world);

// One tick at the game time now: the screen's parts and the world's steps in their fixed order.
// Headless runs pass no screen and get the same world steps. The first tick of a game waits for
// the screen to be active and is the same whatever run state the last game left: the pending
// creations are flushed first, and no world step runs before its set-up.
void RunGameTick(GameTickScreen* screen, int32_t now);

// Every tenth call while the world is built for play: one computer player's turn and the think
// step of the local player's and (but in a tutorial) the neutral side's objects, unless a scripted
// sequence is loaded; then, on the host and outside tutorials, the livestock wander. A computer
// player thinks for its own objects. After the game is over only network games go on.
void RunAiFrameStep();
