#pragma once
// The whole game started inside the test process on a copy of the kit's data folder, headless on
// a fake clock, and driven the way a player drives it: pointer, button and key messages posted to
// the game's message queue and pumped through the window procedure, with the interface timer
// ticking as the clock moves on. The intro count is saved as 2, so start-up goes to the menu.

#include "app/AppShell.h"
#include "app/MainWindowProc.h"
#include "app/StartupError.h"
#include "app/TranslateInterfaceInput.h"
#include "audio/GameSoundSets.h"
#include "audio/MusicManager.h"
#include "audio/VideoClip.h"
#include "engine/core/GameClock.h"
#include "engine/core/Options.h"
#include "engine/core/ShellState.h"
#include "engine/gfx/GraphicsDevice.h"
#include "engine/ui/InterfaceManager.h"
#include "frontend/LoadingScreen.h"
#include "frontend/MainMenu.h"
#include "frontend/OptionsScreen.h"
#include "frontend/TutorialList.h"
#include "gameui/TooltipLevel.h"
#include "platform/PlatformConfig.h"
#include "platform/video/VideoDecoder.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/PlatformClock.h"
#include "platform/win/PlatformWindow.h"
#include "scenario/GameMode.h"
#include "tests/support/HeadlessShell.h"
#include "tests/support/ScopedGameState.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

class RunningGame : public ::testing::Test {
    // First of the members: made before SetUp, gone after every other member.
    ScopedGameState mGameState;

public:
    static constexpr int kStepMs = 10;

    void SetUp() override {
        ResetGameState();
        mShell.emplace(mQueue, mClock);
        MainMenu::ResetFirstMusic();
        ASSERT_TRUE(LinkGameDataInto(mData)) << GameDataFolder() << " is missing; build the gamedata target";
        gPlatformConfig.messageBoxLog = mLogs.Native("boxes.log");
        OptionsBlock saved = Options::Defaults(500);
        saved.introCount = 2;
        WriteOptions(saved);
    }

    void TearDown() override {
        // A screen a test leaves open keeps its state and would greet the next test still open.
        if (OptionsScreen::IsOpen()) OptionsScreen::Close();
        if (TutorialList::IsOpen()) TutorialList::Close(false);
        if (LoadingScreen::IsOpen()) LoadingScreen::Close();
        Stop();
        mRoots.reset();
        mShell.reset();
    }

    void WriteOptions(const OptionsBlock& block) {
        uint8_t image[kOptionsFileSize];
        block.Encode(image);
        mUser.Write("Options.dat", std::string(reinterpret_cast<const char*>(image), kOptionsFileSize));
    }

    // Points the file layer at the test's folders, so a test can write game files before Start.
    void UseRoots() {
        if (!mRoots) mRoots = std::make_unique<ScopedFileRoots>(mData.Path(), mUser.Path());
    }

    // Starts the game and waits until the menu has taken its first ticks.
    void Start(const char* commandLine = "") {
        UseRoots();
        gCommandLine = commandLine;
        ASSERT_EQ(PrepareStartup(), 0);
        mStarted = true;
        ASSERT_EQ(CreateSubsystems(), 0);
        Pump(200);
    }

    void Stop() {
        if (!mStarted) return;
        mStarted = false;
        (void)ShutdownSubsystems();
        gIntroPlays = 0;
        gGameMode = kGameModeMainMenu;
        gLobbyLaunched = 0;
        gHeroFacesArchive = -1;
        gFirstKeyDown = 1;
        gKeyModifiers = 0;
        gCommandLine = "";
        gMusicBusy = 0;
        gFrameDue.store(0);
        gAppClosing.store(0);
        gRedrawPending = 0;
        gSecondRedrawPending = 0;
        ResetShellState();
        ClearStartupError();
        ResetSoundSetState();
        ResetVideoSystem();
        VideoDecoder::SetSoundDriver(nullptr);
    }

    // Runs the game for ms milliseconds of the fake clock, as the shell's pump does.
    void Pump(int ms) {
        for (int t = 0; t < ms && !mQuit; t += kStepMs) {
            mClock.Advance(kStepMs);
            WindowMessage message{};
            while (!mQuit && gMessageQueue->Peek(&message, false)) {
                if (gMessageQueue->Get(&message) != 1) {
                    mQuit = true;
                    mExitCode = static_cast<int>(message.wParam);
                    break;
                }
                gMessageQueue->Translate(message);
                gMessageQueue->Dispatch(message);
            }
            RunIdle();
        }
    }

    static intptr_t Point(int x, int y) { return static_cast<intptr_t>((y << 16) | (x & 0xFFFF)); }

    void Move(int x, int y) {
        (void)PlatformSetCursorPos(x, y);
        gMessageQueue->Post(gMainWindow, kWmMouseMove, 0, Point(x, y));
        Pump(100);
    }
    void Press(int x, int y) {
        Move(x, y);
        gMessageQueue->Post(gMainWindow, kWmLButtonDown, kMkLButton, Point(x, y));
        Pump(60);
    }
    void Release(int x, int y) {
        (void)PlatformSetCursorPos(x, y);
        gMessageQueue->Post(gMainWindow, kWmLButtonUp, 0, Point(x, y));
        Pump(100);
    }
    void Click(int x, int y) {
        Press(x, y);
        Release(x, y);
    }
    void RightClick(int x, int y) {
        Move(x, y);
        gMessageQueue->Post(gMainWindow, kWmRButtonDown, kMkRButton, Point(x, y));
        Pump(40);
        gMessageQueue->Post(gMainWindow, kWmRButtonUp, 0, Point(x, y));
        Pump(60);
    }
    void Key(int virtualKey) {
        gMessageQueue->Post(gMainWindow, kWmKeyDown, static_cast<uintptr_t>(virtualKey), 0);
        Pump(40);
    }
    void Type(const std::string& text) {
        for (char c : text) gMessageQueue->Post(gMainWindow, kWmChar, static_cast<uint8_t>(c), 0);
        Pump(60);
    }

    // Where the pointer rests on main menu button i.
    static int MenuButtonX(int i) { return 70 + 110 * i; }
    static constexpr int kStripY = 550;

    bool MenuOpen() const {
        return gInterface != nullptr && gInterface->IsDialogOpen(kMainMenuDialog) && gMainMenuChoiceMade == 0;
    }
    bool DialogOpen(int32_t dialog) const { return gInterface != nullptr && gInterface->IsDialogOpen(dialog); }

    FakeClock mClock;
    MessageQueue mQueue;
    std::optional<HeadlessShell> mShell;
    TempFolder mData;
    TempFolder mUser;
    TempFolder mLogs;
    std::unique_ptr<ScopedFileRoots> mRoots;
    bool mStarted = false;
    bool mQuit = false;
    int mExitCode = -1;
};
