// The widgets that float over the map view, drawn by the map after the sprites and the shroud:
// the army size counter, the four resource counters, the countdown clock and the score table; and
// the one in-game panel open over the map. MapCounters places their glyphs; this file keeps their
// state, invalidates their places and draws them.

#include "map/Map.h"

#include "engine/core/GameClock.h"
#include "engine/sprites/SpriteSet.h"
#include "map/MapCounters.h"
#include "map/MapPopup.h"
#include "net/PlayerState.h"
#include "rules/SideRecord.h"
#include "scenario/EventSystem.h"
#include "scenario/GameWorldState.h"
#include "world/ObjectManager.h"

#include <algorithm>

namespace {

constexpr uint32_t kIconsCode = MakeSpriteCode("ERIX");
constexpr uint32_t kDigitsCode = MakeSpriteCode("ERNX");
// Compared for equality: any other width, a greater one too, takes the narrow places.
constexpr int32_t kWideScreenWidth = 1024;

// Holds a position and a size, unlike DirtyRect, which holds four edges.
struct WidgetRect {
    int32_t x, y, width, height;
};

// Has to hold before gLocalPlayer is used as an index into the side tables.
bool IsLocalSide() { return gLocalPlayer >= 0 && gLocalPlayer < kSideCount; }

// The rectangle a draw call names, each value of -1 standing for the view's own.
WidgetRect AreaOrView(const WidgetRect& asked, const WidgetRect& view) {
    // Each value is replaced on its own, and any negative one counts, not just -1. A rectangle
    // that starts left of the view therefore begins at the view's own x but keeps its width.
    return WidgetRect{asked.x < 0 ? view.x : asked.x, asked.y < 0 ? view.y : asked.y,
                      asked.width < 0 ? view.width : asked.width, asked.height < 0 ? view.height : asked.height};
}

// The part of the widget inside the rectangle; false when they do not overlap.
bool ClipWidget(const WidgetRect& widget, const WidgetRect& area, WidgetRect& clip) {
    const int32_t left = std::max(widget.x, area.x);
    const int32_t top = std::max(widget.y, area.y);
    const int32_t right = std::min(widget.x + widget.width, area.x + area.width);
    const int32_t bottom = std::min(widget.y + widget.height, area.y + area.height);
    // Edges that merely touch do not overlap, and clip is then left as it was. A widget at x 370
    // with width 100 against an area from 400 to 500 gives x 400 and width 70.
    if (right <= left || bottom <= top) return false;
    clip = WidgetRect{left, top, right - left, bottom - top};
    return true;
}

// Glyphs stand at their full places; only the clip cuts them. Interface colours: palette 0, no
// draw mode, so dusk and night leave the widgets as they are.
void DrawGlyphs(const CounterGlyphList& glyphs, const WidgetRect& clip) {
    if (gSprites == nullptr) return;
    const int16_t icons = gSprites->FindCode(kIconsCode);
    const int16_t digits = gSprites->FindCode(kDigitsCode);
    for (int i = 0; i < glyphs.Count(); ++i) {
        const CounterGlyph& g = glyphs[i];
        const bool icon = g.sheet == CounterSheet::kIcons;
        const int16_t sprite = icon ? icons : digits;
        // A missing sheet drops its own glyphs; those of the other sheet are still drawn.
        if (sprite == kSpriteNoIndex) continue;
        // Icons and digits are laid out differently in their sheets, so the glyph's index goes
        // into one of two picture arguments and the other stays 0.
        gSprites->DrawFrame(sprite, 0, -1, icon ? g.index : 0, icon ? 0 : g.index, g.x, g.y, clip.x, clip.y, clip.width,
                            clip.height, 0, 0, 0);
    }
}

}  // namespace

// Only the horizontal places depend on the screen width. Nothing is invalidated here, so a widget
// already on screen needs its old and new places marked by the caller.
void Map::PlaceWidgets() {
    const bool wide = mScreenWidth == kWideScreenWidth;
    mClockX = static_cast<int16_t>(wide ? 482 : 370);
    mTableX = static_cast<int16_t>(wide ? 954 : 730);
}

// --- drawing ---

void Map::DrawWidgets(int32_t x, int32_t y, int32_t width, int32_t height) {
    // Each counter tests for itself whether it is shown and clips to the rectangle, so -1 in all
    // four arguments draws whatever is shown across the view.
    DrawArmySizeCounter(x, y, width, height);
    DrawResourceCounters(x, y, width, height);
    DrawCountdown(x, y, width, height);
    DrawPlayerScores(x, y, width, height);
}

void Map::DrawArmySizeCounter(int32_t x, int32_t y, int32_t width, int32_t height) {
    // InvalidateAllWidgets makes the same in-game and world tests before it marks this counter;
    // the two should stay in step.
    if (IsInGame() == 0 || mWorldLoaded == 0 || !IsLocalSide()) return;
    const WidgetRect area = AreaOrView({x, y, width, height}, {mViewX, mViewY, mViewWidth, mViewHeight});
    WidgetRect clip{};
    if (!ClipWidget(WidgetRect{kArmyCounterX, kArmyCounterY, kArmyCounterWidth, kArmyCounterHeight}, area, clip)) return;
    CounterGlyphList glyphs;
    MapCounters::LayOutArmySize(gArmyCount[gLocalPlayer], gArmyLimit[gLocalPlayer], glyphs);
    DrawGlyphs(glyphs, clip);
}

void Map::DrawResourceCounters(int32_t x, int32_t y, int32_t width, int32_t height) {
    // Layout 0 means that no resource counters are shown; InvalidateResourceCounters skips it too.
    if (mWorldLoaded == 0 || mResourceCounterLayout == 0 || !IsLocalSide()) return;
    const WidgetRect area = AreaOrView({x, y, width, height}, {mViewX, mViewY, mViewWidth, mViewHeight});
    for (int i = 0; i < kResourceCounterCount; ++i) {
        CounterPosition at{};
        // A layout without a position for this counter ends the loop, while a counter outside the
        // rectangle is merely skipped.
        if (!MapCounters::ResourceCounterPosition(mResourceCounterLayout, mWideCounterTable != 0, i, at)) return;
        WidgetRect clip{};
        if (!ClipWidget(WidgetRect{at.x, at.y, kResourceCounterWidth, kResourceCounterHeight}, area, clip)) continue;
        CounterGlyphList glyphs;
        // The counter's number, its icon row and the resource it shows are separate numberings;
        // the loop index must not be used directly on the resources.
        MapCounters::LayOutResourceCounter(at.x, at.y, MapCounters::IconRowOfCounter(i),
                                           gSides[gLocalPlayer].resources[MapCounters::ResourceOfCounter(i)], glyphs);
        DrawGlyphs(glyphs, clip);
    }
}

void Map::DrawCountdown(int32_t x, int32_t y, int32_t width, int32_t height) {
    if (mCountdownRunning == 0) return;
    const WidgetRect area = AreaOrView({x, y, width, height}, {mViewX, mViewY, mViewWidth, mViewHeight});
    WidgetRect clip{};
    if (!ClipWidget(WidgetRect{mClockX, mClockY, mClockWidth, mClockHeight}, area, clip)) return;
    CounterGlyphList glyphs;
    // The subtraction is done in 64 bits because the elapsed time can sit at INT32_MIN: a limit of
    // 1000 minus that is 2147484648, one thousand and one beyond what 32 bits hold.
    MapCounters::LayOutCountdown(mClockX, mClockY, mClockWidth, int64_t{mCountdownLimit} - mCountdownElapsed, glyphs);
    DrawGlyphs(glyphs, clip);
}

void Map::DrawPlayerScores(int32_t x, int32_t y, int32_t width, int32_t height) {
    if (mScoresShown == 0) return;
    const WidgetRect area = AreaOrView({x, y, width, height}, {mViewX, mViewY, mViewWidth, mViewHeight});
    WidgetRect clip{};
    if (!ClipWidget(WidgetRect{mTableX, mTableY, mTableWidth, mTableHeight}, area, clip)) return;
    int16_t colours[kScoreSlots] = {};
    for (int p = 0; p < kScoreSlots; ++p) colours[p] = gSides[p].colour;
    CounterGlyphList glyphs;
    MapCounters::LayOutPlayerScores(mTableX, mTableY, mScores, colours, glyphs);
    DrawGlyphs(glyphs, clip);
}

// --- invalidation ---

void Map::InvalidateArmySizeCounter() {
    // Makes no test of its own, so the place is marked even when the counter is not being drawn.
    InvalidateRect(kArmyCounterX, kArmyCounterY, kArmyCounterWidth, kArmyCounterHeight, true);
}

void Map::InvalidateResourceCounters(int counter) {
    // Counter -1 stands for all of them; other values outside the range are ignored.
    if (mResourceCounterLayout == 0 || counter < -1 || counter >= kResourceCounterCount) return;
    for (int i = 0; i < kResourceCounterCount; ++i) {
        if (counter != -1 && counter != i) continue;
        CounterPosition at{};
        if (!MapCounters::ResourceCounterPosition(mResourceCounterLayout, mWideCounterTable != 0, i, at)) return;
        InvalidateRect(at.x, at.y, kResourceCounterWidth, kResourceCounterHeight, true);
        // One bit per counter, so counter 2 sets the value 4. The bit is set even when a pending
        // full redraw makes InvalidateRect return early.
        mDirtyResourceCounters = static_cast<uint8_t>(mDirtyResourceCounters | (1u << i));
    }
}

// Reading clears the bits, so a second reader would get 0 until the next invalidation.
uint8_t Map::TakeDirtyResourceCounters() {
    const uint8_t dirty = mDirtyResourceCounters;
    mDirtyResourceCounters = 0;
    return dirty;
}

void Map::InvalidateCountdown() {
    if (mCountdownRunning != 0) InvalidateRect(mClockX, mClockY, mClockWidth, mClockHeight, true);
}

void Map::InvalidatePlayerScores() {
    if (mScoresShown != 0) InvalidateRect(mTableX, mTableY, mTableWidth, mTableHeight, true);
}

void Map::InvalidateAllWidgets() {
    if (IsInGame() != 0 && mWorldLoaded != 0) InvalidateArmySizeCounter();
    InvalidateResourceCounters(-1);
    InvalidateCountdown();
    InvalidatePlayerScores();
}

void Map::SetResourceCounterLayout(int32_t layout) {
    if (layout < 0 || layout >= kResourceCounterLayouts) return;
    // Positions depend on the layout and the wide flag. The old places have to be marked before
    // either changes and the new ones after, or the old counters would stay on the picture.
    InvalidateResourceCounters(-1);
    mResourceCounterLayout = layout;
    mWideCounterTable = mScreenWidth == kWideScreenWidth ? 1 : 0;
    InvalidateResourceCounters(-1);
}

// --- countdown clock ---

void Map::StartCountdown(int32_t seconds, int16_t switchNumber) {
    // The clamp also guards the multiplication below: from 2147484 seconds on, the milliseconds
    // would no longer fit in 32 bits.
    seconds = std::clamp(seconds, 0, kCountdownMaxSeconds);
    mCountdownRunning = 1;
    // Starting again replaces a running countdown together with its switch, and the earlier switch
    // is not set. A negative number means that no switch follows.
    mCountdownSwitch = switchNumber;
    mCountdownReference = gGameTimeMs;
    mCountdownElapsed = 0;
    mCountdownLimit = seconds * 1000;
    InvalidateCountdown();
}

void Map::AdvanceCountdown() {
    if (mCountdownRunning == 0) return;
    // The game clock stops while paused and runs faster at higher speeds; so does the countdown.
    mCountdownElapsed = static_cast<int32_t>(std::clamp<int64_t>(
        int64_t{mCountdownElapsed} + gGameTimeMs - mCountdownReference, INT32_MIN, INT32_MAX));
    // Moving the reference makes the next call add just the time since this one. With reference
    // 5000, clock 5040 and 960 elapsed, the sum is 1000 and a one-second countdown ends.
    mCountdownReference = gGameTimeMs;
    // Must come before the running flag is cleared, because InvalidateCountdown does nothing once
    // the clock has stopped and the last digits would stay on the picture.
    InvalidateCountdown();
    if (mCountdownElapsed < mCountdownLimit) return;
    // Cleared before the switch is set, so the switch is set once per countdown and a new
    // countdown started from there would not be stopped again.
    mCountdownRunning = 0;
    if (mCountdownSwitch >= 0 && gEventSystem != nullptr) gEventSystem->SetSwitch(mCountdownSwitch, true);
}

void Map::ResyncCountdownClock() {
    mCountdownElapsed = gGameTimeMs;
    mCountdownReference = gGameTimeMs;
}

// --- score table ---

void Map::SetPlayerScores(const int16_t (&scores)[6]) {
    // The scores are stored even while the table is hidden; just the invalidation depends on its
    // being shown.
    std::copy(std::begin(scores), std::end(scores), std::begin(mScores));
    InvalidatePlayerScores();
}

// --- panel slot ---

void Map::AttachPopup(MapPopup* panel) {
    if (panel == nullptr) return;
    // The slot holds one panel; a second one handed over is nobody else's to free.
    if (mPopup != nullptr) {
        delete panel;
        return;
    }
    mPopup = panel;
    RequestFullRedraw();
}

void Map::ClosePopup() {
    if (mPopup == nullptr) return;
    delete mPopup;
    mPopup = nullptr;
    // The map has to be painted again where the panel stood.
    RequestFullRedraw();
}
