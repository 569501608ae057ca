/*
 * Connects interface events to the running game. OnEvent offers mouse and key events to the open
 * panel first, and what it leaves becomes player commands or game keys while the game runs. A tick
 * event is wrapped in a ScreenTick, whose methods RunGameTick calls back for scrolling, cursor,
 * panel and waiting banner work. Enter resets the shared globals for clocks, command mode and run
 * state before it opens the screen and control panel, and Leave undoes the parts that would
 * outlast the screen. A panel may delete itself during an event, so it is looked up again for each
 * one.
 */
#include "gameui/GameScreen.h"

#include "engine/core/DisplayWidth.h"
#include "engine/core/GameClock.h"
#include "engine/core/GameState.h"
#include "engine/core/GameText.h"
#include "engine/core/Options.h"
#include "engine/gfx/GraphicsDevice.h"
#include "engine/sprites/SpriteSet.h"
#include "engine/ui/InterfaceManager.h"
#include "gameui/BannerPanel.h"
#include "gameui/ControlPanel.h"
#include "gameui/GameKeys.h"
#include "gameui/GamePanel.h"
#include "gameui/HeroItems.h"
#include "gameui/PlayerCommand.h"
#include "gameui/ScoreOverlay.h"
#include "map/Map.h"
#include "map/WorldEffects.h"
#include "net/NetSession.h"
#include "net/PlayerState.h"
#include "platform/win/PlatformWindow.h"
#include "platform/win/WindowMessages.h"
#include "rules/SideRecord.h"
#include "scenario/GameRunState.h"
#include "scenario/GameTick.h"
#include "scenario/ScriptedSequence.h"
#include "world/GameObject.h"
#include "world/ObjectManager.h"

// Top of the control panel: 450 on the 600-line screen and 618 on the 768-line one, which leaves
// 150 lines below it in both cases. Enter sets it again from the display width.
int16_t gPanelTop = 450;
GAME_STATE(gPanelTop);
uint8_t gPanelShowsHoverInfo = 0;
GAME_STATE(gPanelShowsHoverInfo);

namespace {

// Space, Enter and Escape.
constexpr int32_t kSkipKeys[] = {32, 13, 27};
constexpr uint16_t kPlayerFinishedMessage = 512;
constexpr int32_t kMessageCorner = 2;
constexpr int32_t kMessageDuration = 2;
constexpr int16_t kModePatrol = 4;
constexpr int16_t kModeBuildPlacement = 8;
constexpr int32_t kWideScreenWidth = 1024;
constexpr int32_t kWideScreenHeight = 768;
constexpr int32_t kNarrowScreenWidth = 800;
constexpr int32_t kNarrowScreenHeight = 600;

// Null without a map, without a popup, or when the popup is not a GamePanel, so callers need a
// single check.
GamePanel* OpenPanel() { return gMap != nullptr ? dynamic_cast<GamePanel*>(gMap->Popup()) : nullptr; }

bool ScreenHeld() { return gGraphics != nullptr && gGraphics->IsScreenHeld(); }

// Only two layouts exist here: any display width other than 1024 is treated as 800 by 600.
int32_t ScreenWidth() { return GetDisplayWidth() == kWideScreenWidth ? kWideScreenWidth : kNarrowScreenWidth; }
int32_t ScreenHeight() { return GetDisplayWidth() == kWideScreenWidth ? kWideScreenHeight : kNarrowScreenHeight; }

// Wall placing overrides the player's scroll speed with the smallest step.
int32_t ScrollStep() { return gWallPlacing != 0 ? 1 : gOptions.scrollSpeed; }

// The top bit of the key state marks a key that is down, which makes the signed value negative.
bool KeyHeld(int virtualKey) { return PlatformAsyncKeyState(virtualKey) < 0; }

// The edge rule: each edge the pointer touches moves the view one step its way.
bool ApplyEdges(int32_t px, int32_t py, int32_t step, int32_t& x, int32_t& y) {
    // The axes are tested separately, so a corner scrolls diagonally. On the 1024 by 768 screen
    // with step 8, a pointer at 0,767 changes x by -8 and y by +8.
    bool moved = false;
    if (px <= 0) {
        x -= step;
        moved = true;
    }
    if (py <= 0) {
        y -= step;
        moved = true;
    }
    if (px >= ScreenWidth() - 1) {
        x += step;
        moved = true;
    }
    if (py >= ScreenHeight() - 1) {
        y += step;
        moved = true;
    }
    return moved;
}

// Order lines stay visible while Shift or Alt is held. Both key events and ticks call this, so a
// release is noticed even without a key event.
void ShowOrderLines(int32_t modifiers) {
    if (gWorldEffects != nullptr) {
        gWorldEffects->SetOrderLinesVisible((modifiers & (kEventModShift | kEventModAlt)) != 0);
    }
}

// The screen's parts of the model's tick, for one tick event.
class ScreenTick : public GameTickScreen {
public:
    // Keeps a reference, so the object must not outlive the event; OnEvent builds it on the stack
    // for a single tick.
    explicit ScreenTick(const InterfaceEvent& event) : mEvent(event) {}

    void ShiftReleaseWork() override {
        const bool shift = (mEvent.modifiers & kEventModShift) != 0;
        const GameScreen::CommandMode& mode = GameScreen::GetCommandMode();
        // Checks that Shift is up rather than waiting for a release event. Waypoints gathered in
        // patrol mode are sent on the first tick that finds it up.
        if (!shift && mode.mode == kModePatrol && gWaypointCount > 0) {
            // Started by the release: no click point of its own.
            PlayerCommand command;
            command.type = kCommandPatrol;
            command.object = gObjects != nullptr ? gObjects->GetFirstSelected() : nullptr;
            command.x = -1;
            command.y = -1;
            (void)ExecutePlayerCommand(command);
            // Leaving patrol mode stops the next tick from giving the same order again.
            GameScreen::SetCommandMode(0, 0, -1, -1, -1);
        }
        ShowOrderLines(mEvent.modifiers);
        // Both keys must be up to end repeated building. The flag is cleared first, so this block
        // runs once per release.
        if ((mEvent.modifiers & (kEventModShift | kEventModAlt)) == 0 && gKeepBuildMode != 0) {
            gKeepBuildMode = 0;
            // The mode is asked for again because the patrol branch above may have just changed
            // it.
            if (GameScreen::GetCommandMode().mode == kModeBuildPlacement) {
                GameScreen::SetCommandMode(0, 0, -1, -1, -1);
                if (gMap != nullptr) {
                    (void)gMap->SetPlacementPreview(false, 0, 0, 0, nullptr);
                    gMap->RequestFullRedraw();
                }
            }
        }
    }
    void UpdateCursor() override { GameScreen::UpdateCursor(mEvent); }
    void ControlPanelTick() override {
        if (gControlPanel != nullptr) gControlPanel->Tick();
    }
    void Scroll() override {
        // Moving the view during a drag selection would shift the map under the rectangle being
        // drawn.
        if (GameScreen::IsDragSelecting() || gMap == nullptr) return;
        const int32_t step = ScrollStep();
        int32_t x = gMap->ViewOriginX(0);
        int32_t y = gMap->ViewOriginY(0);
        int32_t px = 0;
        int32_t py = 0;
        if (gGraphics != nullptr) gGraphics->GetMousePosition(&px, &py);
        // Edges and arrow keys add up: a pointer at the right edge with the right arrow held moves
        // two steps, while opposite keys cancel out.
        bool moved = ApplyEdges(px, py, step, x, y);
        if (KeyHeld(kVkUp)) {
            y -= step;
            moved = true;
        }
        if (KeyHeld(kVkDown)) {
            y += step;
            moved = true;
        }
        if (KeyHeld(kVkLeft)) {
            x -= step;
            moved = true;
        }
        if (KeyHeld(kVkRight)) {
            x += step;
            moved = true;
        }
        if (moved) (void)gMap->ScrollTo(x, y);
    }
    void DrawScoreOverlay(int32_t mode) override { ::DrawScoreOverlay(mode != 0); }
    void InvalidateControlPanel() override {
        if (gControlPanel != nullptr) gControlPanel->InvalidateAll();
    }
    bool PanelTick() override {
        GamePanel* panel = OpenPanel();
        // The answer is false with or without a panel. After OnTick the panel is not used again,
        // since its own tick may close and delete it.
        if (panel == nullptr) return false;
        (void)panel->OnTick(mEvent);
        return false;
    }
    void SendHeroItems() override { ::SendHeroItems(); }
    void PlaceMinimap() override {}
    // The locked "EZDW" banner pauses the game until message 513 closes it; the message that
    // tells the others this machine is ready goes out here, once, with the tick that first
    // reaches it.
    void ShowWaitingBanner() override {
        (void)BannerPanel::OpenWaitingBanner();
        // Without a network session there is nobody to tell, so the banner is opened but no
        // message goes out.
        if (gNetSession == nullptr) return;
        // The message body is this machine's player index as two bytes.
        const int16_t local = static_cast<int16_t>(gNetSession->GetLocalIndex());
        (void)gNetSession->SendGameMessage(0, kPlayerFinishedMessage, &local, sizeof local, ExecuteGameMessage, false);
    }

private:
    const InterfaceEvent& mEvent;
};

void HandleMouse(const InterfaceEvent& event) {
    if (gMap == nullptr) return;
    // The panel comes before the run state check, so it still gets button events while the game is
    // paused.
    if (GamePanel* panel = OpenPanel()) {
        bool consumed = false;
        if (event.kind == kEventPress) {
            consumed = panel->OnMouseDown(event);
        } else if (event.kind == kEventClick) {
            consumed = panel->OnMouseUp(event);
        } else {
            // Drag and hold events arrive here as moves, because OnEvent sends no other kinds
            // besides press and click.
            consumed = panel->OnMouseMove(event);
        }
        if (consumed) return;
    }
    // The map takes orders only while the game runs; a click in a paused game ends here.
    if (gGameRunState != kGameRunRunning) return;
    PlayerCommand command;
    // Fills the command and returns whether the event amounts to one, so an event without an order
    // leaves nothing to execute.
    if (GameScreen::MouseToCommand(event.kind, (event.modifiers & kEventModLeft) != 0, event.x, event.y,
                                   event.modifiers, command)) {
        (void)ExecutePlayerCommand(command);
    }
}

void HandleKey(const InterfaceEvent& event) {
    const int32_t key = event.controlId;
    // A scripted sequence takes only its skip keys.
    if (gNisPlayer != nullptr) {
        // The codes differ, so one key makes at most one call. That matters because the sequence
        // may end in that call and gNisPlayer may no longer be valid.
        for (const int32_t skip : kSkipKeys) {
            if (key == skip) gNisPlayer->OnSoundFinished();
        }
        return;
    }
    ShowOrderLines(event.modifiers);
    if (GamePanel* panel = OpenPanel()) {
        // A consumed key stops here, before the screenshot and the game keys. The panel may have
        // been deleted by then, for example by Escape.
        if (panel->OnKey(event)) return;
    }
    // The screenshot, and the key goes on.
    if (key == kScreenshotKey) {
        if (gGraphics != nullptr) (void)gGraphics->SaveScreenshot(-1, -1, -1, -1, nullptr);
        if (gWorldEffects != nullptr) {
            gWorldEffects->SetMessageText(GetGameText(kScreenshotText), kMainMessageBox);
            gWorldEffects->ShowMessageBox(kMessageCorner, kMessageDuration, kMessageBoxKeepColour, kMainMessageBox);
        }
    }
    // Game keys need a running game, whereas the panel and screenshot keys above also work while
    // paused.
    if (gGameRunState == kGameRunRunning) (void)HandleGameKey(key, event.modifiers);
}

}  // namespace

void GameScreen::Enter() {
    SetDefaultKeys();
    // The clock is reset before the objects' update timers, which are then set from the new
    // gGameTimeMs. In the other order they would hold a time from the previous game.
    ResetGameTime();
    if (gObjects != nullptr) gObjects->ResetUpdateTimers(gGameTimeMs);
    // Drops unfinished input from an earlier game: a wall line, a drag selection, waypoints, held
    // modes and the last clicked object, whose pointer could be stale.
    CancelWallLine();
    CancelDragSelect();
    gWaypointCount = 0;
    gKeepCommandMode = 0;
    gKeepBuildMode = 0;
    gLastClickedObject = nullptr;
    ResetGameTickCounters();
    SetCommandMode(0, 0, 0, 0, 0);
    gGameScreenStarted = 0;
    // Every game starts paused, whatever the last one left, so its first tick is the same.
    gGameRunState = kGameRunPaused;
    if (gInterface != nullptr) (void)gInterface->OpenScreen(kGameScreenNumber, OnEvent);
    // The panel's top must be settled before OpenDialog below places the control panel there.
    if (GetDisplayWidth() == kWideScreenWidth) {
        gPanelTop = 618;
        gPanelShowsHoverInfo = 1;
    } else {
        gPanelTop = 450;
        gPanelShowsHoverInfo = 0;
    }
    if (gInterface != nullptr) {
        (void)gInterface->OpenDialog(kControlPanelDialog, 0, gPanelTop, kControlPanelDepth, ControlPanelOnPanelEvent);
        (void)gInterface->SetButtonState(kControlPanelDialog, kControlPanelButton, 0, kStateNormal);
        (void)gInterface->RedrawDialog(kControlPanelDialog);
    }
    gBatchingEnabled = 1;
}

// Batching and the active flag go off before the command mode and the dialogs are taken down. The
// mode is set to -1 here, unlike the 0 that Enter uses for a usable screen.
void GameScreen::Leave() {
    gBatchingEnabled = 0;
    gGameScreenActive = 0;
    ResetGameTickCounters();
    gGameScreenStarted = 0;
    SetCommandMode(-1, 0, 0, 0, 0);
    if (gInterface != nullptr) {
        (void)gInterface->CloseScreen();
        (void)gInterface->CloseDialog(kControlPanelDialog);
    }
}

// Routes by event kind and answers 0 in every case, also for a null event or an unknown kind.
int32_t GameScreen::OnEvent(InterfaceEvent* event) {
    if (event == nullptr) return 0;
    switch (event->kind) {
    case kEventPress:
    case kEventClick:
    case kEventDrag:
    case kEventHold:
        HandleMouse(*event);
        break;
    case kEventMove:
        // In a paused game plain moves reach neither the cursor nor the panel, unlike presses and
        // clicks, which go through HandleMouse.
        if (gGameRunState != kGameRunRunning) break;
        UpdateCursor(*event);
        if (GamePanel* panel = OpenPanel()) {
            if (panel->OnMouseMove(*event)) break;
        }
        break;
    case kEventLeftDown:
    case kEventLeftUp:
    case kEventRightDown:
    case kEventRightUp:
        // The raw button changes only refresh the cursor; the actions come from the press, click,
        // drag and hold events.
        UpdateCursor(*event);
        break;
    case kEventKey:
        HandleKey(*event);
        break;
    case kEventTick: {
        ScreenTick screen(*event);
        RunGameTick(&screen, gGameTimeMs);
        break;
    }
    default:
        break;
    }
    return 0;
}

// Scrolls by the pointer alone, without the arrow keys that ScreenTick::Scroll also reads. Nothing
// happens before a world is loaded or while the screen is held.
void GameScreen::EdgeScroll() {
    if (gMap == nullptr || !gMap->IsWorldLoaded() || ScreenHeld()) return;
    if (gGraphics != nullptr && !IsDragSelecting()) {
        int32_t px = 0;
        int32_t py = 0;
        gGraphics->GetMousePosition(&px, &py);
        int32_t x = gMap->ViewOriginX(0);
        int32_t y = gMap->ViewOriginY(0);
        if (ApplyEdges(px, py, ScrollStep(), x, y)) (void)gMap->ScrollTo(x, y);
    }
    // Follows the scroll so that the new origin is committed in the same call. This and the upkeep
    // below also run when the view did not move or a drag selection blocks scrolling.
    gMap->CommitViewOrigin();
    gMap->AnimateTerrain();
    if (gSprites != nullptr) gSprites->AgePictures();
}

void GameScreen::SetActive(uint8_t flag) { SetGameScreenActive(flag); }
void GameScreen::SetStarted(uint8_t flag) { SetGameScreenStarted(flag); }
void GameScreen::SetCountdown(uint8_t flag, int32_t seconds) { SetGameScreenCountdown(flag, seconds); }
bool GameScreen::HasCountdown() { return gCountdownEnabled != 0; }
int32_t GameScreen::GetCountdownSeconds() { return gCountdownSeconds; }

void GameScreen::ShowScoreOverlay(bool show) {
    if (gMap == nullptr) return;
    gMap->ShowPlayerScores(show);
    if (!show) return;
    int16_t scores[6];
    // Starts active players who are still in the game at 0 and gives the other slots -1. With
    // sides 0 and 2 active and player 2 out, the result is 0 for the first slot and -1 for the
    // other five.
    for (int p = 0; p < 6; ++p) scores[p] = gSides[p].active != 0 && gPlayerOut[p] == 0 ? 0 : -1;
    gMap->SetPlayerScores(scores);
}

// Judged by the first selected object: 5 for a building, 3 for a single unit, 4 for several, and 0
// for no selection or another kind. The selection size matters only when that first object is a
// unit.
int16_t GetSelectionKind() {
    const GameObject* first = gObjects != nullptr ? gObjects->GetFirstSelected() : nullptr;
    if (first == nullptr) return 0;
    if (first->GetKind() == kObjectKindBuilding) return 5;
    if (first->GetKind() != kObjectKindUnit) return 0;
    return gObjects->GetSelectionCount() > 1 ? 4 : 3;
}

void OnNisFinished() {
    // A second call finds the pointer cleared and does nothing, so the player is deleted once.
    // Clearing it also lets HandleKey pass keys to the game again.
    if (gNisPlayer == nullptr) return;
    StopNisSound();
    delete gNisPlayer;
    gNisPlayer = nullptr;
}
