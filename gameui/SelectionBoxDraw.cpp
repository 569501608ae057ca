// Area 3 of the control panel: one unit (or a transport's cargo), a group as a grid of unit
// icons, a building (its garrison, its production queue or its state) and a unit's resistance
// page. The draw routine has already clipped to the panel and restored the background.

#include "gameui/SelectionBoxDraw.h"

#include "audio/world/UnitVoicePortrait.h"
#include "engine/core/FourCharCode.h"
#include "engine/core/GameClock.h"
#include "engine/core/GameText.h"
#include "engine/gfx/GraphicsDevice.h"
#include "engine/gfx/Overlay.h"
#include "engine/sprites/SpriteSet.h"
#include "gameui/ControlPanel.h"
#include "gameui/RaceCodeIndex.h"
#include "heroes/data/PlayerHeroState.h"
#include "map/MapSprite.h"
#include "net/PlayerState.h"
#include "rules/ResearchState.h"
#include "rules/SideRecord.h"
#include "rules/UnitType.h"
#include "world/Building.h"
#include "world/ObjectManager.h"
#include "world/OrderNode.h"
#include "world/Unit.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int32_t kNameFont = 5;
constexpr int32_t kSmallFont = 2;
constexpr int kTextLength = 79;
constexpr int32_t kNameClipWidth = 168;
constexpr int32_t kNameClipHeight = 20;

constexpr int32_t kFramesImage = 102;
constexpr int32_t kQueueImage = 190;
constexpr int32_t kCircleImage = 191;
constexpr int32_t kIconsImage = 321;
constexpr int32_t kStatisticsImage = 392;
constexpr int32_t kPortraitImage = 464;
constexpr int32_t kSmallPowerupsImage = 466;
constexpr int32_t kCargoImage = 475;
constexpr int32_t kGarrisonImage = 479;

// Frames of action 8: the large picture, the production cell, the portrait, the small icon.
constexpr int32_t kFrameLarge = 0;
constexpr int32_t kFrameProduct = 1;
constexpr int32_t kFramePortrait = 3;
constexpr int32_t kFrameIcon = 5;

constexpr int32_t kBackgroundWidth = 309;
constexpr int32_t kBackgroundHeight = 129;
constexpr int32_t kPortraitSide = 110;
// The part that gets covered is the circle less its inset on both sides: 36 - 2 * 2 = 32 pixels. A
// change to one of these three values needs the others to follow.
constexpr int32_t kCircleSide = 36;
constexpr int32_t kCircleInset = 2;
constexpr int32_t kCircleMiddle = 32;

// The attack kind marks of image 321 by kind 0-7, 17x14 at y 128.
constexpr int32_t kAttackKindX[8] = {45, 62, 79, 96, 113, 96, 96, 96};
constexpr int32_t kAttackKindY = 128;

// The production cells from the selection box's left edge and the panel top.
constexpr int32_t kQueueCellX[5] = {16, 76, 136, 197, 258};
constexpr int32_t kQueueCellY = 66;
constexpr int32_t kQueueBackgroundX = 4;
constexpr int32_t kQueueBackgroundY = 52;
constexpr int32_t kQueueCircleX = 15;
constexpr int32_t kQueueCircleY = 14;
constexpr int32_t kProductWidth = 32;
constexpr int32_t kProductHeight = 50;

// The units whose attack a garrisoned tower shows: the ability bit of the shooters.
constexpr uint32_t kGarrisonShooterBit = 0x00040000;

constexpr uint32_t kNoWallCode = MakeFourCharCode("BMFL");
constexpr uint32_t kBashCode = MakeFourCharCode("BASH");
constexpr uint32_t kSheepCatcherCode = MakeFourCharCode("AOMX");
constexpr uint32_t kCowCatcherCode = MakeFourCharCode("ASCA");

using Text = char[kTextLength + 1];

// Looks a line up with out as the buffer. Some callers use the returned pointer, while
// DrawResourceSite goes on with the buffer itself, so the text is expected there as well.
const char* LineOf(int32_t number, Text& out) { return GetGameText(number, out, kTextLength); }

// The pattern needs a buffer of its own: FormatTextWithNumber reads it while writing out, and with
// one shared buffer a long number would overwrite pattern text not yet read.
void FormatLine(int32_t number, int64_t value, Text& out) {
    Text pattern;
    FormatTextWithNumber(LineOf(number, pattern), value, out, sizeof out);
}

void FormatPair(int32_t first, int32_t second, const char* separator, Text& out) {
    std::snprintf(out, sizeof out, "%d%s%d", first, separator, second);
}

GraphicsDevice* Device() { return gGraphics; }

void DrawLeft(int32_t font, int32_t x, int32_t y, const char* text) {
    if (Device() != nullptr) (void)Device()->DrawText(font, 0, x, y, text, kAlignLeft, 0);
}
void DrawRight(int32_t font, int32_t x, int32_t y, const char* text) {
    if (Device() != nullptr) (void)Device()->DrawText(font, 0, x, y, text, kAlignRight, 0);
}
void DrawCentred(int32_t font, int32_t x, int32_t y, const char* text) {
    if (Device() != nullptr) (void)Device()->DrawText(font, 0, x, y, text, kAlignCentre, 0);
}
// Gives 0 without a device or for a negative width, so a mark placed behind a text never moves
// left of the text's start.
int32_t TextWidth(int32_t font, const char* text) {
    return Device() != nullptr ? std::max(0, Device()->GetTextWidth(font, text)) : 0;
}

// A name cut to its box (inside the clip already set).
void DrawClippedName(int32_t x, int32_t y, const char* text) {
    GraphicsDevice* device = Device();
    if (device == nullptr) return;
    // The clip in force is saved here and put back at the end, even when the name lies wholly
    // outside it, because the drawing that follows still needs the panel's clip.
    const ScreenRect saved = device->GetClipRect();
    int32_t cx = x;
    int32_t cy = y;
    int32_t cw = kNameClipWidth;
    int32_t ch = kNameClipHeight;
    // Narrows the name box to the clip already set. A saved width of 0 or less counts as no clip,
    // and the box then stays whole.
    if (saved.width > 0) GraphicsDevice::ClipRect(saved.x, saved.y, saved.width, saved.height, cx, cy, cw, ch);
    if (cw > 0 && ch > 0) {
        // The clip takes the narrowed corner but the text still starts at x, y, so a partly hidden
        // name is cut and not shifted.
        device->SetClipRect(cx, cy, cw, ch);
        (void)device->DrawText(kNameFont, 0, x, y, text, kAlignLeft, 0);
    }
    device->SetClipRect(saved.x, saved.y, saved.width, saved.height);
}

void Blit(int32_t image, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t x, int32_t y) {
    if (Device() != nullptr) (void)Device()->BlitImage(image, sx, sy, w, h, 0, x, y);
}
void BlitKeyed(int32_t image, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t x, int32_t y) {
    if (Device() != nullptr) (void)Device()->BlitImageKeyed(image, sx, sy, w, h, 0, x, y);
}
void Icon(int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t x, int32_t y) { BlitKeyed(kIconsImage, sx, sy, w, h, x, y); }

// The progress circle with its middle covered in black as far as the work has not come, and
// the percent in its middle.
void DrawProgressCircle(int32_t x, int32_t y, int32_t percent) {
    // The whole circle goes down first and the black rows then cover it from the top, so it seems
    // to fill from below. At 25 percent CoveredRows gives 24 of the 32 rows, at 100 percent none.
    // The text is centred on x + 18, half the circle's width.
    BlitKeyed(kCircleImage, 0, 0, kCircleSide, kCircleSide, x, y);
    const int32_t rows = CoveredRows(percent);
    if (rows > 0 && Device() != nullptr) {
        (void)Device()->FillRectRgb(0, x + kCircleInset, y + kCircleInset, kCircleMiddle, rows, 0, 0, 0);
    }
    Text text;
    std::snprintf(text, sizeof text, "%d%%", std::clamp(percent, 0, 100));
    DrawCentred(kSmallFont, x + 18, y + 14, text);
}

void DrawAttackKind(int32_t kind, int32_t x, int32_t y) {
    // A kind outside the table draws no mark instead of reading past kAttackKindX.
    if (kind < 0 || kind >= 8) return;
    Icon(kAttackKindX[kind], kAttackKindY, 17, 14, x, y);
}

void DrawStance(int16_t stance, const PanelBox& mark) {
    // The marks lie side by side, 17 pixels apart, so stance 2 is copied from x 234 + 34 = 268. A
    // mark box without width draws nothing.
    if (stance < 0 || stance > kStanceRoam || mark.width <= 0) return;
    Icon(234 + 17 * stance, 108, 17, 17, mark.x, mark.y);
}

// The clip every sprite of the panel takes.
struct SpriteClip {
    int32_t x = -1;
    int32_t y = -1;
    int32_t width = -1;
    int32_t height = -1;
};

void DrawSpriteFrame(const GameObject& object, int32_t frame, int32_t x, int32_t y, const SpriteClip& clip) {
    const MapSprite* sprite = object.GetSprite();
    if (gSprites == nullptr || sprite == nullptr || sprite->spriteIndex < 0) return;
    gSprites->DrawFrame(sprite->spriteIndex, kSpriteInterfaceAction, -1, 0, frame, x, y, clip.x, clip.y, clip.width,
                        clip.height, -1, -1, -1);
}

void DrawCodeFrame(uint32_t code, int32_t frame, int32_t x, int32_t y, const SpriteClip& clip) {
    if (gSprites == nullptr) return;
    const int16_t sprite = gSprites->FindCode(code);
    // A code without a sprite draws nothing; in a production cell the red frame still appears
    // around the empty place.
    if (sprite == kSpriteNoIndex) return;
    gSprites->DrawFrame(sprite, kSpriteInterfaceAction, -1, 0, frame, x, y, clip.x, clip.y, clip.width, clip.height,
                        -1, -1, -1);
}

// The first selected object as a unit or building; null for anything else.
template <typename T>
T* FirstSelected() {
    return gObjects != nullptr ? ObjectCast<T>(gObjects->GetFirstSelected()) : nullptr;
}

std::vector<const Unit*> SelectedUnits() {
    std::vector<const Unit*> units;
    if (gObjects == nullptr) return units;
    // Walks the selection chain and keeps its order, which decides who gets the earlier icon cells
    // among units of the same size.
    for (GameObject* o = gObjects->GetFirstSelected(); o != nullptr; o = o->GetNextSelected()) {
        if (const Unit* unit = ObjectCast<Unit>(o)) units.push_back(unit);
    }
    return units;
}

// A transport's passengers that still exist, in its own order.
std::vector<const Unit*> CargoOf(const Unit& transport) {
    std::vector<const Unit*> cargo;
    if (gObjects == nullptr) return cargo;
    // The count is held to the capacity so that an odd value cannot read past the passenger ids.
    // Each id is looked up with the transport's owner, and ids that find no unit are dropped, so
    // the result may be shorter than the count.
    const int32_t count = std::clamp<int32_t>(transport.GetCarriedCount(), 0, kTransportCapacity);
    for (int32_t i = 0; i < count; ++i) {
        if (const Unit* unit = gObjects->FindUnit(transport.Passengers()[i], transport.GetOwner())) {
            cargo.push_back(unit);
        }
    }
    return cargo;
}

bool IsLocal(const GameObject& object) { return object.GetOwner() == gLocalPlayer; }

// The icon of the unit's state: conditions first, then the two status bytes.
bool StatusIconOf(const Unit& unit, int32_t* sourceX) {
    // The order of the tests is the priority, as one icon is shown at a time: flags 5 has bits 4
    // and 1 set and gives 248, not 200. The two status bytes count only when none of the four bits
    // is set. Without a condition sourceX is left untouched and the result is false.
    const uint16_t flags = static_cast<uint16_t>(unit.Stats().conditionFlags);
    if ((flags & 8) != 0) {
        *sourceX = 232;
    } else if ((flags & 4) != 0) {
        *sourceX = 248;
    } else if ((flags & 1) != 0) {
        *sourceX = 200;
    } else if ((flags & 2) != 0) {
        *sourceX = 216;
    } else if (unit.Conditions().poisoned != 0) {
        *sourceX = 280;
    } else if (unit.Conditions().diseased != 0) {
        *sourceX = 264;
    } else {
        return false;
    }
    return true;
}

// The placement passes of one grid: the size classes each pass takes and the block they get.
struct IconPass {
    int16_t minSize;
    int16_t maxSize;
    int16_t columns;
    int16_t rows;
};

int32_t PlaceIcons(std::span<const Unit* const> units, std::span<IconPlacement> out, int32_t gridColumns,
                   int32_t gridRows, std::span<const IconPass> passes) {
    // A unit's block is counted in cells, so used reaches this number exactly when the grid is
    // full.
    const int32_t cells = std::min(gridColumns * gridRows, kGroupGridCells);
    bool taken[kGroupGridCells] = {};
    int32_t used = 0;
    int32_t placed = 0;
    int32_t cursor = 0;
    // The units are walked once for each pass. The passes run from the largest block to the
    // smallest, so that big icons find connected room before small ones break it up. Within a pass
    // the units keep their given order.
    for (const IconPass& pass : passes) {
        for (const Unit* unit : units) {
            // Ends the placing when the grid is full or the caller's array has no room left; the
            // units not yet placed get no icon.
            if (used >= cells || placed >= static_cast<int32_t>(out.size())) return placed;
            if (unit == nullptr) continue;
            const int16_t size = IconSizeClass(*unit);
            if (size < pass.minSize || size > pass.maxSize) continue;
            const int32_t at = FindIconBlock(taken, gridColumns, gridRows, cursor, pass.columns, pass.rows);
            // No room for this block size does not end the placing: the cursor stays where it is,
            // and a later pass with smaller blocks may still fit.
            if (at < 0) continue;
            for (int32_t r = 0; r < pass.rows; ++r) {
                // The whole block is marked, not just its first cell, so that the lower rows of a
                // tall icon are skipped when the search gets there.
                for (int32_t c = 0; c < pass.columns; ++c) taken[static_cast<size_t>(at + r * gridColumns + c)] = true;
            }
            used += pass.columns * pass.rows;
            out[static_cast<size_t>(placed++)] = IconPlacement{unit, static_cast<int16_t>(at), pass.columns, pass.rows};
            // The next search starts behind this block and runs on through the following rows. The
            // cursor is not reset between passes, so cells before it are not tried again.
            cursor = at + pass.columns;
        }
    }
    return placed;
}

}  // namespace

// Puts the number in place of the first %d, %i, %ld or %li and turns %% into one percent sign;
// other text is copied as it stands, including a second %d. The pattern is not given to printf, so
// a stray %s in a game text cannot make it read a missing argument. "Up 50%% in %ld s" with 7
// becomes "Up 50% in 7 s". A null pattern gives an empty text.
void FormatTextWithNumber(const char* pattern, int64_t value, char* out, size_t size) {
    if (out == nullptr || size == 0) return;
    size_t n = 0;
    bool used = false;
    auto put = [&](char c) {
        // Characters beyond the buffer are dropped; one place stays free for the terminator
        // written at the end.
        if (n + 1 < size) out[n++] = c;
    };
    for (const char* p = pattern != nullptr ? pattern : ""; *p != '\0'; ++p) {
        if (p[0] == '%' && p[1] == '%') {
            put('%');
            ++p;
            continue;
        }
        if (!used && p[0] == '%') {
            const char* q = p + 1;
            if (*q == 'l') ++q;
            if (*q == 'd' || *q == 'i') {
                char number[24];
                std::snprintf(number, sizeof number, "%" PRId64, value);
                for (const char* d = number; *d != '\0'; ++d) put(*d);
                used = true;
                // Leaves p on the d or i, and the loop's own step then moves past it.
                p = q;
                continue;
            }
        }
        put(*p);
    }
    out[n] = '\0';
}

// Tries each cell from the starting one, row by row, as the top left corner of the block and
// returns the first where all its cells are free, or -1. The search does not wrap back to cells
// before the start. The array must hold gridColumns * gridRows entries.
int32_t FindIconBlock(const bool* taken, int32_t gridColumns, int32_t gridRows, int32_t from, int32_t columns,
                      int32_t rows) {
    if (taken == nullptr || gridColumns <= 0 || gridRows <= 0 || columns <= 0 || rows <= 0) return -1;
    const int32_t cells = gridColumns * gridRows;
    for (int32_t at = std::max(from, 0); at < cells; ++at) {
        const int32_t column = at % gridColumns;
        const int32_t row = at / gridColumns;
        // A block must not cross the right or bottom edge. Without the column test a block 2 wide
        // at column 5 of a 6-column grid would take cells 5 and 6, and cell 6 is the start of the
        // next row.
        if (column + columns > gridColumns || row + rows > gridRows) continue;
        bool free = true;
        for (int32_t r = 0; r < rows && free; ++r) {
            for (int32_t c = 0; c < columns && free; ++c) free = !taken[at + r * gridColumns + c];
        }
        if (free) return at;
    }
    return -1;
}

// The population cost decides both how many cells a unit's icon takes and which frame is drawn
// around it, so the placing passes and UnitIconFrame have to agree on its values.
int16_t IconSizeClass(const Unit& unit) { return unit.Stats().populationCost; }

int32_t PlaceGroupIcons(std::span<const Unit* const> units, std::span<IconPlacement> out) {
    // A pass gives the smallest and largest size it takes, then the columns and rows of the block:
    // size 4 gets 2 by 2 cells, size 2 one column of two, and sizes up to 1 a single cell.
    static constexpr IconPass kPasses[] = {{4, 4, 2, 2}, {2, 2, 1, 2}, {INT16_MIN, 1, 1, 1}};
    return PlaceIcons(units, out, kGroupGridColumns, kGroupGridRows, kPasses);
}

int32_t PlaceCargoIcons(std::span<const Unit* const> units, std::span<IconPlacement> out) {
    // Blocks are one row high here: sizes from 4 up take two cells side by side and the others
    // one. The frames drawn for sizes 2 and 4 are still 56 pixels high, since UnitIconFrame does
    // not know which grid it serves.
    static constexpr IconPass kPasses[] = {{4, INT16_MAX, 2, 1}, {2, 2, 1, 1}, {INT16_MIN, 1, 1, 1}};
    return PlaceIcons(units, out, kCargoGridColumns, kCargoGridRows, kPasses);
}

// Picks the frame whose look matches the remaining hit points, in eight steps from full (0) to
// empty (7). With 30 of 60 hit points the quotient is 7, v is 8 and h is 4; an unranked unit of
// size 1 then uses the frame at x 0, y 491 + 28 * 4 = 603.
IconFrame UnitIconFrame(int16_t sizeClass, int32_t hitPoints, int32_t maxHitPoints, bool ranked) {
    // A maximum below 1 (a damaged record) must not divide by zero.
    const int64_t most = std::max<int32_t>(maxHitPoints, 1);
    // The product is formed in 64 bits, as hit points times 15 could overflow 32 bits.
    const int64_t quotient = static_cast<int64_t>(hitPoints) * 15 / most;
    // Hit points above the maximum count as full and negative ones as empty, so h stays within 0-7
    // and the frame within its strip.
    const int32_t v = static_cast<int32_t>(std::clamp<int64_t>(15 - quotient, 0, 15));
    const int32_t h = v / 2;
    const int32_t rank = ranked ? 1 : 0;
    // The single-cell frames stand in one column of eight, while the larger ones are split into
    // two columns of four. At h = 4 a size 2 unit therefore starts at the top of the second
    // column: x 28 * 3 = 84 and y 491 when unranked. The ranked frames follow to the right.
    if (sizeClass == 2) return {28 * (h / 4 + 2 * rank + 2), 491 + 56 * (h % 4), 28, 56};
    if (sizeClass >= 4) return {56 * (h / 4) + 112 * rank + 168, 491 + 56 * (h % 4), 56, 56};
    return {28 * rank, 491 + 28 * h, 28, 28};
}

int32_t CoveredRows(int32_t percent) {
    const int32_t p = std::clamp(percent, 0, 100);
    // The division rounds the open part down, so the circle clears completely only at 100 percent:
    // at 99 percent 32 * 99 / 100 is 31 and one row stays covered.
    return std::clamp(kCircleMiddle - kCircleMiddle * p / 100, 0, kCircleMiddle);
}

void DrawUnitIcon(const Unit& unit, int32_t x, int32_t y) {
    // Heroes count as ranked at any level, other units from level 4.
    const bool ranked = unit.IsHero() || unit.GetLevel() >= 4;
    const IconFrame frame = UnitIconFrame(IconSizeClass(unit), unit.GetHitPoints(), unit.GetMaxHitPoints(kCurrentValue),
                                          ranked);
    // The frame goes down first and the unit's small picture 3 pixels inside it; the other way
    // round the frame could cover the picture.
    BlitKeyed(kFramesImage, frame.x, frame.y, frame.width, frame.height, x, y);
    DrawSpriteFrame(unit, kFrameIcon, x + 3, y + 3, SpriteClip{});
}

void FormatBaseAndBonus(int32_t base, int32_t current, char* out, int outSize) {
    if (out == nullptr || outSize <= 0) return;
    const auto size = static_cast<size_t>(outSize);
    // Taken in 64 bits, so that far apart values cannot overflow. A base of 10 shows as "10" when
    // unchanged, "10 +3" at 13 and "10 -2" at 8, where the minus comes from the number itself.
    const int64_t difference = static_cast<int64_t>(current) - base;
    if (difference == 0) {
        std::snprintf(out, size, "%d", base);
    } else if (difference > 0) {
        std::snprintf(out, size, "%d +%" PRId64, base, difference);
    } else {
        std::snprintf(out, size, "%d %" PRId64, base, difference);
    }
}

void GetResistanceLevelText(int32_t level, char* out, int outSize) {
    if (out == nullptr || outSize <= 0) return;
    const int32_t line = level >= 0 && level <= 8 ? 1097 + level : 1106;
    Text text;
    std::snprintf(out, static_cast<size_t>(outSize), "%s", LineOf(line, text));
}

namespace {

// What every view of the box shares: where it stands and the sprites' clip.
struct BoxPlace {
    int32_t x;          // the selection box
    int32_t y;
    int32_t nameX;      // the name point (the building one is the same)
    int32_t nameY;
    int32_t portraitX;  // the large sprite's point
    int32_t portraitY;
    SpriteClip clip;
};

void DrawBasePair(int32_t x, int32_t y, int32_t base, int32_t current) {
    Text text;
    FormatBaseAndBonus(base, current, text, sizeof text);
    DrawLeft(kSmallFont, x, y, text);
}

void DrawHitPoints(const GameObject& object, int32_t x, int32_t y, bool dash) {
    Text text;
    if (dash) {
        std::snprintf(text, sizeof text, "-");
    } else {
        FormatPair(object.GetHitPoints(), object.GetMaxHitPoints(kCurrentValue), " / ", text);
    }
    DrawLeft(kSmallFont, x, y, text);
}

void DrawIcons(std::span<const IconPlacement> placements, int32_t originX, int32_t originY, int32_t columns) {
    for (const IconPlacement& p : placements) {
        if (p.unit == nullptr || p.cell < 0) continue;
        // The columns must be those the icons were placed with, because a cell is a plain number:
        // with 4 columns, cell 6 is column 2 of row 1. A block of several cells is drawn once,
        // from its top left cell.
        DrawUnitIcon(*p.unit, originX + kIconCellPitch * (p.cell % columns), originY + kIconCellPitch * (p.cell / columns));
    }
}

void DrawCargoView(const Unit& u, const std::vector<const Unit*>& cargo, const BoxPlace& at) {
    // The background picture has to come first, since the portrait, icons and texts are drawn over
    // it.
    Blit(kCargoImage, 0, 0, kBackgroundWidth, kBackgroundHeight, at.x + 3, at.y + 1);
    DrawSpriteFrame(u, kFramePortrait, at.x + 9, at.y + 25, at.clip);
    IconPlacement placed[kCargoGridCells];
    const int32_t count = PlaceCargoIcons(cargo, placed);
    DrawIcons(std::span<const IconPlacement>(placed, static_cast<size_t>(count)), at.x + 112, at.y + 50,
              kCargoGridColumns);
    DrawClippedName(at.nameX, at.nameY - 5, u.GetDisplayName());
    DrawHitPoints(u, at.nameX + 86, at.nameY + 26, false);
}

// A unit's own portrait picture, "<its name>.bmp", through image 464.
void DrawOwnPortrait(const Unit& u, const PanelBox& window) {
    GraphicsDevice* device = Device();
    if (device == nullptr) return;
    // The name field may fill its whole length without a terminator; the extra zeroed byte ends
    // the text.
    char name[kUnitStatsNameSize + 1] = {};
    std::memcpy(name, u.Stats().name, kUnitStatsNameSize);
    char entry[kUnitStatsNameSize + 8];
    std::snprintf(entry, sizeof entry, "%s.bmp", name);
    const ImageRecord* record = device->GetImageRecord(kPortraitImage);
    if (record == nullptr) return;
    // Re-pointing reloads the picture, so only a change of unit does it.
    if (std::strncmp(record->entryName, entry, sizeof record->entryName) != 0 &&
        !device->SetImageSource(kPortraitImage, entry)) {
        return;
    }
    Blit(kPortraitImage, 0, 0, kPortraitSide, kPortraitSide, window.x, window.y);
}

void DrawAttackLines(const Unit& u, const BoxPlace& at, int32_t valueX) {
    AttackValues base{};
    AttackValues current{};
    // The stored values give the base and the current ones include what has changed them; each
    // line shows the base and the difference.
    u.GetAttackValues(base, kStoredValue);
    u.GetAttackValues(current, kCurrentValue);
    const UnitType* type = u.Type();
    Text text;
    // The type record decides whether there is an attack to show: without a type, or with a type
    // damage of 0, the line is a dash and no kind mark is drawn.
    if (type != nullptr && type->attack.damage != 0) {
        FormatBaseAndBonus(base.damage, current.damage, text, sizeof text);
        DrawLeft(kSmallFont, valueX, at.y + 86, text);
        // The values start at 224 from the box, so 228 plus the text's width puts the mark 4
        // pixels behind the text, however long the bonus makes it.
        DrawAttackKind(current.damageKind, at.x + 228 + TextWidth(kSmallFont, text), at.y + 84);
    } else {
        DrawLeft(kSmallFont, valueX, at.y + 86, "-");
    }
    // A dash needs both ranges to be 0, so a base of 0 with a bonus is still written as numbers.
    if (base.range == 0 && current.range == 0) {
        DrawLeft(kSmallFont, valueX, at.y + 100, "-");
    } else {
        DrawBasePair(valueX, at.y + 100, base.range, current.range);
    }
    const MapSprite* sprite = u.GetSprite();
    const int32_t sight = sprite != nullptr ? sprite->sight : 0;
    const int32_t bonus = IsValidSide(u.GetOwner()) ? gSightBonus[u.GetOwner()] : 0;
    // The current sight is the sprite's own plus its side's bonus: 6 with a bonus of 2 reads "6
    // +2". An owner that is not a valid side has no entry in gSightBonus and counts as 0.
    DrawBasePair(valueX, at.y + 114, sight, sight + bonus);
}

void DrawExperience(const Unit& u, const BoxPlace& at) {
    if (u.IsHero() || u.IsLivestock()) return;
    Text text;
    FormatLine(1085, u.GetExperience(), text);
    const int16_t level = u.GetLevel();
    // From level 1 on, the experience text moves up 15 pixels to make room for the badge below it.
    if (level > 0) {
        DrawCentred(kSmallFont, at.x + 20, at.y + 85, text);
        // The badges stand 40 pixels apart from x 5, so level 2 is copied from x 85. A level above
        // the highest keeps the last badge.
        const int32_t badge = std::min<int32_t>(level, kMaxUnitLevel);
        Icon(40 * badge + 5, 142, 40, 32, at.x, at.y + 95);
    } else {
        DrawCentred(kSmallFont, at.x + 20, at.y + 100, text);
    }
}

void DrawCounters(const Unit& u, const BoxPlace& at) {
    Text text;
    // Mana comes first and ends the method, so a unit shows at most one of the counters. A
    // negative bar level means there is no mana to show.
    if (u.GetManaBarLevel() >= 0) {
        int32_t mana = u.GetMana();
        int32_t most = u.GetMaxMana();
        // A hero's mana is kept in the state of its player, so both values are taken from there
        // and replace those of the unit.
        if (u.IsHero() && IsValidSide(u.GetOwner())) {
            mana = gPlayerHeroStates[u.GetOwner()].mana;
            most = gPlayerHeroStates[u.GetOwner()].maxMana;
        }
        Icon(170, 125, 16, 16, at.x + 20, at.nameY + 12);
        FormatPair(mana, most, "/", text);
        DrawCentred(kSmallFont, at.x + 28, at.nameY + 32, text);
        return;
    }
    const uint32_t code = u.GetCode();
    // Only the two catcher codes show how many they carry here; a transport with cargo has its own
    // view.
    if (code != kSheepCatcherCode && code != kCowCatcherCode) return;
    Icon(code == kSheepCatcherCode ? 186 : 218, 125, 16, 16, at.x + 15, at.nameY + 12);
    std::snprintf(text, sizeof text, "%d", u.GetCarriedCount());
    DrawCentred(kSmallFont, at.x + 23, at.nameY + 32, text);
}

void DrawOneUnitView(const Unit& u, const BoxPlace& at, const PanelBox& portraitWindow, const PanelBox& stanceMark) {
    // While the portrait video plays, neither picture is drawn, as it would paint over the video.
    if (gPortraitVideoPlaying == 0) {
        if (u.HasOwnPicture()) {
            DrawOwnPortrait(u, portraitWindow);
        } else {
            DrawSpriteFrame(u, kFrameLarge, at.portraitX, at.portraitY, at.clip);
        }
    }
    const int32_t c = u.GetConversionProgress();
    DrawClippedName(at.x + 145, at.y + 18, u.GetDisplayName());
    const int32_t labelX = at.x + 213;
    const int32_t valueX = at.x + 224;
    Text text;
    DrawRight(kSmallFont, labelX, at.y + 44, LineOf(1078, text));
    DrawRight(kSmallFont, labelX, at.y + 58, LineOf(1079, text));
    // The labels of the four lines below the hit points are left out during a conversion, whose
    // text and circle take their place.
    if (c == 0) {
        for (int32_t i = 0; i < 4; ++i) DrawRight(kSmallFont, labelX, at.y + 72 + 14 * i, LineOf(1080 + i, text));
    }
    DrawBasePair(valueX, at.y + 44, u.GetCombat(kStoredValue), u.GetCombat(kCurrentValue));
    DrawHitPoints(u, valueX, at.y + 58, false);
    if (c > 0) {
        DrawLeft(kSmallFont, at.x + 181, at.y + 89, LineOf(1084, text));
        DrawProgressCircle(at.x + 261, at.y + 79, c);
    } else {
        // The type records keep the armour word as the unit's speed.
        DrawBasePair(valueX, at.y + 72, u.GetSpeed(kStoredValue), u.GetSpeed(kCurrentValue));
        DrawAttackLines(u, at, valueX);
    }
    DrawExperience(u, at);
    DrawCounters(u, at);
    // The stance mark appears only on the local player's own units and not during a conversion.
    if (c == 0 && IsLocal(u)) DrawStance(u.GetStance(), stanceMark);
    int32_t statusX = 0;
    if (StatusIconOf(u, &statusX)) Icon(statusX, 0, 16, 16, at.x + 10, at.y + 10);
}

void DrawResistancePage(const Unit& u, const BoxPlace& at) {
    Blit(kStatisticsImage, 0, 0, kBackgroundWidth, kBackgroundHeight, at.x + 3, at.y + 1);
    Text text;
    DrawCentred(kSmallFont, at.x + 108, at.y, LineOf(1086, text));
    DefenseRows base{};
    DefenseRows current{};
    u.GetDefense(base, kStoredValue);
    u.GetDefense(current, kCurrentValue);
    static constexpr int32_t kRowY[kDefenseRowCount] = {22, 45, 68, 91, 114};
    static constexpr int32_t kShownRow[kDefenseRowCount] = {0, 2, 1, 3, 4};
    for (int32_t i = 0; i < kDefenseRowCount; ++i) {
        const int32_t y = at.y + kRowY[i];
        const int32_t level = current.rows[kShownRow[i]];
        DrawRight(kSmallFont, at.x + 63, y, LineOf(1087 + i, text));
        // The bar strip holds levels 0-9; a record's odd value keeps to it.
        Icon(0, 108 + 6 * std::clamp<int32_t>(level, 0, kImmuneDefenseRow), 45, 6, at.x + 103, y + 2);
        DrawBasePair(at.x + 155, y, base.rows[kShownRow[i]], level);
        // The words describe the current level, so a bonus changes them together with the bar.
        GetResistanceLevelText(level, text, sizeof text);
        DrawLeft(kSmallFont, at.x + 194, y, text);
    }
}

void DrawGarrisonView(const Building& b, const BoxPlace& at) {
    Blit(kGarrisonImage, 0, 0, kBackgroundWidth, kBackgroundHeight, at.x + 3, at.y + 1);
    DrawSpriteFrame(b, kFramePortrait, at.x + 9, at.y + 25, at.clip);
    const Unit* shooter = nullptr;
    // The count is held to the capacity, so an odd crew value cannot read past the garrison ids.
    const int32_t count = std::clamp<int32_t>(b.GetCrew(), 0, kGarrisonCapacity);
    for (int32_t i = 0; i < count; ++i) {
        const Unit* unit = gObjects != nullptr ? gObjects->FindUnit(b.Garrison()[i], b.GetOwner()) : nullptr;
        if (unit == nullptr) continue;
        // The place comes from the slot number, two to a row, so slot 3 is the right icon of the
        // second row. A slot whose unit is not found stays empty and the others do not move up.
        DrawUnitIcon(*unit, at.x + 112 + kIconCellPitch * (i % 2), at.y + 50 + kIconCellPitch * (i / 2));
        // Keeps the unit with the highest current combat value among those with the shooter bit;
        // on a tie the earlier slot stays.
        if ((unit->GetAbilityMask() & kGarrisonShooterBit) != 0 &&
            (shooter == nullptr || unit->GetCombat(kCurrentValue) > shooter->GetCombat(kCurrentValue))) {
            shooter = unit;
        }
    }
    Text text;
    DrawLeft(kNameFont, at.nameX, at.nameY - 10, LineOf(228, text));
    for (int32_t i = 0; i < 5; ++i) DrawRight(kSmallFont, at.nameX + 84, at.nameY + 10 + 18 * i, LineOf(1078 + i, text));
    const int32_t valueX = at.nameX + 92;
    DrawBasePair(valueX, at.nameY + 10, b.GetArmor(kStoredValue), b.GetArmor(kCurrentValue));
    DrawHitPoints(b, valueX, at.nameY + 28, b.GetCode() == kNoWallCode);
    DrawBasePair(valueX, at.nameY + 46, b.GetFireRate(false), b.GetFireRate(true));
    // The damage and range are the building's own. The shooter found above only supplies the
    // attack kind mark, so without a shooter the numbers stand alone.
    AttackValues base{};
    AttackValues current{};
    b.GetAttackValues(base, kStoredValue);
    b.GetAttackValues(current, kCurrentValue);
    FormatBaseAndBonus(base.damage, current.damage, text, sizeof text);
    DrawLeft(kSmallFont, valueX, at.nameY + 64, text);
    if (shooter != nullptr) {
        AttackValues shot{};
        shooter->GetAttackValues(shot, kCurrentValue);
        DrawAttackKind(shot.damageKind, at.nameX + 96 + TextWidth(kSmallFont, text), at.nameY + 62);
    }
    DrawBasePair(valueX, at.nameY + 82, base.range, current.range);
}

// One production cell: a unit's production picture, an upgrade's cell of the small power-up
// strip, or the animated empty slot while the product waits; then its red frame.
void DrawProductCell(uint32_t code, int32_t x, int32_t y, int16_t animationFrame, const SpriteClip& clip) {
    // The waiting slot's eight frames stand side by side, 32 pixels apart: frame 3 is copied from
    // x 392 + 96 = 488. Frames outside 0-7 are held to the nearest end of the strip.
    if (code == kProductWaiting) {
        BlitKeyed(kFramesImage, 392 + kProductWidth * std::clamp<int32_t>(animationFrame, 0, 7), 619, kProductWidth,
                  kProductHeight, x, y);
    } else if ((code & 0xFF) == 'A') {
        DrawCodeFrame(code, kFrameProduct, x, y, clip);
    } else {
        // GetRaceCodeIndex searches the list of the local side's race, which fits because this
        // view is opened only for the local player's buildings. A code missing from that list
        // shows the first picture, since the index is then 0.
        Blit(kSmallPowerupsImage, kProductWidth * GetRaceCodeIndex(code), 0, kProductWidth, kProductHeight, x, y);
    }
    // The frame comes last, so that the picture cannot cover its border.
    if (Device() != nullptr) (void)Device()->DrawFrameRgb(0, x, y, kProductWidth, kProductHeight, 200, 0, 0);
}

void DrawProductionView(const Building& b, const BoxPlace& at, int32_t panelTop, int16_t animationFrame) {
    Blit(kQueueImage, 0, 0, 302, 78, at.x + kQueueBackgroundX, panelTop + kQueueBackgroundY);
    const int32_t y = panelTop + kQueueCellY;
    // The first cell is the product in work, which is not read from the order list; the up to four
    // waiting ones follow from the orders.
    DrawProductCell(b.GetProductCode(), at.x + kQueueCellX[0], y, animationFrame, at.clip);
    int32_t cell = 1;
    for (const OrderNode* node = b.Orders().Head(); node != nullptr && cell < 5; node = node->next) {
        // Other kinds of order are passed over without using up a cell, so the products stay side
        // by side. A produce order keeps its product code in targetId.
        if (node->kind != kOrderProduce) continue;
        DrawProductCell(static_cast<uint32_t>(node->targetId), at.x + kQueueCellX[cell], y, animationFrame, at.clip);
        ++cell;
    }
    char name[80];
    b.FormatName(name, sizeof name);
    DrawClippedName(at.nameX - 4, at.nameY - 3, name);
    DrawProgressCircle(at.x + kQueueCircleX, panelTop + kQueueCircleY, b.GetProgressPercent());
}

void DrawResourceSite(const Building& b, const BoxPlace& at) {
    DrawSpriteFrame(b, kFrameLarge, at.portraitX, at.portraitY, at.clip);
    static constexpr int kResourceOrder[kBuildingResourceCount] = {0, 1, 3, 2};
    Text line;
    Text label;
    line[0] = '\0';
    for (int i = 0; i < kBuildingResourceCount; ++i) {
        const int r = kResourceOrder[i];
        if (b.GetStock(r) <= 0) continue;
        std::snprintf(line, sizeof line, "%s: %d", LineOf(1070 + i, label), b.GetStock(r));
        // One resource is shown: the first in this order with anything left.
        break;
    }
    if (line[0] == '\0') (void)LineOf(1092, line);
    const bool refilling = b.IsRegrowing();
    if (refilling) {
        const size_t length = std::strlen(line);
        // Appends at the terminator and passes only the space that is left, so a long name cuts
        // the mark short instead of overrunning the line.
        std::snprintf(line + length, sizeof line - length, " (*)");
    }
    DrawLeft(kSmallFont, at.nameX + 24, at.nameY + 46, line);
    if (refilling) {
        // The remaining time is in whole seconds, rounded down: an end at 95000 with the game
        // clock at 90500 gives 4500 / 1000 = 4. The 64-bit difference cannot overflow.
        FormatLine(1093, (static_cast<int64_t>(b.GetRegrowEnd()) - gGameTimeMs) / 1000, line);
        DrawLeft(kSmallFont, at.nameX + 40, at.nameY + 64, line);
    }
    Icon(202, 125, 16, 16, at.x + 15, at.nameY + 12);
    std::snprintf(line, sizeof line, "%d", b.GetCrew());
    DrawCentred(kSmallFont, at.x + 23, at.nameY + 32, line);
}

void DrawBuildingState(const Building& b, const BoxPlace& at) {
    char name[80];
    b.FormatName(name, sizeof name);
    DrawClippedName(at.nameX, at.nameY, name);
    DrawHitPoints(b, at.nameX + 36, at.nameY + 26, b.GetCode() == kNoWallCode);
    const int32_t nx = at.nameX;
    const int32_t ny = at.nameY;
    const bool video = gPortraitVideoPlaying != 0;
    Text text;
    // The cases below are tried in a fixed order and each one ends the method, so a building shows
    // one state even if several apply: resource site, the "BASH" building, quest, progress, then
    // work or repair. The name and hit points above are common to all of them.
    if (b.YieldsResources()) {
        DrawResourceSite(b, at);
        return;
    }
    if (b.GetCode() == kBashCode) {
        DrawSpriteFrame(b, kFrameLarge, at.portraitX, at.portraitY, at.clip);
        const bool resting = b.IsRegrowing();
        DrawLeft(kSmallFont, nx + 24, ny + 46, LineOf(resting ? 1094 : 1095, text));
        if (resting) {
            FormatLine(1096, (static_cast<int64_t>(b.GetRegrowEnd()) - gGameTimeMs) / 1000, text);
            DrawLeft(kSmallFont, nx + 40, ny + 64, text);
        }
        return;
    }
    if (b.IsQuestPresent() || b.IsQuestTaken()) {
        if (!video) DrawSpriteFrame(b, kFrameLarge, at.portraitX, at.portraitY, at.clip);
        // A quest already taken wins over its time; the countdown is for a quest not yet taken,
        // and the last icon for one with no time set.
        if (b.IsQuestTaken()) {
            Icon(296, 19, 29, 21, nx + 36, ny + 47);
        } else if (b.GetQuestTime() != 0 && b.GetQuestTime() != gGameTimeMs) {
            Icon(278, 19, 18, 21, nx + 36, ny + 47);
            // A quest time that has passed would give a negative number, so it is held at 0.
            const int64_t left = std::max<int64_t>(0, (static_cast<int64_t>(b.GetQuestTime()) - gGameTimeMs) / 1000);
            std::snprintf(text, sizeof text, "%" PRId64, left);
            DrawLeft(kSmallFont, nx + 58, ny + 50, text);
        } else {
            Icon(260, 19, 18, 21, nx + 36, ny + 47);
        }
        return;
    }
    const int32_t progress = b.GetProgressPercent();
    if (progress > 0) {
        DrawSpriteFrame(b, kFrameLarge, at.portraitX, at.portraitY, at.clip);
        DrawLeft(kSmallFont, nx + 16, ny + 67, LineOf(1084, text));
        DrawProgressCircle(nx + 96, ny + 57, progress);
        return;
    }
    if (!video) DrawSpriteFrame(b, kFrameLarge, at.portraitX, at.portraitY, at.clip);
    // -1 stands for no work at all, so that work at 0 percent still shows its circle. A worker
    // takes precedence over a repair.
    int32_t percent = -1;
    if (b.GetWorker() != nullptr) {
        percent = b.GetWorkPercent();
    } else if (b.IsRepairActive()) {
        percent = b.GetRepairPercent();
    }
    if (percent < 0) return;
    Icon(323, 74, 17, 17, nx + 20, ny + 54);
    DrawProgressCircle(nx + 50, ny + 44, percent);
}

}  // namespace

void ControlPanel::DrawSelectionBox() {
    // With nothing selected the box keeps the background restored before this call.
    if (gObjects == nullptr || gObjects->GetFirstSelected() == nullptr) return;
    BoxPlace at{};
    at.x = mSelectionRect.x;
    // The layout's heights count from the top of the panel, so mPanelTop is added to each of them,
    // while the x values are used as they are.
    at.y = mPanelTop + mSelectionRect.y;
    at.nameX = mNamePoint[0];
    at.nameY = mPanelTop + mNamePoint[1];
    at.portraitX = mPortraitPoint[0];
    at.portraitY = mPanelTop + mPortraitPoint[1];
    // Without a panel width the sprite clip keeps its -1 defaults.
    if (mPanelRect[2] > 0) at.clip = SpriteClip{mPanelRect[0], mPanelRect[1], mPanelRect[2], mPanelRect[3]};
    switch (mAreaState[3]) {
    case 3: {
        const Unit* u = FirstSelected<Unit>();
        if (u == nullptr) return;
        if (IsLocal(*u) && u->IsTransport()) {
            const std::vector<const Unit*> cargo = CargoOf(*u);
            // A transport with no passenger left to show, like one of another player, falls
            // through to the ordinary unit view.
            if (!cargo.empty()) {
                DrawCargoView(*u, cargo, at);
                return;
            }
        }
        DrawOneUnitView(*u, at, mPortraitWindowRect, mStanceMarkA);
        return;
    }
    case 4: {
        const std::vector<const Unit*> units = SelectedUnits();
        // The array has one entry for each grid cell; as an icon takes at least one cell, it
        // cannot run out before the grid is full.
        IconPlacement placed[kGroupGridCells];
        const int32_t count = PlaceGroupIcons(units, placed);
        DrawIcons(std::span<const IconPlacement>(placed, static_cast<size_t>(count)), mGroupGridOrigin[0],
                  mPanelTop + mGroupGridOrigin[1], kGroupGridColumns);
        DrawStance(gObjects->GetSelectionStance(), mStanceMarkB);
        return;
    }
    case 5: {
        const Building* b = FirstSelected<Building>();
        if (b == nullptr) return;
        // Buildings have their own name and picture points, which replace the unit ones before a
        // view is drawn.
        at.nameX = mBuildingNamePoint[0];
        at.nameY = mPanelTop + mBuildingNamePoint[1];
        at.portraitX = mBuildingPortraitPoint[0];
        at.portraitY = mPanelTop + mBuildingPortraitPoint[1];
        // A local building that can hold a garrison shows it even while it produces, because this
        // test comes first. Buildings of other players always get the plain state view, which
        // keeps their garrison and queue hidden.
        if (IsLocal(*b) && b->GetGarrisonCapacity(false) > 0) {
            DrawGarrisonView(*b, at);
        } else if (IsLocal(*b) && b->IsProducing()) {
            DrawProductionView(*b, at, mPanelTop, mAnimationFrame);
        } else {
            DrawBuildingState(*b, at);
        }
        return;
    }
    case kSelectionStatistics: {
        // The page needs a unit; if the first selected object is something else, nothing is drawn.
        if (const Unit* u = FirstSelected<Unit>()) DrawResistancePage(*u, at);
        return;
    }
    default: return;
    }
}
