#pragma once
// Where the glyphs of the on-map widgets stand: the army size counter, the resource counters, the
// countdown clock and the score table. Pure layout, no drawing: the map draws the lists these
// build, and tests read them.

#include <cstdint>

// The two sprite sheets the widgets draw from: icons one per picture row, digits one per column.
enum class CounterSheet : uint8_t { kIcons, kDigits };

inline constexpr int16_t kResourceIconRow0 = 0;     // rows 0-3: the resource icons
inline constexpr int16_t kArmyIconRow = 8;
inline constexpr int16_t kClockIconRow = 9;
inline constexpr int16_t kPlayerColourIconRow0 = 10;  // rows 10-17: player colours 0-7
inline constexpr int16_t kCountSeparatorColumn = 10;  // between an army's count and its limit
inline constexpr int16_t kClockSeparatorColumn = 11;  // between minutes and seconds

inline constexpr int32_t kArmyCounterX = 5;
inline constexpr int32_t kArmyCounterY = 5;
inline constexpr int32_t kArmyCounterWidth = 60;
inline constexpr int32_t kArmyCounterHeight = 20;
inline constexpr int32_t kResourceCounterWidth = 50;
inline constexpr int32_t kResourceCounterHeight = 20;
inline constexpr int32_t kResourceCounterLayouts = 6;  // 0 hides the counters
inline constexpr int32_t kScoreRowStep = 21;
inline constexpr int kScoreSlots = 6;
// The clock shows at most 99 minutes.
inline constexpr int32_t kCountdownMaxSeconds = 5940;

struct CounterGlyph {
    CounterSheet sheet;
    int16_t index;  // icon row or digit column
    int32_t x;
    int32_t y;
};

struct CounterPosition {
    int32_t x;
    int32_t y;
};

// Enough for the largest widget: the score table's six rows of an icon and four digits.
class CounterGlyphList {
public:
    static constexpr int kCapacity = 32;
    void Add(CounterSheet sheet, int16_t index, int32_t x, int32_t y) {
        if (mCount < kCapacity) mGlyphs[mCount++] = CounterGlyph{sheet, index, x, y};
    }
    void Clear() { mCount = 0; }
    int Count() const { return mCount; }
    const CounterGlyph& operator[](int i) const { return mGlyphs[i]; }

private:
    CounterGlyph mGlyphs[kCapacity] = {};
    int mCount = 0;
};

class MapCounters {
public:
    // The army counter at its fixed place: icon, count, separator, limit. Each number shows at
    // most three digits; larger ones show 999 and negative ones 0.
    static void LayOutArmySize(int32_t count, int32_t limit, CounterGlyphList& glyphs);
    // One resource counter at (x, y): its icon and up to five digits (values outside 0-99999
    // saturate).
    static void LayOutResourceCounter(int32_t x, int32_t y, int16_t iconRow, int32_t value, CounterGlyphList& glyphs);
    // The clock's icon and its minutes and seconds for the time remaining (negative counts as 0;
    // more than 99:59 shows 99:59).
    static void LayOutCountdown(int32_t clockX, int32_t clockY, int32_t clockWidth, int64_t remainingMs,
                                CounterGlyphList& glyphs);
    // One row per player 0-5 whose score is not negative, each with the icon of its colour (none
    // for a colour outside 0-7) and up to four digits (scores above 9999 show 9999).
    static void LayOutPlayerScores(int32_t tableX, int32_t tableY, const int16_t (&scores)[kScoreSlots],
                                   const int16_t (&colours)[kScoreSlots], CounterGlyphList& glyphs);
    // Counter i (0-3) of a layout on a screen width (1024 chooses the wide table, any other the
    // narrow one); false for layout 0 or a layout or counter out of range.
    static bool ResourceCounterPosition(int32_t layout, bool wideTable, int counter, CounterPosition& position);
    // Which side resource counter i shows, and with which icon row.
    static int ResourceOfCounter(int counter);
    static int16_t IconRowOfCounter(int counter);
};
