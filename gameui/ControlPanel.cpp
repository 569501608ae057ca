/*
 * Keeps the state of the control panel's six areas and runs the minimap window that belongs to it.
 * Changes only mark an area dirty; Tick then advances the minimap schedule and the flash, and
 * MergeDirtyRect turns the marks into screen rectangles, so several changes between two ticks cost
 * one redraw. OnTimer, OnGameEvent and the hover and pinned setters feed those marks. Pointer
 * events on the minimap arrive through OnMinimapEvent, which moves the view or issues a command.
 * The minimap's position and drag state are globals because that callback is a free function.
 */
#include "gameui/ControlPanel.h"

#include "audio/world/UnitVoicePortrait.h"
#include "engine/core/DisplayWidth.h"
#include "engine/core/GameState.h"
#include "engine/gfx/GraphicsDevice.h"
#include "engine/ui/InterfaceManager.h"
#include "engine/ui/InterfaceTypes.h"
#include "gameui/GamePanel.h"
#include "gameui/GameScreen.h"
#include "gameui/Minimap.h"
#include "gameui/PlayerCommand.h"
#include "gameui/SelectionGroups.h"
#include "map/Map.h"
#include "net/PlayerState.h"
#include "scenario/GameWorldState.h"
#include "world/GameObject.h"
#include "world/ObjectManager.h"
#include "world/PlayerHeroes.h"
#include "world/Unit.h"

#include <algorithm>

ControlPanel* gControlPanel = nullptr;
// Screen position of the minimap window, subtracted from pointer positions to get minimap pixels.
// The start values suit the 1024-wide screen; the constructor sets both for the width in use.
int16_t gMinimapWindowX = 133;
PROGRAM_STATE(gMinimapWindowX);
int16_t gMinimapWindowY = 626;
PROGRAM_STATE(gMinimapWindowY);
bool gMinimapCreated = false;
PROGRAM_STATE(gMinimapCreated);
// Set by the constructor and by a left press, cleared by a right press. Drag events move the view
// only while it is set.
bool gMinimapDragging = false;
PROGRAM_STATE(gMinimapDragging);
// The schedule step last run, 0 to 18; step 19 is stored as 0, so the next tick starts again at
// step 1.
int16_t gMinimapRefreshCounter = 0;
PROGRAM_STATE(gMinimapRefreshCounter);
bool gMinimapFlashActive = false;
PROGRAM_STATE(gMinimapFlashActive);

namespace {

// The interface timer's two counters: the animation step and the button refresh.
int32_t gPanelTimerAnimationCount = 0;
PROGRAM_STATE(gPanelTimerAnimationCount);
int32_t gPanelTimerRefreshCount = 0;
PROGRAM_STATE(gPanelTimerRefreshCount);

constexpr int32_t kMinimapDialog = 126;
constexpr int32_t kMinimapControl = 103;
constexpr int32_t kMinimapDepth = 1000;
constexpr int32_t kMinimapPixels = 128;

// The flash image holds its 64-pixel frames side by side, so frame n starts at x = n * 64. Ticks 1
// to 16 show the frame of the same number, and tick 100 shows frame 17 and ends the flash.
constexpr int32_t kFlashImage = 109;
constexpr int32_t kMinimapCompositeImage = 110;
constexpr int32_t kFlashFrameSize = 64;
constexpr int32_t kFlashHalf = 32;
constexpr int32_t kFlashLastFrame = 17;
constexpr int32_t kFlashEndTick = 100;

constexpr int32_t kAnimationEvents = 5;
constexpr int32_t kAnimationFrames = 8;
constexpr int32_t kButtonRefreshEvents = 27;
constexpr int32_t kScheduleLength = 19;

// Map sides, 128 when no map exists (the minimap then shows one pixel per tile).
int32_t MapWidthInTiles() { return gMap != nullptr ? gMap->WidthInTiles() : kMinimapPixels; }
int32_t MapHeightInTiles() { return gMap != nullptr ? gMap->HeightInTiles() : kMinimapPixels; }
// The side the minimap's pixels stand for on both axes, as its layers draw the map.
int32_t MinimapScale() { return MinimapMapSide(MapWidthInTiles(), MapHeightInTiles()); }

// A tile along one axis to its minimap pixel: tile * 128 / side, kept inside the square.
int32_t TileToMinimapPixel(int32_t tile, int32_t side) {
    // The product is taken in 64 bits so that a large tile number can't overflow. On a side of 96,
    // tile 60 gives 60 * 128 / 96 = 80; a side of 0 counts as 1.
    const int64_t pixel = static_cast<int64_t>(tile) * kMinimapPixels / std::max(side, 1);
    return static_cast<int32_t>(std::clamp<int64_t>(pixel, 0, kMinimapPixels - 1));
}

// A minimap pixel along one axis to its tile, kept on the map.
int32_t MinimapPixelToTile(int32_t pixel, int32_t side) {
    // Pixels outside the square are pulled to its edge first, so a drag that leaves the minimap
    // keeps looking at the map's border. On a side of 96, pixel 80 gives tile 60 and pixel 127
    // gives tile 95.
    const int32_t bounded = std::max(side, 1);
    const int64_t tile = static_cast<int64_t>(std::clamp(pixel, 0, kMinimapPixels - 1)) * bounded / kMinimapPixels;
    return static_cast<int32_t>(std::clamp<int64_t>(tile, 0, bounded - 1));
}

// The flash box along one axis: destination, source offset and extent of a 64-pixel box centred
// on the pixel and cut at the minimap's edges.
void FlashAxis(int32_t pixel, int32_t* destination, int32_t* offset, int32_t* extent) {
    // Pixel 10 has left = -22: the box starts at 0, skips 22 source pixels and is 42 long. Pixel
    // 64 keeps all 64 pixels from 32 on. Pixel 120 starts at 88 and keeps 40, ending exactly at
    // 128.
    const int32_t left = pixel - kFlashHalf;
    if (left < 0) {
        *offset = -left;
        *destination = 0;
        *extent = pixel + kFlashHalf;
    } else if (pixel + kFlashHalf < kMinimapPixels) {
        *offset = 0;
        *destination = left;
        *extent = kFlashFrameSize;
    } else {
        *offset = 0;
        *destination = left;
        *extent = kMinimapPixels + kFlashHalf - pixel;
    }
}

// yOffset is for boxes stored relative to the panel's top; boxes already in screen coordinates
// pass 0. An empty box is skipped.
void InvalidateBox(const PanelBox& box, int32_t yOffset) {
    if (gGraphics == nullptr || box.width <= 0 || box.height <= 0) return;
    (void)gGraphics->InvalidateRect(box.x, box.y + yOffset, box.width, box.height);
}

// The map's popup need not be a GamePanel; the cast then gives null and nobody is told.
GamePanel* AttachedGamePanel() { return gMap != nullptr ? dynamic_cast<GamePanel*>(gMap->Popup()) : nullptr; }

void TellGamePanel() {
    if (GamePanel* panel = AttachedGamePanel()) panel->OnGameChanged();
}

// The stored hero id is tried before the hero object, so the answer can still be yes when the
// object pointer is already null. The range check must come first, since gLocalPlayer indexes both
// arrays.
bool IsLocalPlayerHero(int32_t owner, int32_t id) {
    if (gLocalPlayer < 0 || gLocalPlayer >= kSideCount || owner != gLocalPlayer) return false;
    if (gPlayerHeroIds[gLocalPlayer] == id) return true;
    const Unit* hero = gPlayerHeroes[gLocalPlayer];
    return hero != nullptr && hero->GetId() == id;
}

// Centres the view on the tile under a point of the minimap window.
void LookAtMinimapPoint(const InterfaceEvent& event) {
    if (gMap == nullptr) return;
    // Both axes use one scale, so on an oblong map part of the square lies beyond the shorter
    // side. With a scale of 128 and 64 rows, pixel row 100 gives tile 100, which is cut to row 63.
    const int32_t tileX = std::min(MinimapPixelToTile(event.x - gMinimapWindowX, MinimapScale()), MapWidthInTiles() - 1);
    const int32_t tileY = std::min(MinimapPixelToTile(event.y - gMinimapWindowY, MinimapScale()), MapHeightInTiles() - 1);
    (void)gMap->CenterViewOn(tileX, tileY);
    Minimap::DrawViewFrame(tileX, tileY);
}

}  // namespace

void DoNothingAction(int16_t) {}

ControlPanel::ControlPanel() {
    // Only a width of exactly 1024 has the hover and pinned boxes. InvalidateArea and the two
    // setters ignore those areas on other widths.
    const bool wide = GetDisplayWidth() == 1024;
    mHoverBoxPresent = wide;
    mPinnedBoxPresent = wide;
    gMinimapRefreshCounter = 0;
    gMinimapFlashActive = false;
    // PlaceMinimap creates the minimap at these same coordinates. The pairs must stay equal, or
    // clicks would land on the wrong tiles.
    gMinimapWindowX = static_cast<int16_t>(wide ? 133 : 21);
    gMinimapWindowY = static_cast<int16_t>(wide ? 626 : 458);
    if (gInterface != nullptr &&
        gInterface->OpenDialog(kMinimapDialog, gMinimapWindowX, gMinimapWindowY, kMinimapDepth, OnMinimapEvent)) {
        (void)gInterface->SetControlState(kMinimapDialog, kMinimapControl, 0, kStateNormal);
    }
    gMinimapDragging = true;
}

ControlPanel::~ControlPanel() = default;

void ControlPanel::SetAreaState(int16_t area, int16_t value) {
    if (area < 0 || area >= kAreaCount) {
        InvalidateArea(area);
        return;
    }
    // Setting the value an area already has causes no redraw; use InvalidateArea when the content
    // changed but the state did not.
    if (mAreaState[area] == value) return;
    mAreaState[area] = value;
    // A new state of area 0 runs Refresh at once, before the area is marked for drawing.
    if (area == 0) Refresh(true);
    InvalidateArea(area);
}

int16_t ControlPanel::AreaState(int16_t area) const {
    return area >= 0 && area < kAreaCount ? mAreaState[area] : 0;
}

void ControlPanel::InvalidateArea(int16_t area) {
    if (area < 0 || area >= kAreaCount) return;
    if (area == 4 && !mHoverBoxPresent) return;
    if (area == 5 && !mPinnedBoxPresent) return;
    mDirty[area] = 1;
}

void ControlPanel::InvalidateAll() {
    for (int16_t area = 0; area < kAreaCount; ++area) InvalidateArea(area);
    // The tooltip lies over the areas, so it has to be drawn again with them.
    if (mTooltip.shown) {
        mTooltip.needsDraw = true;
        MarkAreasUnder(mTooltip.rect);
    }
}

void ControlPanel::Tick() {
    // The minimap's layers are spread over a 19-step schedule; consecutive steps always differ,
    // so area 1 is redrawn every tick.
    const int32_t step = gMinimapRefreshCounter + 1;
    gMinimapRefreshCounter = static_cast<int16_t>(step >= kScheduleLength ? 0 : step);
    const bool fog = gFogSetting == 1 || gFogSetting == 2;
    const bool shroud = gShroudSetting == 1;
    // Table column: 0 for neither, 1 for shroud alone, 2 for fog alone, 3 for both.
    const int column = (fog ? 2 : 0) + (shroud ? 1 : 0);
    static constexpr int16_t kOdd[4] = {6, 6, 6, 5};
    static constexpr int16_t kEighth[4] = {5, 8, 7, 7};
    static constexpr int16_t kLast[4] = {5, 8, 7, 10};
    int16_t layers = 17;
    // The last step is tested before the odd ones because 19 is odd too. With fog alone the steps
    // run 6, 17, 6, 17 and so on, with 7 at step 8 and again at step 19.
    if (step == kScheduleLength) {
        layers = kLast[column];
    } else if (step == 8) {
        layers = kEighth[column];
    } else if (step % 2 == 1) {
        layers = kOdd[column];
    }
    SetAreaState(1, layers);

    if (gMinimapFlashActive) {
        ++mFlashTicks;
        int32_t frame = -1;
        // Between ticks 17 and 99 the frame stays -1 and nothing is drawn, but the flash still
        // counts as active and FlashMinimap starts no new one.
        if (mFlashTicks >= kFlashEndTick) {
            frame = kFlashLastFrame;
            gMinimapFlashActive = false;
        } else if (mFlashTicks >= 1 && mFlashTicks <= 16) {
            frame = mFlashTicks;
        }
        if (frame >= 0) {
            const int32_t width = mFlashRect[4];
            const int32_t height = mFlashRect[5];
            // The cut box from FlashAxis picks the part of the frame to copy into the composite
            // image; the minimap's rectangle is then refreshed to bring it to the screen.
            if (gGraphics != nullptr && width > 0 && height > 0) {
                (void)gGraphics->BlitImage(kFlashImage, frame * kFlashFrameSize + mFlashRect[2], mFlashRect[3], width,
                                           height, kMinimapCompositeImage, mFlashRect[0], mFlashRect[1]);
            }
            InvalidateBox(mMinimapRect, 0);
        }
    }

    // Runs after the layer step and the flash, so what they marked goes out in this same tick.
    MergeDirtyRect();

    if (mTooltip.needsDraw) {
        mTooltip.needsDraw = false;
        InvalidateBox(mTooltip.rect, 0);
        mTooltip.drawn = true;
    }
    // The old rectangle is kept apart from the new one, so a tooltip that moved can have both
    // places refreshed in one tick.
    if (mTooltip.needsErase) {
        mTooltip.needsErase = false;
        InvalidateBox(mTooltip.oldRect, 0);
        mTooltip.oldPending = true;
    }
}

void ControlPanel::MergeDirtyRect() {
    // The index is an area number, not a position: the minimap goes first and the buttons come
    // after the selection box.
    static constexpr int16_t kOrder[kAreaCount] = {1, 2, 3, 0, 4, 5};
    for (int16_t area : kOrder) {
        if (mDirty[area] == 0) continue;
        // The dirty mark is cleared as it is passed on to mRedraw, so an area marked again later
        // gets another refresh.
        mDirty[area] = 0;
        mRedraw[area] = 1;
        switch (area) {
            case 0: InvalidateBox(mButtonGridRect, 0); break;
            case 1: InvalidateBox(mMinimapRect, 0); break;
            case 2: InvalidateBox(mHeroRect, 0); break;
            case 3:
                if (gPortraitVideoPlaying != 0) {
                    // The video owns the portrait window: only the frame around it is refreshed.
                    const int32_t top = mSelectionRect.y + mPanelTop;
                    // Four strips surround the video: above and below at full width, left and
                    // right at the video's height. The video box is already in screen coordinates,
                    // while the selection box needs mPanelTop added.
                    const int32_t bottom = top + mSelectionRect.height;
                    const int32_t left = mSelectionRect.x;
                    const int32_t right = left + mSelectionRect.width;
                    const PanelBox& video = mPortraitWindowRect;
                    const int32_t videoBottom = video.y + video.height;
                    const int32_t videoRight = video.x + video.width;
                    if (gGraphics != nullptr) {
                        (void)gGraphics->InvalidateRect(left, top, mSelectionRect.width, video.y - top);
                        (void)gGraphics->InvalidateRect(left, videoBottom, mSelectionRect.width, bottom - videoBottom);
                        (void)gGraphics->InvalidateRect(left, video.y, video.x - left, video.height);
                        (void)gGraphics->InvalidateRect(videoRight, video.y, right - videoRight, video.height);
                    }
                } else {
                    InvalidateBox(mSelectionRect, mPanelTop);
                }
                break;
            case 4: InvalidateBox(mHoverBoxRect, mPanelTop); break;
            case 5: InvalidateBox(mPinnedBoxRect, mPanelTop); break;
            default: break;
        }
    }
}

// The event is recorded even while a flash is running, but that flash is neither moved nor
// restarted.
void ControlPanel::FlashMinimap(int32_t tileX, int32_t tileY) {
    PushMinimapEvent(tileX, tileY);
    if (gMinimapFlashActive) return;
    // Both axes on the minimap's own scale, clamped, so oblong and large maps keep the box on it.
    const int32_t pixelX = TileToMinimapPixel(tileX, MinimapScale());
    const int32_t pixelY = TileToMinimapPixel(tileY, MinimapScale());
    // mFlashRect holds destination x and y, source offset x and y, then width and height; each
    // call fills one axis of the three pairs.
    FlashAxis(pixelX, &mFlashRect[0], &mFlashRect[2], &mFlashRect[4]);
    FlashAxis(pixelY, &mFlashRect[1], &mFlashRect[3], &mFlashRect[5]);
    gMinimapFlashActive = true;
    mFlashTicks = 0;
}

void ControlPanel::OnTimer(const InterfaceEvent& event) {
    // Counts timer events, not time: the animation frame moves on every 5th event and wraps from 7
    // to 0.
    if (++gPanelTimerAnimationCount >= kAnimationEvents) {
        gPanelTimerAnimationCount = 0;
        mAnimationFrame = static_cast<int16_t>((mAnimationFrame + 1) % kAnimationFrames);
    }
    if (++gPanelTimerRefreshCount >= kButtonRefreshEvents) {
        gPanelTimerRefreshCount = 0;
        // Enabled states follow resources and research without a click.
        if (!mStanceList.shown) {
            Refresh(false);
            InvalidateArea(5);
        }
    }
    const uint32_t now = static_cast<uint32_t>(event.time);
    // A revert time of 0 means none is set. The page goes back only if it still shows something
    // else, so a user who has already returned is not disturbed.
    if (mHeroPageRevertTime != 0 && now >= mHeroPageRevertTime && mAreaState[2] != 0) {
        SetAreaState(2, 0);
        mHeroPageRevertTime = 0;
    }
    if (mStatisticsRevertTime != 0 && now >= mStatisticsRevertTime && mAreaState[3] == kSelectionStatistics) {
        SetAreaState(3, 3);
        mStatisticsRevertTime = 0;
    }
}

void ControlPanel::OnGameEvent(const ControlPanelEvent& event) {
    // The object may be gone already, so hover and pinned matches compare owner and id instead of
    // using the pointer.
    GameObject* object = gObjects != nullptr ? gObjects->FindById(event.id, event.owner) : nullptr;
    const bool selected = object != nullptr && object->IsSelected();
    const bool shownInHover = mHoverOwner != -1 && mHoverOwner == event.owner && mHoverId == event.id;
    const bool shownInPinned = mPinnedOwner != -1 && mPinnedOwner == event.owner && mPinnedId == event.id;

    switch (event.kind) {
        case kPanelEventRemoved: {
            const int16_t shown = mAreaState[3];
            if (shown == 3 || shown == 4) {
                if (selected) InvalidateArea(3);
                const int32_t count = gObjects != nullptr ? gObjects->GetSelectionCount() : 0;
                const bool removedIsDead = selected && object->GetHitPoints() <= 0;
                // A dying unit can still be in the selection count, so a count of 2 with the
                // removed one dead leaves a single unit. The panel then changes from state 4 to
                // state 3, and the buttons follow.
                if (shown == 4 && (count < 2 || (count == 2 && removedIsDead))) {
                    SetAreaState(3, 3);
                    SetAreaState(0, 3);
                }
            }
            if (IsLocalPlayerHero(event.owner, event.id)) InvalidateArea(2);
            if (shownInHover) InvalidateArea(4);
            if (shownInPinned) InvalidateArea(5);
            if (event.owner == gLocalPlayer) TellGamePanel();
            break;
        }
        case kPanelEventChanged:
            // An open stance list holds back the refresh, here as in OnTimer, so its buttons are
            // not replaced while the player chooses.
            if (mAreaState[3] == 5 && selected && !mStanceList.shown) {
                InvalidateArea(3);
                Refresh(false);
            }
            if (shownInHover) InvalidateArea(4);
            if (shownInPinned) InvalidateArea(5);
            if (event.owner == gLocalPlayer || event.owner == kNeutralOwner) TellGamePanel();
            break;
        case kPanelEventHeroBox:
            InvalidateArea(2);
            break;
        default:
            break;
    }
    TellGamePanel();
}

namespace {
// (owner, id) for a living object, (-1, 0) for none or a dead one.
void ShownObject(const GameObject* object, int16_t* owner, int32_t* id) {
    if (object != nullptr && object->GetHitPoints() > 0) {
        *owner = object->GetOwner();
        *id = object->GetId();
    } else {
        *owner = -1;
        *id = 0;
    }
}
}  // namespace

// Comparing owner and id before marking keeps a pointer resting on one object from redrawing the
// box each time. A dead object counts as none and empties the box.
void ControlPanel::SetHoverObject(GameObject* object) {
    if (!mHoverBoxPresent) return;
    int16_t owner = -1;
    int32_t id = 0;
    ShownObject(object, &owner, &id);
    if (owner == mHoverOwner && id == mHoverId) return;
    mHoverOwner = owner;
    mHoverId = id;
    InvalidateArea(4);
}

void ControlPanel::SetPinnedObject(GameObject* object) {
    if (!mPinnedBoxPresent) return;
    int16_t owner = -1;
    int32_t id = 0;
    ShownObject(object, &owner, &id);
    if (owner == mPinnedOwner && id == mPinnedId) return;
    mPinnedOwner = owner;
    mPinnedId = id;
    InvalidateArea(5);
}

void ControlPanel::PlaceMinimap() {
    const bool wide = GetDisplayWidth() == 1024;
    // The longer side chooses the size code, so the whole of an oblong map fits.
    const int32_t side = std::max(MapWidthInTiles(), MapHeightInTiles());
    gMinimapCreated = Minimap::Create(MinimapSizeCode(side), wide ? 133 : 21, wide ? 626 : 458);
}

// Unlike a drag on the minimap window, a point outside the rectangle is refused and not pulled to
// the edge; the outputs then stay unwritten. The right and bottom edges are already outside.
bool ControlPanel::MinimapPointToTile(int32_t x, int32_t y, int32_t* tileX, int32_t* tileY) {
    const PanelBox& box = mMinimapRect;
    if (x < box.x || y < box.y || x >= box.x + box.width || y >= box.y + box.height) return false;
    const int32_t column = std::min(MinimapPixelToTile(x - box.x, MinimapScale()), MapWidthInTiles() - 1);
    const int32_t row = std::min(MinimapPixelToTile(y - box.y, MinimapScale()), MapHeightInTiles() - 1);
    if (tileX != nullptr) *tileX = column;
    if (tileY != nullptr) *tileY = row;
    return true;
}

int32_t OnMinimapEvent(InterfaceEvent* event) {
    // Other controls of the dialog are ignored. Every path returns 0, so the result tells the
    // caller nothing.
    if (event == nullptr || event->controlId != kMinimapControl) return 0;
    if (event->kind == kEventPress) {
        if ((event->modifiers & kEventModLeft) != 0) {
            LookAtMinimapPoint(*event);
            gMinimapDragging = true;
        } else if ((event->modifiers & kEventModRight) != 0) {
            gMinimapDragging = false;
            // The mouse command handler reads a press below the panel top as one on the minimap.
            PlayerCommand command{};
            if (GameScreen::MouseToCommand(1, false, event->x, event->y, event->modifiers, command)) {
                (void)ExecutePlayerCommand(command);
            }
        }
    } else if (event->kind == kEventDrag && gMinimapDragging) {
        LookAtMinimapPoint(*event);
    }
    return 0;
}

// Destroys the minimap before closing the dialog it was shown in, and clears gMinimapCreated to
// match.
void CloseMinimapWindow() {
    Minimap::Destroy();
    gMinimapCreated = false;
    if (gInterface != nullptr) (void)gInterface->CloseDialog(kMinimapDialog);
}
