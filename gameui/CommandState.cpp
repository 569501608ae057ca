// The pointer's command state and the game screen's operations on it: the command mode with its
// placement preview, the drag rectangle and the queued patrol points.

#include "gameui/CommandState.h"

#include "engine/core/GameState.h"
#include "gameui/GameScreen.h"
#include "map/Map.h"
#include "net/PlayerState.h"
#include "rules/SideRecord.h"
#include "world/ObjectManager.h"
#include "world/PlayerHeroes.h"
#include "world/Unit.h"
#include "world/WorldVocabulary.h"

#include <cstdlib>

int16_t gCommandMode = kCommandModeNone;
GAME_STATE(gCommandMode);
// Kept unsigned, as the map's placement preview takes it; GetCommandMode casts it back to the
// signed code that SetCommandMode was given.
uint32_t gCommandModeArg = 0;
GAME_STATE(gCommandModeArg);
uint8_t gKeepCommandMode = 0;
GAME_STATE(gKeepCommandMode);
uint8_t gKeepBuildMode = 0;
GAME_STATE(gKeepBuildMode);
// Only the first gWaypointCount entries count; what lies behind them is left over from earlier
// use.
TilePoint gWaypoints[kMaxWaypoints] = {};
GAME_STATE(gWaypoints);
int16_t gWaypointCount = 0;
GAME_STATE(gWaypointCount);
TilePoint gWaypointOrigin = {0, 0};
GAME_STATE(gWaypointOrigin);

uint8_t gSelectPressPending = 0;
GAME_STATE(gSelectPressPending);
// Anchor and current hold x at index 0 and y at index 1. They mean something only while
// gDragSelecting is set, as cancelling a drag leaves them unchanged.
int32_t gDragAnchor[2] = {};
GAME_STATE(gDragAnchor);
int32_t gDragCurrent[2] = {};
GAME_STATE(gDragCurrent);
uint8_t gDragSelecting = 0;
GAME_STATE(gDragSelecting);
GameObject* gLastClickedObject = nullptr;
GAME_STATE(gLastClickedObject);
uint32_t gDoubleClickTypeCode = 0;
GAME_STATE(gDoubleClickTypeCode);
uint8_t gButtonDown = 0;
GAME_STATE(gButtonDown);

namespace {

// The placement circle of the last mode, which GetCommandMode reports with the mode.
int16_t gModeRadius = 0;
GAME_STATE(gModeRadius);
int16_t gModeCentre[2] = {};
GAME_STATE(gModeCentre);

// The unit the placement preview is made for: the first selected one when building, otherwise the
// local player's hero. Null when there is none, so callers must check.
Unit* PlacingUnit(int16_t mode) {
    if (mode == kCommandModeBuild) return ObjectCast<Unit>(gObjects != nullptr ? gObjects->GetFirstSelected() : nullptr);
    return LocalPlayerHero();
}

}  // namespace

// Stores the mode and its circle first, then prepares what the mode needs: an origin tile for
// patrol, a placement preview for building and hero spells. The other modes end once the waypoint
// list is cleared.
void GameScreen::SetCommandMode(int16_t mode, int32_t code, int16_t radius, int16_t x, int16_t y) {
    gCommandMode = mode;
    gCommandModeArg = static_cast<uint32_t>(code);
    gModeRadius = radius;
    gModeCentre[0] = x;
    gModeCentre[1] = y;
    if (mode == kCommandModePatrol) {
        const Unit* first = ObjectCast<Unit>(gObjects != nullptr ? gObjects->GetFirstSelected() : nullptr);
        if (first == nullptr) return;
        // The patrol starts from the tile where the first selected unit stands now; the origin
        // does not follow the unit afterwards.
        gWaypointOrigin = TilePoint{static_cast<int16_t>(ObjectTileColumn(first)),
                                    static_cast<int16_t>(ObjectTileRow(first))};
    }
    gWaypointCount = 0;
    if (mode != kCommandModeBuild && mode != kCommandModeHeroSpell) return;
    Unit* unit = PlacingUnit(mode);
    if (unit == nullptr || gMap == nullptr) return;
    (void)gMap->SetPlacementPreview(true, static_cast<uint32_t>(code), 0, 0, unit);
    // A radius of 0 or less means no range limit is set on the preview.
    if (radius > 0) (void)gMap->SetPlacementRange(radius, x, y);
}

// The reference leads to one static object that the next call overwrites, so copy it to compare an
// old mode with a new one.
const GameScreen::CommandMode& GameScreen::GetCommandMode() {
    static CommandMode view{};
    view = CommandMode{gCommandMode, static_cast<int32_t>(gCommandModeArg), gModeRadius, gModeCentre[0], gModeCentre[1]};
    return view;
}

bool GameScreen::IsDragSelecting() { return gDragSelecting != 0; }

void GameScreen::SetDragSelecting(bool dragging) { gDragSelecting = dragging ? 1 : 0; }

// Gives left, top, width and height whichever way the drag went, and false for a drag that has not
// moved. Both end pixels count, hence the + 1: anchor (100, 80) and current (60, 120) give 60, 80,
// 41, 41.
bool GameScreen::GetDragSelectRect(int16_t (&box)[4]) {
    if (gDragSelecting == 0) return false;
    if (gDragCurrent[0] == gDragAnchor[0] && gDragCurrent[1] == gDragAnchor[1]) return false;
    box[0] = static_cast<int16_t>(gDragAnchor[0] < gDragCurrent[0] ? gDragAnchor[0] : gDragCurrent[0]);
    box[1] = static_cast<int16_t>(gDragAnchor[1] < gDragCurrent[1] ? gDragAnchor[1] : gDragCurrent[1]);
    box[2] = static_cast<int16_t>(std::abs(gDragCurrent[0] - gDragAnchor[0]) + 1);
    box[3] = static_cast<int16_t>(std::abs(gDragCurrent[1] - gDragAnchor[1]) + 1);
    return true;
}

// Both flags must go: the pending press as well as the drag already under way.
void GameScreen::CancelDragSelect() {
    gSelectPressPending = 0;
    gDragSelecting = 0;
}

int16_t GetPendingPointCount() { return gWaypointCount; }

TilePoint GetPendingPointOrigin() { return gWaypointOrigin; }

// Either output may be null when the caller wants one coordinate; on false neither is written.
bool GetPendingPoint(int16_t index, int16_t* tileX, int16_t* tileY) {
    if (index < 0 || index >= gWaypointCount || index >= kMaxWaypoints) return false;
    if (tileX != nullptr) *tileX = gWaypoints[index].x;
    if (tileY != nullptr) *tileY = gWaypoints[index].y;
    return true;
}
