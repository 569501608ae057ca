// The control panel's drawing on a headless device: the race art it loads, the button grid, the
// hero box, the hover box and the small buttons, each checked pixel by pixel against the cells of
// the source pictures it copies from.

#include "engine/core/DisplayWidth.h"
#include "gameui/ControlPanel.h"
#include "heroes/data/HeroRecord.h"
#include "heroes/data/PlayerHeroState.h"
#include "net/PlayerState.h"
#include "platform/win/PlatformWindow.h"
#include "rules/SideRecord.h"
#include "scenario/GameMode.h"
#include "scenario/GameWorldState.h"
#include "tests/engine/gfx/ImageTestFixture.h"
#include "tests/world/PathTestWorld.h"
#include "world/PlayerHeroes.h"
#include "world/QuestSlot.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using gfxtest::BmpLayout;
using gfxtest::MakeBmp;
using gfxtest::TestImage;

// Image numbers count from 1, as Start stores picture n at index n - 1. Number 0 is the screen,
// which Screen and Clear read and write. A number above kLastImage would have no entry in the
// catalogue.
constexpr int32_t kPanel = 85;
constexpr int32_t kUnitFrames = 102;
constexpr int32_t kButtons = 188;
constexpr int32_t kIcons = 189;
constexpr int32_t kSmallIcons = 321;
constexpr int32_t kPortrait = 324;
constexpr int32_t kSmallButtons = 461;
constexpr int32_t kLastImage = 479;

// Every pixel its own colour, with green never 0 so no pixel is the magenta colour key.
uint32_t PatternRgb(int32_t x, int32_t y, int32_t seed) {
    // The masks keep just the bits a 565 pixel can hold, so a colour survives packing unchanged.
    // Green's mask leaves out bit 0x40, so adding 0x40 peaks at 0xFC and cannot carry into red.
    // Example: x 10, y 50, seed 1 gives red 0x58, green 0xD4 and blue 0x78.
    const uint32_t red = static_cast<uint32_t>((x * 5 + seed * 40) & 0xF8);
    const uint32_t green = static_cast<uint32_t>(0x40 + ((y * 3 + x / 7) & 0xBC));
    const uint32_t blue = static_cast<uint32_t>((x + y * 7 + seed * 16) & 0xF8);
    return red << 16 | green << 8 | blue;
}

// Pixels are appended row by row from y 0 with x running fastest, so pixel (x, y) has the colour
// PatternRgb(x, y, seed) that the tests later compute on their own.
std::vector<uint8_t> PatternBmp(int32_t width, int32_t height, int32_t seed) {
    BmpLayout layout;
    layout.width = width;
    layout.height = height;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) layout.pixels.push_back(PatternRgb(x, y, seed));
    }
    return MakeBmp(layout);
}

// Opens up what the drawing reads and notes the boxes the draw empties.
class TestPanel : public ControlPanel {
public:
    // Stands in for the base version without calling it: it counts the call, keeps the argument
    // and resets owner and id to -1 and 0, so a test can tell that the draw itself emptied the
    // box.
    void SetHoverObject(GameObject* object) override {
        ++hoverCalls;
        hoverArgument = object;
        mHoverOwner = -1;
        mHoverId = 0;
    }
    // Marks one area for the next Draw. The tests use 0 for the button grid, 1 for the minimap, 2
    // for the hero box and 4 for the hover box.
    void Redraw(int16_t area) { mRedraw[area] = 1; }
    // Writes the slot directly and sets no redraw mark, so Redraw(0) goes with it when the grid is
    // to be drawn.
    void SetRawButton(int16_t position, int16_t icon, bool enabled) {
        mButtons[position].icon = icon;
        mButtons[position].enabled = enabled;
    }
    // Position -1 with look false means that no button is held down.
    void SetPressed(int16_t position, bool look) {
        mPressedButton = position;
        mPressedLook = look;
    }
    void SetHover(int16_t owner, int32_t id) {
        mHoverOwner = owner;
        mHoverId = id;
    }
    void SetHeroPage(int16_t page) { mAreaState[2] = page; }
    void ShowStances(int16_t highlighted) {
        mStanceList.shown = true;
        mStanceList.highlighted = highlighted;
    }
    void SetSendLook(uint8_t look) { mSendResourcesLook = look; }
    const PanelBox& SendRect() const { return mSendResourcesRect; }
    const PanelBox& MenuRect() const { return mGameMenuRect; }

    int hoverCalls = 0;
    // Starts as a non-null marker that is only compared, not dereferenced. A null here after a
    // draw therefore proves that null was passed, not that the call was missing.
    GameObject* hoverArgument = reinterpret_cast<GameObject*>(1);
};

// SetUp prepares only the window system. A test calls Start with its display width before anything
// else, since the device, the world and the panel are made there.
class ControlPanelDrawTest : public pathtest::PathTestWorld {
protected:
    void SetUp() override {
        PathTestWorld::SetUp();
        mSavedConfig = gPlatformConfig;
        mSavedQueue = gMessageQueue;
        // The global points at a member of the fixture, so TearDown has to put the old pointer
        // back before the fixture goes.
        gMessageQueue = &mQueue;
        gPlatformConfig.headless = true;
        gPlatformConfig.windowed = false;
        // Screen, PaintPattern and Clear treat a pixel as one 16-bit value and expectations go
        // through Pack565, so another pixel format would break them all.
        gPlatformConfig.pixelFormat = 565;
        ASSERT_TRUE(StartWindowSystem());
    }

    // Takes things down in reverse order: the panel goes while the device still exists, and
    // gGraphics is cleared before its device is destroyed. Resetting an empty pointer does
    // nothing, so this also works when Start stopped half way.
    void TearDown() override {
        mPanel.reset();
        gGraphics = nullptr;
        mDevice.reset();
        StopWindowSystem();
        gMessageQueue = mSavedQueue;
        gPlatformConfig = mSavedConfig;
        // AddHero stores a raw unit pointer here. Clearing the slots keeps the next test from
        // finding a unit of this test's world.
        for (Unit*& hero : gPlayerHeroes) hero = nullptr;
        // The panel's own globals are not registered state.
        gMinimapCreated = false;
        PathTestWorld::TearDown();
    }

    // The device at the display width over a catalogue of images 1-479: the race's files and
    // the portrait as pictures of the archive, every other picture the panel reads a surface
    // painted with a pattern; then a small map, player 0 local and of race 0, and the panel with
    // its art loaded.
    void Start(int32_t width) {
        gfxtest::TestDefinition definition;
        // Each picture starts as a small 8x8 entry, and those the panel reads get their real size
        // below. A new test that reads another image has to give it a size here as well.
        definition.images.resize(kLastImage);
        for (TestImage& image : definition.images) {
            image.width = 8;
            image.height = 8;
            image.keepClass = 3;
        }
        const auto fileImage = [&](int32_t n, const std::string& entry, int32_t w, int32_t h, bool keyed) {
            TestImage& image = definition.images[static_cast<size_t>(n - 1)];
            image.entry = entry;
            image.width = w;
            image.height = h;
            image.keyed = keyed;
        };
        // Only the size is set, with no archive entry, so the content has to be painted once the
        // device exists.
        const auto surface = [&](int32_t n, int32_t w, int32_t h) {
            TestImage& image = definition.images[static_cast<size_t>(n - 1)];
            image.width = w;
            image.height = h;
        };
        // The panel image starts as the 39-row strip. LoadRaceArt puts a 189-row picture in its
        // place, which the layout tests confirm by its size.
        fileImage(kPanel, "Strip.bmp", 1024, 39, true);
        fileImage(kButtons, "Buttons_GC.bmp", 1340, 268, false);
        fileImage(465, "PowerupsHuman.bmp", 90, 90, false);
        fileImage(466, "PowerupsHuman_Small.bmp", 32, 50, false);
        // Three cells of 104x120 side by side: colour at x 0, grey at 104 and the no-hero picture
        // at 208.
        fileImage(kPortrait, "HeroPic0_Panel.bmp", 312, 120, false);
        surface(kUnitFrames, 160, 120);
        // Six icons of 32x32 across, in three rows: normal at y 0, pressed at 32 and disabled at
        // 64.
        surface(kIcons, 32 * 6, 96);
        surface(kSmallIcons, 400, 180);
        // Four looks of 41 pixels across. The send-resources button has the row at y 0, the game
        // menu button the row at y 41.
        surface(kSmallButtons, 164, 82);
        for (int32_t page = 325; page <= 327; ++page) surface(page, 104, 120);

        ArchiveBuilder builder;
        const auto add = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
            builder.AddEntry(name, name, bytes, 0, true, false);
        };
        add("Strip.bmp", PatternBmp(1024, 39, 9));
        // The seeds differ so that one sampled pixel tells which file was loaded: 1 for the 1024
        // panel, 2 for the 800 one, 7 for portrait 0 and 6 for portrait 3.
        add("ControlPanel_GC_1024.bmp", PatternBmp(1024, 189, 1));
        add("ControlPanel_GC_800.bmp", PatternBmp(800, 189, 2));
        add("Buttons_GC.bmp", PatternBmp(1340, 268, 3));
        add("PowerupsHuman.bmp", PatternBmp(90, 90, 4));
        add("PowerupsHuman_Small.bmp", PatternBmp(32, 50, 5));
        add("HeroPic0_Panel.bmp", PatternBmp(312, 120, 7));
        add("HeroPic3_Panel.bmp", PatternBmp(312, 120, 6));
        ASSERT_TRUE(builder.WriteTo("Pics.xcr"));
        mData.Write("Test.xcg", gfxtest::AsString(gfxtest::MakeXcg(definition)));
        ASSERT_GE(mArchives.OpenArchive("Pics.xcr", false, false), 0);

        mDevice = std::make_unique<GraphicsDevice>();
        ASSERT_TRUE(mDevice->Init("Test.xcg", width == 1024 ? 2 : 1, &mArchives, 30000000, gfxtest::TestWindowProc,
                                  "PanelDrawTest", "Panel draw test", 1, 1000000, 0, nullptr))
            << "error " << mDevice->GetError() << " detail " << mDevice->GetErrorDetail();
        // With the thread stopped, no refresh runs beside the test's own locking, painting and
        // pixel reads.
        mDevice->StopRefreshThread();
        gGraphics = mDevice.get();
        ASSERT_EQ(mDevice->GetWidth(), width);
        gDisplayWidth = width;
        int16_t seed = 20;
        for (const int32_t n : {kUnitFrames, kIcons, kSmallIcons, kSmallButtons, 325, 326, 327}) {
            // The image has to be there before PaintPattern asks for its surface and locks it.
            ASSERT_TRUE(mDevice->EnsureImage(n)) << n;
            PaintPattern(n, seed++);
        }

        BuildWorld(std::vector<std::string>(20, std::string(20, '.')));
        // LoadRaceArt chooses its files by the local player's race and the hero's portrait, so
        // these are set before it runs. Portrait 3 differs from the catalogue's HeroPic0, which
        // makes the replacement visible.
        gLocalPlayer = 0;
        gSides[0].race = 0;
        gSides[1].colour = 2;
        gCurrentHero.portrait = 3;
        gCurrentHero.name[0] = '\0';
        mPanel = std::make_unique<TestPanel>();
        mPanel->LoadRaceArt();
    }

    // Returns void because the ASSERT macros need it; the same holds for Start and Clear.
    void PaintPattern(int32_t n, int16_t seed) {
        const DisplaySurface* target = mDevice->GetImageSurface(n)->surface;
        ASSERT_NE(target, nullptr);
        int32_t pitch = 0;
        uint8_t* pixels = mDevice->LockImage(n, nullptr, &pitch);
        ASSERT_NE(pixels, nullptr);
        for (int32_t y = 0; y < target->Height(); ++y) {
            // The pitch is in bytes and may be larger than the visible row, so the offset is added
            // to the byte pointer before the cast to 16-bit pixels.
            auto* row = reinterpret_cast<uint16_t*>(pixels + static_cast<size_t>(y) * pitch);
            for (int32_t x = 0; x < target->Width(); ++x) row[x] = gfxtest::Pack565(PatternRgb(x, y, seed));
        }
        mDevice->UnlockImage(n);
    }

    uint16_t Screen(int32_t x, int32_t y) const { return mDevice->GetImageSurface(0)->surface->PixelAt(x, y); }
    uint16_t Source(int32_t n, int32_t x, int32_t y) const {
        return mDevice->GetImageSurface(n)->surface->PixelAt(x, y);
    }

    // The screen rectangle holds the source's cell; a message names the first pixel that differs.
    ::testing::AssertionResult Shows(int32_t x, int32_t y, int32_t width, int32_t height, int32_t image, int32_t sx,
                                     int32_t sy) const {
        // Compares with the source as it is now, so an image must not be repainted between the
        // draw and the check. An empty rectangle succeeds without comparing anything, which is why
        // callers skip zero heights.
        for (int32_t dy = 0; dy < height; ++dy) {
            for (int32_t dx = 0; dx < width; ++dx) {
                if (Screen(x + dx, y + dy) != Source(image, sx + dx, sy + dy)) {
                    return ::testing::AssertionFailure() << "screen (" << x + dx << ", " << y + dy << ") is not image "
                                                         << image << " (" << sx + dx << ", " << sy + dy << ")";
                }
            }
        }
        return ::testing::AssertionSuccess();
    }

    // Wipes the screen so that a match must come from the Draw that follows. The fill 0x0841 has a
    // green of 2 out of 63, while the pattern's green is at least 16, so leftover fill cannot pass
    // for a picture. Redraw marks are untouched, so Redraw may come before or after it.
    void Clear() {
        int32_t pitch = 0;
        uint8_t* pixels = mDevice->LockImage(0, nullptr, &pitch);
        ASSERT_NE(pixels, nullptr);
        for (int32_t y = 0; y < mDevice->GetHeight(); ++y) {
            auto* row = reinterpret_cast<uint16_t*>(pixels + static_cast<size_t>(y) * pitch);
            for (int32_t x = 0; x < mDevice->GetWidth(); ++x) row[x] = 0x0841;
        }
        mDevice->UnlockImage(0);
    }

    // Needs the world from Start. The unit belongs to player 0, the local player, and goes into
    // that player's hero slot, where the hero box looks for it.
    Unit* AddHero(int16_t hitPoints, int16_t maxHitPoints) {
        Unit* hero = AddUnit(pathtest::kWalker1, 0, 3, 3);
        hero->Stats().heroFlag = 1;
        hero->Stats().hitPoints = hitPoints;
        hero->Stats().maxHitPoints = maxHitPoints;
        gPlayerHeroes[0] = hero;
        return hero;
    }

    PlatformConfig mSavedConfig;
    MessageQueue* mSavedQueue = nullptr;
    MessageQueue mQueue;
    std::unique_ptr<GraphicsDevice> mDevice;
    // Declared after the device, so the panel is also destroyed first when the members go by
    // themselves.
    std::unique_ptr<TestPanel> mPanel;
};

// What depends on the display width. The seed names the panel picture expected for that width.
struct LayoutCase {
    int32_t width;
    int32_t panelTop;
    int16_t gridX;
    int16_t heroX;
    bool boxes;
    int32_t seed;
};

class ControlPanelLayoutTest : public ControlPanelDrawTest {
protected:
    void Check(const LayoutCase& c) {
        Start(c.width);
        EXPECT_TRUE(mPanel->IsArtLoaded());
        EXPECT_EQ(mPanel->PanelTop(), c.panelTop);
        EXPECT_EQ(mPanel->ButtonGridRect().x, c.gridX);
        EXPECT_EQ(mPanel->ButtonGridRect().y, c.panelTop + 2);
        EXPECT_EQ(mPanel->HeroRect().x, c.heroX);
        EXPECT_EQ(mPanel->HeroRect().y, c.panelTop + 14);
        EXPECT_EQ(mPanel->HasHoverBoxes(), c.boxes);
        // Without hover boxes the rectangle's x is -1 instead of a place on the screen.
        EXPECT_EQ(mPanel->HoverBoxRect().x, c.boxes ? 915 : -1);
        EXPECT_TRUE(mPanel->DirtyFlag(0));
        EXPECT_TRUE(mPanel->DirtyFlag(2));
        EXPECT_FALSE(mPanel->DirtyFlag(1));
        // Image 85 now holds the race's panel picture for this width.
        int32_t w = 0;
        int32_t h = 0;
        ASSERT_TRUE(mDevice->GetImageSize(kPanel, &w, &h));
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, 189);
        EXPECT_EQ(Source(kPanel, 10, 50), gfxtest::Pack565(PatternRgb(10, 50, c.seed)));
        // The stock portrait 3 of a hero without a face of its own.
        EXPECT_EQ(Source(kPortrait, 5, 5), gfxtest::Pack565(PatternRgb(5, 5, 6)));

        // The small buttons and the empty hero box at their places.
        Clear();
        // No hero was added, so the hero box has to show the third portrait cell, at x 208.
        mPanel->Redraw(2);
        mPanel->Draw();
        EXPECT_EQ(mPanel->SendRect().y, c.panelTop + 10);
        EXPECT_TRUE(Shows(mPanel->SendRect().x, mPanel->SendRect().y, 41, 41, kSmallButtons, 0, 0));
        EXPECT_TRUE(Shows(mPanel->MenuRect().x, mPanel->MenuRect().y, 41, 41, kSmallButtons, 0, 41));
        EXPECT_TRUE(Shows(c.heroX, c.panelTop + 14, 104, 120, kPortrait, 208, 0));
    }
};

TEST_F(ControlPanelLayoutTest, The1024WidePanel) { Check({1024, 618, 762, 293, true, 1}); }

TEST_F(ControlPanelLayoutTest, The800WidePanel) { Check({800, 450, 650, 181, false, 2}); }

TEST_F(ControlPanelDrawTest, ARaceOutsideTheTableKeepsThePictures) {
    Start(1024);
    // Start has already loaded race 0, so the second load must leave both that picture, seed 1,
    // and the loaded flag as they were.
    gSides[0].race = 12;
    mPanel->LoadRaceArt();
    EXPECT_EQ(Source(kPanel, 10, 50), gfxtest::Pack565(PatternRgb(10, 50, 1)));
    EXPECT_TRUE(mPanel->IsArtLoaded());
}

TEST_F(ControlPanelDrawTest, ButtonsDrawTheirIconRowOverTheGrid) {
    Start(1024);
    struct Case {
        const char* what;
        int16_t icon;
        bool enabled;
        bool pressed;
        int32_t iconRow;  // -1: no icon, only the empty frame
        bool frame;
    };
    const Case cases[] = {
        {"normal", 2, true, false, 0, false},
        {"pressed", 2, true, true, 32, false},
        {"disabled", 3, false, false, 64, true},
        {"empty", 0, true, false, -1, true},
        {"past the strip", 40, true, false, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Clear();
        mPanel->SetRawButton(4, c.icon, c.enabled);
        mPanel->SetPressed(c.pressed ? 4 : -1, c.pressed);
        mPanel->Redraw(0);
        mPanel->Draw();
        const int32_t gx = mPanel->ButtonGridRect().x;
        const int32_t gy = mPanel->ButtonGridRect().y;
        // The grid background, lit for the pressed button in its pressed row.
        EXPECT_TRUE(Shows(gx, gy, 4, 4, kButtons, c.pressed ? 134 * 5 : 0, c.pressed ? 134 : 0));
        // Button 4 is the middle of the 3x3 grid: one step of 43 to the right and down, then an
        // inset of 8 to the icon.
        const int32_t x = gx + 43 + 8;
        const int32_t y = gy + 43 + 8;
        if (c.frame) {
            // The frame's right and bottom edges lie outside the 32x32 icon.
            EXPECT_TRUE(Shows(x + 32, y, 6, 38, kButtons, 43 + 8 + 32, 43 + 142));
            EXPECT_TRUE(Shows(x, y + 32, 38, 6, kButtons, 43 + 8, 43 + 142 + 32));
        } else {
            EXPECT_FALSE(Shows(x + 32, y + 32, 6, 6, kButtons, 43 + 8 + 32, 43 + 142 + 32));
        }
        if (c.iconRow >= 0) {
            // Icon numbers count from 1, with 0 for none: icon 2 is read at x 32 and icon 3 at x
            // 64. Icon 40 would start at x 1248, far past the strip's 192 pixels.
            EXPECT_TRUE(Shows(x, y, 32, 32, kIcons, (c.icon - 1) * 32, c.iconRow));
        } else if (!c.frame) {
            // No icon and no frame: the grid's own cell.
            EXPECT_TRUE(Shows(x, y, 32, 32, kButtons, 43 + 8, 43 + 8));
        }
    }
}

TEST_F(ControlPanelDrawTest, TheHeroPortraitGreysFromTheTopAsTheHeroIsWounded) {
    Start(1024);
    Unit* hero = AddHero(10, 10);
    const int32_t bx = mPanel->HeroRect().x;
    const int32_t by = mPanel->HeroRect().y;
    // The grey rows are the lost share of the 120: 5 of 10 points gives 120 - 60 = 60, and 1 of 10
    // gives 120 - 12 = 108.
    for (const auto& [hitPoints, greyRows] : std::vector<std::pair<int16_t, int32_t>>{{10, 0}, {5, 60}, {1, 108}}) {
        SCOPED_TRACE(hitPoints);
        // The row counts hold only for a maximum of 10, so this stops the test if the unit's
        // current maximum differs from the value set in AddHero.
        ASSERT_EQ(hero->GetMaxHitPoints(kCurrentValue), 10);
        hero->Stats().hitPoints = hitPoints;
        Clear();
        mPanel->Redraw(2);
        mPanel->Draw();
        // Left of the mana column: rows above the line from the grey copy, the rest in colour.
        if (greyRows > 0) {
            EXPECT_TRUE(Shows(bx, by, 80, greyRows, kPortrait, 104, 0));
        }
        EXPECT_TRUE(Shows(bx, by + greyRows, 80, 120 - greyRows, kPortrait, 0, greyRows));
    }
    // A dead hero, and no hero at all, show the no-hero picture.
    hero->Stats().hitPoints = 0;
    Clear();
    mPanel->Redraw(2);
    mPanel->Draw();
    EXPECT_TRUE(Shows(bx, by, 104, 120, kPortrait, 208, 0));
}

TEST_F(ControlPanelDrawTest, TheManaPoolShowsAsAColumnAndDigits) {
    Start(1024);
    AddHero(10, 10);
    const int32_t bx = mPanel->HeroRect().x;
    const int32_t by = mPanel->HeroRect().y;
    struct Case {
        int16_t mana;
        int16_t maxMana;
        int32_t columnRows;
        std::vector<int32_t> digitsLeftToRight;
        int32_t onesX;
    };
    // The column has mana x 20 / maximum rows: 45 of 90 gives 10. The ones digit moves right as
    // digits are added, which keeps the number centred: it starts at 91, 89 or 86 for one, two or
    // three digits.
    const Case cases[] = {
        {7, 20, 7, {7}, 91},
        {120, 120, 20, {1, 2, 0}, 96},
        {45, 90, 10, {4, 5}, 94},
        // Without a maximum: no division by zero, no column.
        {0, 0, 0, {0}, 91},
        // A pool above its maximum keeps the column inside its 20 rows.
        {50, 0, 20, {5, 0}, 94},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mana);
        gPlayerHeroStates[0].mana = c.mana;
        gPlayerHeroStates[0].maxMana = c.maxMana;
        Clear();
        mPanel->Redraw(2);
        mPanel->Draw();
        // The column's foot is fixed at row 52 of the box and it grows upwards. With 7 rows it
        // covers rows 45 to 51 and is cut from rows 87 to 93 of the source, the lowest part of its
        // picture.
        const int32_t columnTop = by + 52 - c.columnRows;
        if (c.columnRows > 0) {
            EXPECT_TRUE(Shows(bx + 85, columnTop, 17, c.columnRows, kSmallIcons, 306, 94 - c.columnRows));
        }
        // Above the column the portrait stays.
        EXPECT_TRUE(Shows(bx + 85, by + 20, 17, 32 - c.columnRows, kPortrait, 85, 20));
        int32_t x = c.onesX - 5 * (static_cast<int32_t>(c.digitsLeftToRight.size()) - 1);
        for (const int32_t digit : c.digitsLeftToRight) {
            EXPECT_TRUE(Shows(bx + x, by + 57, 5, 7, kSmallIcons, 160 + 5 * digit, 33)) << "digit " << digit;
            x += 5;
        }
        // Nothing left of the first digit.
        const int32_t left = c.onesX - 5 * static_cast<int32_t>(c.digitsLeftToRight.size());
        // The portrait showing here proves that no leading zero or extra digit was drawn.
        EXPECT_TRUE(Shows(bx + left, by + 57, 5, 7, kPortrait, left, 57));
    }
}

TEST_F(ControlPanelDrawTest, AHeldQuestShowsItsIconAndTheSecondsLeft) {
    Start(1024);
    AddHero(10, 10);
    const int32_t bx = mPanel->HeroRect().x;
    const int32_t by = mPanel->HeroRect().y;
    gQuestSlots[0].used = 1;
    struct Case {
        int32_t msLeft;
        std::vector<int32_t> digitsLeftToRight;
    };
    // Milliseconds are cut down to whole seconds, not rounded: 125400 shows 125 and 9999 shows 9.
    // A deadline already past shows 0 rather than a negative number.
    for (const Case& c : {Case{125400, {1, 2, 5}}, Case{9999, {9}}, Case{-4000, {0}}}) {
        SCOPED_TRACE(c.msLeft);
        gQuestSlots[0].deadline = gGameTimeMs + c.msLeft;
        Clear();
        mPanel->Redraw(2);
        mPanel->Draw();
        EXPECT_TRUE(Shows(bx + 2, by + 96, 18, 21, kSmallIcons, 260, 19));
        const int32_t count = static_cast<int32_t>(c.digitsLeftToRight.size());
        // The ones digit sits at 18 + 6 x count, so the first digit lands at 24 for any length.
        // For 125 the digits are at 24, 30 and 36, and the portrait has to show again at 42.
        int32_t x = 18 + 6 * count - 6 * (count - 1);
        for (const int32_t digit : c.digitsLeftToRight) {
            EXPECT_TRUE(Shows(bx + x, by + 103, 6, 8, kSmallIcons, 184 + 6 * digit, 25)) << "digit " << digit;
            x += 6;
        }
        EXPECT_TRUE(Shows(bx + x, by + 103, 6, 8, kPortrait, x, 103));
    }
    // Without a quest the portrait shows there.
    gQuestSlots[0].used = 0;
    Clear();
    mPanel->Redraw(2);
    mPanel->Draw();
    EXPECT_TRUE(Shows(bx + 2, by + 96, 18, 21, kPortrait, 2, 96));
}

TEST_F(ControlPanelDrawTest, TheStanceListReplacesTheGridWithItsRows) {
    Start(1024);
    // Gives the first button an icon, so that a grid drawn by mistake would show up in the last
    // check.
    mPanel->SetRawButton(0, 2, true);
    mPanel->ShowStances(2);
    mPanel->Redraw(0);
    Clear();
    mPanel->Draw();
    const int32_t gx = mPanel->ButtonGridRect().x;
    const int32_t gy = mPanel->ButtonGridRect().y;
    for (int32_t row = 0; row < 7; ++row) {
        SCOPED_TRACE(row);
        const int32_t y = gy + 4 + 18 * row;
        if (row == 5) {
            // The gap: the panel picture, restored under the list.
            EXPECT_TRUE(Shows(gx + 4, y, 17, 17, kPanel, gx + 4, y - 618 + 39));
        } else {
            // The source column follows the row number even past the gap, so row 6 reads x 336.
            // The highlighted row takes the lower strip, at y 125 instead of 108.
            EXPECT_TRUE(Shows(gx + 4, y, 17, 17, kSmallIcons, 234 + 17 * row, row == 2 ? 125 : 108));
        }
    }
    // No button of the grid is drawn meanwhile.
    EXPECT_TRUE(Shows(gx + 30, gy + 10, 30, 4, kPanel, gx + 30, gy + 10 - 618 + 39));
}

TEST_F(ControlPanelDrawTest, TheSendResourcesButtonIsDisabledInACampaignEvenWhenHovered) {
    Start(1024);
    struct Case {
        int16_t mode;
        uint8_t look;
        int32_t sourceX;
    };
    // In skirmish the look picks the cell, 41 pixels each. In campaign and tutorial the fourth
    // cell, at 3 x 41 = 123, wins over the look.
    for (const Case& c : {Case{kGameModeSkirmish, 1, 41}, Case{kGameModeSkirmish, 2, 82}, Case{kGameModeCampaign, 1, 123},
                          Case{kGameModeTutorial, 0, 123}}) {
        SCOPED_TRACE(c.mode * 10 + c.look);
        gGameMode = c.mode;
        mPanel->SetSendLook(c.look);
        Clear();
        // No redraw mark is set in this loop, yet the button has to appear on the wiped screen.
        mPanel->Draw();
        EXPECT_TRUE(Shows(714, 628, 41, 41, kSmallButtons, c.sourceX, 0));
    }
}

TEST_F(ControlPanelDrawTest, AHoverBoxObjectThatDiesLeavesTheBoxAtTheNextRedraw) {
    Start(1024);
    Building* building = AddBuilding(1, 8, 8, 2, 2);
    building->Stats().hitPoints = 50;
    building->Stats().maxHitPoints = 100;
    // The panel is given an owner and an id, not a pointer, so it has to look the building up when
    // it draws.
    mPanel->SetHover(1, building->GetId());
    mPanel->Redraw(4);
    Clear();
    mPanel->Draw();
    const int32_t x = 915;
    const int32_t top = 618 + 5;
    // The frame in side 1's colour (index 2, green) inset by 3.
    mDevice->SetDrawColour(0, 200, 0);
    const uint16_t green = mDevice->GetDrawColour();
    // The box is 100x135, so an inset of 3 puts the frame's corners at (3, 3) and (96, 131). The
    // point (27, 109) lies one pixel outside the corner of the hit point bar at (28, 110).
    EXPECT_EQ(Screen(x + 3, top + 3), green);
    EXPECT_EQ(Screen(x + 96, top + 131), green);
    EXPECT_EQ(Screen(x + 27, top + 109), green);
    // Half its hit points: bar look 15 - 50 x 15 / 100 = 8.
    EXPECT_TRUE(Shows(x + 28, top + 110, 44, 7, kUnitFrames, 97, 7 * 8));
    EXPECT_EQ(mPanel->hoverCalls, 0);

    // The building stays in the world and only its hit points reach 0, which is enough for the
    // draw to empty the box, once and with a null object.
    building->Stats().hitPoints = 0;
    mPanel->Redraw(4);
    Clear();
    mPanel->Draw();
    EXPECT_EQ(mPanel->hoverCalls, 1);
    EXPECT_EQ(mPanel->hoverArgument, nullptr);
    // Only the panel picture is left in the box.
    EXPECT_TRUE(Shows(x, top, 100, 135, kPanel, x, 5 + 39));
}

TEST_F(ControlPanelDrawTest, TheFirstMinimapDrawPicksItsLayersBySettings) {
    struct Case {
        int16_t fog;
        uint8_t shroud;
        int16_t state;
    };
    Start(1024);
    for (const Case& c : {Case{1, 1, 14}, Case{2, 0, 13}, Case{0, 0, 15}, Case{0, 1, 12}}) {
        SCOPED_TRACE(c.state);
        gFogSetting = c.fog;
        gShroudSetting = c.shroud;
        // Makes every round a first draw, since the layers are picked when the minimap is created.
        gMinimapCreated = false;
        // 5 is none of the expected states, so the value read back must have been set by the draw.
        mPanel->SetAreaState(1, 5);
        mPanel->Redraw(1);
        mPanel->Draw();
        EXPECT_TRUE(gMinimapCreated);
        EXPECT_EQ(mPanel->AreaState(1), c.state);
        // Drawing the area uses up its redraw mark.
        EXPECT_FALSE(mPanel->RedrawFlag(1));
    }
}

}  // namespace
