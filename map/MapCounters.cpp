/*
 * Turns the values of the map widgets into lists of icon and digit glyphs with pixel positions.
 * The layout methods first bring a value into the range its widget has places for, then cut it
 * into decimal digits and append them to the caller's list after the icon. They do not clear that
 * list, so a caller that reuses one clears it first, and Add drops entries past its capacity
 * without a sign. Separate lookups by counter index give the position and icon row that
 * LayOutResourceCounter takes. Nothing is remembered between calls.
 */
#include "map/MapCounters.h"

#include <algorithm>

namespace {

constexpr int32_t kDigitStep = 7;       // counters: digits 7 pixels apart, right to left
constexpr int32_t kWideDigitStep = 8;   // clock and scores
constexpr int32_t kDigitRowOffset = 5;  // digits stand 5 pixels below their widget's top

// Positions of counters 0-3 for layouts 1-5, on a screen of any width but 1024 and on one of 1024.
constexpr CounterPosition kNarrowPositions[kResourceCounterLayouts - 1][4] = {
    {{5, 30}, {5, 53}, {5, 76}, {5, 99}},
    {{75, 5}, {130, 5}, {185, 5}, {240, 5}},
    {{292, 5}, {347, 5}, {402, 5}, {457, 5}},
    {{575, 5}, {630, 5}, {685, 5}, {740, 5}},
    {{740, 5}, {740, 28}, {740, 51}, {740, 74}},
};
constexpr CounterPosition kWidePositions[kResourceCounterLayouts - 1][4] = {
    {{5, 30}, {5, 53}, {5, 76}, {5, 99}},
    {{75, 5}, {130, 5}, {185, 5}, {240, 5}},
    {{404, 5}, {459, 5}, {514, 5}, {569, 5}},
    {{799, 5}, {854, 5}, {909, 5}, {964, 5}},
    {{964, 5}, {964, 28}, {964, 51}, {964, 74}},
};

// Counter i shows side resource word kCounterResource[i] with icon row kCounterIconRow[i].
constexpr int kCounterResource[4] = {0, 1, 3, 2};
// The two tables belong together: counter 2 reads word 3 and draws icon row 1, so changing one
// alone puts a wrong icon beside a number.
constexpr int16_t kCounterIconRow[4] = {0, 2, 1, 3};

// A value's digits, ones first, up to its highest non-zero one (at least one digit).
struct SplitNumber {
    int16_t digits[5] = {};
    int count = 1;
};

// Expects a value from 0 up with at most maxDigits digits, and maxDigits of at most 5; the callers
// clamp first. For 305 the digits are 5, 0, 3 and count is 3, the inner zero being kept; for 0
// count stays 1, so a single 0 is drawn.
SplitNumber Split(int32_t value, int maxDigits) {
    SplitNumber number;
    for (int i = 0; i < maxDigits; ++i) {
        number.digits[i] = static_cast<int16_t>(value % 10);
        value /= 10;
        if (number.digits[i] != 0) number.count = i + 1;
    }
    return number;
}

// The ones digit at onesX, each higher digit one step further left.
void AddDigits(const SplitNumber& number, int32_t onesX, int32_t y, CounterGlyphList& glyphs) {
    for (int i = 0; i < number.count; ++i) glyphs.Add(CounterSheet::kDigits, number.digits[i], onesX - kDigitStep * i, y);
}

// Four places from thousands to ones, leading zeros left out, the ones always drawn.
void AddScoreDigits(int32_t value, int32_t x, int32_t y, CounterGlyphList& glyphs) {
    // The thousands are not reduced modulo 10, so a value above 9999 would give a column past
    // digit 9; LayOutPlayerScores caps it before the call.
    const int16_t places[4] = {static_cast<int16_t>(value / 1000), static_cast<int16_t>(value / 100 % 10),
                               static_cast<int16_t>(value / 10 % 10), static_cast<int16_t>(value % 10)};
    bool leading = true;
    for (int k = 0; k < 4; ++k) {
        // A skipped zero still keeps its place: 50 draws its 5 at x + 16 and its 0 at x + 24, so
        // the ones of all rows line up.
        if (leading && places[k] == 0 && k < 3) continue;
        leading = false;
        glyphs.Add(CounterSheet::kDigits, places[k], x + kWideDigitStep * k, y);
    }
}

}  // namespace

void MapCounters::LayOutArmySize(int32_t count, int32_t limit, CounterGlyphList& glyphs) {
    const int32_t x = kArmyCounterX;
    const int32_t y = kArmyCounterY + kDigitRowOffset;
    glyphs.Add(CounterSheet::kIcons, kArmyIconRow, kArmyCounterX, kArmyCounterY);
    const SplitNumber shownCount = Split(std::clamp(count, 0, 999), 3);
    // Moving the ones digit right by half the number's width keeps the number centred: one digit
    // stands at x + 17, three at x + 24, x + 17 and x + 10.
    AddDigits(shownCount, x + 14 + (kDigitStep * shownCount.count) / 2, y, glyphs);
    glyphs.Add(CounterSheet::kDigits, kCountSeparatorColumn, x + 31, y);
    const SplitNumber shownLimit = Split(std::clamp(limit, 0, 999), 3);
    AddDigits(shownLimit, x + 42 + (kDigitStep * shownLimit.count) / 2, y, glyphs);
}

void MapCounters::LayOutResourceCounter(int32_t x, int32_t y, int16_t iconRow, int32_t value,
                                        CounterGlyphList& glyphs) {
    glyphs.Add(CounterSheet::kIcons, iconRow, x, y);
    const SplitNumber shown = Split(std::clamp(value, 0, 99999), 5);
    // The ones digit hardly moves here, from x + 33 for one digit to x + 35 for five, whose
    // highest digit then stands at x + 7.
    AddDigits(shown, x + 33 + shown.count / 2, y + kDigitRowOffset, glyphs);
}

void MapCounters::LayOutCountdown(int32_t clockX, int32_t clockY, int32_t clockWidth, int64_t remainingMs,
                                  CounterGlyphList& glyphs) {
    glyphs.Add(CounterSheet::kIcons, kClockIconRow, clockX, clockY);
    // A limit restored from a saved game may pass 99 minutes; the clock has two places for them.
    const int64_t remaining = std::clamp<int64_t>(remainingMs, 0, int64_t{kCountdownMaxSeconds} * 1000 + 59999);
    // Part seconds are cut off: 754321 ms gives 12 minutes and 34 seconds, and 999 ms already
    // shows 0:00.
    const auto minutes = static_cast<int32_t>(remaining / 60000);
    const auto seconds = static_cast<int32_t>(remaining % 60000 / 1000);
    const int16_t glyphColumns[5] = {static_cast<int16_t>(minutes / 10), static_cast<int16_t>(minutes % 10),
                                     kClockSeparatorColumn, static_cast<int16_t>(seconds / 10),
                                     static_cast<int16_t>(seconds % 10)};
    // Five glyphs 8 pixels apart take 40 pixels, so starting 20 left of the middle centres them. A
    // left-out tens digit of the minutes does not shift the rest.
    const int32_t left = clockX + clockWidth / 2 - 20;
    for (int k = 0; k < 5; ++k) {
        if (k == 0 && glyphColumns[0] == 0) continue;
        glyphs.Add(CounterSheet::kDigits, glyphColumns[k], left + kWideDigitStep * k, clockY + kDigitRowOffset);
    }
}

void MapCounters::LayOutPlayerScores(int32_t tableX, int32_t tableY, const int16_t (&scores)[kScoreSlots],
                                     const int16_t (&colours)[kScoreSlots], CounterGlyphList& glyphs) {
    int32_t rowY = tableY;
    for (int player = 0; player < kScoreSlots; ++player) {
        // A skipped player leaves no gap, since rowY moves on only after a drawn row.
        if (scores[player] < 0) continue;
        if (colours[player] >= 0 && colours[player] < 8) {
            glyphs.Add(CounterSheet::kIcons, static_cast<int16_t>(kPlayerColourIconRow0 + colours[player]), tableX, rowY);
        }
        AddScoreDigits(std::min<int32_t>(scores[player], 9999), tableX + 24, rowY + kDigitRowOffset, glyphs);
        rowY += kScoreRowStep;
    }
}

bool MapCounters::ResourceCounterPosition(int32_t layout, bool wideTable, int counter, CounterPosition& position) {
    // Layouts count from 1 but the tables from 0, hence layout - 1 below. On false the caller's
    // position is left untouched.
    if (layout < 1 || layout >= kResourceCounterLayouts || counter < 0 || counter >= 4) return false;
    position = (wideTable ? kWidePositions : kNarrowPositions)[layout - 1][counter];
    return true;
}

int MapCounters::ResourceOfCounter(int counter) { return counter >= 0 && counter < 4 ? kCounterResource[counter] : 0; }

int16_t MapCounters::IconRowOfCounter(int counter) {
    return counter >= 0 && counter < 4 ? kCounterIconRow[counter] : kResourceIconRow0;
}
