/*
 * Checks the message queue together with the window functions that use it: closing and quitting,
 * character messages, timers, removed windows and merged paints. The fixture puts its own queue in
 * gMessageQueue and a fake clock behind the timers, so time passes only when a test advances it.
 * Tests post messages and then either run a pump like the game's, which hands them to a recording
 * window procedure, or drain the queue and look at what came out. A close request travels as a
 * system command, then a close, then a destroy, and the procedure answers the last with a quit.
 */
#include "platform/win/MessageQueue.h"
#include "platform/win/PlatformClock.h"
#include "platform/win/PlatformWindow.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A window procedure is a plain function without a context argument, so the list it fills has to
// be reachable from here. Null means that nothing is recorded.
std::vector<WindowMessage>* gQueueTestSeen = nullptr;

// Records what reaches the window and hands everything on, posting quit when destroyed, as the
// game's procedure does.
intptr_t RecordingProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (gQueueTestSeen) gQueueTestSeen->push_back(WindowMessage{window, message, wParam, lParam, 0});
    // Exit code 7 can't be mistaken for the -1 that RunPump returns when no quit came.
    if (message == kWmDestroy) gMessageQueue->PostQuit(7);
    return DefaultWindowProc(window, message, wParam, lParam);
}

// Gives each test a fresh queue, clock and record. The global queue must point to mQueue before a
// window is created, since the tests look for that window in mQueue.
class MessageQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        mSavedQueue = gMessageQueue;
        gMessageQueue = &mQueue;
        SetPlatformClock(&mClock);
        gQueueTestSeen = &mSeen;
    }
    // The globals point to members of this fixture, so they must be reset before it is destroyed.
    void TearDown() override {
        gQueueTestSeen = nullptr;
        SetPlatformClock(nullptr);
        gMessageQueue = mSavedQueue;
    }

    // The game's pump: runs until the queue is empty or quit comes; returns the exit code, or
    // -1 when no quit came.
    int RunPump() {
        WindowMessage message{};
        // Peek leaves the message in the queue and Get then takes it. The limit of 100 rounds ends
        // the test if messages keep producing new ones.
        for (int i = 0; i < 100 && mQueue.Peek(&message, false); ++i) {
            // Get gives 1 for an ordinary message; for quit it gives 0 and the exit code is in
            // wParam.
            if (mQueue.Get(&message) != 1) return static_cast<int>(message.wParam);
            mQueue.Translate(message);
            mQueue.Dispatch(message);
        }
        return -1;
    }

    // Takes out everything that is available without dispatching it, due timer messages included.
    // It ends because the fake clock stands still meanwhile, so a timer that was served is not due
    // again.
    std::vector<WindowMessage> Drain() {
        std::vector<WindowMessage> taken;
        WindowMessage message{};
        while (mQueue.Peek(&message, true)) taken.push_back(message);
        return taken;
    }

    static std::vector<uint32_t> Numbers(const std::vector<WindowMessage>& messages) {
        std::vector<uint32_t> numbers;
        for (const WindowMessage& message : messages) numbers.push_back(message.message);
        return numbers;
    }

    MessageQueue mQueue;
    FakeClock mClock;
    std::vector<WindowMessage> mSeen;
    MessageQueue* mSavedQueue = nullptr;
};

// Three ways to ask for a close must run through the same chain. The second sets a low bit in the
// command, which must not keep it from being read as kScClose; the third starts one step earlier,
// as Alt+F4 has to become the close command first.
TEST_F(MessageQueueTest, CloseRequestsEndInDestroyAndQuit) {
    struct Case {
        const char* name;
        uint32_t message;
        uintptr_t wParam;
        std::vector<uint32_t> expected;
    };
    const Case cases[] = {
        {"close command", kWmSysCommand, kScClose, {kWmSysCommand, kWmClose, kWmDestroy}},
        {"close command with low bits", kWmSysCommand, kScClose | 2, {kWmSysCommand, kWmClose, kWmDestroy}},
        {"Alt+F4", kWmSysKeyDown, kVkF4, {kWmSysKeyDown, kWmSysCommand, kWmClose, kWmDestroy}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one queue and one record, so each must start with an empty list, and the
        // last check shows that nothing is left for the next.
        mSeen.clear();
        const WindowHandle window = CreateMainWindow("Class", "Title", 800, 600, false, RecordingProc);
        ASSERT_NE(window, 0u);
        mQueue.Post(window, c.message, c.wParam, 0);
        EXPECT_EQ(RunPump(), 7);
        EXPECT_EQ(Numbers(mSeen), c.expected);
        EXPECT_FALSE(mQueue.IsWindow(window));
        EXPECT_EQ(mQueue.PendingCount(), 0u);
    }
}

TEST_F(MessageQueueTest, OtherSystemKeysAndCommandsLeaveTheWindowOpen) {
    const WindowHandle window = CreateMainWindow("Class", "Title", 800, 600, false, RecordingProc);
    mQueue.Post(window, kWmSysKeyDown, kVkF5, 0);
    mQueue.Post(window, kWmSysCommand, 0xF020, 0);  // minimise
    // F4 without Alt comes as an ordinary key message and closes nothing.
    mQueue.Post(window, kWmKeyDown, kVkF4, 0);
    EXPECT_EQ(RunPump(), -1);
    EXPECT_EQ(Numbers(mSeen), (std::vector<uint32_t>{kWmSysKeyDown, kWmSysCommand, kWmKeyDown}));
    EXPECT_TRUE(mQueue.IsWindow(window));
    EXPECT_TRUE(DestroyMainWindow(window));
    // The handle is dead after the first call, so a second destroy is refused.
    EXPECT_FALSE(DestroyMainWindow(window));
}

// Control keys such as Backspace and Enter get a character message from Translate. Space and 'A'
// get none: their characters come as text input, so translating them here too would deliver them
// twice.
TEST_F(MessageQueueTest, TranslatePutsControlCharactersBeforeTheKeyRelease) {
    const WindowHandle window = mQueue.AddWindow(nullptr);
    struct Case {
        uint32_t message;
        int key;
        bool character;
    };
    const Case cases[] = {
        {kWmKeyDown, kVkBack, true},     {kWmKeyDown, kVkTab, true},      {kWmKeyDown, kVkReturn, true},
        {kWmKeyDown, kVkEscape, true},   {kWmKeyDown, kVkSpace, false},   {kWmKeyDown, 'A', false},
        {kWmKeyDown, kVkDelete, false},  {kWmSysKeyDown, kVkReturn, false}, {kWmKeyUp, kVkReturn, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        mQueue.Post(window, c.message, c.key, 0);
        // The release is already waiting when Translate runs, so the character has to go in front
        // of it, not at the end of the queue.
        mQueue.Post(window, kWmKeyUp, c.key, 0);
        WindowMessage first{};
        ASSERT_TRUE(mQueue.Peek(&first, true));
        EXPECT_EQ(mQueue.Translate(first), c.character);
        const std::vector<WindowMessage> rest = Drain();
        if (c.character) {
            ASSERT_EQ(rest.size(), 2u);
            EXPECT_EQ(rest[0].message, kWmChar);
            EXPECT_EQ(rest[0].wParam, static_cast<uintptr_t>(c.key));
            EXPECT_EQ(rest[1].message, kWmKeyUp);
        } else {
            EXPECT_EQ(Numbers(rest), std::vector<uint32_t>{kWmKeyUp});
        }
    }
}

// A timer message is made when the queue is looked at, not when the time passes, which is why
// every step advances the clock first and then peeks.
TEST_F(MessageQueueTest, TimerMessagesWaitForAnEmptyQueueAndNeverPileUp) {
    const WindowHandle window = mQueue.AddWindow(nullptr);
    ASSERT_TRUE(mQueue.SetTimer(window, 1, 50));
    mClock.Advance(49);
    // A null message pointer is allowed when only asking whether something is there.
    EXPECT_FALSE(mQueue.Peek(nullptr, false));

    // Due, but a posted message comes first.
    mClock.Advance(1);
    mQueue.Post(window, kWmUser, 0, 0);
    WindowMessage message{};
    ASSERT_TRUE(mQueue.Peek(&message, true));
    EXPECT_EQ(message.message, kWmUser);
    ASSERT_TRUE(mQueue.Peek(&message, false));
    EXPECT_EQ(message.message, kWmTimer);
    EXPECT_EQ(message.wParam, 1u);
    EXPECT_EQ(message.window, window);

    // Ten periods pass without the game taking it: still one message.
    mClock.Advance(500);
    EXPECT_TRUE(mQueue.Peek(nullptr, false));
    EXPECT_EQ(mQueue.PendingCount(), 1u);
    // The first message was made by the earlier peek and kept waiting. Taking it lets the overdue
    // timer make one more, and that one sets the next due time after the present, so the other
    // missed periods are not made up.
    EXPECT_EQ(Numbers(Drain()), (std::vector<uint32_t>{kWmTimer, kWmTimer}));
    EXPECT_FALSE(mQueue.Peek(nullptr, false));

    // Killing it drops the waiting message too.
    mClock.Advance(50);
    // This peek puts the timer message in the queue, so that KillTimer has one to drop.
    ASSERT_TRUE(mQueue.Peek(nullptr, false));
    EXPECT_TRUE(mQueue.KillTimer(window, 1));
    EXPECT_FALSE(mQueue.KillTimer(window, 1));
    EXPECT_FALSE(mQueue.Peek(nullptr, false));
    mClock.Advance(1000);
    EXPECT_FALSE(mQueue.Peek(nullptr, false));
}

TEST_F(MessageQueueTest, TimerKeepsItsPeriodWhenServedOnTime) {
    const WindowHandle window = mQueue.AddWindow(nullptr);
    ASSERT_TRUE(mQueue.SetTimer(window, 1, 50));
    ASSERT_TRUE(mQueue.SetTimer(window, 2, 120));
    int ticks1 = 0;
    int ticks2 = 0;
    // Steps of 10 ms divide both periods, so each timer is served exactly when due. Over 1200 ms
    // that makes 1200 / 50 = 24 and 1200 / 120 = 10 ticks; a period counted from a late moment
    // would give fewer.
    for (int ms = 0; ms < 1200; ms += 10) {
        mClock.Advance(10);
        for (const WindowMessage& message : Drain()) {
            ASSERT_EQ(message.message, kWmTimer);
            (message.wParam == 1 ? ticks1 : ticks2)++;
        }
    }
    EXPECT_EQ(ticks1, 24);
    EXPECT_EQ(ticks2, 10);
    // No window has this handle, so the timer is refused.
    EXPECT_FALSE(mQueue.SetTimer(window + 1, 1, 50));
}

TEST_F(MessageQueueTest, RemovedWindowTakesItsMessagesAndTimersAlong) {
    const WindowHandle window = mQueue.AddWindow(RecordingProc);
    const WindowHandle other = mQueue.AddWindow(RecordingProc);
    EXPECT_EQ(mQueue.MainWindow(), window);
    ASSERT_TRUE(mQueue.SetTimer(window, 1, 10));
    mQueue.Post(window, kWmUser, 1, 0);
    mQueue.Post(other, kWmUser, 2, 0);
    EXPECT_TRUE(mQueue.RemoveWindow(window));
    EXPECT_FALSE(mQueue.RemoveWindow(window));
    // The first window added is the main one; when it goes, the remaining one takes its place.
    EXPECT_EQ(mQueue.MainWindow(), other);
    // A post to a removed window is dropped, so only the message for the other window is left
    // below.
    mQueue.Post(window, kWmUser, 3, 0);
    mClock.Advance(100);
    const std::vector<WindowMessage> left = Drain();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].window, other);
    // Dispatch and Send to a dead handle give 0 without calling the old procedure, as the empty
    // record shows.
    EXPECT_EQ(mQueue.Dispatch(WindowMessage{window, kWmUser, 0, 0, 0}), 0);
    EXPECT_EQ(mQueue.Send(window, kWmUser, 0, 0), 0);
    EXPECT_TRUE(mSeen.empty());
}

TEST_F(MessageQueueTest, PaintIsMergedPerWindowAndQuitCarriesTheCode) {
    const WindowHandle window = mQueue.AddWindow(nullptr);
    const WindowHandle other = mQueue.AddWindow(nullptr);
    mQueue.Post(window, kWmPaint, 0, 0);
    mQueue.Post(other, kWmPaint, 0, 0);
    // This repeat joins the paint already waiting for the same window, so only two paints come
    // out, in the order of their first posts, and then the quit.
    mQueue.Post(window, kWmPaint, 0, 0);
    mQueue.PostQuit(-3);
    WindowMessage message{};
    EXPECT_EQ(mQueue.Get(&message), 1);
    EXPECT_EQ(mQueue.Get(&message), 1);
    EXPECT_EQ(message.window, other);
    EXPECT_EQ(mQueue.Get(&message), 0);
    EXPECT_EQ(message.message, kWmQuit);
    // The negative code passes through the unsigned wParam and comes back whole when cast to int.
    EXPECT_EQ(static_cast<int>(message.wParam), -3);
}

// RequestClose is static and names no window, so the request is kept until there is a window to
// address. It is then delivered once.
TEST_F(MessageQueueTest, CloseRequestWaitsForAWindow) {
    MessageQueue::RequestClose();
    EXPECT_FALSE(mQueue.Peek(nullptr, false));
    const WindowHandle window = mQueue.AddWindow(nullptr);
    WindowMessage message{};
    ASSERT_TRUE(mQueue.Peek(&message, true));
    EXPECT_EQ(message.window, window);
    EXPECT_EQ(message.message, kWmSysCommand);
    EXPECT_EQ(message.wParam, kScClose);
    EXPECT_FALSE(mQueue.Peek(nullptr, false));
}

}  // namespace
