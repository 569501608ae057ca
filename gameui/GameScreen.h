#pragma once
// The game screen: the controller of a running game around one input callback of screen 1. It
// routes the pointer to the open in-game panel and into player commands, keys to the sequence
// skip, the panel, the screenshot key and the keyboard commands, and runs the game's tick
// (GameTick.h) from the interface's 50 ms timer with its own parts: the cursor, the control panel,
// scrolling and the open panel.

#include "engine/ui/InterfaceTypes.h"
#include "gameui/CommandState.h"
#include "gameui/WallPlacement.h"

#include <cstdint>

struct PlayerCommand;

inline constexpr int32_t kGameScreenNumber = 1;
inline constexpr int32_t kControlPanelDialog = 123;
inline constexpr int32_t kControlPanelButton = 137;
inline constexpr int32_t kControlPanelDepth = 150;
inline constexpr int32_t kScreenshotKey = 274;
inline constexpr int32_t kScreenshotText = 600;

// Screen y of the control panel's top edge: 618 on a 1024-wide screen, 450 on an 800-wide one.
extern int16_t gPanelTop;
// 1 on a 1024-wide screen: the panel shows the object under the pointer.
extern uint8_t gPanelShowsHoverInfo;

class GameScreen {
public:
    static void Enter();
    static void Leave();
    // Screen 1's input callback; always 0 (the event is not passed on).
    static int32_t OnEvent(InterfaceEvent* event);
    // Once per main-loop frame while a world exists.
    static void EdgeScroll();
    static void SetActive(uint8_t flag);
    static void SetStarted(uint8_t flag);
    static void SetCountdown(uint8_t flag, int32_t seconds);
    static bool HasCountdown();
    static int32_t GetCountdownSeconds();
    static void ShowScoreOverlay(bool show);

    // --- pointer commands (MouseCommands.cpp, CursorChoice.cpp) ---
    // Fills the command for a pointer event: kind 1 press, 2 release, 3 drag move; x, y the
    // screen point; modifiers the event's bits. True when the caller should execute the record.
    static bool MouseToCommand(int32_t kind, bool leftButton, int32_t x, int32_t y, int32_t modifiers,
                               PlayerCommand& command);
    static void UpdateCursor(const InterfaceEvent& event);
    // The cursor shape for a screen point.
    static int32_t ChooseCursor(int32_t x, int32_t y, int32_t modifiers);

    // A wall line is being placed.
    static bool IsPlacingWall() { return gWallPlacing != 0; }
    // The drag selection box (x, y, width, height in screen pixels, each at least 1); false when
    // none is being dragged or the pointer is still at the anchor.
    static bool GetDragSelectRect(int16_t (&box)[4]);
    // Ends a rectangle selection, as a scripted sequence or a banner takes the pointer.
    static void CancelDragSelect();

    // --- command mode (CommandState.cpp) ---
    // The pointer's command mode, its code, and the placement circle (radius in cells around the
    // centre cell) of modes 8 and 9.
    struct CommandMode {
        int16_t mode;
        int32_t code;
        int16_t radius;
        int16_t x;
        int16_t y;
    };
    static void SetCommandMode(int16_t mode, int32_t code, int16_t radius, int16_t x, int16_t y);
    static const CommandMode& GetCommandMode();
    // A drag selection is under way; in-game panels ignore the mouse then.
    static bool IsDragSelecting();
    static void SetDragSelecting(bool dragging);
};

// The kind of the selection as the control panel shows it: 0 nothing, 3 one unit, 4 several
// units, 5 a building (the first selected object decides between units and a building).
int16_t GetSelectionKind();

// Removes the selected own objects through the host (heroes, named units outside scripted
// sequences and "BMFL" buildings stay).
void DestroySelection();

// The completion callback of a scripted sequence: its sound stops and the player goes.
void OnNisFinished();
