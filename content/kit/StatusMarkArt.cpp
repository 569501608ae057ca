/*
 * Paints two fixed interface sheets onto a GeneratedArtCanvas, chosen by generator name.
 * DrawStatusMarkArt floods the canvas with kArtKey, then either writes the digits alone or runs
 * the frame, bar, icon and slot painters one after another. The painters share nothing but the
 * canvas and the layout constants at the top, and their cells are packed closely side by side. A
 * changed position or size therefore has to stay clear of the neighbouring cells and still match
 * whatever reads the sheet.
 */
#include "content/kit/StatusMarkArt.h"

#include <algorithm>

namespace {

constexpr int kKinds = 7;
// Entry k of these eight tables describes one marker kind, so they must stay in step. The own
// frames stack without gaps: kind 2 starts at row 82 and is 73 high, so kind 3 starts at row 155.
constexpr int32_t kFrameWidth[kKinds] = {44, 65, 97, 141, 197, 300, 396};
constexpr int32_t kFrameHeight[kKinds] = {33, 49, 73, 105, 147, 228, 301};
constexpr int32_t kOwnX[kKinds] = {0, 0, 0, 0, 0, 422, 722};
constexpr int32_t kOwnY[kKinds] = {0, 33, 82, 155, 260, 0, 0};
constexpr int32_t kOtherX[kKinds] = {218, 218, 218, 218, 218, 422, 722};
constexpr int32_t kOtherY[kKinds] = {0, 33, 82, 155, 260, 228, 301};
// The talking unit's frames, where the unit sprite reads them.
constexpr int32_t kTalkX[kKinds] = {330, 330, 1315, 1315, 1118, 1118, 1118};
constexpr int32_t kTalkY[kKinds] = {408, 441, 634, 529, 529, 301, 0};
// The small own frames of levels 1, 2, 3, 4 and 5-7 lie in these columns 408 below the level-0
// frame; level 8 shares the talking unit's cell.
constexpr int kLevelCells = 5;
constexpr int32_t kLevelCellX[kLevelCells] = {0, 66, 132, 198, 264};
constexpr int32_t kLevelRowDy = 408;

// The bars fill the gap between the own frames and the other side's: kind 2 ends at column 96,
// health bars take 97-140, building bars 142-217, and the other side's frames begin at 218.
constexpr int32_t kHealthBarX = 97;
constexpr int32_t kHealthBarWidth = 44;
constexpr int32_t kBuildingBarX = 142;
constexpr int32_t kBuildingBarWidth = 76;
constexpr int32_t kManaBarWidth = 32;
// Counted in bar heights, not pixels: row 16 is y 112, just below the sixteen building bars in the
// same column.
constexpr int32_t kManaFirstRow = 16;
constexpr int32_t kBarHeight = 7;
constexpr int32_t kHealthLevels = 16;
constexpr int32_t kManaLevels = 8;

constexpr int32_t kIconFrameTop = 491;
constexpr int32_t kOrderIconX = 392;
constexpr int32_t kOrderIconSize = 32;
constexpr int32_t kSlotY = 619;
constexpr int32_t kSlotWidth = 32;
constexpr int32_t kSlotHeight = 50;
constexpr int32_t kSlotFrames = 8;

constexpr int32_t kDigitWidth = 5;
constexpr int32_t kDigitHeight = 7;
constexpr int32_t kDigitFirstColumn = 32;
constexpr int32_t kDigitRowY = 33;

constexpr ArtColour kInk{16, 16, 16};
constexpr ArtColour kOwnColour{64, 224, 88};
constexpr ArtColour kOtherColour{236, 64, 52};
constexpr ArtColour kTalkColour{255, 216, 64};
constexpr ArtColour kPipColour{255, 232, 120};
constexpr ArtColour kBarTrack{52, 44, 44};
constexpr ArtColour kManaTrack{28, 30, 64};
constexpr ArtColour kManaColour{72, 132, 255};
constexpr ArtColour kCyan{72, 216, 232};
constexpr ArtColour kDigitInk{255, 240, 168};

// Corner brackets, so the frame never covers the unit inside it; a dark edge keeps them legible
// on light ground. pips small squares along the top edge show a level.
void DrawSelectionFrame(GeneratedArtCanvas& c, int32_t x, int32_t y, int32_t w, int32_t h, ArtColour colour,
                        int32_t pips) {
    // An arm is a quarter of the shorter side but at least 6 pixels: 8 for the 44 x 33 frame, 75
    // for the 396 x 301 one.
    const int32_t arm = std::max<int32_t>(6, std::min(w, h) / 4);
    const int32_t t = w >= 141 ? 3 : 2;
    auto corner = [&](int32_t cx, int32_t cy, int32_t sx, int32_t sy) {
        // sx, sy: +1 for a left/top corner, -1 for a right/bottom one.
        auto rect = [&](int32_t rx, int32_t ry, int32_t rw, int32_t rh, ArtColour col) {
            // On a mirrored side cx is the last pixel inside the frame, so the rectangle has to
            // end there. With cx 43, rx 0 and rw 9 it starts at 35 and covers 35-43.
            const int32_t left = sx > 0 ? cx + rx : cx - rx - rw + 1;
            const int32_t top = sy > 0 ? cy + ry : cy - ry - rh + 1;
            c.FillRect(left, top, rw, rh, col);
        };
        // Both ink arms go down before the coloured ones, which start one pixel in and are two
        // shorter, so a one-pixel dark edge remains all round the bracket.
        rect(0, 0, arm + 1, t + 2, kInk);
        rect(0, 0, t + 2, arm + 1, kInk);
        rect(1, 1, arm - 1, t, colour);
        rect(1, 1, t, arm - 1, colour);
    };
    corner(x, y, 1, 1);
    corner(x + w - 1, y, -1, 1);
    corner(x, y + h - 1, 1, -1);
    corner(x + w - 1, y + h - 1, -1, -1);
    // Each pip is 4 wide with a gap of 1, and the last gap is not counted. Three pips span 14
    // pixels and start at 15 in a 44-wide frame; with no pips the loop does not run.
    const int32_t span = pips * 5 - 1;
    for (int32_t i = 0; i < pips; ++i) {
        const int32_t px = x + (w - span) / 2 + i * 5;
        c.FillRect(px, y, 4, 4, kInk);
        c.FillRect(px + 1, y + 1, 2, 2, kPipColour);
    }
}

// Splits the levels into thirds by multiplying, which avoids rounding. Of 16 levels, 0-5 are
// green, 6-10 yellow and 11-15 red; of 8 levels, 0-2, 3-5 and 6-7.
ArtColour HealthColour(int32_t level, int32_t levels) {
    if (level * 3 < levels) return ArtColour{48, 204, 64};
    if (level * 3 < levels * 2) return ArtColour{232, 200, 48};
    return ArtColour{224, 56, 40};
}

// A dark-edged bar whose fill shrinks from full at level 0 to a sliver at the last level.
void DrawBar(GeneratedArtCanvas& c, int32_t x, int32_t y, int32_t w, int32_t filled, ArtColour fill, ArtColour track) {
    c.FillRect(x, y, w, kBarHeight, kInk);
    c.FillRect(x + 1, y + 1, w - 2, kBarHeight - 2, track);
    // filled counts pixels inside the dark edge, so it may reach w - 2 at most. At zero only the
    // empty track shows, as on the last mana level.
    if (filled <= 0) return;
    c.FillRect(x + 1, y + 1, filled, kBarHeight - 2, fill);
    c.FillRect(x + 1, y + 1, filled, 1, MixArtColour(fill, ArtColour{255, 255, 255}, 1, 2));
}

void DrawBars(GeneratedArtCanvas& c) {
    for (int32_t level = 0; level < kHealthLevels; ++level) {
        const ArtColour colour = HealthColour(level, kHealthLevels);
        const int32_t y = kBarHeight * level;
        // Falls in a straight line from 42 pixels at level 0 to 2 at level 14. Level 15 would give
        // 0, and the max keeps one pixel visible.
        const int32_t health = std::max(1, (kHealthBarWidth - 2) * (kHealthLevels - 1 - level) / (kHealthLevels - 1));
        DrawBar(c, kHealthBarX, y, kHealthBarWidth, health, colour, kBarTrack);
        const int32_t building =
            std::max(1, (kBuildingBarWidth - 2) * (kHealthLevels - 1 - level) / (kHealthLevels - 1));
        DrawBar(c, kBuildingBarX, y, kBuildingBarWidth, building, colour, kBarTrack);
    }
    for (int32_t m = 0; m < kManaLevels; ++m) {
        // No minimum here, unlike health: the fill runs from 30 pixels at m 0 down to 4 at m 6 and
        // nothing at m 7.
        const int32_t filled = (kManaBarWidth - 2) * (kManaLevels - 1 - m) / (kManaLevels - 1);
        DrawBar(c, kBuildingBarX, kBarHeight * (m + kManaFirstRow), kManaBarWidth, filled, kManaColour, kManaTrack);
    }
}

void DrawFrames(GeneratedArtCanvas& c) {
    for (int k = 0; k < kKinds; ++k) {
        const int32_t w = kFrameWidth[k];
        const int32_t h = kFrameHeight[k];
        DrawSelectionFrame(c, kOwnX[k], kOwnY[k], w, h, kOwnColour, 0);
        DrawSelectionFrame(c, kOtherX[k], kOtherY[k], w, h, kOtherColour, 0);
        DrawSelectionFrame(c, kTalkX[k], kTalkY[k], w, h, kTalkColour, 0);
        // Only the two smallest kinds have level cells. Their columns are 66 apart, which leaves
        // one pixel beside the 65-wide frame of kind 1.
        if (k > 1) continue;
        for (int32_t cell = 0; cell < kLevelCells; ++cell) {
            DrawSelectionFrame(c, kOwnX[k] + kLevelCellX[cell], kOwnY[k] + kLevelRowDy, w, h, kOwnColour, cell + 1);
        }
    }
}

// The control panel's unit icon frames: a square edge in the colour of the health half-level h
// (0 healthy - 7 nearly dead), with a gold inner line for heroes and veterans.
void DrawIconFrame(GeneratedArtCanvas& c, int32_t x, int32_t y, int32_t w, int32_t h, int32_t health, bool ranked) {
    const ArtColour colour = HealthColour(health, 8);
    // Four nested frames, each one pixel further in. Without a rank the third repeats the health
    // colour, so the coloured edge simply looks twice as thick.
    c.Frame(x, y, w, h, kInk);
    c.Frame(x + 1, y + 1, w - 2, h - 2, colour);
    c.Frame(x + 2, y + 2, w - 4, h - 4, ranked ? kTalkColour : colour);
    c.Frame(x + 3, y + 3, w - 6, h - 6, kInk);
}

void DrawIconFrames(GeneratedArtCanvas& c) {
    for (int32_t health = 0; health < 8; ++health) {
        for (int32_t ranked = 0; ranked < 2; ++ranked) {
            DrawIconFrame(c, 28 * ranked, kIconFrameTop + 28 * health, 28, 28, health, ranked != 0);
            // The small frames stack all eight health steps in one column; the taller ones fold
            // them into two columns of four. Health 5 with a rank lands at x 140 for the 28-wide
            // frame and x 336 for the 56-wide one, both 56 below the top.
            DrawIconFrame(c, 28 * (health / 4 + 2 * ranked + 2), kIconFrameTop + 56 * (health % 4), 28, 56, health,
                          ranked != 0);
            DrawIconFrame(c, 56 * (health / 4) + 112 * ranked + 168, kIconFrameTop + 56 * (health % 4), 56, 56, health,
                          ranked != 0);
        }
    }
}

// Column 0 attack (a crosshair), 1 convert (a ringed cross), 2 unload (an arrow down to a line);
// rows 0-2 grow with the end marker's pulse.
void DrawOrderIcon(GeneratedArtCanvas& c, int32_t column, int32_t row) {
    const int32_t x = kOrderIconX + kOrderIconSize * column;
    const int32_t y = kIconFrameTop + kOrderIconSize * row;
    const int32_t cx = x + kOrderIconSize / 2;
    const int32_t cy = y + kOrderIconSize / 2;
    // Radius 7, 9 or 11 by row. The largest crosshair reaches 14 pixels from the centre, which
    // still fits the 32-pixel cell.
    const int32_t r = 7 + 2 * row;
    if (column == 0) {
        c.FillRing(cx, cy, r, r - 2, kOtherColour);
        c.FillRect(cx - 1, cy - r - 3, 2, 6, kOtherColour);
        c.FillRect(cx - 1, cy + r - 3, 2, 6, kOtherColour);
        c.FillRect(cx - r - 3, cy - 1, 6, 2, kOtherColour);
        c.FillRect(cx + r - 3, cy - 1, 6, 2, kOtherColour);
        c.FillRect(cx - 1, cy - 1, 2, 2, kOtherColour);
    } else if (column == 1) {
        c.FillRing(cx, cy - r / 2, r / 2 + 2, r / 2 - 1, kCyan);
        c.FillRect(cx - 1, cy, 3, r + 3, kCyan);
        c.FillRect(cx - r / 2 - 2, cy + 2, r + 5, 3, kCyan);
    } else {
        c.FillRect(cx - 2, cy - r, 4, r, kCyan);
        c.FillPolygon({{cx - r / 2 - 3, cy}, {cx + r / 2 + 3, cy}, {cx, cy + r / 2 + 3}}, kCyan);
        c.FillRect(cx - r, cy + r / 2 + 5, 2 * r, 3, kCyan);
    }
    c.Outline(x, y, kOrderIconSize, kOrderIconSize, kArtKey, kInk);
}

// The empty production slot: a recessed cell with a light running round its edge.
void DrawEmptySlot(GeneratedArtCanvas& c, int32_t frame) {
    const int32_t x = kOrderIconX + kSlotWidth * frame;
    const int32_t y = kSlotY;
    c.FillRect(x, y, kSlotWidth, kSlotHeight, ArtColour{40, 36, 32});
    c.Bevel(x, y, kSlotWidth, kSlotHeight, 2, ArtColour{20, 18, 16}, ArtColour{104, 92, 72});
    // The light's path is a rectangle 3 pixels inside the cell, 26 by 44, so 140 pixels round.
    // Eight frames step along it by 17 or 18 pixels.
    const int32_t perimeter = 2 * (kSlotWidth - 6) + 2 * (kSlotHeight - 6);
    int32_t along = perimeter * frame / kSlotFrames;
    int32_t lx = x + 3;
    int32_t ly = y + 3;
    // Walks clockwise from the top left. Each failed test has already subtracted the side it
    // passed, so the order of the branches matters: frame 2 starts with 35, leaves 9 after the top
    // side and lands 9 pixels down the right side.
    if (along < kSlotWidth - 6) {
        lx += along;
    } else if ((along -= kSlotWidth - 6) < kSlotHeight - 6) {
        lx += kSlotWidth - 6;
        ly += along;
    } else if ((along -= kSlotHeight - 6) < kSlotWidth - 6) {
        lx += kSlotWidth - 6 - along;
        ly += kSlotHeight - 6;
    } else {
        ly += kSlotHeight - 6 - (along - (kSlotWidth - 6));
    }
    c.FillRect(lx - 1, ly - 1, 3, 3, kPipColour);
    c.FillRect(x + kSlotWidth / 2 - 1, y + kSlotHeight / 2 - 6, 2, 12, ArtColour{88, 80, 64});
    c.FillRect(x + kSlotWidth / 2 - 6, y + kSlotHeight / 2 - 1, 12, 2, ArtColour{88, 80, 64});
}

// 3 x 5 digits, rows from the top, bit 2 the left column.
constexpr uint8_t kDigitRows[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 3, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

void DrawGroupDigits(GeneratedArtCanvas& c) {
    for (int32_t g = 0; g < 10; ++g) {
        const int32_t x = kDigitWidth * (g + kDigitFirstColumn);
        c.FillRect(x, kDigitRowY, kDigitWidth, kDigitHeight, kInk);
        for (int32_t row = 0; row < 5; ++row) {
            for (int32_t col = 0; col < 3; ++col) {
                // Column 0 tests bit 2, so a row value of 6 sets the left and middle pixels. The
                // offset of 1 keeps an ink border round the 3 x 5 digit in its 5 x 7 cell.
                if ((kDigitRows[g][row] >> (2 - col) & 1) != 0) c.Set(x + 1 + col, kDigitRowY + 1 + row, kDigitInk);
            }
        }
    }
}

}  // namespace

bool IsStatusMarkArtGenerator(const std::string& generator) {
    return generator == "statusmarks" || generator == "groupdigits";
}

void DrawStatusMarkArt(const std::string& generator, GeneratedArtCanvas& canvas) {
    // Must come first: it wipes the whole canvas, and what no painter covers has to stay the key
    // colour.
    canvas.FillRect(0, 0, canvas.Width(), canvas.Height(), kArtKey);
    // Every other name draws the status marks, so callers should ask IsStatusMarkArtGenerator
    // beforehand.
    if (generator == "groupdigits") {
        DrawGroupDigits(canvas);
        return;
    }
    DrawFrames(canvas);
    DrawBars(canvas);
    DrawIconFrames(canvas);
    for (int32_t column = 0; column < 3; ++column) {
        for (int32_t row = 0; row < 3; ++row) DrawOrderIcon(canvas, column, row);
    }
    for (int32_t frame = 0; frame < kSlotFrames; ++frame) DrawEmptySlot(canvas, frame);
}
