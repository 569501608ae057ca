// The options screen in the running game: rows, the provider list, accept and cancel, the
// notice about high resolution and the credits roll.

#include "audio/MusicManager.h"
#include "audio/SoundSystem.h"
#include "audio/VideoClip.h"
#include "engine/core/GameText.h"
#include "engine/core/Options.h"
#include "frontend/OptionRows.h"
#include "frontend/OptionsScreen.h"
#include "platform/sound/SoundDriver.h"
#include "tests/frontend/RunningGame.h"

#include <cstring>

namespace {

// The helpers click at fixed pixel positions, so they depend on the dialog's layout in the 800
// pixel wide game screen. When a button moves, change the position here; the Credits and Replay
// intro clicks are written out in their own cases.
class OptionsScreenTest : public RunningGame {
protected:
    // The 1500 ms run on the fake clock and give the menu time to hand over to the screen.
    // ASSERT_TRUE in a helper returns from the helper alone, so a case carries on after a failure
    // here.
    void OpenOptions() {
        Click(MenuButtonX(kChoiceOptions), kStripY);
        Pump(1500);
        ASSERT_TRUE(OptionsScreen::IsOpen());
    }
    // The middle of a row's button (rows 0-7 left, 8-16 right).
    void ClickRow(int32_t row) {
        // The left column has an even step of 26 pixels, so row 3 starts at 110 + 78 = 188. The
        // right column has wider gaps, from 162 to 200 and from 304 to 342, and therefore needs a
        // table.
        static const int kRightY[] = {110, 136, 162, 200, 226, 252, 278, 304, 342};
        const int x = row <= kRowUnitVoices + 1 ? 260 : 570;
        const int y = row <= kRowEax ? 110 + 26 * row : kRightY[row - kRowTooltipLevel];
        Click(x, y + 10);
    }
    void ClickCancel() { Click(640, 480); }
    void ClickAccept() { Click(500, 480); }
    // Reads the file itself and not gOptions, so a case can tell a changed setting from a saved
    // one.
    std::string StoredOptions() const { return mUser.Read("Options.dat"); }
    // Two blocks are compared by their encoded bytes, which checks everything Encode writes at
    // once and leaves struct padding out of it.
    static std::string Image(const OptionsBlock& block) {
        uint8_t image[kOptionsFileSize];
        block.Encode(image);
        return std::string(reinterpret_cast<const char*>(image), kOptionsFileSize);
    }
};

}  // namespace

TEST_F(OptionsScreenTest, RowsChangeTheOptionsAndAcceptKeepsThem) {
    Start();
    OpenOptions();
    const OptionsBlock before = gOptions;
    EXPECT_EQ(gOptions.soundVolume, 120);
    // The volume wraps round: the click at 120 gives 0, and the next one gives the first audible
    // step, 29, which the label calls "low".
    ClickRow(kRowSoundVolume);
    EXPECT_EQ(gOptions.soundVolume, 0);
    ClickRow(kRowSoundVolume);
    EXPECT_EQ(gOptions.soundVolume, 29);
    ClickRow(kRowScrollSpeed);
    EXPECT_EQ(gOptions.scrollSpeed, before.scrollSpeed + 1);
    ClickRow(kRowMouseStyle);
    EXPECT_EQ(gOptions.mouseCommandStyle, 0);
    EXPECT_NE(std::string(OptionsScreen::RowLabel(kRowSoundVolume)).find("low"), std::string::npos)
        << OptionsScreen::RowLabel(kRowSoundVolume);
    // Only accept and cancel write the file.
    EXPECT_EQ(StoredOptions(), Image(before));
    // The clicked values must survive the screen closing: the file is compared with the live block
    // after the menu is back.
    ClickAccept();
    Pump(1500);
    EXPECT_TRUE(MenuOpen());
    EXPECT_EQ(StoredOptions(), Image(gOptions));
    EXPECT_EQ(gOptions.soundVolume, 29);
    EXPECT_EQ(gOptions.mouseCommandStyle, 0);
}

TEST_F(OptionsScreenTest, CancelPutsBackWhatTheScreenPreviewed) {
    Start();
    OpenOptions();
    const OptionsBlock before = gOptions;
    for (int i = 0; i < 4; ++i) ClickRow(kRowBrightness);
    EXPECT_EQ(gOptions.brightness, 4);
    uint16_t red = 0, green = 0, blue = 0;
    gGraphics->GetGamma(&red, &green, &blue);
    // The preview takes 12287 off full scale for each level, so level 4 gives 65535 - 49148 =
    // 16387. The check after the cancel uses 8191 for each level, so the two formulas agree at
    // level 0 alone.
    EXPECT_EQ(red, 65535 - 12287 * 4);
    ClickRow(kRowMusicVolume);
    EXPECT_EQ(gOptions.musicVolume, before.musicVolume + 1);
    // This change has no check of its own; the comparison of whole images after the cancel covers
    // it.
    ClickRow(kRowGameSpeed);
    ClickCancel();
    Pump(1500);
    EXPECT_TRUE(MenuOpen());
    EXPECT_EQ(Image(gOptions), Image(before));
    EXPECT_EQ(StoredOptions(), Image(before));
    // Brightness comes back with the start-up formula.
    gGraphics->GetGamma(&red, &green, &blue);
    EXPECT_EQ(red, 65535 - 8191 * before.brightness);
}

// Escape is the screen's Cancel and Enter its Accept; on the notice and the credits roll, which
// stand over the rows, the key goes to them alone.
TEST_F(OptionsScreenTest, EscapeCancelsAndEnterAcceptsOnlyWhatStandsOnTop) {
    OptionsBlock saved = Options::Defaults(233);
    // This block replaces the one SetUp saved, so the count of 2 has to be set again for start-up
    // to go to the menu. The file must be written before Start.
    saved.introCount = 2;
    WriteOptions(saved);
    Start();
    OpenOptions();
    ClickRow(kRowHighResolution);
    ASSERT_TRUE(DialogOpen(kHiResNoticeDialog));
    // Key pumps just 40 ms, so the notice has to close at once and not after a transition.
    Key(kVkReturn);
    EXPECT_FALSE(DialogOpen(kHiResNoticeDialog));
    ASSERT_TRUE(OptionsScreen::IsOpen()) << "Enter closed the notice, not the screen";
    Click(310, 480);  // Credits
    ASSERT_TRUE(OptionsScreen::IsCreditsRolling());
    Key(kVkEscape);
    EXPECT_FALSE(OptionsScreen::IsCreditsRolling());
    ASSERT_TRUE(OptionsScreen::IsOpen()) << "Escape ended the roll, not the screen";

    ClickRow(kRowBloodEffects);
    // With the notice and the roll gone, the same key now reaches the screen itself and accepts.
    Key(kVkReturn);
    Pump(1500);
    EXPECT_FALSE(OptionsScreen::IsOpen());
    ASSERT_TRUE(MenuOpen());
    EXPECT_EQ(gOptions.highResolution, 1);
    // The accepted value is the baseline for the second half. It must differ from the saved one,
    // or the later check could not tell a return to the accepted value from a return to the first
    // file.
    const uint8_t accepted = gOptions.bloodEffects;
    EXPECT_NE(accepted, saved.bloodEffects);

    OpenOptions();
    ClickRow(kRowBloodEffects);
    // Makes sure there is a change for Escape to undo.
    ASSERT_NE(gOptions.bloodEffects, accepted);
    Key(kVkEscape);
    Pump(1500);
    EXPECT_FALSE(OptionsScreen::IsOpen());
    EXPECT_TRUE(MenuOpen());
    EXPECT_EQ(gOptions.bloodEffects, accepted);
}

TEST_F(OptionsScreenTest, SoundRowsFollowTheProviderAndEax) {
    OptionsBlock saved = Options::Defaults(500);
    saved.introCount = 2;
    saved.sound3d = 1;
    saved.eaxEnabled = 1;
    // The name matches no provider on offer, which forces the fallback when the screen opens.
    std::strcpy(saved.providerName, "A provider that is gone");
    WriteOptions(saved);
    Start();
    OpenOptions();
    // The chosen provider is not offered: the fallback takes its place and is written.
    EXPECT_STREQ(gOptions.providerName, kSoftwareProviderName);
    EXPECT_EQ(gOptions.eaxEnabled, 0);
    // The string StoredOptions returns is a temporary that lives until the end of this statement,
    // long enough for Decode to read its bytes.
    OptionsBlock stored = OptionsBlock::Decode(reinterpret_cast<const uint8_t*>(StoredOptions().data()));
    EXPECT_STREQ(stored.providerName, kSoftwareProviderName);
    EXPECT_EQ(OptionsScreen::Providers().count, 1);

    // The fallback has already cleared this flag, so it is set by hand to show that turning 3D
    // sound off clears it as well.
    gOptions.eaxEnabled = 1;
    ClickRow(kRowSound3d);
    EXPECT_EQ(gOptions.sound3d, 0);
    EXPECT_EQ(gOptions.eaxEnabled, 0);
    ClickRow(kRowSound3d);
    EXPECT_EQ(gOptions.sound3d, 1);
}

TEST_F(OptionsScreenTest, ProviderListWithSoundOffSaysSoOnceAndKeepsTheChoice) {
    OptionsBlock saved = Options::Defaults(500);
    saved.introCount = 2;
    saved.sound3d = 1;
    std::strcpy(saved.providerName, kSoftwareProviderName);
    WriteOptions(saved);
    Start("NOSOUND");
    OpenOptions();
    // Opened with 3D sound on, and again after turning it off and on.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const DialogControl* list = gInterface->FindControl(kOptionsDialog, kProviderList, 0);
        ASSERT_NE(list, nullptr);
        // Exactly one item must be there in both rounds: a refill that added the message without
        // emptying the list would show two in the second.
        ASSERT_EQ(list->itemCount, 1);
        EXPECT_STREQ(list->items[0].data(), GetGameText(1076));
        EXPECT_STREQ(gOptions.providerName, kSoftwareProviderName);
        // Off and on again, so the next round looks at a list that was filled anew while the
        // setting ends as it began.
        ClickRow(kRowSound3d);
        ClickRow(kRowSound3d);
        EXPECT_EQ(gOptions.sound3d, 1);
    }
    OptionsBlock stored = OptionsBlock::Decode(reinterpret_cast<const uint8_t*>(StoredOptions().data()));
    EXPECT_STREQ(stored.providerName, kSoftwareProviderName);
}

TEST_F(OptionsScreenTest, ReplayIntroPlaysTheKitsFilmAloneAndComesBack) {
    Start();
    OpenOptions();
    Click(170, 480);  // Replay intro
    // Long enough for the film to start, and short enough that it is still playing for the checks
    // below.
    Pump(200);
    ASSERT_NE(gVideoClips, nullptr) << "the kit has no intro film";
    EXPECT_EQ(std::string(gVideoClips->clip->GetFileName()), "VIDEO\\SkarnholdIntro.bik");
    EXPECT_EQ(gGraphics->GetWidth(), 640);
    // The rows do not stand over the film.
    EXPECT_EQ(gInterface->GetDialog(kOptionsDialog)->shown, 0);
    // Outlasts the kit's film; the end of the clip then brings back the 800 pixel mode and the
    // screen.
    Pump(10000);
    EXPECT_EQ(gVideoClips, nullptr);
    EXPECT_EQ(gGraphics->GetWidth(), 800);
    ASSERT_TRUE(OptionsScreen::IsOpen());
    EXPECT_EQ(gInterface->GetDialog(kOptionsDialog)->shown, 1);
}

// A lit (hovered or pressed) row keeps the size of its text, and each brightness level has a word.
TEST_F(OptionsScreenTest, RowsKeepTheirSizeWhenLitAndBrightnessLevelsHaveWords) {
    Start();
    OpenOptions();
    for (int32_t row = 0; row < kOptionRowCount; ++row) {
        SCOPED_TRACE(OptionsScreen::RowLabel(row));
        const ControlTemplate* button = gInterface->FindControlTemplate(OptionRowControl(row));
        ASSERT_NE(button, nullptr);
        const char* label = OptionsScreen::RowLabel(row);
        const int32_t normal = button->fontNormal;
        const int32_t lit = button->fontHover;
        // Hovering swaps the font, so both fonts must measure the label alike or the row would
        // jump under the pointer.
        EXPECT_EQ(gGraphics->GetTextWidth(lit, label), gGraphics->GetTextWidth(normal, label));
        EXPECT_EQ(gGraphics->GetLineHeight(lit, label), gGraphics->GetLineHeight(normal, label));
    }
    // The counter only counts clicks; the row steps the brightness itself, and the label is
    // checked after each step for the bracket that opens its word.
    for (int level = 0; level < 5; ++level) {
        ClickRow(kRowBrightness);
        SCOPED_TRACE(OptionsScreen::RowLabel(kRowBrightness));
        EXPECT_NE(std::string(OptionsScreen::RowLabel(kRowBrightness)).find(" ("), std::string::npos);
    }
}

TEST_F(OptionsScreenTest, ReducedSoundRefusesTheSoundRows) {
    Start("SIMPLESOUND");
    OpenOptions();
    const OptionsBlock before = gOptions;
    // Comparing the whole block afterwards shows that the refused clicks changed no other setting
    // either.
    for (int32_t row : {kRowSound3d, kRowTerrainAmbience, kRowEax}) ClickRow(row);
    EXPECT_EQ(Image(gOptions), Image(before));
    ClickRow(kRowUnitVoices);
    // The row is a switch: 1 becomes 0, and another value becomes 1.
    EXPECT_EQ(gOptions.unitVoices, before.unitVoices == 1 ? 0 : 1);
}

TEST_F(OptionsScreenTest, TurningHighResolutionOnShowsTheNotice) {
    OptionsBlock saved = Options::Defaults(233);
    saved.introCount = 2;
    WriteOptions(saved);
    Start();
    OpenOptions();
    EXPECT_FALSE(DialogOpen(kHiResNoticeDialog));
    ClickRow(kRowHighResolution);
    EXPECT_EQ(gOptions.highResolution, 1);
    EXPECT_TRUE(DialogOpen(kHiResNoticeDialog));
    EXPECT_FALSE(OptionsScreen::IsInputEnabled());
    // While the notice is up the rows take no clicks.
    ClickRow(kRowBloodEffects);
    EXPECT_EQ(gOptions.bloodEffects, saved.bloodEffects);
    // The click lands at 365, 310 and dismisses the notice, which gives input back to the rows.
    Click(100 + 265, 150 + 160);
    EXPECT_FALSE(DialogOpen(kHiResNoticeDialog));
    EXPECT_TRUE(OptionsScreen::IsInputEnabled());
}

TEST_F(OptionsScreenTest, CreditsRollTheirGroupsAndEnd) {
    Start();
    OpenOptions();
    Click(310, 480);
    ASSERT_TRUE(OptionsScreen::IsCreditsRolling());
    EXPECT_FALSE(OptionsScreen::IsInputEnabled());
    EXPECT_TRUE(DialogOpen(kCreditsDialog));
    // A group waits 1.8 s, shows for 3.6 s and fades out over 2 s; the kit's credits hold four.
    Pump(4 * 7400 + 6000);
    EXPECT_FALSE(OptionsScreen::IsCreditsRolling());
    EXPECT_FALSE(DialogOpen(kCreditsDialog));
    EXPECT_TRUE(OptionsScreen::IsInputEnabled());

    // A click ends the roll at once.
    Click(310, 480);
    ASSERT_TRUE(OptionsScreen::IsCreditsRolling());
    // Three seconds in, the first group is on show (1.8 s to 5.4 s), so the click interrupts a
    // roll that is well under way.
    Pump(3000);
    Click(400, 300);
    EXPECT_FALSE(OptionsScreen::IsCreditsRolling());
    EXPECT_TRUE(OptionsScreen::IsInputEnabled());
}

TEST_F(OptionsScreenTest, MissingCreditsEndAtOnce) {
    // Start-up needs the file (it tells the language); the roll must do without it.
    Start();
    OpenOptions();
    // remove returns false when there was no such file, so the assert also shows that the path is
    // the right one.
    ASSERT_TRUE(std::filesystem::remove(mData.Native("English/Credits.txt")));
    Click(310, 480);
    EXPECT_FALSE(OptionsScreen::IsCreditsRolling());
    EXPECT_FALSE(DialogOpen(kCreditsDialog));
    EXPECT_TRUE(OptionsScreen::IsInputEnabled());
}
