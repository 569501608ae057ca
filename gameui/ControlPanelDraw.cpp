/*
 * Draws the control panel along the bottom of the game screen, repainting an area when its mRedraw
 * flag is set: 0 the button grid, 1 the minimap, 2 the hero box, 3 the selection box, 4 the hover
 * box and 5 the pinned box. LoadRaceArt comes first: it picks the pictures for the local side's
 * race, has SetLayout place the areas for the display width and sets mArtLoaded, without which
 * Draw returns at once. Draw then puts backgrounds back, paints the flagged areas over them and
 * clears their flags. The two small buttons have no flag and are painted on every draw.
 */
#include "gameui/ControlPanel.h"
#include "gameui/Tooltips.h"

#include "audio/world/UnitVoicePortrait.h"
#include "engine/archive/ArchiveManager.h"
#include "engine/core/DisplayWidth.h"
#include "engine/core/GameClock.h"
#include "engine/core/GameText.h"
#include "engine/gfx/GraphicsDevice.h"
#include "engine/sprites/SpriteSet.h"
#include "gameui/GamePanel.h"
#include "gameui/Minimap.h"
#include "heroes/data/HeroRecord.h"
#include "heroes/data/PlayerHeroState.h"
#include "map/FogOfWar.h"
#include "map/Map.h"
#include "map/MapSprite.h"
#include "net/PlayerState.h"
#include "rules/Side.h"
#include "rules/SideRecord.h"
#include "scenario/GameMode.h"
#include "scenario/GameWorldState.h"
#include "world/Building.h"
#include "world/ObjectManager.h"
#include "world/PathGrid.h"
#include "world/PlayerHeroes.h"
#include "world/QuestSlot.h"
#include "world/Unit.h"

#include <algorithm>
#include <cstdio>

namespace {

// Picture ids beyond the three the panel keeps in its fields.
constexpr int32_t kUnitFramesImage = 102;
// One sheet serves many parts: the digits, the mana column, the level stars, the stance icons and
// the quest mark are all cut from it by source rectangle.
constexpr int32_t kSmallIconsImage = 321;
constexpr int32_t kHeroPortraitImage = 324;
constexpr int32_t kHeroPageImage = 325;  // pages 1-3 are 325-327
constexpr int32_t kTransportPageImage = 475;
constexpr int32_t kGarrisonPageImage = 479;
constexpr int32_t kStatisticsPageImage = 392;
constexpr int32_t kSmallButtonsImage = 461;
constexpr int32_t kPowerupsImage = 465;
constexpr int32_t kSmallPowerupsImage = 466;
// The image id that the blits and texts here use as their destination.
constexpr int32_t kScreen = 0;

constexpr const char* kHeroFacesArchive = "HeroFaces.xcr";

// The race's file names: the panel files' code and the power-up files' name.
struct RaceArtNames {
    // Fills the panel and button file names: GC at width 1024 gives ControlPanel_GC_1024.bmp and
    // Buttons_GC.bmp.
    const char* code;
    // Fills the power-up file names: Human gives PowerupsHuman.bmp and PowerupsHuman_Small.bmp.
    const char* name;
};
// Indexed by a side's race number, so the rows must stay in the order of those numbers.
constexpr RaceArtNames kRaceArt[kRaceCount] = {
    {"GC", "Human"}, {"NC", "Dwarf"},  {"EC", "Undead"},  {"GP", "Barbarian"}, {"NP", "Minotaur"},
    {"EP", "Orc"},   {"GM", "HighElf"}, {"NM", "WoodElf"}, {"EM", "DarkElf"},
};

struct Rgb {
    int32_t red;
    int32_t green;
    int32_t blue;
};
// A side's colour index 0-7 as the boxes' frame colour.
constexpr Rgb kSideFrameColours[8] = {
    {200, 0, 0}, {0, 0, 200}, {0, 200, 0}, {150, 0, 200}, {50, 50, 50}, {200, 150, 0}, {125, 125, 125}, {0, 0, 0},
};

// Hero box geometry, relative to the box's corner.
constexpr int32_t kHeroWidth = 104;
// Also the scale of the hero's hit points on page 0: one row of the portrait stands for 1/120 of
// the maximum.
constexpr int32_t kHeroHeight = 120;
// The hero portrait picture holds three columns of 104 pixels: the coloured portrait at 0, the
// grey one at 104 and the picture for no hero at 208.
constexpr int32_t kNoHeroX = 208;
constexpr int32_t kGreyPortraitX = 104;
constexpr int32_t kManaColumnHeight = 20;

// Sprite draw modes of the boxes: plain, and the fogged look.
constexpr int32_t kBoxDrawMode = 3;
constexpr int32_t kFoggedDrawMode = 4;
constexpr int32_t kBoxSpriteAction = 8;

// Guards the arrays indexed by player, gSides and gPlayerHeroStates, against a local player number
// outside them.
bool ValidPlayer(int32_t player) { return player >= 0 && player < kSideCount; }

// Fog counts as on for settings 1 and 2, the shroud for setting 1 alone; other values mean off.
bool FogOn() { return gFogSetting == 1 || gFogSetting == 2; }
bool ShroudOn() { return gShroudSetting == 1; }

// a x scale / maximum, with a maximum below 1 taken as 1 so a value without a maximum never divides
// by zero.
int32_t ScaledByMaximum(int32_t value, int32_t maximum, int32_t scale) {
    // Multiplies before dividing, so the fraction is lost only at the end: 50 of 200 on a scale of
    // 120 gives 30. A value above its maximum gives more than the scale, so callers clamp the
    // result.
    return value * scale / std::max(maximum, 1);
}

// Digits of a non-negative number right to left from the ones digit's x, each step further left.
void DrawDigits(int32_t value, int32_t onesX, int32_t y, int32_t sourceX, int32_t sourceY, int32_t width,
                int32_t height) {
    // A negative value is drawn as 0, and the loop runs at least once so that 0 still shows one
    // digit. With width 5, 247 puts the 7 at onesX, the 4 at onesX - 5 and the 2 at onesX - 10.
    value = std::max(value, 0);
    int32_t x = onesX;
    do {
        const int32_t digit = value % 10;
        (void)gGraphics->BlitImageKeyed(kSmallIconsImage, sourceX + width * digit, sourceY, width, height, kScreen, x,
                                        y);
        value /= 10;
        x -= width;
    } while (value > 0);
}

// Counts as DrawDigits draws: 0 and negative values take one digit, 247 takes three. Callers use
// it to work out the ones digit's x.
int32_t DigitCount(int32_t value) {
    int32_t count = 1;
    for (value = std::max(value, 0); value >= 10; value /= 10) ++count;
    return count;
}

// Writes the value as text from its left edge, unlike DrawDigits, which starts at the right edge
// and can't show a minus sign. Sixteen characters hold any 32-bit value with its sign.
void DrawNumber(int32_t x, int32_t y, int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    (void)gGraphics->DrawTextLeft(5, kScreen, x, y, text);
}

}  // namespace

// Any width other than 1024 gets the 800 layout. The button grid, minimap, hero box and small
// buttons are stored in screen coordinates, but the selection box and the hover and pinned boxes
// keep y relative to the panel's top, so their drawing code adds mPanelTop. Mixing the two kinds
// would shift an area by the whole height of the map view.
void ControlPanel::SetLayout(int32_t displayWidth) {
    const bool wide = displayWidth == 1024;
    const int16_t shift = wide ? 0 : -112;  // the 800-wide panel is the 1024 one moved left
    // Either value leaves 150 rows to the bottom of the screen: 768 - 618 and 600 - 450.
    mPanelTop = wide ? 618 : 450;
    const int16_t top = static_cast<int16_t>(mPanelTop);
    mArtMargin = kArtMargin;
    mPanelRect[0] = 0;
    mPanelRect[1] = mPanelTop;
    mPanelRect[2] = wide ? 1024 : 800;
    mPanelRect[3] = kPanelHeight;
    mScreenRect[0] = 0;
    mScreenRect[1] = 0;
    mScreenRect[2] = wide ? 1024 : 800;
    mScreenRect[3] = wide ? 768 : 600;
    // The grid's x is 762 at width 1024 and 762 - 112 = 650 at 800. Its y already includes the
    // panel's top.
    mButtonGridRect = {static_cast<int16_t>(762 + shift), static_cast<int16_t>(top + 2), 134, 134};
    mMinimapRect = {static_cast<int16_t>(133 + shift), static_cast<int16_t>(top + 8), 128, 128};
    mHeroRect = {static_cast<int16_t>(293 + shift), static_cast<int16_t>(top + 14), 104, 120};
    mSelectionRect = {static_cast<int16_t>(416 + shift), 2, 342, 144};
    // The two object boxes exist only in the wide layout. At 800 their rectangles are emptied and
    // the present flags cleared, and those flags are what Draw and DrawHoverBox test before
    // touching them.
    if (wide) {
        mHoverBoxRect = {915, 5, 100, 135};
        mPinnedBoxRect = {9, 5, 100, 135};
    } else {
        mHoverBoxRect = PanelBox{};
        mPinnedBoxRect = PanelBox{};
    }
    mHoverBoxPresent = wide;
    mPinnedBoxPresent = wide;
    // The x is given for each width because the common shift would give 353 at 800, not 352.
    mPortraitWindowRect = {static_cast<int16_t>(wide ? 465 : 352), static_cast<int16_t>(top + 22), 110, 110};
    mPortraitPoint[0] = static_cast<int16_t>(515 + shift);
    mPortraitPoint[1] = 72;
    mNamePoint[0] = static_cast<int16_t>(572 + shift);
    mNamePoint[1] = 35;
    mGroupGridOrigin[0] = static_cast<int16_t>(416 + shift);
    mGroupGridOrigin[1] = 19;
    // Buildings share the unit's portrait and name points, so these copies must follow the
    // assignments above.
    mBuildingPortraitPoint[0] = mPortraitPoint[0];
    mBuildingPortraitPoint[1] = mPortraitPoint[1];
    mBuildingNamePoint[0] = mNamePoint[0];
    mBuildingNamePoint[1] = mNamePoint[1];
    mSendResourcesRect = {static_cast<int16_t>(714 + shift), static_cast<int16_t>(top + 10), 41, 41};
    mGameMenuRect = {static_cast<int16_t>(714 + shift), static_cast<int16_t>(top + 108), 41, 41};
    // The stance marks, like the small buttons, are screen rectangles.
    mStanceMarkA = {static_cast<int16_t>(mSelectionRect.x + 267), static_cast<int16_t>(top + 110), 17, 17};
    // Both marks are built from mSelectionRect and mNamePoint, so those must be set first. At
    // width 1024 mark B starts at 572 + 120 = 692.
    mStanceMarkB = {static_cast<int16_t>(mNamePoint[0] + 120), static_cast<int16_t>(top + 67), 17, 17};
}

// Sets up art and layout for the local side's race and the present display width. With no valid
// race the picture sources stay as they were, and with no graphics device the layout and flags are
// still set. Call it again when either the side or the width changes, since nothing in Draw
// recomputes them.
void ControlPanel::LoadRaceArt() {
    const int32_t width = GetDisplayWidth() == 1024 ? 1024 : 800;
    if (gGraphics != nullptr) {
        const int32_t race = ValidPlayer(gLocalPlayer) ? gSides[gLocalPlayer].race : -1;
        if (race >= 0 && race < kRaceCount) {
            char entry[64];
            std::snprintf(entry, sizeof entry, "ControlPanel_%s_%d.bmp", kRaceArt[race].code, width);
            (void)gGraphics->SetImageSource(mPanelImage, entry);
            std::snprintf(entry, sizeof entry, "Buttons_%s.bmp", kRaceArt[race].code);
            (void)gGraphics->SetImageSource(mButtonsImage, entry);
            std::snprintf(entry, sizeof entry, "Powerups%s.bmp", kRaceArt[race].name);
            (void)gGraphics->SetImageSource(kPowerupsImage, entry);
            std::snprintf(entry, sizeof entry, "Powerups%s_Small.bmp", kRaceArt[race].name);
            (void)gGraphics->SetImageSource(kSmallPowerupsImage, entry);
        }
        // Runs after the sources are named above, and also when the race was not valid.
        for (const int32_t image : {mPanelImage, mButtonsImage, kSmallButtonsImage, kPowerupsImage, kSmallPowerupsImage,
                                    kSmallIconsImage, kTransportPageImage, kGarrisonPageImage, kStatisticsPageImage,
                                    kUnitFramesImage}) {
            (void)gGraphics->EnsureImage(image);
        }
    }
    SetLayout(width);
    std::fill(std::begin(mAreaState), std::end(mAreaState), int16_t{0});
    // The flags are cleared before InvalidateArea is called; the other way round its marks would
    // be wiped and the first draw would skip them.
    std::fill(std::begin(mRedraw), std::end(mRedraw), uint8_t{0});
    std::fill(std::begin(mDirty), std::end(mDirty), uint8_t{0});
    InvalidateArea(0);
    if (gGraphics != nullptr) {
        // A hero's own panel portrait when the hero faces hold one, else its stock portrait's.
        char entry[64];
        // The precision stops the read after kHeroNameSize - 1 characters, even when no
        // terminating zero has come by then.
        std::snprintf(entry, sizeof entry, "%.*sHeroPic_Panel.bmp", kHeroNameSize - 1, gCurrentHero.name);
        // An empty name, no archives or a missing entry all lead to the stock picture: portrait 3
        // gives HeroPic3_Panel.bmp.
        if (gCurrentHero.name[0] == '\0' || gArchives == nullptr || !gArchives->HasEntry(kHeroFacesArchive, entry)) {
            std::snprintf(entry, sizeof entry, "HeroPic%d_Panel.bmp", gCurrentHero.portrait);
        }
        (void)gGraphics->SetImageSource(kHeroPortraitImage, entry);
        (void)gGraphics->EnsureImage(kHeroPortraitImage);
    }
    // State 0 is the hero box's portrait page, so new art never opens on one of the number pages.
    mAreaState[2] = 0;
    InvalidateArea(2);
    mArtLoaded = true;
}

// The order matters: the old tooltip is handled first, then backgrounds, then the areas' contents,
// then the new tooltip over everything. Nothing happens before the art is loaded or while the
// window is minimised, and the flags then stay set for a later draw.
void ControlPanel::Draw() {
    if (!mArtLoaded || gGraphics == nullptr || gGraphics->IsMinimised()) return;
    const int32_t top = mPanelTop;
    // Keeps the panel's drawing off the map view above it. It has to be undone at the end, or
    // later drawing would be clipped to the panel too.
    gGraphics->SetClipRect(mPanelRect[0], mPanelRect[1], mPanelRect[2], mPanelRect[3]);
    if (mTooltip.drawn || mTooltip.oldPending) DrawTooltip(false);

    // Backgrounds come back from the panel picture, whose row 39 is the panel's top.
    const auto restore = [this, top](int32_t x, int32_t y, int32_t width, int32_t height) {
        (void)gGraphics->BlitImage(mPanelImage, x, y - top + mArtMargin, width, height, kScreen, x, y);
    };
    // Remembers that the grid's background was put back, which the button branch below uses to
    // choose its base picture.
    bool gridRestored = false;
    // Only the stance list needs the background, when it is open or has just changed. The plain
    // button grid paints its whole 134 pixel square itself.
    if (mRedraw[0] != 0 && (mStanceList.shown || mStanceList.changed)) {
        mStanceList.changed = false;
        restore(mButtonGridRect.x, mButtonGridRect.y, mButtonGridRect.width, mButtonGridRect.height);
        gridRestored = true;
    }
    // While a portrait video plays the background is left alone, since restoring it would paint
    // over the video.
    if (mRedraw[3] != 0 && gPortraitVideoPlaying == 0) {
        restore(mSelectionRect.x, top + mSelectionRect.y, mSelectionRect.width, mSelectionRect.height);
    }
    if (mRedraw[4] != 0 && mHoverBoxPresent) {
        restore(mHoverBoxRect.x, top + mHoverBoxRect.y, mHoverBoxRect.width, mHoverBoxRect.height);
    }
    if (mRedraw[5] != 0 && mPinnedBoxPresent) {
        restore(mPinnedBoxRect.x, top + mPinnedBoxRect.y, mPinnedBoxRect.width, mPinnedBoxRect.height);
    }

    // Without a map neither box is drawn and flags 4 and 5 stay set, so the boxes are drawn once a
    // map is there.
    if (gMap != nullptr) {
        DrawHoverBox(false);
        DrawHoverBox(true);
    }

    if (mRedraw[0] != 0) {
        mRedraw[0] = 0;
        const int32_t gx = mButtonGridRect.x;
        const int32_t gy = mButtonGridRect.y;
        if (mStanceList.shown) {
            for (int32_t row = 0; row < StanceList::kRowCount; ++row) {
                // A negative entry is an empty row: it is skipped, but the rows below keep their
                // places.
                if (mStanceList.rows[row] < 0) continue;
                // The icons lie 17 pixels apart in the sheet with the highlighted look 17 below.
                // Row 2 is cut from x 268, at y 108 or 125 when lit, and lands at gy + 40.
                const bool lit = row == mStanceList.highlighted;
                (void)gGraphics->BlitImageKeyed(kSmallIconsImage, 234 + 17 * row, 108 + (lit ? 17 : 0), 17, 17, kScreen,
                                                gx + 4, gy + 4 + 18 * row);
                // The last row is the cancel entry, with text 87 at a fixed height. The others
                // take every third text from 72, so row 2 shows text 78.
                const bool cancel = row == StanceList::kRowCount - 1;
                char text[80];
                GetGameText(cancel ? 87 : 72 + 3 * row, text, 39);
                (void)gGraphics->DrawTextLeft(lit ? 6 : 7, kScreen, gx + 24, cancel ? gy + 113 : gy + 5 + 18 * row,
                                              text);
            }
        } else {
            // The button sheet holds whole grids side by side: column 0 with no button lit, then
            // one for each lit button, so button 4 is cut from x 134 * 5 = 670. The second row, at
            // y 134, is the pressed look. Just after the stance list closes, column 0 is used
            // whatever button is pressed.
            const bool lit = mPressedButton >= 0 && mPressedButton < kButtonCount && !gridRestored;
            (void)gGraphics->BlitImage(mButtonsImage, lit ? 134 * (mPressedButton + 1) : 0, mPressedLook ? 134 : 0, 134,
                                       134, kScreen, gx, gy);
            for (int16_t position = 0; position < kButtonCount; ++position) {
                const Button& button = mButtons[position];
                const bool pressed = (position == mPressedButton && mPressedLook) || !button.enabled;
                DrawButton(button.icon, position, pressed, button.enabled);
            }
        }
    }

    DrawMinimapArea();
    DrawHeroBox();
    // This flag is cleared here and not inside DrawSelectionBox, unlike those of the minimap, hero
    // and object boxes.
    if (mRedraw[3] != 0) {
        DrawSelectionBox();
        mRedraw[3] = 0;
    }
    DrawSmallButtons();
    if (mTooltip.needsDraw || mTooltip.shown) DrawTooltip(true);
    gGraphics->SetClipRect(0, 0, 0, 0);
}

// Positions run left to right in rows of three, 43 pixels apart: position 5 is column 2 of row 1,
// at 94, 51 from the grid's corner. Icon numbers start at 1, and a lower number means an empty
// slot.
void ControlPanel::DrawButton(int16_t icon, int16_t position, bool pressed, bool enabled) {
    if (gGraphics == nullptr || position < 0 || position >= kButtonCount) return;
    const int32_t column = position % 3;
    const int32_t row = position / 3;
    const int32_t x = mButtonGridRect.x + 43 * column + 8;
    const int32_t y = mButtonGridRect.y + 43 * row + 8;
    const auto emptyFrame = [&] {
        (void)gGraphics->BlitImage(mButtonsImage, 43 * column + 8, 43 * row + 142, 38, 38, kScreen, x, y);
    };
    // A disabled button gets the empty frame under its icon, because the keyed blit leaves the
    // pixels around the icon as they were. The frame comes from the same slot in the button
    // sheet's second row, hence 134 + 8 = 142.
    if (icon < 1 || !enabled) emptyFrame();
    if (icon < 1) return;
    // An icon past the strip's end has no picture: the slot stays an empty frame.
    int32_t stripWidth = 0;
    int32_t stripHeight = 0;
    // Icon 10 starts at x 288, so a strip 288 wide ends with icon 9. If the size can't be read the
    // icon is drawn without this check.
    if (gGraphics->GetImageSize(mIconsImage, &stripWidth, &stripHeight) && (icon - 1) * 32 >= stripWidth) return;
    // The strip's three rows are normal, pressed and disabled. Disabled wins, since Draw passes
    // disabled buttons as pressed too.
    const int32_t sourceY = !enabled ? 64 : (pressed ? 32 : 0);
    (void)gGraphics->BlitImageKeyed(mIconsImage, (icon - 1) * 32, sourceY, 32, 32, kScreen, x, y);
}

// The area's state picks the layers. States 12-15 show terrain, units, buildings and features and
// differ only in fog and unexplored ground; 5-11 show some layers without terrain, such as 11 with
// features alone. Any other state draws just the view frame.
void ControlPanel::DrawMinimapArea() {
    if (mRedraw[1] == 0) return;
    // Cleared before the checks below, so a request made while there is no map or path grid is
    // dropped, not kept.
    mRedraw[1] = 0;
    if (gPathGrid == nullptr || gMap == nullptr) return;
    const int32_t centreX = gMap->ViewCenterX();
    const int32_t centreY = gMap->ViewCenterY();
    if (!gMinimapCreated) {
        const bool fog = FogOn();
        const bool shroud = ShroudOn();
        // Chosen once, when the minimap is first drawn: 14 with fog and shroud, 13 with fog only,
        // 12 with shroud only, 15 with neither.
        mAreaState[1] = fog ? (shroud ? 14 : 13) : (shroud ? 12 : 15);
        PlaceMinimap();
        gMinimapCreated = true;
    }
    const int16_t state = mAreaState[1];
    const bool terrain = state >= 12 && state <= 15;
    const bool units = (state >= 5 && state <= 10) || terrain;
    const bool buildings = state == 6 || state == 10 || terrain;
    const bool features = state == 11 || terrain;
    const bool fog = state == 7 || state == 9 || state == 10 || state == 13 || state == 14;
    const bool unexplored = state == 8 || state == 9 || state == 10 || state == 12 || state == 14;
    // Later layers paint over earlier ones: fog and unexplored ground must follow the objects to
    // cover them, and the view frame goes last to stay visible.
    if (terrain) Minimap::RenderTerrain(true, -1, -1, -1, -1);
    if (units) Minimap::DrawUnits();
    if (buildings) Minimap::DrawBuildings(false);
    if (features) Minimap::DrawFeatures();
    if (fog) Minimap::DrawFogOfWar();
    if (unexplored) Minimap::DrawUnexplored();
    Minimap::DrawViewFrame(centreX, centreY);
}

// Page 0 is the portrait with mana and the quest timer, 1 the four attributes, 2 the hero's other
// values and 3 the spell schools. Without a hero, or with a page number outside 0-3, page 0 is
// used.
void ControlPanel::DrawHeroBox() {
    if (mRedraw[2] == 0) return;
    mRedraw[2] = 0;
    if (gGraphics == nullptr) return;
    const int32_t bx = mHeroRect.x;
    const int32_t by = mHeroRect.y;
    const int16_t local = ValidPlayer(gLocalPlayer) ? static_cast<int16_t>(gLocalPlayer) : -1;
    Unit* hero = LocalPlayerHero();
    int16_t page = hero != nullptr ? mAreaState[2] : 0;
    if (page < 0 || page > 3) page = 0;
    const auto noHero = [&] {
        (void)gGraphics->BlitImage(kHeroPortraitImage, kNoHeroX, 0, kHeroWidth, kHeroHeight, kScreen, bx, by);
    };

    if (page == 0) {
        if (hero == nullptr || hero->GetHitPoints() <= 0) {
            noHero();
            return;
        }
        // The portrait greys from the top as the hero loses hit points.
        const int32_t q = ScaledByMaximum(hero->GetHitPoints(), hero->GetMaxHitPoints(kCurrentValue), kHeroHeight);
        // With 50 of 200 hit points q is 30, so the top 90 rows are grey and the lower 30
        // coloured. The clamp keeps hit points above the maximum from giving a negative height.
        const int32_t grey = std::clamp(kHeroHeight - q, 0, kHeroHeight);
        if (grey > 0) {
            (void)gGraphics->BlitImage(kHeroPortraitImage, kGreyPortraitX, 0, kHeroWidth, grey, kScreen, bx, by);
        }
        if (grey < kHeroHeight) {
            (void)gGraphics->BlitImage(kHeroPortraitImage, 0, grey, kHeroWidth, kHeroHeight - grey, kScreen, bx,
                                       by + grey);
        }
        if (local >= 0) {
            const PlayerHeroState& state = gPlayerHeroStates[local];
            // Held to three digits, the room the number has below the column.
            const int32_t mana = std::clamp<int32_t>(state.mana, 0, 999);
            // The column fills from the bottom: 50 of 100 mana gives f = 10, and both source and
            // destination start 10 rows above their lower edge.
            const int32_t f = std::clamp(ScaledByMaximum(mana, state.maxMana, kManaColumnHeight), 0, kManaColumnHeight);
            if (f > 0) {
                (void)gGraphics->BlitImageKeyed(kSmallIconsImage, 306, 94 - f, 17, f, kScreen, bx + 85, by + 52 - f);
            }
            // Centres the number near bx + 93: one digit starts at bx + 91, three digits span bx +
            // 86 to bx + 101.
            DrawDigits(mana, bx + 89 + 5 * DigitCount(mana) / 2, by + 57, 160, 33, 5, 7);
            const QuestSlot* quest = QuestSlotOf(local);
            if (quest != nullptr && quest->used != 0) {
                (void)gGraphics->BlitImageKeyed(kSmallIconsImage, 260, 19, 18, 21, kScreen, bx + 2, by + 96);
                // Whole seconds left, rounded down: 90500 milliseconds show as 90. A deadline
                // already past shows 0.
                const int32_t seconds = std::max((quest->deadline - gGameTimeMs) / 1000, 0);
                // The ones digit moves right as digits are added, so the first digit stays at bx +
                // 24, just beside the quest mark.
                DrawDigits(seconds, bx + 18 + 6 * DigitCount(seconds), by + 103, 184, 25, 6, 8);
            }
        }
        return;
    }

    // The no-hero picture goes down first and the page's own picture over it, 326 for page 2.
    noHero();
    (void)gGraphics->BlitImage(kHeroPageImage + page - 1, 0, 0, kHeroWidth, kHeroHeight, kScreen, bx, by);
    if (hero == nullptr) return;
    if (page == 1) {
        // The attribute numbers don't follow the reading order: 1 and 2 are on the right, 0 and 3
        // on the left, each at its place in the page picture.
        DrawNumber(bx + 84, by + 13, hero->GetHeroAttribute1());
        DrawNumber(bx + 35, by + 40, hero->GetHeroAttribute0());
        DrawNumber(bx + 84, by + 61, hero->GetHeroAttribute2());
        DrawNumber(bx + 35, by + 88, hero->GetHeroAttribute3());
    } else if (page == 2) {
        DrawNumber(bx + 25, by + 19, hero->GetCombat(kCurrentValue));
        DrawNumber(bx + 25, by + 39, hero->GetHeroRegeneration(kCurrentValue));
        // The unit's record keeps its speed in the word the armour value reads.
        DrawNumber(bx + 25, by + 59, hero->GetSpeed(kCurrentValue));
        DrawNumber(bx + 25, by + 79, hero->GetCommandRadius(kCurrentValue));
        DrawNumber(bx + 25, by + 99, hero->GetHeroLeadership(kCurrentValue));
        DrawNumber(bx + 76, by + 19, hero->GetHeroSpellcraft(kCurrentValue));
        DrawNumber(bx + 76, by + 39, hero->GetResistance(kCurrentValue));
        DrawNumber(bx + 76, by + 59, hero->GetHeroSummoning(kCurrentValue));
        DrawNumber(bx + 76, by + 79, hero->GetHeroConversion(kCurrentValue));
        DrawNumber(bx + 76, by + 99, hero->GetHeroAttribute11(kCurrentValue));
    } else {
        // Indexed by school, as x and y from the box's corner. Schools 1-4 fill the left column; 0
        // and 5-8 the right one.
        static constexpr int16_t kSchoolPlaces[9][2] = {{78, 12}, {27, 23}, {27, 45}, {27, 67}, {27, 89},
                                                        {78, 34}, {78, 56}, {78, 78}, {78, 100}};
        for (int16_t school = 0; school < 9; ++school) {
            const int16_t chance = hero->GetSpellSuccessChance(school);
            char text[16];
            // A chance below 1 shows as a dash, not as 0 or a negative number.
            if (chance < 1) {
                std::snprintf(text, sizeof text, "-");
            } else {
                std::snprintf(text, sizeof text, "%d", chance);
            }
            (void)gGraphics->DrawTextLeft(5, kScreen, bx + kSchoolPlaces[school][0], by + kSchoolPlaces[school][1],
                                          text);
        }
        const int32_t mastery = local >= 0 ? SpellMasteryLevel(local) : 0;
        if (mastery > 0) {
            // Both places come to bx + 18, by + 106, as the box's corner is 293, 632 at width 1024
            // and 181, 464 at 800. The strip shows 14 pixels for each level, so level 3 is 42
            // wide.
            const bool wide = mPanelRect[2] == 1024;
            (void)gGraphics->BlitImageKeyed(kSmallIconsImage, 130, 128, 14 * mastery, 14, kScreen, wide ? 311 : 199,
                                            wide ? 738 : 570);
        }
    }
}

// Draws the object in the hover box or, with pinned set, the pinned box. Only the owner and id are
// kept, and the object is looked up again on each draw, so one that is gone leaves just the
// background. Draw must have restored that background first, since nothing here paints it.
void ControlPanel::DrawHoverBox(bool pinned) {
    const int16_t area = pinned ? 5 : 4;
    if (mRedraw[area] == 0) return;
    mRedraw[area] = 0;
    const bool present = pinned ? mPinnedBoxPresent : mHoverBoxPresent;
    const PanelBox& box = pinned ? mPinnedBoxRect : mHoverBoxRect;
    const int16_t owner = pinned ? mPinnedOwner : mHoverOwner;
    const int32_t id = pinned ? mPinnedId : mHoverId;
    if (!present || owner < 0 || gObjects == nullptr || gGraphics == nullptr) return;
    GameObject* object = gObjects->FindById(id, owner);
    if (object == nullptr) return;
    // A dead object leaves the box; the background the draw restored stays.
    if (object->GetHitPoints() <= 0) {
        if (pinned) {
            SetPinnedObject(nullptr);
        } else {
            SetHoverObject(nullptr);
        }
        return;
    }
    const int32_t x = box.x;
    const int32_t y = mPanelTop + box.y;
    const int16_t side = object->GetOwner();
    // An object with no valid side gets frame colour 7, black, as does a colour index outside 0-7.
    const int32_t colourIndex = IsValidSide(side) ? gSides[side].colour : 7;
    const Rgb colour = kSideFrameColours[colourIndex >= 0 && colourIndex < 8 ? colourIndex : 7];
    (void)gGraphics->DrawFrameRgb(kScreen, x + 3, y + 3, box.width - 6, box.height - 6, colour.red, colour.green,
                                  colour.blue);
    (void)gGraphics->DrawFrameRgb(kScreen, x + 27, y + 109, 46, 8, colour.red, colour.green, colour.blue);

    const MapSprite* sprite = object->GetSprite();
    const Unit* unit = ObjectCast<Unit>(object);
    if (sprite != nullptr && gSprites != nullptr && sprite->spriteIndex >= 0) {
        const int32_t column = sprite->GetTileColumn();
        const int32_t row = sprite->GetTileRow();
        bool fogged = false;
        if (gFogOfWar != nullptr) {
            // The fogged look depends on what is shown: anything but a unit takes it when its tile
            // is out of sight, a unit only in the pinned box and only when it belongs to another
            // side. A unit under the pointer is drawn plain.
            if (unit == nullptr) {
                fogged = FogOn() && !gFogOfWar->IsTileVisible(column, row);
            } else if (pinned && side != gLocalPlayer) {
                fogged = (FogOn() && !gFogOfWar->IsTileVisible(column, row)) ||
                         (ShroudOn() && !gFogOfWar->IsTileExplored(column, row));
            }
        }
        const int32_t team = colourIndex >= 0 && colourIndex < 8 ? colourIndex : -1;
        // Clipped to the real screen, whatever its size.
        gSprites->DrawFrame(sprite->spriteIndex, kBoxSpriteAction, team, 0, 0, x + 5, y + 15, mScreenRect[0],
                            mScreenRect[1], mScreenRect[2], mScreenRect[3], fogged ? kFoggedDrawMode : kBoxDrawMode, -1,
                            -1);
    }
    if (unit != nullptr && !unit->IsHero()) {
        // As many stars as fit the box.
        const int32_t stars = std::clamp<int32_t>(unit->GetLevel(), 0, (box.width - 5) / 12);
        for (int32_t star = 0; star < stars; ++star) {
            (void)gGraphics->BlitImageKeyed(kSmallIconsImage, 306, 96, 12, 12, kScreen, x + 5 + 12 * star, y + 118);
        }
    }
    const int32_t q = ScaledByMaximum(object->GetHitPoints(), object->GetMaxHitPoints(kCurrentValue), 15);
    // The bar has 16 pictures, 7 rows high, from full at 0 to empty at 15. With 8 of 20 hit points
    // q is 6 and v is 9, cut from y 63. Hit points above the maximum show the full bar.
    const int32_t v = q >= 16 ? 0 : std::clamp(15 - q, 0, 15);
    (void)gGraphics->BlitImageKeyed(kUnitFramesImage, 97, 7 * v, 44, 7, kScreen, x + 28, y + 110);
}

void ControlPanel::DrawSmallButtons() {
    if (gGraphics == nullptr) return;
    constexpr int32_t kDisabledLookX = 123;
    // The looks are 41 pixels apart, and 3 or more lands on x 123, the same column as the disabled
    // look.
    const auto lookX = [](uint8_t look) { return 41 * std::min<int32_t>(look, 3); };
    // This changes only the picture drawn; the look kept in mSendResourcesLook is untouched and
    // shows again in other game modes.
    const bool sendDisabled = gGameMode == kGameModeCampaign || gGameMode == kGameModeTutorial;
    // The menu button looks disabled while the map's popup is the tutorial text.
    const bool tutorialText =
        gMap != nullptr && gMap->Popup() != nullptr && gMap->Popup()->PanelKind() == kPanelKindTutorialText;
    (void)gGraphics->BlitImage(kSmallButtonsImage, sendDisabled ? kDisabledLookX : lookX(mSendResourcesLook), 0, 41,
                               41, kScreen, mSendResourcesRect.x, mSendResourcesRect.y);
    (void)gGraphics->BlitImage(kSmallButtonsImage, tutorialText ? kDisabledLookX : lookX(mGameMenuLook), 41, 41, 41,
                               kScreen, mGameMenuRect.x, mGameMenuRect.y);
}

void DrawControlPanel(ControlPanel* panel) {
    if (panel != nullptr) panel->Draw();
}
