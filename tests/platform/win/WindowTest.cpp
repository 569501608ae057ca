/*
 * Tests the lock that keeps a second copy out, the fitting of the window scale, message boxes, and
 * the main window both headless and on SDL. The fixture puts its own message queue in place of the
 * global one and saves the platform options, so a test may change them freely. Scripted input,
 * signals and SDL events are checked as messages taken from that queue, while a recording window
 * procedure notes what reaches the window itself. Options have to be set before the window system
 * is started.
 */
#include "platform/PlatformConfig.h"
#include "platform/fs/PlatformFileSystem.h"
#include "platform/win/InstanceLock.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/PlatformMessageBox.h"
#include "platform/win/PlatformWindow.h"
#include "tests/support/TestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// Points at the running test's mSeen, and is null outside a test so that the window procedure then
// records nothing.
std::vector<uint32_t>* gWindowTestSeen = nullptr;

intptr_t WindowTestProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (gWindowTestSeen) gWindowTestSeen->push_back(message);
    return DefaultWindowProc(window, message, wParam, lParam);
}

// Each test gets its own queue and platform options, restored afterwards.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        mSavedConfig = gPlatformConfig;
        mSavedQueue = gMessageQueue;
        gMessageQueue = &mQueue;
        gWindowTestSeen = &mSeen;
    }
    void TearDown() override {
        // Comes first, so that shutting down still finds this test's queue and options in place;
        // the saved ones go back only afterwards.
        StopWindowSystem();
        gWindowTestSeen = nullptr;
        gMessageQueue = mSavedQueue;
        gPlatformConfig = mSavedConfig;
    }

    PlatformConfig mSavedConfig;
    MessageQueue* mSavedQueue = nullptr;
    MessageQueue mQueue;
    std::vector<uint32_t> mSeen;
};

TEST_F(WindowTest, InstanceLockRefusesASecondHolder) {
    TempFolder folder;
    const std::string path = folder.Native("game.lock");
    InstanceLock first;
    InstanceLock second;
    ASSERT_EQ(first.Acquire(path), InstanceLock::Result::Taken);
    EXPECT_TRUE(first.IsHeld());
    // The lock works between two objects in one process as well, so this needs no second process.
    EXPECT_EQ(second.Acquire(path), InstanceLock::Result::Busy);
    EXPECT_FALSE(second.IsHeld());
    first.Release();
    EXPECT_EQ(second.Acquire(path), InstanceLock::Result::Taken);
    // The folder does not exist, so no lock file can be made there. That is reported apart from
    // Busy, which means that somebody else holds the lock.
    EXPECT_EQ(first.Acquire(folder.Native("missing/game.lock")), InstanceLock::Result::Unavailable);
}

TEST_F(WindowTest, InstanceLockFileGoesWithItsHolderAndAStaleOneIsTakenOver) {
    TempFolder folder;
    const std::string path = folder.Native("game.lock");
    {
        InstanceLock lock;
        ASSERT_EQ(lock.Acquire(path), InstanceLock::Result::Taken);
        EXPECT_TRUE(folder.Exists("game.lock"));
    }
    EXPECT_FALSE(folder.Exists("game.lock"));

    // A file left by a holder that died is no lock.
    folder.Write("game.lock", "99999\n");
    InstanceLock lock;
    EXPECT_EQ(lock.Acquire(path), InstanceLock::Result::Taken);
    lock.Release();
    EXPECT_FALSE(folder.Exists("game.lock"));

    // A refused object leaves the holder's file alone.
    InstanceLock holder;
    InstanceLock refused;
    ASSERT_EQ(holder.Acquire(path), InstanceLock::Result::Taken);
    EXPECT_EQ(refused.Acquire(path), InstanceLock::Result::Busy);
    refused.Release();
    EXPECT_TRUE(folder.Exists("game.lock"));
}

TEST_F(WindowTest, WindowScaleIsCappedToTheRoomTheDesktopHas) {
    struct Case {
        int requested, roomWidth, roomHeight, expected;
    };
    // The window is 800x600 in each case. The result is the requested scale, limited by how many
    // whole windows fit across and down, and kept between 1 and 8. For 3 in 2560x1440 the width
    // allows 3 but the height only 2, so 2 is expected. In 8000x6000 there is room for 10 and 9 is
    // asked for, yet the cap gives 8.
    const Case cases[] = {
        {2, 1024, 768, 1},   // 1600x1200 would not fit
        {2, 1600, 1200, 2},  // exactly fits
        {2, 1600, 1199, 1},  // one row short
        {3, 2560, 1440, 2},  // height decides
        {9, 8000, 6000, 8},  // the option's own cap
        {0, 1024, 768, 1},
        {-4, 1024, 768, 1},
        {2, 640, 480, 1},    // smaller than the window: still the window itself
        {3, 0, 0, 3},        // room unknown
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.requested << " in " << c.roomWidth << "x" << c.roomHeight);
        EXPECT_EQ(FitWindowScale(c.requested, 800, 600, c.roomWidth, c.roomHeight), c.expected);
    }
}

// A child forked before the parent takes the lock, asking for a given user folder; its exit
// status is 1 when it found another copy running, 0 when not.
pid_t AskInChild(int startPipe, const std::string& dataRoot, const std::string& userRoot) {
    const pid_t child = fork();
    // The parent leaves here, also with -1 if the fork failed; everything below runs in the child
    // alone.
    if (child != 0) return child;
    char go = 0;
    // Blocks until the parent writes a byte, which it does only once it holds its own lock. The
    // child leaves through _exit so that it does not run the test program's exit handlers or flush
    // its copied output buffers. Statuses 3 and 4 keep a failed setup apart from the real answers
    // 0 and 1.
    if (read(startPipe, &go, 1) != 1) _exit(3);
    PlatformFileRoots roots;
    roots.dataRoot = dataRoot;
    roots.userRoot = userRoot;
    if (!gPlatformFiles->Configure(roots)) _exit(4);
    _exit(AnotherGameWindowExists("VSKClass", "Velmoran Skarnhold") ? 1 : 0);
}

TEST_F(WindowTest, OneCopyPerUserFolder) {
    TempFolder data;
    TempFolder user;
    TempFolder otherUser;
    int pipes[2];
    ASSERT_EQ(pipe(pipes), 0);
    // Both children share one pipe and are forked before the parent asks, so neither inherits a
    // lock that is already held.
    const pid_t sameFolder = AskInChild(pipes[0], data.Path(), user.Path());
    const pid_t otherFolder = AskInChild(pipes[0], data.Path(), otherUser.Path());

    ScopedFileRoots roots(data.Path(), user.Path());
    EXPECT_FALSE(AnotherGameWindowExists("VSKClass", "Velmoran Skarnhold"));
    EXPECT_FALSE(AnotherGameWindowExists("VSKClass", "Velmoran Skarnhold"));  // held by us, not another
    // One byte for each child, as each reads exactly one.
    ASSERT_EQ(write(pipes[1], "gg", 2), 2);

    int status = 0;
    ASSERT_EQ(waitpid(sameFolder, &status, 0), sameFolder);
    EXPECT_TRUE(WIFEXITED(status));
    // The child with the parent's user folder finds it taken, while the one below, with the same
    // data folder but another user folder, does not. The user folder alone decides.
    EXPECT_EQ(WEXITSTATUS(status), 1);
    ASSERT_EQ(waitpid(otherFolder, &status, 0), otherFolder);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    close(pipes[0]);
    close(pipes[1]);
}

TEST_F(WindowTest, HeadlessMessageBoxesGoToTheLog) {
    TempFolder folder;
    gPlatformConfig.headless = true;
    gPlatformConfig.messageBoxLog = folder.Native("boxes.txt");
    testing::internal::CaptureStderr();
    PlatformMessageBox("Erreur \xE9", "First line\nsecond line");
    // A null title is allowed and comes out empty, so the log line starts with the colon.
    PlatformMessageBox(nullptr, "\x80 5");
    const std::string err = testing::internal::GetCapturedStderr();
    // The texts arrive in Windows-1252 and are written as UTF-8: byte E9 becomes C3 A9, and 80,
    // the euro sign, becomes E2 82 AC. In the file a line break turns into a space so that each
    // box takes one line; stderr keeps the break.
    EXPECT_EQ(folder.Read("boxes.txt"), "Erreur \xC3\xA9: First line second line\n: \xE2\x82\xAC 5\n");
    EXPECT_NE(err.find("Erreur \xC3\xA9: First line\nsecond line\n"), std::string::npos) << err;
}

TEST_F(WindowTest, HeadlessWindowAnswersWithoutADisplay) {
    gPlatformConfig.headless = true;
    // One pixel narrower than the window made below, which must be created all the same.
    gPlatformConfig.desktopWidth = 799;
    gPlatformConfig.desktopHeight = 600;
    ASSERT_TRUE(StartWindowSystem());
    EXPECT_EQ(PlatformDesktopWidth(), 799);
    EXPECT_EQ(PlatformDesktopHeight(), 600);
    // A width of zero is refused, and handle 0 stands for no window.
    EXPECT_EQ(CreateMainWindow("C", "T", 0, 600, false, WindowTestProc), 0u);
    const WindowHandle window = CreateMainWindow("C", "T", 800, 600, false, WindowTestProc);
    ASSERT_NE(window, 0u);
    // The handle is valid although no SDL window stands behind it, so callers have to expect null
    // here.
    EXPECT_EQ(MainSdlWindow(window), nullptr);
    EXPECT_TRUE(IsMainWindowForeground(window));
    EXPECT_TRUE(MinimizeMainWindow(window));
    EXPECT_TRUE(RestoreMainWindow(window));
    EXPECT_TRUE(SetMainWindowLogicalSize(window, 640, 480));
    EXPECT_EQ(PlatformAsyncKeyState(kVkShift), 0);
    EXPECT_TRUE(PlatformSetCursorPos(12, 34));
    int x = 0;
    int y = 0;
    ASSERT_TRUE(PlatformGetCursorPos(&x, &y));
    EXPECT_EQ(x, 12);
    EXPECT_EQ(y, 34);

    // A termination signal closes the window as its close button does.
    ASSERT_EQ(raise(SIGTERM), 0);
    WindowMessage message{};
    // raise returns only after the signal handler has run, so the request is already there to be
    // picked up and no waiting is needed.
    ASSERT_TRUE(mQueue.Peek(&message, true));
    EXPECT_EQ(message.window, window);
    EXPECT_EQ(message.message, kWmSysCommand);
    EXPECT_EQ(message.wParam, kScClose);

    EXPECT_TRUE(DestroyMainWindow(window));
    // The close command was taken from the queue and never dispatched, so the window procedure has
    // seen nothing but the destroy message.
    EXPECT_EQ(mSeen, std::vector<uint32_t>{kWmDestroy});
    EXPECT_FALSE(IsMainWindowForeground(window));
    EXPECT_FALSE(MinimizeMainWindow(window));
}

TEST_F(WindowTest, HeadlessInputComesFromTheScriptFile) {
    TempFolder folder;
    // Key 16 is the Shift key that the state check below asks about. Both entries carry time 0, so
    // they are due at once and must arrive in file order.
    folder.Write("input.txt", "0 keydown 16\n0 text x\n");
    gPlatformConfig.headless = true;
    gPlatformConfig.inputScript = folder.Native("input.txt");
    ASSERT_TRUE(StartWindowSystem());
    const WindowHandle window = CreateMainWindow("C", "T", 800, 600, false, WindowTestProc);
    WindowMessage message{};
    ASSERT_TRUE(mQueue.Peek(&message, true));
    EXPECT_EQ(message.message, kWmKeyDown);
    // A held key sets the top bit, which makes the 16-bit result negative. The state comes from
    // the script, not from a real keyboard.
    EXPECT_EQ(PlatformAsyncKeyState(kVkShift), static_cast<int16_t>(0x8000));
    EXPECT_EQ(PlatformAsyncKeyState(kVkControl), 0);
    ASSERT_TRUE(mQueue.Peek(&message, true));
    EXPECT_EQ(message.message, kWmChar);
    EXPECT_EQ(message.wParam, static_cast<uintptr_t>('x'));
    EXPECT_TRUE(DestroyMainWindow(window));
    // The script is read when the window system starts, so the running one is stopped before
    // another file is tried.
    StopWindowSystem();

    folder.Write("bad.txt", "0 move 1\n");
    gPlatformConfig.inputScript = folder.Native("bad.txt");
    testing::internal::CaptureStderr();
    // A faulty script makes the start fail as a whole, and the message names the line so that the
    // file can be corrected.
    EXPECT_FALSE(StartWindowSystem());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("line 1"), std::string::npos);
}

// The SDL path on SDL's dummy video driver: events pushed into SDL come out as messages.
TEST_F(WindowTest, SdlWindowTurnsPushedEventsIntoMessages) {
    gPlatformConfig.headless = false;
    gPlatformConfig.windowed = true;
    gPlatformConfig.scale = 2;
    // Skipping still runs TearDown, so the queue and the options are put back here too.
    if (!StartWindowSystem()) GTEST_SKIP() << "no SDL video driver here";
    const WindowHandle window = CreateMainWindow("C", "T", 320, 200, false, WindowTestProc);
    ASSERT_NE(window, 0u);
    SDL_Window* sdlWindow = MainSdlWindow(window);
    ASSERT_NE(sdlWindow, nullptr);
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(sdlWindow, &width, &height);
    // The window is created at its logical size times the scale: 320x200 at scale 2 gives 640x400.
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 400);
    WindowMessage message{};
    // Drains whatever creating the window has queued, so that only the two pushed events are
    // counted below.
    while (mQueue.Peek(&message, true)) {
    }

    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = SDL_GetWindowID(sdlWindow);
    event.motion.x = 100;
    event.motion.y = 60;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    // SDL_Event is a union, so it is cleared before reuse; otherwise bytes of the mouse event
    // would show through in the window event.
    event = SDL_Event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = SDL_GetWindowID(sdlWindow);
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    ASSERT_EQ(SDL_PushEvent(&event), 1);

    std::vector<WindowMessage> got;
    while (mQueue.Peek(&message, true)) got.push_back(message);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].message, kWmMouseMove);
    EXPECT_EQ(got[0].lParam, MakeLParam(50, 30));  // window pixels halved to logical ones
    EXPECT_EQ(got[1].message, kWmSysCommand);
    EXPECT_EQ(got[1].wParam, kScClose);
    EXPECT_TRUE(DestroyMainWindow(window));
    EXPECT_EQ(MainSdlWindow(window), nullptr);
}

}  // namespace
