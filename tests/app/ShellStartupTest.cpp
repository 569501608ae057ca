// The start-up sequence run inside the test process: PrepareStartup and CreateSubsystems on a
// linked copy of the content kit's data folder, then ShutdownSubsystems.

#include "app/AppShell.h"
#include "app/CursorFeedback.h"
#include "app/MainWindowProc.h"
#include "app/StartupError.h"
#include "app/TranslateInterfaceInput.h"
#include "audio/GameSoundSets.h"
#include "audio/MusicManager.h"
#include "audio/SoundSystem.h"
#include "audio/VideoClip.h"
#include "engine/archive/ArchiveManager.h"
#include "engine/core/GameClock.h"
#include "engine/core/GameText.h"
#include "engine/core/Options.h"
#include "engine/core/ProcessorDetection.h"
#include "engine/core/ShellState.h"
#include "engine/gfx/GraphicsDevice.h"
#include "engine/ui/InterfaceManager.h"
#include "gameui/ControlPanel.h"
#include "gameui/TooltipLevel.h"
#include "map/Map.h"
#include "net/NetSession.h"
#include "platform/display/DisplayDevice.h"
#include "platform/display/FrontBuffer.h"
#include "platform/PlatformConfig.h"
#include "platform/sound/SoundDriver.h"
#include "platform/video/TestClipWriter.h"
#include "platform/video/VideoDecoder.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/PlatformClock.h"
#include "platform/win/PlatformWindow.h"
#include "rules/GameDataLoader.h"
#include "scenario/GameMode.h"
#include "tests/support/HeadlessShell.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int32_t kTitleScreen = 0;
constexpr int32_t kTitleDialog = 209;
constexpr int kStepMs = 100;
// Far more clock steps than the test clips last; a clip still open after them never ends.
constexpr int kMaxSteps = 200;

std::string Encoded(const OptionsBlock& block) {
    uint8_t image[kOptionsFileSize];
    block.Encode(image);
    return std::string(reinterpret_cast<const char*>(image), kOptionsFileSize);
}

// The defaults this machine gets when no options file exists.
OptionsBlock MachineDefaults() {
    int32_t family = 0;
    int32_t speed = 0;
    uint8_t mmx = 0;
    (void)DetectProcessor(&family, &speed, &mmx);
    return Options::Defaults(speed);
}

// Options a player might have saved: every sound choice on, the fastest speed, quiet tooltips,
// the intro seen twice (so start-up goes straight to the menu).
OptionsBlock SavedOptions() {
    OptionsBlock block = Options::Defaults(500);
    block.sound3d = 1;
    block.eaxEnabled = 1;
    block.eaxAvailable = 1;
    block.terrainAmbience = 1;
    block.unitMoveLoop = 1;
    std::strcpy(block.providerName, kSoftwareProviderName);
    block.gameSpeed = 4;
    block.tooltipLevel = 0;
    block.introCount = 2;
    return block;
}

// The shell globals start-up and the clips change, saved at set-up and put back after each run.
struct ShellGlobals {
    OptionsBlock options = gOptions;
    int16_t introPlays = gIntroPlays;
    int16_t gameSpeed = gGameSpeed;
    int16_t tooltipLevel = gTooltipLevel;
    int16_t gameMode = gGameMode;
    int gameFrameEnabled = gGameFrameEnabled;
    int interfaceTickCount = gInterfaceTickCount;
    int heroFacesArchive = gHeroFacesArchive;
    uint8_t lobbyLaunched = gLobbyLaunched;
    uint8_t firstKeyDown = gFirstKeyDown;
    int32_t keyModifiers = gKeyModifiers;
    const char* commandLine = gCommandLine;
    LoadGameSoundsHook loadGameSounds = gLoadGameSoundsHook;

    void Restore() const {
        gOptions = options;
        gIntroPlays = introPlays;
        gGameSpeed = gameSpeed;
        gTooltipLevel = tooltipLevel;
        gGameMode = gameMode;
        gGameFrameEnabled = gameFrameEnabled;
        gInterfaceTickCount = interfaceTickCount;
        gHeroFacesArchive = heroFacesArchive;
        gLobbyLaunched = lobbyLaunched;
        gFirstKeyDown = firstKeyDown;
        gKeyModifiers = keyModifiers;
        gCommandLine = commandLine;
        gLoadGameSoundsHook = loadGameSounds;
        gMusicBusy = 0;
        gFrameDue.store(0);
        gAppClosing.store(0);
        gRedrawPending = 0;
        gRedrawCountdown = 0;
        gSecondRedrawPending = 0;
        gSecondRedrawCountdown = 0;
        ResetShellState();
        ClearStartupError();
        ResetSoundSetState();
        ResetVideoSystem();
        VideoDecoder::SetSoundDriver(nullptr);
    }
};

class ShellStartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        mShell.emplace(mQueue, mClock);
        mGlobals.Restore();
        FreshFolders();
    }

    void TearDown() override {
        Stop();
        mRoots.reset();
        mGlobals.Restore();
        mShell.reset();
    }

    // New data, user and log folders: the data folder links every file of the kit except those
    // left out, so a test can take files away or replace them without touching the kit.
    void FreshFolders(const std::set<std::string>& leaveOut = {}) {
        mRoots.reset();
        mData = std::make_unique<TempFolder>();
        mUser = std::make_unique<TempFolder>();
        mLogs = std::make_unique<TempFolder>();
        ASSERT_TRUE(LinkGameDataInto(*mData, leaveOut)) << GameDataFolder() << " is missing; build the gamedata target";
        gPlatformConfig.messageBoxLog = mLogs->Native("boxes.log");
    }

    // Puts a real file in place of the kit's link.
    void ReplaceDataFile(const std::string& relative, const std::string& bytes) {
        std::error_code error;
        fs::remove(mData->Native(relative), error);
        mData->Write(relative, bytes);
    }

    std::string KitFile(const std::string& relative) const {
        const std::vector<uint8_t> bytes = ReadNativeFile(GameDataFolder() + "/" + relative);
        return std::string(bytes.begin(), bytes.end());
    }

    void WriteOptionsFile(const std::string& image) { mUser->Write("Options.dat", image); }
    void WriteOptionsFile(const OptionsBlock& block) { WriteOptionsFile(Encoded(block)); }
    // Writes land in the user folder; empty when there is no options file.
    std::string StoredOptions() const { return mUser->Exists("Options.dat") ? mUser->Read("Options.dat") : ""; }

    // Small clips in the folder the game reads its videos from.
    void WriteMovies() {
        WriteClip("VIDEO/TVK_Logo.bik", {0xFF0000, 0xFF0000});
        WriteClip("VIDEO/SkarnholdIntro.bik", {0x00FF00, 0x0000FF, 0x00FF00});
    }

    void WriteClip(const std::string& relative, const std::vector<uint32_t>& colours) {
        TestClipRecipe recipe;
        recipe.frameColours = colours;
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(TestClipWriter::Write(recipe, &bytes));
        mData->Write(relative, std::string(bytes.begin(), bytes.end()));
    }

    // The result of CreateSubsystems; PrepareStartup must pass first.
    int Start(const char* commandLine = "") {
        mRoots = std::make_unique<ScopedFileRoots>(mData->Path(), mUser->Path());
        gCommandLine = commandLine;
        if (PrepareStartup() != 0) {
            ADD_FAILURE() << "PrepareStartup refused to start";
            return -2;
        }
        mStarted = true;
        return CreateSubsystems();
    }

    // Shuts down what a start made and puts every shell global back.
    void Stop() {
        if (!mStarted) return;
        mStarted = false;
        EXPECT_EQ(ShutdownSubsystems(), 0);
        EXPECT_EQ(gNetSession, nullptr);
        EXPECT_EQ(gArchives, nullptr);
        EXPECT_EQ(gGraphics, nullptr);
        EXPECT_EQ(gInterface, nullptr);
        EXPECT_EQ(gSoundSystem, nullptr);
        EXPECT_EQ(gMusic, nullptr);
        EXPECT_EQ(gMainWindow, 0u);
        EXPECT_EQ(gFrameTimerId, 0);
        EXPECT_EQ(gVideoClips, nullptr);
        EXPECT_EQ(gGameTextCount, 0);
        EXPECT_TRUE(PlatformSystemKeysEnabled());
        mGlobals.Restore();
    }

    bool MainMenuOpen() const {
        return gInterface && gInterface->IsScreenOpen() && gInterface->GetScreenNumber() == kTitleScreen &&
               gInterface->IsDialogOpen(kTitleDialog);
    }

    static std::string PlayingClip() {
        return gVideoClips && gVideoClips->clip->IsPlaying() ? gVideoClips->clip->GetFileName() : "";
    }

    // What a player does to the clip on screen: Escape through the window, or waiting.
    void SkipClip() { (void)MainWindowProc(gMainWindow, kWmKeyDown, kVkEscape, 0); }
    void WatchClipToItsEnd() {
        const std::string clip = PlayingClip();
        for (int step = 0; step < kMaxSteps && PlayingClip() == clip; ++step) {
            mClock.Advance(kStepMs);
            RunIdle();
        }
    }

    std::string MessageBoxes() const { return mLogs->Exists("boxes.log") ? mLogs->Read("boxes.log") : ""; }

    FakeClock mClock;
    MessageQueue mQueue;
    std::optional<HeadlessShell> mShell;
    ShellGlobals mGlobals;
    std::unique_ptr<TempFolder> mData;
    std::unique_ptr<TempFolder> mUser;
    std::unique_ptr<TempFolder> mLogs;
    std::unique_ptr<ScopedFileRoots> mRoots;
    bool mStarted = false;
};

}  // namespace

TEST_F(ShellStartupTest, MissingOptionsGetTheDefaultsAndAnExistingFileIsReadAsItIs) {
    ASSERT_EQ(Start(), 0);
    const OptionsBlock defaults = MachineDefaults();
    EXPECT_EQ(Encoded(gOptions), Encoded(defaults));
    EXPECT_EQ(StoredOptions(), Encoded(defaults));
    EXPECT_EQ(gGameSpeed, defaults.gameSpeed + 1);
    EXPECT_EQ(gTooltipLevel, defaults.tooltipLevel);
    EXPECT_EQ(gIntroPlays, 0);
    EXPECT_EQ(MessageBoxes(), "");
    EXPECT_FALSE(PlatformSystemKeysEnabled());
    Stop();

    FreshFolders();
    const OptionsBlock saved = SavedOptions();
    WriteOptionsFile(saved);
    ASSERT_EQ(Start(), 0);
    EXPECT_EQ(Encoded(gOptions), Encoded(saved));
    EXPECT_EQ(StoredOptions(), Encoded(saved));
    EXPECT_EQ(gGameSpeed, 5);
    EXPECT_EQ(gTooltipLevel, 0);
    EXPECT_EQ(gIntroPlays, 2);
    // The saved sound choice reaches the sound layer.
    ASSERT_NE(gSoundSystem, nullptr);
    EXPECT_EQ(gSoundSystem->GetCurrentProvider(), kSoftwareProvider);
}

TEST_F(ShellStartupTest, SimpleSoundClearsTheSavedSoundChoicesOnly) {
    const OptionsBlock saved = SavedOptions();

    WriteOptionsFile(saved);
    ASSERT_EQ(Start("simplesound"), 0);
    EXPECT_EQ(gSimpleSound, 1);
    EXPECT_EQ(gOptions.sound3d, 0);
    EXPECT_EQ(gOptions.eaxEnabled, 0);
    EXPECT_EQ(gOptions.eaxAvailable, 0);
    EXPECT_EQ(gOptions.terrainAmbience, 0);
    EXPECT_STREQ(gOptions.providerName, "");
    // Everything else stays as saved, the file too; the name is emptied by its first byte.
    OptionsBlock expected = saved;
    expected.sound3d = expected.eaxEnabled = expected.eaxAvailable = expected.terrainAmbience = 0;
    expected.providerName[0] = '\0';
    EXPECT_EQ(Encoded(gOptions), Encoded(expected));
    EXPECT_EQ(StoredOptions(), Encoded(saved));
    ASSERT_NE(gSoundSystem, nullptr);
    EXPECT_EQ(gSoundSystem->GetCurrentProvider(), 0);
    Stop();

    // Without a file the defaults are written untouched; the menu reads them back as it reads
    // any file, so the same choices are cleared in memory.
    FreshFolders();
    ASSERT_EQ(Start("SIMPLESOUND"), 0);
    EXPECT_EQ(gSimpleSound, 1);
    OptionsBlock reduced = MachineDefaults();
    reduced.sound3d = reduced.eaxEnabled = reduced.eaxAvailable = reduced.terrainAmbience = 0;
    reduced.providerName[0] = '\0';
    EXPECT_EQ(Encoded(gOptions), Encoded(reduced));
    EXPECT_EQ(StoredOptions(), Encoded(MachineDefaults()));
}

TEST_F(ShellStartupTest, DamagedOptionsFileStillStarts) {
    const OptionsBlock saved = SavedOptions();
    const OptionsBlock defaults = MachineDefaults();

    // A short file keeps what it holds; the rest comes from the defaults.
    WriteOptionsFile(Encoded(saved).substr(0, 100));
    ASSERT_EQ(Start(), 0);
    EXPECT_EQ(gOptions.gameSpeed, saved.gameSpeed);
    EXPECT_STREQ(gOptions.providerName, saved.providerName);
    EXPECT_EQ(gOptions.introCount, defaults.introCount);
    EXPECT_EQ(gOptions.difficulty, defaults.difficulty);
    EXPECT_EQ(gOptions.mouseCommandStyle, defaults.mouseCommandStyle);
    Stop();

    // A provider name filling its whole field is cut, not read past.
    FreshFolders();
    std::string image = Encoded(saved);
    image.replace(32, 256, std::string(256, 'S'));
    WriteOptionsFile(image);
    ASSERT_EQ(Start(), 0);
    EXPECT_EQ(std::strlen(gOptions.providerName), sizeof gOptions.providerName - 1);
    EXPECT_EQ(gOptions.introCount, saved.introCount);
    ASSERT_NE(gSoundSystem, nullptr);
    EXPECT_EQ(gSoundSystem->GetCurrentProvider(), 0);
}

TEST_F(ShellStartupTest, BrightnessSettingSetsTheDeviceGamma) {
    struct Case {
        int16_t brightness;
        uint16_t gamma;
    };
    // Settings outside 0-8 come from a damaged file and are held to the range.
    const Case cases[] = {{0, 65535}, {1, 57344}, {7, 8198}, {8, 7}, {9, 7}, {300, 7}, {-1, 65535}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.brightness);
        FreshFolders();
        OptionsBlock saved = SavedOptions();
        saved.brightness = c.brightness;
        WriteOptionsFile(saved);
        ASSERT_EQ(Start(), 0);
        uint16_t red = 0, green = 0, blue = 0;
        gGraphics->GetGamma(&red, &green, &blue);
        EXPECT_EQ(red, c.gamma);
        EXPECT_EQ(green, c.gamma);
        EXPECT_EQ(blue, c.gamma);
        // The level reached the display's ramp, not just the device's record of it.
        FrontBuffer* front = gGraphics->GetDirectDraw()->Front();
        ASSERT_NE(front, nullptr);
        EXPECT_GE(front->GammaRampSets(), 1);
        GammaRamps ramps;
        front->GetGammaRamp(&ramps);
        EXPECT_EQ(ramps.red[255], c.gamma);
        EXPECT_EQ(ramps.blue[128], 128 * c.gamma / 255);
        Stop();
    }
}

TEST_F(ShellStartupTest, LogoPlaysFirstWhileTheIntroCountIsBelowTwo) {
    if (!TestClipWriter::Available()) GTEST_SKIP() << "no video encoder in this FFmpeg";
    for (int16_t count : {0, 1}) {
        SCOPED_TRACE(count);
        FreshFolders();
        WriteMovies();
        OptionsBlock saved = SavedOptions();
        saved.introCount = count;
        WriteOptionsFile(saved);
        ASSERT_EQ(Start(), 0);
        EXPECT_EQ(PlayingClip(), "VIDEO\\TVK_Logo.bik");
        EXPECT_FALSE(gInterface->IsScreenOpen());
        EXPECT_FALSE(gInterface->IsDialogOpen(kTitleDialog));
        EXPECT_EQ(gIntroPlays, count);
        Stop();
    }
}

TEST_F(ShellStartupTest, MainMenuOpensAtOnceWhenNoMovieCanPlay) {
    if (!TestClipWriter::Available()) GTEST_SKIP() << "no video encoder in this FFmpeg";
    struct Case {
        const char* what;
        int16_t count;
        bool movies;
        bool brokenLogo;
    };
    const Case cases[] = {
        {"intro seen twice", 2, true, false},
        {"intro seen often", 40, true, false},
        {"no video files", 0, false, false},
        {"logo that cannot be decoded", 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshFolders();
        if (c.movies) WriteMovies();
        if (c.brokenLogo) mData->Write("VIDEO/TVK_Logo.bik", std::string(3000, 'x'));
        OptionsBlock saved = SavedOptions();
        saved.introCount = c.count;
        WriteOptionsFile(saved);
        ASSERT_EQ(Start(), 0);
        EXPECT_EQ(gVideoClips, nullptr);
        EXPECT_TRUE(MainMenuOpen());
        EXPECT_EQ(gGraphics->GetWidth(), 800);
        EXPECT_EQ(StoredOptions(), Encoded(saved));
        Stop();
    }
}

TEST_F(ShellStartupTest, OnlyAnIntroClosedBeforeItsEndRaisesTheStoredCount) {
    if (!TestClipWriter::Available()) GTEST_SKIP() << "no video encoder in this FFmpeg";
    struct Case {
        const char* what;
        bool skipLogo;
        bool skipIntro;
        bool optionsFile;  // else start-up writes the defaults
        int16_t count;
    };
    const Case cases[] = {
        {"both skipped", true, true, true, 1},
        {"logo watched, intro skipped", false, true, false, 0},
        {"both watched", false, false, true, 1},
        {"logo skipped, intro watched", true, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshFolders();
        WriteMovies();
        if (c.optionsFile) {
            OptionsBlock saved = SavedOptions();
            saved.introCount = c.count;
            WriteOptionsFile(saved);
        }
        ASSERT_EQ(Start(), 0);
        ASSERT_EQ(gOptions.introCount, c.count);
        // A marker only the file holds: any write of the options replaces it.
        std::string marked = StoredOptions();
        ASSERT_EQ(marked.size(), static_cast<size_t>(kOptionsFileSize));
        marked[293] = 0x5A;
        WriteOptionsFile(marked);

        ASSERT_EQ(PlayingClip(), "VIDEO\\TVK_Logo.bik");
        if (c.skipLogo) {
            SkipClip();
        } else {
            WatchClipToItsEnd();
        }
        ASSERT_EQ(PlayingClip(), "VIDEO\\SkarnholdIntro.bik");
        EXPECT_FALSE(MainMenuOpen());
        EXPECT_EQ(StoredOptions(), marked);

        if (c.skipIntro) {
            SkipClip();
        } else {
            WatchClipToItsEnd();
        }
        EXPECT_EQ(gVideoClips, nullptr);
        EXPECT_TRUE(MainMenuOpen());
        EXPECT_EQ(gGraphics->GetWidth(), 800);
        const int16_t expected = static_cast<int16_t>(c.count + (c.skipIntro ? 1 : 0));
        EXPECT_EQ(gOptions.introCount, expected);
        EXPECT_EQ(gIntroPlays, expected);
        if (c.skipIntro) {
            EXPECT_EQ(StoredOptions(), Encoded(gOptions));
        } else {
            EXPECT_EQ(StoredOptions(), marked);
        }
        Stop();
    }
}

TEST_F(ShellStartupTest, UnloadableInterfaceFailsTheStartAndShutdownUndoesIt) {
    struct Case {
        const char* what;
        bool present;
        std::string bytes;
    };
    const std::string definition = KitFile("Vel4Int.xci");
    ASSERT_GT(definition.size(), 64u);
    const Case cases[] = {
        {"missing", false, ""},
        {"empty", true, ""},
        {"cut short", true, definition.substr(0, definition.size() / 2)},
        {"header only", true, definition.substr(0, 64)},
        {"zeros", true, std::string(definition.size(), '\0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshFolders({"Vel4Int.xci"});
        if (c.present) mData->Write("Vel4Int.xci", c.bytes);
        EXPECT_EQ(Start(), -1);
        EXPECT_EQ(gStartupError, kStartupErrorInterface);
        const std::string caption = GetGameText(1273);
        const std::string text = GetGameText(1278);
        ASSERT_FALSE(caption.empty());
        ASSERT_FALSE(text.empty());
        EXPECT_STREQ(gStartupErrorCaption, caption.c_str());
        EXPECT_STREQ(gStartupErrorText, text.c_str());
        EXPECT_EQ(MessageBoxes(), caption + ": " + text + "\n");
        // What came before the interface was up: the shutdown takes it all away.
        EXPECT_NE(gGraphics, nullptr);
        EXPECT_NE(gArchives, nullptr);
        EXPECT_NE(gSoundSystem, nullptr);
        Stop();
    }

    // Nothing of the failed start stays in the way of the next one.
    FreshFolders();
    ASSERT_EQ(Start(), 0);
    EXPECT_TRUE(MainMenuOpen());
    EXPECT_EQ(gStartupError, kStartupErrorNone);
    EXPECT_EQ(MessageBoxes(), "");
}

namespace {

// Counts what the second redraw stage asks of the panel.
class CountingPanel : public ControlPanel {
public:
    void InvalidateAll() override { ++invalidations; }
    int invalidations = 0;
};

void SendWindowTimerTick() { (void)MainWindowProc(gMainWindow, kWmTimer, 1, 0); }

// Where the title screen's Quit button lies, and a point on no control.
// The main menu's Exit button.
constexpr int32_t kQuitX = 730;
constexpr int32_t kQuitY = 550;
constexpr int32_t kEmptyX = 40;
constexpr int32_t kEmptyY = 40;

InterfaceEvent PointerEvent(int32_t kind, int32_t x, int32_t y) {
    InterfaceEvent event{};
    event.kind = kind;
    event.x = x;
    event.y = y;
    return event;
}

int32_t RequestedCursor() { return gGraphics->GetCursorState().requestedShape; }

}  // namespace

TEST_F(ShellStartupTest, FocusLossMinimisesAndPausesAndItsReturnRedrawsInTwoStages) {
    WriteOptionsFile(SavedOptions());
    ASSERT_EQ(Start(), 0);
    ASSERT_TRUE(MainMenuOpen());
    CountingPanel panel;
    gControlPanel = &panel;
    gMap = new Map(0, 0, 800, 600, 0, 0, 800, 450, 64, 64);  // a session still open at exit: shutdown frees it
    // A frame has been drawn since the map was made, so no redraw is pending yet.
    (void)gMap->RenderFrame(0, -1, -1, -1, -1);
    ASSERT_FALSE(gMap->IsFullRedrawRequested());

    (void)MainWindowProc(gMainWindow, kWmActivateApp, 0, 0);
    EXPECT_TRUE(gGraphics->IsMinimised());
    EXPECT_EQ(gMusicPaused, 1);
    // A minimised game runs no frames and its window timer does nothing.
    OnFrameTimer(0, nullptr);
    EXPECT_EQ(gFrameDue.load(), 0);
    for (int tick = 0; tick < 30; ++tick) SendWindowTimerTick();
    EXPECT_EQ(panel.invalidations, 0);
    EXPECT_FALSE(gMap->IsFullRedrawRequested());

    (void)MainWindowProc(gMainWindow, kWmActivateApp, 1, 0);
    EXPECT_FALSE(gGraphics->IsMinimised());
    EXPECT_EQ(gMusicPaused, 0);
    EXPECT_EQ(gRedrawPending, 1);
    // The screen on the 10th tick, the map and panel on the 19th.
    for (int tick = 1; tick <= 9; ++tick) SendWindowTimerTick();
    EXPECT_EQ(gRedrawPending, 1);
    SendWindowTimerTick();
    EXPECT_EQ(gRedrawPending, 0);
    EXPECT_EQ(gSecondRedrawPending, 1);
    for (int tick = 11; tick <= 18; ++tick) SendWindowTimerTick();
    EXPECT_EQ(panel.invalidations, 0);
    EXPECT_FALSE(gMap->IsFullRedrawRequested());
    SendWindowTimerTick();
    EXPECT_EQ(gSecondRedrawPending, 0);
    EXPECT_EQ(panel.invalidations, 1);
    EXPECT_TRUE(gMap->IsFullRedrawRequested());
    for (int tick = 0; tick < 30; ++tick) SendWindowTimerTick();
    EXPECT_EQ(panel.invalidations, 1);

    // Leaving again before the second stage cancels it.
    (void)MainWindowProc(gMainWindow, kWmActivateApp, 0, 0);
    (void)MainWindowProc(gMainWindow, kWmActivateApp, 1, 0);
    for (int tick = 0; tick < 12; ++tick) SendWindowTimerTick();
    (void)MainWindowProc(gMainWindow, kWmActivateApp, 0, 0);
    EXPECT_EQ(gRedrawPending, 0);
    EXPECT_EQ(gSecondRedrawPending, 0);
    (void)MainWindowProc(gMainWindow, kWmActivateApp, 1, 0);
    gControlPanel = nullptr;
    Stop();
    EXPECT_EQ(gMap, nullptr);
}

TEST_F(ShellStartupTest, FocusLossOnceClosingHasBegunDoesNotMinimise) {
    WriteOptionsFile(SavedOptions());
    ASSERT_EQ(Start(), 0);
    gAppClosing.store(1);
    (void)MainWindowProc(gMainWindow, kWmActivateApp, 0, 0);
    EXPECT_FALSE(gGraphics->IsMinimised());
    EXPECT_EQ(gMusicPaused, 0);
}

TEST_F(ShellStartupTest, ThePointerShowsWhatAClickWouldDo) {
    WriteOptionsFile(SavedOptions());
    ASSERT_EQ(Start(), 0);
    ASSERT_TRUE(MainMenuOpen());
    struct Step {
        int32_t kind;
        int32_t x;
        int32_t y;
        int32_t shape;
        uint8_t pressed;
    };
    const Step steps[] = {
        {kEventMove, kQuitX, kQuitY, 2, 0},        // over the button
        {kEventMove, kEmptyX, kEmptyY, 4, 0},      // over nothing
        {kEventLeftDown, kEmptyX, kEmptyY, 4, 0},  // a press on nothing takes no hold
        {kEventLeftUp, kEmptyX, kEmptyY, 4, 0},
        {kEventLeftDown, kQuitX, kQuitY, 3, 1},    // a press on the button holds it...
        {kEventMove, kEmptyX, kEmptyY, 3, 1},      // ...wherever the pointer goes
        {kEventTick, kEmptyX, kEmptyY, 3, 1},
        {kEventLeftUp, kEmptyX, kEmptyY, 4, 0},
        {kEventRightDown, kQuitX, kQuitY, 3, 1},
        {kEventRightUp, kQuitX, kQuitY, 4, 0},
        {kEventTick, kQuitX, kQuitY, 2, 0},
    };
    for (const Step& step : steps) {
        InterfaceEvent event = PointerEvent(step.kind, step.x, step.y);
        EXPECT_EQ(DefaultScreenInput(&event), 0);
        EXPECT_EQ(RequestedCursor(), step.shape) << "event " << step.kind << " at " << step.x << "," << step.y;
        EXPECT_EQ(gCursorOverPressedControl, step.pressed) << "event " << step.kind;
    }

    // The held-button flags follow the buttons; other event kinds are not looked at.
    InterfaceEvent down = PointerEvent(kEventLeftDown, kEmptyX, kEmptyY);
    (void)DefaultScreenInput(&down);
    EXPECT_EQ(gLeftButtonDown, 1);
    InterfaceEvent click = PointerEvent(kEventClick, kQuitX, kQuitY);
    (void)DefaultScreenInput(&click);
    EXPECT_EQ(RequestedCursor(), 4);
    InterfaceEvent up = PointerEvent(kEventLeftUp, kEmptyX, kEmptyY);
    (void)DefaultScreenInput(&up);
    EXPECT_EQ(gLeftButtonDown, 0);

    // Switched off, the pointer keeps its shape.
    SetCursorFeedback(0);
    InterfaceEvent over = PointerEvent(kEventLeftDown, kQuitX, kQuitY);
    (void)UpdateCursorFeedback(&over);
    EXPECT_EQ(RequestedCursor(), 4);
    EXPECT_EQ(gCursorOverPressedControl, 0);
    SetCursorFeedback(1);
    gLeftButtonDown = 0;
    gRightButtonDown = 0;
}
