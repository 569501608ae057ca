// The message boxes of the world effects: when they show and hide, what they keep, where they
// stand, and that the pixels under them come back exactly.

#include "engine/sprites/SpriteFrameDecoder.h"
#include "map/WorldEffects.h"
#include "rules/SideRecord.h"
#include "tests/map/MapFixture.h"
#include "tests/support/ScopedGameState.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace maptest {
namespace {

// Boxes alone: the object is 200 KB, so it lives on the heap as in a game.
class MessageBoxTest : public ::testing::Test {
    // First of the members: made before SetUp, gone after every other member.
    ScopedGameState mGameState;

protected:
    std::unique_ptr<WorldEffects> mEffects = std::make_unique<WorldEffects>();
    // Looks the pointer up on each use, so it stays right after a test replaces mEffects with a
    // fresh object.
    WorldEffects& fx() { return *mEffects; }

    // Draws frames until the main box hides; the number drawn, at most limit.
    int DrawUntilHidden(int16_t box, int limit) {
        // Counts from 1, so the result is the number of the frame after which the box was gone. A
        // result of limit + 1 means it was still showing.
        for (int frame = 1; frame <= limit; ++frame) {
            fx().DrawMessageBoxes();
            if (!fx().IsMessageBoxShown(box)) return frame;
        }
        return limit + 1;
    }
    // Each question asked while nothing is shown uses up one clear-out frame, so this changes the
    // state it measures. The limit is tested first, so no extra question is asked once it is
    // reached.
    int ActiveCalls(int limit) {
        int calls = 0;
        while (calls < limit && fx().MessageBoxesActive()) ++calls;
        return calls;
    }
};

TEST_F(MessageBoxTest, ABoxHidesAfterItsUnitsOfFramesAndClearsOutForFourCalls) {
    struct Case {
        const char* name;
        int32_t position;
        int32_t units;
        int16_t box;
        int frames;
    };
    // One unit lasts 18 drawn frames, so 5 units make 90. Box numbers -1 and 6 both lead to the
    // main box, and small boxes take no notice of the position, even one as far out as 9.
    const Case cases[] = {
        {"main box at position 2, 2 units", 2, 2, -1, 36},
        {"main box at position 0, 1 unit", 0, 1, kMainMessageBox, 18},
        {"box 6 is the main box", 3, 3, 6, 54},
        {"small box 3, 5 units", 1, 5, 3, 90},
        {"small box 0 ignores a bad position", 9, 1, 0, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object per case keeps the frames and clear-out count of the last case from adding
        // to this one.
        mEffects = std::make_unique<WorldEffects>();
        fx().ShowMessageBox(c.position, c.units, 0, c.box);
        ASSERT_TRUE(fx().IsMessageBoxShown(c.box));
        EXPECT_EQ(fx().MessageFramesLeft(c.box), c.units * 18);
        EXPECT_EQ(DrawUntilHidden(c.box, 1000), c.frames);
        // The count ends at -1, not 0, once the box has hidden itself.
        EXPECT_EQ(fx().MessageFramesLeft(c.box), -1);
        EXPECT_EQ(ActiveCalls(10), 4) << "four clear-out frames, then nothing";
    }
}

TEST_F(MessageBoxTest, ABoxWithoutLimitStaysUntilHidden) {
    // A unit count of -1 means no limit. DrawUntilHidden then runs through its 5000 frames and
    // answers 5001.
    fx().ShowMessageBox(1, -1, 0, kMainMessageBox);
    fx().ShowMessageBox(1, -1, 0, 4);
    EXPECT_GT(DrawUntilHidden(kMainMessageBox, 5000), 5000);
    EXPECT_TRUE(fx().IsMessageBoxShown(4));
    EXPECT_TRUE(fx().MessageBoxesActive()) << "a visible box keeps the view copied whole";
    fx().HideMessageBox(kMainMessageBox);
    fx().HideMessageBox(4);
    EXPECT_FALSE(fx().IsMessageBoxShown(kMainMessageBox));
    EXPECT_FALSE(fx().IsMessageBoxShown(4));
    // Two boxes were hidden, yet there are four clear-out frames and not eight: the count is
    // shared.
    EXPECT_EQ(ActiveCalls(10), 4);
}

TEST_F(MessageBoxTest, AMainPositionOutsideZeroToThreeChangesNothing) {
    fx().SetMessageText("kept", kMainMessageBox);
    for (const int32_t position : {5, 4, -1, 1000}) {
        SCOPED_TRACE(position);
        fx().ShowMessageBox(position, 3, 0, kMainMessageBox);
        EXPECT_FALSE(fx().IsMessageBoxShown());
        // Before a first valid call the position is -1, which a refused call must leave as it is.
        EXPECT_EQ(fx().MainBoxPosition(), -1);
        EXPECT_FALSE(fx().MessageBoxesActive());
    }
    fx().ShowMessageBox(2, 3, 7, kMainMessageBox);
    fx().ShowMessageBox(5, 3, 0, kMainMessageBox);
    EXPECT_EQ(fx().MainBoxPosition(), 2) << "a shown box is not moved by a bad position";
    // The refused call carried colour 0, so finding 7 shows that it was turned down before the
    // colour was stored.
    EXPECT_EQ(fx().MainBoxColour(), 7);
    EXPECT_STREQ(fx().MessageText(), "kept");
}

TEST_F(MessageBoxTest, ColourMinusTwoKeepsTheLastColourAndMinusOneIsAColour) {
    struct Step {
        int16_t colour;
        int16_t expected;
    };
    // The steps run on one object, so each builds on the colour left by the last. The first -2
    // finds the initial 0, and the final one keeps -1 just as it would keep a team number.
    const Step steps[] = {{-2, 0}, {3, 3}, {-2, 3}, {5, 5}, {-1, -1}, {-2, -1}};
    for (const Step& s : steps) {
        fx().ShowMessageBox(1, 1, s.colour, kMainMessageBox);
        EXPECT_EQ(fx().MainBoxColour(), s.expected) << "colour " << s.colour;
    }
    EXPECT_EQ(static_cast<uint16_t>(fx().MainBoxColour()), 0xFFFF) << "-1 has all bits set";
}

TEST_F(MessageBoxTest, TextsGoToTheNamedBoxCutToFortyNine) {
    const std::string longText(60, 'x');
    fx().SetMessageText(longText.c_str(), 2);
    // Numbers 6 and -7 are outside the small boxes and both name the main one, so the second text
    // replaces the first.
    fx().SetMessageText("main", 6);
    fx().SetMessageText("also main", -7);
    // A null text empties the box's line, so it reads back as an empty string and not as null.
    fx().SetMessageText(nullptr, 5);
    EXPECT_EQ(std::string(fx().MessageText(2)), std::string(49, 'x'));
    EXPECT_STREQ(fx().MessageText(kMainMessageBox), "also main");
    EXPECT_STREQ(fx().MessageText(5), "");
    fx().HideMessageBox(2);
    EXPECT_EQ(std::string(fx().MessageText(2)), std::string(49, 'x')) << "hiding keeps the text";
}

// A copy of another's state takes its boxes, chat line, day and night and weather, whatever this
// one showed before.
TEST_F(MessageBoxTest, ACopiedStateShowsWhatTheOtherShows) {
    // The source and the target are given opposing states, such as night against day and different
    // boxes shown, so anything left uncopied shows up below.
    auto source = std::make_unique<WorldEffects>();
    source->SetMessageText("from the source", kMainMessageBox);
    source->ShowMessageBox(2, 3, 5, kMainMessageBox);
    source->SetMessageText("small", 4);
    source->ShowMessageBox(0, 2, 0, 4);
    source->SetNight(true);
    source->StartDawn(2);
    source->StartMediumStorm();

    fx().SetMessageText("old", kMainMessageBox);
    fx().ShowMessageBox(1, -1, 7, kMainMessageBox);
    fx().SetMessageText("old small", 1);
    // This box is shown without a limit in the target alone; the copy has to hide it, not merely
    // add the source's boxes.
    fx().ShowMessageBox(0, -1, 0, 1);
    // The braced list needs one type throughout for the loop to deduce it, hence the int32_t
    // around the letters.
    for (int32_t key : {0, int32_t{'h'}, int32_t{'i'}}) fx().ChatKey(key);
    fx().SetDay(true);

    fx().CopyStateFrom(*source);
    // The boxes cover the cases apart: the main one is shown on both sides, 1 in the target alone,
    // 4 in the source alone, and 0 and 5 on neither.
    for (int16_t box : {kMainMessageBox, int16_t{0}, int16_t{1}, int16_t{4}, int16_t{5}}) {
        SCOPED_TRACE(box);
        EXPECT_STREQ(fx().MessageText(box), source->MessageText(box));
        EXPECT_EQ(fx().IsMessageBoxShown(box), source->IsMessageBoxShown(box));
        EXPECT_EQ(fx().MessageFramesLeft(box), source->MessageFramesLeft(box));
    }
    EXPECT_EQ(fx().MainBoxPosition(), 2);
    EXPECT_EQ(fx().MainBoxColour(), 5);
    EXPECT_FALSE(fx().IsMessageBoxShown(1));
    EXPECT_STREQ(fx().ChatLine(), "");
    EXPECT_EQ(fx().ChatLength(), 0);
    EXPECT_TRUE(fx().IsNight());
    // The dawn was started on the source and is still under way, so the copy must take over a
    // running change and not just the night flag.
    EXPECT_TRUE(fx().IsDayNightTransitionRunning());
    EXPECT_TRUE(fx().IsWeatherActive());
    EXPECT_EQ(fx().WeatherStrengthClass(), source->WeatherStrengthClass());
    EXPECT_EQ(fx().WeatherRollTime(), source->WeatherRollTime());
}

TEST(MessageBoxPlaces, MainAndSmallBoxesStandWhereTheScreenWidthPutsThem) {
    struct Case {
        int32_t position;
        bool wide;
        int32_t x, y;
        int16_t picture;
        int32_t textX;
        bool centred;
    };
    // Positions 0 and 2 are centred on the screen: a 480 wide picture starts at 512 - 240 = 272 or
    // 400 - 240 = 160, a 320 wide one at 352 or 240. Positions 1 and 3 start at x 20 with their
    // text 30 pixels further in. The picture number is 20 plus the position in both widths.
    const Case cases[] = {
        {0, true, 272, 345, 20, 512, true},  {1, true, 20, 480, 21, 50, false}, {2, true, 352, 345, 22, 512, true},
        {3, true, 20, 480, 23, 50, false},   {0, false, 160, 275, 20, 400, true}, {1, false, 20, 380, 21, 50, false},
        {2, false, 240, 275, 22, 400, true}, {3, false, 20, 380, 23, 50, false},
    };
    for (const Case& c : cases) {
        const MessageBoxPlace place = WorldEffects::MainBoxPlace(c.position, c.wide);
        SCOPED_TRACE(std::to_string(c.position) + (c.wide ? " wide" : " narrow"));
        EXPECT_EQ(place.x, c.x);
        EXPECT_EQ(place.y, c.y);
        EXPECT_EQ(place.picture, c.picture);
        EXPECT_EQ(place.textX, c.textX);
        EXPECT_EQ(place.centred, c.centred);
    }
    for (int n = 0; n < kSmallMessageBoxCount; ++n) {
        int32_t x = 0, y = 0;
        WorldEffects::SmallBoxPlace(n, x, y);
        EXPECT_EQ(x, 20);
        // The step of 30 equals the height of a box picture, so small boxes stack without a gap:
        // box 2 stands at y 110.
        EXPECT_EQ(y, 50 + 30 * n);
    }
}

// Boxes drawn into a real back buffer, with pictures of their own: a 480 x 30 picture of team
// entries for positions 0, 1 and 3 and small boxes, 320 x 30 for position 2.
class MessageBoxDrawTest : public MapFixture {
protected:
    void TearDown() override {
        // The boxes go first, while the fixture's device and sprite set they draw with still
        // stand.
        mEffects.reset();
        MapFixture::TearDown();
    }

    void Start(bool wide) {
        StartDevice(wide ? 2 : 1);
        BuildMap(64, 64, wide);
        std::vector<const char*> effects;
        // Twenty filler entries push the four box pictures to entries 20 to 23, the numbers
        // MainBoxPlace returns.
        for (int i = 0; i < 20; ++i) effects.push_back("EZ00");
        for (const char* code : {"ETX0", "ETX1", "ETX2", "ETX3"}) effects.push_back(code);
        AddSprite("EZ00", 1, 8, 8, 1);
        AddSprite("ETX0", 1, 480, 30, kSpriteTeamColourFirst);
        AddSprite("ETX1", 1, 480, 30, kSpriteTeamColourFirst);
        AddSprite("ETX2", 1, 320, 30, kSpriteTeamColourFirst);
        AddSprite("ETX3", 1, 480, 30, kSpriteTeamColourFirst);
        BuildSpriteSet({}, effects);
        // Box pictures are placed by their corner.
        for (int16_t entry = 20; entry < 24; ++entry) {
            AniRecord* record = mSprites->GetMutableRecord(mSprites->GetCategoryIndex(kSpriteCategoryEffects, entry));
            ASSERT_NE(record, nullptr);
            // With the hot spot at zero a picture's top left pixel lands exactly on the place
            // asked for, which the pixel checks below count on.
            record->actions[0].hotSpotX = 0;
            record->actions[0].hotSpotY = 0;
        }
        mEffects = std::make_unique<WorldEffects>();
        gWorldEffects = mEffects.get();
        // A pattern no picture matches, so every drawn pixel shows.
        ASSERT_EQ(Back()->Lock(nullptr, &mDescription), kDisplayOk);
        for (int32_t y = 0; y < Back()->Height(); ++y) {
            // The pitch is in bytes and may exceed the visible width, so the row address is worked
            // out on a byte pointer before the cast to 16-bit pixels.
            auto* row = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(mDescription.pixels) + y * mDescription.pitch);
            for (int32_t x = 0; x < Back()->Width(); ++x) row[x] = static_cast<uint16_t>((x * 7 + y * 13) | 1);
        }
        ASSERT_EQ(Back()->Unlock(nullptr), kDisplayOk);
        // Taken through the same pixel reads as the later comparisons, so the reference and the
        // results are alike in form.
        mPattern = Screen();
    }

    std::vector<uint16_t> Screen() {
        std::vector<uint16_t> out;
        for (int32_t y = 0; y < Back()->Height(); ++y) {
            for (int32_t x = 0; x < Back()->Width(); ++x) out.push_back(BackPixel(x, y));
        }
        return out;
    }
    // Pixels that differ from the pattern inside a rectangle, and outside it.
    std::pair<int, int> Changed(int32_t left, int32_t top, int32_t width, int32_t height) {
        int inside = 0, outside = 0;
        const std::vector<uint16_t> now = Screen();
        for (int32_t y = 0; y < Back()->Height(); ++y) {
            for (int32_t x = 0; x < Back()->Width(); ++x) {
                // Screen stores row after row, so pixel (x, y) is found at y * width + x.
                const size_t i = static_cast<size_t>(y) * Back()->Width() + x;
                if (now[i] == mPattern[i]) continue;
                const bool in = x >= left && x < left + width && y >= top && y < top + height;
                (in ? inside : outside)++;
            }
        }
        return {inside, outside};
    }

    // A 480 x 30 box drawn there and nowhere else (a drawn pixel may match the pattern by chance).
    void ExpectCovered(int32_t left, int32_t top) {
        const auto [inside, outside] = Changed(left, top, 480, 30);
        // Nine tenths of the 14400 pixels, 12960, must differ; the rest leaves room for chance
        // matches. Outside the box no difference is allowed.
        EXPECT_GT(inside, 480 * 30 * 9 / 10);
        EXPECT_EQ(outside, 0);
    }

    SurfaceDescription mDescription{};
    std::unique_ptr<WorldEffects> mEffects;
    std::vector<uint16_t> mPattern;
};

TEST_F(MessageBoxDrawTest, DrawnBoxesCoverTheirPlaceAndRestoringPutsBackEveryPixel) {
    Start(true);
    ASSERT_TRUE(mEffects->IsWide());
    // Small box n takes its colour from side n, so side 2 is given colour 4 before box 2 is drawn.
    gSides[2].colour = 4;
    mEffects->SetMessageText("a notice", kMainMessageBox);
    mEffects->ShowMessageBox(2, 1, 3, kMainMessageBox);
    mEffects->ShowMessageBox(0, -1, 0, 2);
    mEffects->DrawMessageBoxes();
    EXPECT_EQ(BackPixel(352, 345), gTeamColours[3][0]) << "the main box in its colour's team row";
    // The last pixel of the 320 by 30 picture: 352 + 319 = 671 and 345 + 29 = 374. The next column
    // must no longer be box.
    EXPECT_EQ(BackPixel(671, 374), gTeamColours[3][0]);
    EXPECT_NE(BackPixel(672, 345), gTeamColours[3][0]) << "position 2's picture is 320 wide";
    EXPECT_EQ(BackPixel(20, 110), gTeamColours[4][0]) << "small box 2 in its player's colour, at y 110";
    mEffects->RestoreUnderMessageBoxes();
    // The whole screen is compared, so the text drawn over the main box has to be gone as well.
    EXPECT_TRUE(Screen() == mPattern);
}

TEST_F(MessageBoxDrawTest, MovingAVisibleBoxRestoresTheOldPlaceAndDrawsAtTheNew) {
    Start(false);
    mEffects->ShowMessageBox(0, -1, 1, kMainMessageBox);
    mEffects->DrawMessageBoxes();
    ExpectCovered(160, 275);
    // The box moves while its old image is still on the buffer. Restoring afterwards must use the
    // place where the pixels were saved, (160, 275), and not the new one at (20, 380).
    mEffects->ShowMessageBox(1, -1, -2, kMainMessageBox);
    mEffects->RestoreUnderMessageBoxes();
    EXPECT_TRUE(Screen() == mPattern) << "the strip went back where it was taken";
    mEffects->DrawMessageBoxes();
    ExpectCovered(20, 380);
    EXPECT_EQ(BackPixel(20, 380), gTeamColours[1][0]) << "-2 kept colour 1";
    mEffects->RestoreUnderMessageBoxes();
    EXPECT_TRUE(Screen() == mPattern);
}

TEST_F(MessageBoxDrawTest, ColourMinusOneNamesNoTeamRow) {
    Start(false);
    mEffects->ShowMessageBox(1, -1, 5, kMainMessageBox);
    mEffects->DrawMessageBoxes();
    // Read before the restore puts the pattern back; the point lies 10 pixels inside the box on
    // both axes.
    const uint16_t team = BackPixel(30, 390);
    mEffects->RestoreUnderMessageBoxes();
    mEffects->ShowMessageBox(1, -1, -1, kMainMessageBox);
    mEffects->DrawMessageBoxes();
    EXPECT_EQ(team, gTeamColours[5][0]);
    // For -1 no exact colour is expected, just a pixel that differs from the pattern. The index
    // uses 800 because the narrow screen is that wide.
    EXPECT_NE(BackPixel(30, 390), mPattern[390u * 800 + 30]) << "the box is drawn";
    EXPECT_EQ(Changed(20, 380, 480, 30).second, 0);
}

}  // namespace
}  // namespace maptest
