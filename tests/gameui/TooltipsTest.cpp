// The tooltip builders against a game text whose line n reads "T<n>" (the format lines read as
// formats), in a small world of player 0; and the box's layout measured without a device.
#include "engine/core/FourCharCode.h"
#include "engine/core/GameText.h"
#include "engine/core/ShellState.h"
#include "gameui/TooltipLevel.h"
#include "gameui/Tooltips.h"
#include "net/ObjectCreation.h"
#include "net/PlayerState.h"
#include "rules/ResearchState.h"
#include "scenario/GameMode.h"
#include "scenario/GameTick.h"
#include "tests/support/TestSupport.h"
#include "tests/world/ObjectWorldFixture.h"
#include "world/ObjectManager.h"
#include "world/PlayerHeroes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>
#include <string>

namespace {

using objecttest::Code;
using objecttest::ObjectWorldTest;
using objecttest::TestUnit;

// The layout without a device counts 6 pixels a character. Ten letters give 60, and the 4 added
// around the content make the expected width of 64.
constexpr int32_t kCharWidth = 6;

// The text the fixture stores for line n, so an expected "T63" says which line was read and not
// merely that some text came back.
std::string Line(int32_t n) { return "T" + std::to_string(n); }

// Fills the title and the two lines and leaves the amounts as TooltipText initialises them.
// snprintf cuts at each field's size; the 79-letter title used below has to come through whole for
// its expected width to hold.
TooltipText TextOf(const char* title, const char* line1 = "", const char* line2 = "") {
    TooltipText text;
    std::snprintf(text.title, sizeof text.title, "%s", title);
    std::snprintf(text.lines[0], sizeof text.lines[0], "%s", line1);
    std::snprintf(text.lines[1], sizeof text.lines[1], "%s", line2);
    return text;
}

// Works through the placement in the order the rules apply: centre on the pointer, jump or raise
// at the left, bound at the right, then choose the height. Most cases differ from a neighbour in
// one number, so a failure names the rule that changed.
TEST(LayoutTooltipTest, PlacesTheBoxByTheScreenAndThePointer) {
    const std::string ten(10, 'a');
    const std::string wide(79, 'w');
    struct Case {
        const char* what;
        std::string title;
        int16_t amounts[5];
        int32_t pointerX, pointerY, screenWidth, screenHeight;
        int32_t x, y, width, height;
    };
    // The expected x is pointer - width / 2 - 10: 600 - 32 - 10 = 558. At 1024, 92 gives 50 and
    // jumps to 4, while 93 gives 51 and is raised to 265. The right bound is screen width - box
    // width - 1, so 1024 - 64 - 1 = 959. The expected y is pointer + 26, at least screen height -
    // 148 (768 - 148 = 620), or pointer - box height when the box would pass the bottom: 760 - 16
    // = 744.
    const Case cases[] = {
        {"centred under the pointer", ten, {}, 600, 700, 1024, 768, 558, 726, 64, 16},
        {"near the left edge at 1024 jumps to 4", ten, {}, 90, 700, 1024, 768, 4, 726, 64, 16},
        {"raised to the 1024 floor", ten, {}, 200, 700, 1024, 768, 265, 726, 64, 16},
        {"a centre of exactly 50 still jumps", ten, {}, 92, 700, 1024, 768, 4, 726, 64, 16},
        {"a centre of 51 takes the floor", ten, {}, 93, 700, 1024, 768, 265, 726, 64, 16},
        {"raised to the narrow floor, no jump", ten, {}, 100, 500, 800, 600, 153, 526, 64, 16},
        {"kept inside the right edge", ten, {}, 1020, 700, 1024, 768, 959, 726, 64, 16},
        {"the upper bound wins over the floor", wide, {}, 100, 300, 600, 480, 600 - 79 * kCharWidth - 5, 332,
         79 * kCharWidth + 4, 16},
        {"never above the panel's top", ten, {}, 600, 300, 1024, 768, 558, 620, 64, 16},
        {"above the pointer near the bottom", ten, {}, 600, 760, 1024, 768, 558, 744, 64, 16},
        {"a cost only in resource 3", "", {0, 0, 0, 7, 0}, 600, 700, 1024, 768, 549, 726, 82, 21},
        {"a resource 0 cost is the wider first", "", {5, 0, 0, 0, 0}, 600, 700, 1024, 768, 549, 726, 82, 21},
        {"every cost", "", {1, 1, 1, 1, 1}, 600, 640, 1024, 768, 413, 666, 354, 21},
    };
    // The amounts are copied in separately because TextOf sets texts only. The cost cases leave
    // the title empty, so their width comes from the cost row alone: 78 for resource 0 and 68 for
    // each other, hence 78 + 4 * 68 + 4 = 354 for five costs.
    for (const Case& c : cases) {
        TooltipText text = TextOf(c.title.c_str());
        std::copy(std::begin(c.amounts), std::end(c.amounts), text.amounts);
        ASSERT_TRUE(LayoutTooltipOnScreen(text, c.pointerX, c.pointerY, c.screenWidth, c.screenHeight)) << c.what;
        EXPECT_EQ(text.x, c.x) << c.what;
        EXPECT_EQ(text.y, c.y) << c.what;
        EXPECT_EQ(text.width, c.width) << c.what;
        EXPECT_EQ(text.height, c.height) << c.what;
    }
}

// Height is 12 for each text that is present, 17 for a cost row and 4 around them, here 45. Width
// is that of the widest row: "second" needs 36 pixels, so the cost row's 78 decides.
TEST(LayoutTooltipTest, CountsEachPresentTextAndTheCostRow) {
    TooltipText text = TextOf("title", "", "second");
    text.amounts[4] = 20;
    ASSERT_TRUE(LayoutTooltipOnScreen(text, 600, 300, 1024, 768));
    EXPECT_EQ(text.height, 12 + 12 + 17 + 4) << "an empty first line takes no row";
    EXPECT_EQ(text.width, 78 + 4) << "a cost row without resource 0 is 10 plus 68";

    // With neither text nor cost there is nothing to draw, and the layout reports false instead of
    // returning a box of 4 by 4.
    TooltipText empty;
    EXPECT_FALSE(LayoutTooltipOnScreen(empty, 600, 300, 1024, 768));
    // This overload takes no screen size. It has to refuse even a text that could be laid out,
    // because the test runs without a device.
    TooltipText anything = TextOf("x");
    EXPECT_FALSE(LayoutTooltip(anything, 600, 300)) << "no device, no box";
}

// Gives each test a game text of its own in a temporary folder, on top of the object world. Tests
// change the globals freely and rely on SetUp to bring the mode, the army numbers and the tooltip
// level back to known values.
class TooltipsTest : public ObjectWorldTest {
protected:
    // Writes the text file, points the file roots at it and only then loads it; the load would not
    // find the file in any other order. The army starts with room for ten and the level at 2,
    // which shows titles and lines.
    void SetUp() override {
        ObjectWorldTest::SetUp();
        ResetShellState();
        std::string file = "1438\n";
        for (int32_t n = 0; n < 1438; ++n) {
            std::string text = Line(n);
            if (n == 25) text = "Level %d";
            // Holds conversions beside the one "%s" that the rank goes into. TheSelectionBoxRows
            // expects "%d" and "%n" to come out unchanged, which shows that the text is not handed
            // to printf as a format.
            if (n == 26) text = "Rank %d %s %n";
            if (n == 157) text = "Buy %d";
            if (n == 214) text = "Gives %d";
            char head[16];
            std::snprintf(head, sizeof head, "[%04d] ", n);
            file += head + text + "\n";
        }
        mFolder.Write("English/GAME.TXT", file);
        mRoots = std::make_unique<ScopedFileRoots>(mFolder.Path());
        ASSERT_TRUE(LoadGameText());
        gLocalPlayer = 0;
        gGameMode = kGameModeSkirmish;
        gArmyLimit[0] = 10;
        gArmyCount[0] = 0;
        SetTooltipLevel(2);
    }
    // Frees the text before its file roots go, and clears the hero pointer before the base class
    // takes down the world, so the global does not outlast the unit that a test put there.
    void TearDown() override {
        FreeGameText();
        mRoots.reset();
        gPlayerHeroes[0] = nullptr;
        ObjectWorldTest::TearDown();
    }

    // Appends to player 0's list of finished research: the code goes in at the old count, which
    // then grows by one. There is no undo, so a test has to make its queries for the unresearched
    // state first.
    static void Research(const char* code) { gResearchDone[0][gResearchCounts[0]++] = Code(code); }

    // Adds a unit and selects it, and expects the toggle to report success. Repeated calls add to
    // the selection: three calls give three selected units, which the cost tests count on.
    TestUnit* SelectedUnit(const char* code = "AHSW") {
        TestUnit* unit = AddUnit(0, 1, code);
        EXPECT_TRUE(unit->ToggleSelect(false));
        return unit;
    }

    TempFolder mFolder;
    std::unique_ptr<ScopedFileRoots> mRoots;
};

// Level 2 gives title and lines, level 1 the title alone and level 0 nothing. Icon 100 has a line
// but no title, so at level 1 nothing is left and the call returns false. Icons 105 and 11 give
// nothing even at level 2.
TEST_F(TooltipsTest, TheLevelDecidesWhatAButtonShows) {
    struct Case {
        int16_t icon;
        int16_t level;
        bool shown;
        const char* title;
        const char* line;
        int16_t resource2;
    };
    const Case cases[] = {
        {7, 2, true, "T1349", "T1350", 0},
        {7, 1, true, "T1349", "", 0},
        {7, 0, false, "", "", 0},
        {23, 1, true, "T1369", "", 100},
        {100, 2, true, "", "T73", 0},
        {100, 1, false, "", "", 0},
        {105, 2, false, "", "", 0},
        {11, 2, false, "", "", 0},
    };
    // The text is new in each round, so the empty strings expected for a refused icon also show
    // that the call left nothing behind. Icon 23 shows that a cost, here 100 of resource 2, is
    // still given at level 1.
    for (const Case& c : cases) {
        SetTooltipLevel(c.level);
        TooltipText text;
        EXPECT_EQ(GetPanelItemTooltip(c.icon, text, true), c.shown) << c.icon << " at " << c.level;
        EXPECT_STREQ(text.title, c.title) << c.icon << " at " << c.level;
        EXPECT_STREQ(text.lines[0], c.line) << c.icon << " at " << c.level;
        EXPECT_EQ(text.amounts[2], c.resource2) << c.icon << " at " << c.level;
    }
}

TEST_F(TooltipsTest, LevelsOutsideTheRangeTurnTooltipsOff) {
    SetTooltipLevel(7);
    EXPECT_EQ(GetTooltipLevel(), 0);
    // Written past the setter on purpose: reading the level has to cope with a bad stored value by
    // itself. The panel tooltip then acts as at level 0.
    gTooltipLevel = -3;
    EXPECT_EQ(GetTooltipLevel(), 0);
    TooltipText text;
    EXPECT_FALSE(GetPanelItemTooltip(1, text, true));
}

// Queries the same icons before and after the research and with the army partly and completely
// full. The order matters, because the first half depends on research still missing and on exactly
// three selected units.
TEST_F(TooltipsTest, SelectionAndResearchSetCostsAndLines) {
    SelectedUnit();
    SelectedUnit();
    SelectedUnit();
    gArmyCount[0] = 4;

    TooltipText buy;
    ASSERT_TRUE(GetPanelItemTooltip(20, buy, true));
    EXPECT_STREQ(buy.title, "T63");
    EXPECT_STREQ(buy.lines[0], "Buy 6") << "room for six in the army";
    // The limit is 10 and the count 4, so six can be bought, at 25 each: 6 * 25 = 150. The count
    // and the price have to come from the same number.
    EXPECT_EQ(buy.amounts[0], 150);
    TooltipText unresearched;
    ASSERT_TRUE(GetPanelItemTooltip(20, unresearched, false));
    EXPECT_STREQ(unresearched.lines[0], "T64");
    EXPECT_EQ(unresearched.amounts[0], 0);

    TooltipText brew;
    ASSERT_TRUE(GetPanelItemTooltip(22, brew, true));
    // The total comes to 20 for each of the three selected units. The sacrifice below works the
    // same way: a cost of 3 * 5 = 15 and a gain of 3 * 2 = 6.
    EXPECT_EQ(brew.amounts[0], 60);
    EXPECT_STREQ(brew.lines[0], "T97");
    EXPECT_STREQ(brew.lines[1], "T98");

    TooltipText sacrifice;
    ASSERT_TRUE(GetPanelItemTooltip(26, sacrifice, true));
    EXPECT_EQ(sacrifice.amounts[2], 15);
    EXPECT_STREQ(sacrifice.lines[0], "Gives 6");
    EXPECT_STREQ(sacrifice.lines[1], "T215");

    TooltipText weather;
    ASSERT_TRUE(GetPanelItemTooltip(9, weather, true));
    EXPECT_STREQ(weather.lines[1], "T475");

    // From here on the second lines of icons 26 and 9 have to change: T215 gives way to an empty
    // line, and T475 to T479.
    Research("PSLH");
    Research("PSAC");
    Research("PROD");
    gArmyCount[0] = 10;
    TooltipText full;
    ASSERT_TRUE(GetPanelItemTooltip(20, full, false));
    EXPECT_STREQ(full.lines[0], "T158");
    TooltipText none;
    ASSERT_TRUE(GetPanelItemTooltip(20, none, true));
    // With the army full the long form still answers, but with a count and a cost of zero. The
    // short form just above reads T158 instead.
    EXPECT_STREQ(none.lines[0], "Buy 0");
    EXPECT_EQ(none.amounts[0], 0);
    TooltipText researched;
    ASSERT_TRUE(GetPanelItemTooltip(26, researched, true));
    EXPECT_STREQ(researched.lines[1], "");
    TooltipText ready;
    ASSERT_TRUE(GetPanelItemTooltip(9, ready, true));
    EXPECT_STREQ(ready.lines[1], "T479");
    TooltipText shortForm;
    ASSERT_TRUE(GetPanelItemTooltip(9, shortForm, false));
    EXPECT_STREQ(shortForm.lines[1], "") << "the second line is the long form's";
    // Leaving out the second line does not leave out the cost: the short form still carries it.
    EXPECT_EQ(shortForm.amounts[2], 40);
}

// Compares the tooltip table with the icons listed by hand, in both directions, so a missing entry
// fails as much as a surplus one. A new button icon has to be added in both places.
TEST_F(TooltipsTest, EveryIconOfTheButtonSetsHasATooltip) {
    // The icons the command button sets and the stance list can show.
    std::set<int16_t> icons;
    // 1 to 67 without the four gaps makes 63 icons, and 100 to 104 add five, so the table has to
    // hold 68 entries.
    for (int16_t i = 1; i <= 67; ++i) {
        if (i != 11 && i != 15 && i != 55 && i != 56) icons.insert(i);
    }
    for (int16_t i = 100; i <= 104; ++i) icons.insert(i);

    int32_t count = 0;
    const IconTooltip* entries = IconTooltips(&count);
    std::set<int16_t> listed;
    for (int32_t i = 0; i < count; ++i) {
        EXPECT_TRUE(listed.insert(entries[i].icon).second) << "icon " << entries[i].icon << " twice";
        if (i > 0) {
            // The table has to rise strictly by icon number. An entry put in at the wrong place
            // fails here even though the set comparison below would accept it.
            EXPECT_LT(entries[i - 1].icon, entries[i].icon);
        }
    }
    EXPECT_EQ(listed, icons);
    EXPECT_EQ(FindIconTooltip(105), nullptr) << "the stance list's cancel row has none";

    // One unit is selected because some tooltips work out their costs and counts from the
    // selection. Besides returning true, each icon has to fill its title or its first line, or the
    // box would be blank.
    SelectedUnit();
    for (int16_t icon : icons) {
        TooltipText text;
        EXPECT_TRUE(GetPanelItemTooltip(icon, text, true)) << icon;
        EXPECT_TRUE(text.title[0] != '\0' || text.lines[0][0] != '\0') << icon;
    }
}

// Both boxes are refused at level 1. For the pinned box that is not a matter of missing text: it
// has a title, T30, yet it does not fall back to the title alone as a panel button does.
TEST_F(TooltipsTest, HoverAndPinnedBoxesOnlyAtTheFullLevel) {
    TooltipText hover;
    ASSERT_TRUE(GetHoverBoxTooltip(hover));
    EXPECT_STREQ(hover.title, "");
    EXPECT_STREQ(hover.lines[0], "T15");
    EXPECT_STREQ(hover.lines[1], "T16");
    TooltipText pinned;
    ASSERT_TRUE(GetPinnedBoxTooltip(pinned));
    EXPECT_STREQ(pinned.title, "T30");
    EXPECT_STREQ(pinned.lines[1], "T32");

    SetTooltipLevel(1);
    TooltipText none;
    EXPECT_FALSE(GetHoverBoxTooltip(none));
    EXPECT_FALSE(GetPinnedBoxTooltip(none));
}

// Goes through the states in which the hero box speaks: no hero, a multiplayer game still
// starting, a living hero, the lower level and the tutorial. The steps share one world and one set
// of globals, so their order counts.
TEST_F(TooltipsTest, TheHeroBox) {
    TooltipText noHero;
    ASSERT_TRUE(GetHeroBoxTooltip(0, 0, noHero));
    EXPECT_STREQ(noHero.title, "T33");

    // In a multiplayer session that is ready, the box stays silent until the players have finished
    // starting. Only gAllPlayersFinished differs between the two calls, so it alone turns the
    // answer.
    gGameMode = kGameModeMultiplayer;
    gSessionReady = 1;
    gAllPlayersFinished = 0;
    TooltipText waiting;
    EXPECT_FALSE(GetHeroBoxTooltip(0, 0, waiting)) << "players still starting";
    gAllPlayersFinished = 1;
    EXPECT_TRUE(GetHeroBoxTooltip(0, 0, waiting));
    // The session flags and the mode go back before the hero is added; the cases below are meant
    // for a skirmish.
    gSessionReady = 0;
    gAllPlayersFinished = 0;
    gGameMode = kGameModeSkirmish;

    TestUnit* hero = AddUnit(0, 1, "AHPX");
    // The unit is made a hero by the flag in its stats and by its entry in gPlayerHeroes, and both
    // are set before the box is asked about it.
    hero->Stats().heroFlag = 1;
    gPlayerHeroes[0] = hero;
    struct Case {
        int16_t part;
        int16_t item;
        const char* title;
        const char* line;
    };
    // Line numbers do not follow the item by a fixed step: item 1 reads 38 and item 2 reads 40,
    // while item 20 reads 57 and item 23 reads 60. A plain sum of item and base would fail some of
    // these rows.
    const Case cases[] = {
        {0, 0, "", "T36"}, {0, 1, "T38", ""},  {0, 2, "T40", ""},  {0, 9, "T47", ""}, {0, 20, "T57", ""},
        {0, 23, "T60", ""}, {1, 0, "T11", ""}, {2, 0, "T34", ""}, {3, 0, "T35", ""},
    };
    for (const Case& c : cases) {
        TooltipText text;
        ASSERT_TRUE(GetHeroBoxTooltip(c.part, c.item, text)) << c.part << "/" << c.item;
        EXPECT_STREQ(text.title, c.title) << c.part << "/" << c.item;
        EXPECT_STREQ(text.lines[0], c.line) << c.part << "/" << c.item;
    }
    TooltipText other;
    EXPECT_FALSE(GetHeroBoxTooltip(0, 24, other)) << "no spell mastery";
    EXPECT_FALSE(GetHeroBoxTooltip(0, 25, other));

    SetTooltipLevel(1);
    EXPECT_FALSE(GetHeroBoxTooltip(0, 0, other)) << "the portrait has lines only";
    EXPECT_TRUE(GetHeroBoxTooltip(1, 0, other));

    SetTooltipLevel(2);
    gGameMode = kGameModeTutorial;
    // The same parts that answered above now have to be refused with the hero still alive, so it
    // is the mode that silences them.
    for (const Case& c : cases) {
        TooltipText text;
        EXPECT_FALSE(GetHeroBoxTooltip(c.part, c.item, text)) << "tutorial " << c.part << "/" << c.item;
    }
    // The pointer stays set and only the hit points drop to zero, which is how a hero counts as
    // gone here. The T33 text of the first query must not appear in the tutorial.
    hero->Stats().hitPoints = 0;
    EXPECT_FALSE(GetHeroBoxTooltip(0, 0, other)) << "tutorial without a hero";
}

// One unit of level 3 and stance 1 feeds the rows that depend on the selection. Later steps change
// its level, then the tooltip level, then add a second unit, each building on the one before.
TEST_F(TooltipsTest, TheSelectionBoxRows) {
    TestUnit* unit = SelectedUnit();
    unit->Stats().level = 3;
    unit->SetStance(1);
    struct Case {
        int16_t slot;
        int16_t item;
        const char* title;
        const char* line1;
        const char* line2;
    };
    const Case cases[] = {
        {36, 0, "", "T21", "T22"},  {42, 0, "", "T229", "T230"}, {50, 0, "", "T240", "T241"},
        {39, 0, "T673", "", ""},    {40, 0, "T674", "", ""},     {32, 1, "", "T23", "T24"},
        {32, 2, "", "T29", ""},     {32, 4, "", "T28", ""},
        // A game text never acts as a format: only the one "%s" takes the rank.
        {32, 3, "Level 3", "Rank %d T594 %n", ""},
        {32, 5, "T71: T75", "T76", "T77"},
    };
    for (const Case& c : cases) {
        TooltipText text;
        ASSERT_TRUE(GetSelectionTooltip(c.slot, c.item, text)) << c.slot << "/" << c.item;
        EXPECT_STREQ(text.title, c.title) << c.slot << "/" << c.item;
        EXPECT_STREQ(text.lines[0], c.line1) << c.slot << "/" << c.item;
        EXPECT_STREQ(text.lines[1], c.line2) << c.slot << "/" << c.item;
    }

    unit->Stats().level = 7;
    TooltipText top;
    ASSERT_TRUE(GetSelectionTooltip(32, 3, top));
    EXPECT_STREQ(top.lines[0], "T27");

    SetTooltipLevel(1);
    TooltipText stance;
    ASSERT_TRUE(GetSelectionTooltip(32, 5, stance));
    // At level 1 the stance row does not drop its text: what was the second line at level 2, T77,
    // moves up to the title and the lines stay empty.
    EXPECT_STREQ(stance.title, "T77");
    EXPECT_STREQ(stance.lines[0], "");
    TooltipText linesOnly;
    EXPECT_FALSE(GetSelectionTooltip(36, 0, linesOnly));

    SetTooltipLevel(2);
    TestUnit* other = SelectedUnit();
    // The first unit still holds stance 1, so the two selected units disagree and the row has no
    // single stance to describe.
    other->SetStance(3);
    TooltipText mixed;
    EXPECT_FALSE(GetSelectionTooltip(32, 5, mixed)) << "no common stance";
    TooltipText nothing;
    EXPECT_FALSE(GetSelectionTooltip(33, 0, nothing));
}

// Several conditions can hold at once but one text is shown, so the cases fix the precedence: flag
// 4, then 8, 1 and 2, then diseased, then poisoned. For example, 8 | 1 gives T1306, the text of 8,
// and a diseased and poisoned unit without flags gives T1310.
TEST_F(TooltipsTest, AUnitStateByItsConditions) {
    TestUnit* unit = SelectedUnit();
    struct Case {
        uint16_t flags;
        uint8_t diseased;
        uint8_t poisoned;
        const char* title;
    };
    const Case cases[] = {
        {4 | 8 | 1 | 2, 1, 1, "T1304"}, {8 | 1, 0, 0, "T1306"}, {1 | 2, 0, 0, "T1300"}, {2, 1, 0, "T1302"},
        {0, 1, 1, "T1310"},             {0, 0, 1, "T1308"},     {0x10, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        // The same unit serves all cases, so the flags and both conditions are written in every
        // round; otherwise a disease from one case would decide the next.
        unit->Stats().conditionFlags = static_cast<int16_t>(c.flags);
        unit->Conditions().diseased = c.diseased;
        unit->Conditions().poisoned = c.poisoned;
        TooltipText text;
        EXPECT_EQ(GetSelectionTooltip(32, 6, text), c.title != nullptr) << c.flags;
        // A case without a title ends here, because the line below reads the number out of the
        // title and cannot do so from a null pointer.
        if (c.title == nullptr) continue;
        EXPECT_STREQ(text.title, c.title) << c.flags;
        // The explanation stands on the line after the title: "T1304" gives 1304, and the first
        // line has to read "T1305".
        const std::string line = "T" + std::to_string(std::stoi(c.title + 1) + 1);
        EXPECT_EQ(text.lines[0], line) << c.flags;
    }
}

}  // namespace

namespace {

class KitTooltipsTest : public ObjectWorldTest {
protected:
    void SetUp() override {
        ObjectWorldTest::SetUp();
        ResetShellState();
        mRoots = std::make_unique<ScopedFileRoots>(GameDataFolder());
        ASSERT_TRUE(LoadGameText());
        gLocalPlayer = 0;
        gGameMode = kGameModeSkirmish;
        SetTooltipLevel(2);
    }
    void TearDown() override {
        FreeGameText();
        mRoots.reset();
        ObjectWorldTest::TearDown();
    }
    std::unique_ptr<ScopedFileRoots> mRoots;
};

// The kit leaves "-" in every number it has no words for.
bool Worded(const char* text) { return text[0] == '\0' || std::string(text) != "-"; }

}  // namespace

TEST_F(KitTooltipsTest, TheKitWordsEveryLineTheButtonsShow) {
    int32_t count = 0;
    const IconTooltip* entries = IconTooltips(&count);
    for (int32_t i = 0; i < count; ++i) {
        // The short and the long form can pick different lines for one icon, as icon 20 does with
        // T64 and "Buy 6", so both are read.
        for (bool longForm : {false, true}) {
            TooltipText text;
            ASSERT_TRUE(GetPanelItemTooltip(entries[i].icon, text, longForm)) << entries[i].icon;
            EXPECT_TRUE(Worded(text.title)) << entries[i].icon;
            EXPECT_TRUE(Worded(text.lines[0])) << entries[i].icon;
            EXPECT_TRUE(Worded(text.lines[1])) << entries[i].icon;
        }
    }
    TestUnit* hero = AddUnit(0, 1, "AHPX");
    hero->Stats().heroFlag = 1;
    gPlayerHeroes[0] = hero;
    // Item 23 is the last with a text of its own; 24 and 25 are refused even with a living hero.
    for (int16_t item = 0; item <= 23; ++item) {
        TooltipText text;
        ASSERT_TRUE(GetHeroBoxTooltip(0, item, text));
        EXPECT_TRUE(Worded(text.title)) << item;
        EXPECT_TRUE(Worded(text.lines[0])) << item;
    }
    // This fixture's TearDown does not clear the hero, so the test takes the pointer back itself
    // before the world goes.
    gPlayerHeroes[0] = nullptr;
}
