// The widgets over the map view: where the counters', the clock's and the score table's glyphs
// stand, the countdown on the game clock and the switch it sets, what each widget invalidates,
// the glyphs drawn and clipped in the back buffer, and the rules of the one panel slot.

#include "tests/map/MapFixture.h"

#include "map/MapCounters.h"
#include "map/MapPopup.h"
#include "net/PlayerState.h"
#include "rules/SideRecord.h"
#include "scenario/EventSystem.h"
#include "scenario/GameWorldState.h"

#include <string>
#include <utility>

namespace maptest {
namespace {

// "I8@5,5" an icon row, "D7@22,10" a digit column, at their top-left corners.
std::string Text(const CounterGlyphList& glyphs) {
    std::string out;
    for (int i = 0; i < glyphs.Count(); ++i) {
        const CounterGlyph& g = glyphs[i];
        if (!out.empty()) out += ' ';
        out += (g.sheet == CounterSheet::kIcons ? "I" : "D") + std::to_string(g.index) + "@" + std::to_string(g.x) +
               "," + std::to_string(g.y);
    }
    return out;
}

TEST(MapCountersLayoutTest, ArmyCounterDigits) {
    // Count's ones digit at 19 + 7n/2, the limit's at 47 + 7n/2, higher digits 7 to the left.
    const struct {
        int32_t count, limit;
        const char* glyphs;
    } cases[] = {
        {7, 120, "I8@5,5 D7@22,10 D10@36,10 D0@57,10 D2@50,10 D1@43,10"},
        {0, 0, "I8@5,5 D0@22,10 D10@36,10 D0@50,10"},
        {45, 50, "I8@5,5 D5@26,10 D4@19,10 D10@36,10 D0@54,10 D5@47,10"},
        {100, 7, "I8@5,5 D0@29,10 D0@22,10 D1@15,10 D10@36,10 D7@50,10"},
        // Past three digits the numbers saturate; a negative one shows 0.
        {1234, -5, "I8@5,5 D9@29,10 D9@22,10 D9@15,10 D10@36,10 D0@50,10"},
    };
    for (const auto& c : cases) {
        CounterGlyphList glyphs;
        MapCounters::LayOutArmySize(c.count, c.limit, glyphs);
        EXPECT_EQ(Text(glyphs), c.glyphs) << c.count << "/" << c.limit;
    }
}

TEST(MapCountersLayoutTest, ResourceCounterDigits) {
    // The ones digit at x + 33 + n/2 for n digits.
    const struct {
        int32_t value;
        const char* glyphs;
    } cases[] = {
        {0, "I2@575,5 D0@608,10"},
        {12, "I2@575,5 D2@609,10 D1@602,10"},
        {1000, "I2@575,5 D0@610,10 D0@603,10 D0@596,10 D1@589,10"},
        {30405, "I2@575,5 D5@610,10 D0@603,10 D4@596,10 D0@589,10 D3@582,10"},
        {-40, "I2@575,5 D0@608,10"},
        {123456, "I2@575,5 D9@610,10 D9@603,10 D9@596,10 D9@589,10 D9@582,10"},
    };
    for (const auto& c : cases) {
        CounterGlyphList glyphs;
        MapCounters::LayOutResourceCounter(575, 5, 2, c.value, glyphs);
        EXPECT_EQ(Text(glyphs), c.glyphs) << c.value;
    }
    // Counter i shows side resource 0, 1, 3, 2 with icon row 0, 2, 1, 3.
    const std::pair<int, int16_t> shown[4] = {{0, 0}, {1, 2}, {3, 1}, {2, 3}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(MapCounters::ResourceOfCounter(i), shown[i].first) << i;
        EXPECT_EQ(MapCounters::IconRowOfCounter(i), shown[i].second) << i;
    }
}

TEST(MapCountersLayoutTest, ResourceCounterPlaces) {
    const struct {
        int32_t layout;
        bool wide;
        int counter;
        int32_t x, y;
    } cases[] = {
        {1, false, 3, 5, 99},    {1, true, 3, 5, 99},     {2, true, 1, 130, 5},    {3, false, 0, 292, 5},
        {3, true, 3, 569, 5},    {4, false, 3, 740, 5},   {4, true, 0, 799, 5},    {5, false, 2, 740, 51},
        {5, true, 3, 964, 74},
    };
    for (const auto& c : cases) {
        CounterPosition at{};
        ASSERT_TRUE(MapCounters::ResourceCounterPosition(c.layout, c.wide, c.counter, at)) << c.layout;
        EXPECT_EQ(at.x, c.x) << c.layout << " " << c.wide << " " << c.counter;
        EXPECT_EQ(at.y, c.y) << c.layout << " " << c.wide << " " << c.counter;
    }
    CounterPosition at{};
    for (const auto& [layout, counter] : {std::pair{0, 0}, {6, 0}, {-1, 0}, {4, 4}, {4, -1}}) {
        EXPECT_FALSE(MapCounters::ResourceCounterPosition(layout, false, counter, at)) << layout << " " << counter;
    }
}

TEST(MapCountersLayoutTest, CountdownMinutesAndSeconds) {
    // Clock at (370, 5), 60 wide: glyphs from 370 + 30 - 20 = 380, 8 apart; a leading zero of the
    // minutes leaves its place empty.
    const struct {
        int64_t remainingMs;
        const char* glyphs;
    } cases[] = {
        {61000, "I9@370,5 D1@388,10 D11@396,10 D0@404,10 D1@412,10"},
        {600000, "I9@370,5 D1@380,10 D0@388,10 D11@396,10 D0@404,10 D0@412,10"},
        {999, "I9@370,5 D0@388,10 D11@396,10 D0@404,10 D0@412,10"},
        {-5000, "I9@370,5 D0@388,10 D11@396,10 D0@404,10 D0@412,10"},
        {5940000, "I9@370,5 D9@380,10 D9@388,10 D11@396,10 D0@404,10 D0@412,10"},
        // A limit beyond the clock's two places of minutes shows 99:59.
        {7200000, "I9@370,5 D9@380,10 D9@388,10 D11@396,10 D5@404,10 D9@412,10"},
    };
    for (const auto& c : cases) {
        CounterGlyphList glyphs;
        MapCounters::LayOutCountdown(370, 5, 60, c.remainingMs, glyphs);
        EXPECT_EQ(Text(glyphs), c.glyphs) << c.remainingMs;
    }
}

TEST(MapCountersLayoutTest, ScoreTableRows) {
    const int16_t colours[6] = {3, 1, 7, 0, 2, 9};
    const struct {
        int16_t scores[6];
        const char* glyphs;
    } cases[] = {
        // Players without a score give their row to the next one; inner zeros are drawn.
        {{12, -1, 305, -1, -1, 0},
         "I13@730,60 D1@770,65 D2@778,65 I17@730,81 D3@762,86 D0@770,86 D5@778,86 D0@778,107"},
        // A colour without an icon row keeps the row and its digits; scores past four places saturate.
        {{-1, -1, -1, 1000, -1, 20000}, "I10@730,60 D1@754,65 D0@762,65 D0@770,65 D0@778,65 "
                                        "D9@754,86 D9@762,86 D9@770,86 D9@778,86"},
        {{-1, -1, -1, -1, -1, -1}, ""},
    };
    for (const auto& c : cases) {
        CounterGlyphList glyphs;
        MapCounters::LayOutPlayerScores(730, 60, c.scores, colours, glyphs);
        EXPECT_EQ(Text(glyphs), c.glyphs) << c.scores[0];
    }
    // Six full rows fit the list.
    const int16_t full[6] = {9999, 9999, 9999, 9999, 9999, 9999};
    CounterGlyphList glyphs;
    MapCounters::LayOutPlayerScores(730, 60, full, colours, glyphs);
    EXPECT_EQ(glyphs.Count(), 29);
}

class RecordingEvents : public EventSystem {
public:
    void SetSwitch(int16_t number, bool on) override { calls.push_back({number, on}); }
    std::vector<std::pair<int16_t, bool>> calls;
};

class FakePanel : public MapPopup {
public:
    explicit FakePanel(int* deleted) : mDeleted(deleted) {}
    ~FakePanel() override { ++*mDeleted; }
    void Draw(int32_t, int32_t, int32_t, int32_t) override {}

private:
    int* mDeleted;
};

class MapCountersTest : public MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        gEventSystem = &mEvents;
    }
    void TearDown() override {
        gEventSystem = nullptr;
        MapFixture::TearDown();
    }

    // A frame without a device draws nothing and empties the dirty list.
    void Clear() { (void)mMap->RenderFrame(0, -1, -1, -1, -1); }

    // Whether one listed dirty rectangle holds the whole rectangle.
    bool Covered(int32_t x, int32_t y, int32_t w, int32_t h) const {
        for (int16_t i = 0; i < mMap->DirtyCount(); ++i) {
            if (!mMap->DirtyEntryInUse(i)) continue;
            const DirtyRect& r = mMap->DirtyEntry(i);
            if (r.left <= x && r.top <= y && r.right >= x + w && r.bottom >= y + h) return true;
        }
        return false;
    }

    // Sheets placed by their corner: ERIX one 16 x 16 icon per row (index 20 + row), ERNX one
    // 8 x 12 glyph per column (index 60 + column).
    void AddSheet(const char* code, int columns, int rows, int16_t width, int16_t height, uint8_t base) {
        AniRecord record{};
        AniAction& action = record.actions[0];
        action.present = 1;
        action.frameCount = static_cast<uint8_t>(columns);
        action.frameWidth = width;
        action.frameHeight = height;
        mSpriteData.AddEntry(std::string(code) + ".ANI", std::string(code) + ".ANI", sprite_fixture::AniBytes(record),
                             0, true, false);
        const int32_t sheetWidth = width * columns;
        const int32_t sheetHeight = height * rows;
        std::vector<uint8_t> pixels(static_cast<size_t>(sheetWidth) * sheetHeight);
        for (int32_t y = 0; y < sheetHeight; ++y) {
            for (int32_t x = 0; x < sheetWidth; ++x) {
                pixels[static_cast<size_t>(y) * sheetWidth + x] = static_cast<uint8_t>(base + x / width + y / height);
            }
        }
        std::vector<std::array<uint8_t, 3>> palette(256);
        for (int i = 0; i < 256; ++i) palette[i] = SpreadColour(255 - i);
        mSpritePicts.AddEntry(std::string(code) + ".BMP", std::string(code) + ".BMP",
                              sprite_fixture::BmpFile(sheetWidth, sheetHeight, pixels, palette), 0, true, false);
    }

    void BuildDrawingWorld() {
        StartDevice(1);
        AddSheet("ERIX", 1, 18, 16, 16, 20);
        AddSheet("ERNX", 12, 1, 8, 12, 60);
        BuildMap(64, 64);
        BuildSpriteSet({}, {"ERIX", "ERNX"});
    }

    uint16_t Colour(const char* code, int32_t index) {
        const int16_t sprite = mSprites->FindCode(MakeSpriteCode(code));
        EXPECT_TRUE(mSprites->EnsurePicture(sprite, 0));
        return mSprites->GetPicture(sprite, 0)->palettes[0][index];
    }
    uint16_t Digit(int column) { return Colour("ERNX", 60 + column); }

    RecordingEvents mEvents;
};

TEST_F(MapCountersTest, ConstructionStateFollowsTheScreen) {
    BuildMap(64, 64);
    EXPECT_EQ(mMap->ResourceCounterLayout(), 4);
    EXPECT_FALSE(mMap->UsesWideCounterTable());
    EXPECT_FALSE(mMap->IsCountdownRunning());
    EXPECT_EQ(mMap->CountdownSwitch(), -1);
    EXPECT_EQ(mMap->CountdownElapsed(), -1);
    EXPECT_FALSE(mMap->ArePlayerScoresShown());
    for (int p = 0; p < 6; ++p) EXPECT_EQ(mMap->PlayerScore(p), -1);
    EXPECT_EQ(mMap->Popup(), nullptr);

    // The wide table is chosen only when the layout is set; its old places are invalidated first.
    mMap = std::make_unique<Map>(0, 0, 1024, 768, 0, 0, 1024, 618, 64, 64);
    gMap = mMap.get();
    Clear();
    EXPECT_FALSE(mMap->UsesWideCounterTable());
    mMap->SetResourceCounterLayout(4);
    EXPECT_TRUE(mMap->UsesWideCounterTable());
    EXPECT_TRUE(Covered(575, 5, 50, 20));
    EXPECT_TRUE(Covered(964, 5, 50, 20));
    // The clock and the table stand further right on the wide screen.
    Clear();
    mMap->StartCountdown(10, -1);
    EXPECT_TRUE(Covered(482, 5, 60, 20));
    EXPECT_FALSE(Covered(370, 5, 60, 20));
    mMap->ShowPlayerScores(true);
    mMap->SetPlayerScores({0, 0, 0, 0, 0, 0});
    EXPECT_TRUE(Covered(954, 60, 60, 125));
}

TEST_F(MapCountersTest, WidgetsInvalidateOnlyWhileShown) {
    BuildMap(64, 64);
    Clear();
    // Hidden widgets leave the dirty list alone.
    mMap->InvalidateCountdown();
    mMap->InvalidatePlayerScores();
    mMap->SetPlayerScores({1, 2, 3, 4, 5, 6});
    EXPECT_FALSE(mMap->IsDirtyPending());
    EXPECT_EQ(mMap->PlayerScore(2), 3);

    mMap->InvalidateResourceCounters(2);
    EXPECT_TRUE(Covered(685, 5, 50, 20));
    EXPECT_FALSE(Covered(740, 5, 50, 20));
    EXPECT_EQ(mMap->TakeDirtyResourceCounters(), 0x4);
    mMap->InvalidateResourceCounters(-1);
    EXPECT_EQ(mMap->TakeDirtyResourceCounters(), 0xF);
    mMap->InvalidateResourceCounters(4);
    mMap->InvalidateResourceCounters(-2);
    EXPECT_EQ(mMap->TakeDirtyResourceCounters(), 0);
    mMap->InvalidateArmySizeCounter();
    EXPECT_TRUE(Covered(5, 5, 60, 20));

    // Layout 0 hides the counters: neither invalidated nor marked.
    mMap->SetResourceCounterLayout(0);
    Clear();
    (void)mMap->TakeDirtyResourceCounters();
    mMap->InvalidateResourceCounters(-1);
    mMap->InvalidateResourceCounters(1);
    EXPECT_FALSE(mMap->IsDirtyPending());
    EXPECT_EQ(mMap->TakeDirtyResourceCounters(), 0);
    // A layout the table does not have changes nothing.
    mMap->SetResourceCounterLayout(9);
    EXPECT_EQ(mMap->ResourceCounterLayout(), 0);
    mMap->SetResourceCounterLayout(1);
    EXPECT_TRUE(Covered(5, 99, 50, 20));
}

TEST_F(MapCountersTest, CountdownRunsOnTheGameClockAndSetsItsSwitch) {
    BuildMap(64, 64);
    SetGameTime(1000);
    mMap->StartCountdown(7200, 3);
    EXPECT_TRUE(mMap->IsCountdownRunning());
    EXPECT_EQ(mMap->CountdownLimit(), 5940 * 1000);
    EXPECT_EQ(mMap->CountdownElapsed(), 0);
    // A paused game clock holds the countdown.
    mMap->AdvanceCountdown();
    EXPECT_EQ(mMap->CountdownElapsed(), 0);
    SetGameTime(1000 + 5940 * 1000 - 1);
    mMap->AdvanceCountdown();
    EXPECT_TRUE(mMap->IsCountdownRunning());
    EXPECT_TRUE(mEvents.calls.empty());
    SetGameTime(1000 + 5940 * 1000);
    mMap->AdvanceCountdown();
    EXPECT_FALSE(mMap->IsCountdownRunning());
    ASSERT_EQ(mEvents.calls.size(), 1u);
    EXPECT_EQ(mEvents.calls[0], std::make_pair(int16_t{3}, true));
    // A stopped clock stays stopped.
    SetGameTime(9000000);
    mMap->AdvanceCountdown();
    EXPECT_EQ(mEvents.calls.size(), 1u);

    // Without a switch it only stops; a negative time stops at the next step.
    mMap->StartCountdown(-20, -1);
    EXPECT_EQ(mMap->CountdownLimit(), 0);
    mMap->AdvanceCountdown();
    EXPECT_FALSE(mMap->IsCountdownRunning());
    EXPECT_EQ(mEvents.calls.size(), 1u);

    // Without an event system the switch is nobody's to set.
    gEventSystem = nullptr;
    mMap->StartCountdown(1, 5);
    SetGameTime(9001000);
    mMap->AdvanceCountdown();
    EXPECT_FALSE(mMap->IsCountdownRunning());
}

TEST_F(MapCountersTest, SavedCountdownIsRestoredThroughItsSetters) {
    BuildMap(64, 64);
    SetGameTime(50000);
    mMap->StartCountdown(120, 2);
    SetGameTime(80000);
    mMap->AdvanceCountdown();
    const int32_t limit = mMap->CountdownLimit();
    const int32_t elapsed = mMap->CountdownElapsed();
    EXPECT_EQ(elapsed, 30000);

    // What a loader does: start for limit / 1000 s, then put back elapsed and limit.
    auto restored = std::make_unique<Map>(0, 0, 800, 600, 0, 0, 800, 450, 64, 64);
    SetGameTime(1000);
    restored->StartCountdown(limit / 1000, 2);
    restored->SetCountdownElapsed(elapsed);
    restored->SetCountdownLimit(limit);
    SetGameTime(1000 + 89999);
    restored->AdvanceCountdown();
    EXPECT_TRUE(restored->IsCountdownRunning());
    SetGameTime(1000 + 90000);
    restored->AdvanceCountdown();
    EXPECT_FALSE(restored->IsCountdownRunning());
    EXPECT_EQ(mEvents.calls.size(), 1u);

    restored->ResyncCountdownClock();
    EXPECT_EQ(restored->CountdownElapsed(), 1000 + 90000);
}

TEST_F(MapCountersTest, ScoreGlyphsAreDrawnAndClippedToTheRectangle) {
    BuildDrawingWorld();
    gSides[0].colour = 3;
    gSides[2].colour = 7;
    gSides[5].colour = 0;
    mMap->SetPlayerScores({12, -1, 305, -1, -1, 0});
    const uint16_t background = 0x1234;
    FillBack(background);
    mMap->DrawPlayerScores(-1, -1, -1, -1);
    EXPECT_EQ(BackPixel(730, 60), background) << "hidden";
    mMap->ShowPlayerScores(true);
    mMap->DrawPlayerScores(-1, -1, -1, -1);
    EXPECT_EQ(BackPixel(730, 60), Colour("ERIX", 20 + 13));
    EXPECT_EQ(BackPixel(770, 65), Digit(1));
    EXPECT_EQ(BackPixel(778, 65), Digit(2));
    EXPECT_EQ(BackPixel(762, 65), background);
    EXPECT_EQ(BackPixel(745, 96), Colour("ERIX", 20 + 17));
    EXPECT_EQ(BackPixel(762, 86), Digit(3));
    EXPECT_EQ(BackPixel(770, 86), Digit(0));
    EXPECT_EQ(BackPixel(730, 102), Colour("ERIX", 20 + 10));
    EXPECT_EQ(BackPixel(778, 107), Digit(0));
    EXPECT_EQ(BackPixel(770, 107), background);
    EXPECT_EQ(BackPixel(730, 123), background) << "no fourth row";

    // Only the part of the table inside the rectangle is drawn; glyphs keep their places.
    FillBack(background);
    mMap->DrawPlayerScores(0, 0, 774, 600);
    EXPECT_EQ(BackPixel(773, 65), Digit(1));
    EXPECT_EQ(BackPixel(774, 65), background);
    EXPECT_EQ(BackPixel(778, 65), background);
    EXPECT_EQ(BackPixel(730, 60), Colour("ERIX", 20 + 13));
    // A rectangle beside the table draws nothing of it.
    FillBack(background);
    mMap->DrawPlayerScores(0, 0, 730, 600);
    for (int32_t x = 725; x < 790; ++x) EXPECT_EQ(BackPixel(x, 65), background) << x;
}

TEST_F(MapCountersTest, ClockGlyphsShowTheTimeLeft) {
    BuildDrawingWorld();
    const uint16_t background = 0x0821;
    FillBack(background);
    mMap->DrawCountdown(-1, -1, -1, -1);
    EXPECT_EQ(BackPixel(370, 5), background) << "stopped";
    SetGameTime(0);
    mMap->StartCountdown(61, -1);
    mMap->DrawCountdown(-1, -1, -1, -1);
    EXPECT_EQ(BackPixel(370, 5), Colour("ERIX", 20 + 9));
    EXPECT_EQ(BackPixel(386, 10), background) << "the first place stays empty (the icon ends at 385)";
    EXPECT_EQ(BackPixel(388, 10), Digit(1));
    EXPECT_EQ(BackPixel(396, 10), Digit(11));
    EXPECT_EQ(BackPixel(404, 10), Digit(0));
    EXPECT_EQ(BackPixel(412, 10), Digit(1));
    // The rectangle's part below the clock's top row cuts the glyphs' upper rows.
    FillBack(background);
    mMap->DrawCountdown(380, 12, 40, 100);
    EXPECT_EQ(BackPixel(388, 11), background);
    EXPECT_EQ(BackPixel(388, 12), Digit(1));
    EXPECT_EQ(BackPixel(370, 12), background);
}

TEST_F(MapCountersTest, CountersShowTheLocalSidesArmyAndResources) {
    BuildDrawingWorld();
    gInGame = 1;
    gLocalPlayer = 1;
    gArmyCount[1] = 7;
    gArmyLimit[1] = 120;
    const int16_t stocks[4] = {5, 6, 7, 8};
    std::memcpy(gSides[1].resources, stocks, sizeof stocks);
    gSides[0].resources[0] = 9;  // not the local side
    const uint16_t background = 0x2945;

    // Before the world is loaded neither counter shows.
    FillBack(background);
    mMap->DrawArmySizeCounter(-1, -1, -1, -1);
    mMap->DrawResourceCounters(-1, -1, -1, -1);
    EXPECT_EQ(BackPixel(5, 5), background);
    EXPECT_EQ(BackPixel(575, 5), background);

    (void)mMap->ResetBlocks();
    ASSERT_TRUE(mMap->IsWorldLoaded());
    FillBack(background);
    mMap->DrawArmySizeCounter(-1, -1, -1, -1);
    mMap->DrawResourceCounters(-1, -1, -1, -1);
    // Army 7 of 120; pixels one in from each glyph's left, as the next glyph to the left overlaps
    // its last column.
    EXPECT_EQ(BackPixel(5, 5), Colour("ERIX", 20 + 8));
    EXPECT_EQ(BackPixel(23, 10), Digit(7));
    EXPECT_EQ(BackPixel(37, 10), Digit(10));
    EXPECT_EQ(BackPixel(44, 10), Digit(1));
    EXPECT_EQ(BackPixel(51, 10), Digit(2));
    EXPECT_EQ(BackPixel(58, 10), Digit(0));
    // Counters 0-3 of layout 4 show resources 0, 1, 3, 2 with icon rows 0, 2, 1, 3.
    const struct {
        int32_t x;
        int iconRow;
        int digit;
    } counters[] = {{575, 0, 5}, {630, 2, 6}, {685, 1, 8}, {740, 3, 7}};
    for (const auto& c : counters) {
        EXPECT_EQ(BackPixel(c.x, 5), Colour("ERIX", 20 + c.iconRow)) << c.x;
        EXPECT_EQ(BackPixel(c.x + 34, 10), Digit(c.digit)) << c.x;
    }

    // In the scenario editor the army counter stays away; layout 0 hides the resource counters.
    gInGame = 0;
    mMap->SetResourceCounterLayout(0);
    FillBack(background);
    mMap->DrawArmySizeCounter(-1, -1, -1, -1);
    mMap->DrawResourceCounters(-1, -1, -1, -1);
    EXPECT_EQ(BackPixel(5, 5), background);
    EXPECT_EQ(BackPixel(23, 10), background);
    for (const auto& c : counters) EXPECT_EQ(BackPixel(c.x + 34, 10), background) << c.x;

}

TEST_F(MapCountersTest, OnePanelSlot) {
    BuildMap(64, 64);
    Clear();
    int firstDeleted = 0;
    int secondDeleted = 0;
    auto* first = new FakePanel(&firstDeleted);
    mMap->AttachPopup(first);
    EXPECT_EQ(mMap->Popup(), first);
    EXPECT_TRUE(mMap->IsFullRedrawRequested());

    // A second panel leaves the first in place and is freed, with no redraw.
    Clear();
    mMap->AttachPopup(new FakePanel(&secondDeleted));
    EXPECT_EQ(mMap->Popup(), first);
    EXPECT_EQ(secondDeleted, 1);
    EXPECT_FALSE(mMap->IsFullRedrawRequested());
    mMap->AttachPopup(nullptr);
    EXPECT_EQ(mMap->Popup(), first);

    // Replacing is closing, then attaching.
    mMap->ClosePopup();
    EXPECT_EQ(firstDeleted, 1);
    EXPECT_EQ(mMap->Popup(), nullptr);
    EXPECT_TRUE(mMap->IsFullRedrawRequested());
    int thirdDeleted = 0;
    auto* third = new FakePanel(&thirdDeleted);
    mMap->AttachPopup(third);
    EXPECT_EQ(mMap->Popup(), third);

    // Closing with no panel asks for nothing.
    mMap->ClosePopup();
    Clear();
    mMap->ClosePopup();
    EXPECT_FALSE(mMap->IsFullRedrawRequested());
    EXPECT_EQ(thirdDeleted, 1);
    EXPECT_EQ(firstDeleted, 1);
}

}  // namespace
}  // namespace maptest
