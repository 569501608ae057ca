/*
 * Checks an event source that reads timed input lines from a text and feeds them to the message
 * queue in place of real input. The fixture connects the script to its own queue, and looking at
 * the queue is what polls the script, so events appear while Pump runs and the fake clock says
 * they are due. The window procedure records each message along with whether Shift read as held at
 * that moment. A script therefore has to be loaded, a window added and the clock advanced before
 * anything is seen.
 */
#include "platform/win/MessageQueue.h"
#include "platform/win/PlatformClock.h"
#include "platform/win/PlatformWindow.h"
#include "platform/win/ScriptedEventSource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Seen {
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
    bool shiftHeld;  // what PlatformAsyncKeyState said while the message was handled
};

// Filled by the window procedure, which has no other way to reach the fixture; null outside a
// test.
std::vector<Seen>* gScriptSeen = nullptr;

// Handles nothing itself and doesn't call the default procedure, so a close command is recorded as
// kWmSysCommand and goes no further.
intptr_t ScriptProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (gScriptSeen) gScriptSeen->push_back(Seen{message, wParam, lParam, PlatformAsyncKeyState(kVkShift) != 0});
    return 0;
}

// Gives each test its own queue, clock and script. The window is left to the test, because some
// check what happens before there is one.
class ScriptedEventSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        mSavedQueue = gMessageQueue;
        gMessageQueue = &mQueue;
        SetPlatformClock(&mClock);
        mQueue.SetEventSource(&mScript);
        gScriptSeen = &mSeen;
    }
    // Clears the globals that point into this fixture before its members are destroyed.
    void TearDown() override {
        gScriptSeen = nullptr;
        SetPlatformClock(nullptr);
        gMessageQueue = mSavedQueue;
    }

    void Load(const std::string& text) { ASSERT_TRUE(mScript.Load(text)) << mScript.Error(); }

    // The game's pump for as long as messages come.
    void Pump() {
        // Ends without a limit on rounds because the clock stands still and a script holds a
        // finite number of events.
        WindowMessage message{};
        while (mQueue.Peek(&message, false)) {
            if (mQueue.Get(&message) != 1) return;
            mQueue.Translate(message);
            mQueue.Dispatch(message);
        }
    }

    std::vector<uint32_t> Numbers() const {
        std::vector<uint32_t> numbers;
        for (const Seen& seen : mSeen) numbers.push_back(seen.message);
        return numbers;
    }

    MessageQueue mQueue;
    FakeClock mClock;
    ScriptedEventSource mScript;
    std::vector<Seen> mSeen;
    MessageQueue* mSavedQueue = nullptr;
};

TEST_F(ScriptedEventSourceTest, BadLinesAreRefusedWithTheirLineNumber) {
    // The error text must begin with this string.
    struct Case {
        const char* script;
        const char* where;
    };
    const Case cases[] = {
        {"move 1 2", "line 1"},
        {"10 jump", "line 1"},
        {"# fine\n\n10 move 1", "line 3"},
        {"10 move 1 2 3", "line 1"},
        {"10 move -1 5", "line 1"},
        {"10 move 1 65536", "line 1"},
        {"10 ldown x 5", "line 1"},
        {"10 keydown 0", "line 1"},
        {"10 keydown 255", "line 1"},
        {"10 key", "line 1"},
        {"10 wheel 0 1 1", "line 1"},
        {"10 wheel 1 1", "line 1"},
        {"10 activate 2", "line 1"},
        {"10 close now", "line 1"},
        {"10 text", "line 1"},
        {"10 text \xE9t\xE9", "line 1"},           // not UTF-8
        {"10 text \xE6\x97\xA5", "line 1"},        // no CP1252 code
        {"-5 move 1 2", "line 1"},
        {"10", "line 1"},
        {"1 move 1 1\r\n2 mdown 1 1\r\n3 rup", "line 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        ScriptedEventSource script;
        EXPECT_FALSE(script.Load(c.script));
        EXPECT_EQ(script.Error().rfind(c.where, 0), 0u) << script.Error();
        // A refused script keeps no events, not even those from the good lines before the error.
        EXPECT_TRUE(script.Finished());
    }
    ScriptedEventSource missing;
    EXPECT_FALSE(missing.LoadFile("/nonexistent/script.txt"));
    EXPECT_NE(missing.Error().find("/nonexistent/script.txt"), std::string::npos);
}

TEST_F(ScriptedEventSourceTest, EventsComeWhenDueCountingFromTheFirstPoll) {
    // Mixes a comment, a blank line, a Windows line end and a hexadecimal number, all of which
    // must be accepted.
    Load("# start\n100 move 5 6\n  \n100 ldown 5 6\r\n250 lup 0x10 6\n");
    const WindowHandle window = mQueue.AddWindow(ScriptProc);
    mClock.Advance(5000);  // time before the first poll does not count
    // This first poll sets the zero point of the script's time, so the events timed 100 fall due
    // 100 ms from here.
    Pump();
    mClock.Advance(99);
    Pump();
    EXPECT_TRUE(mSeen.empty());
    mClock.Advance(1);
    WindowMessage message{};
    ASSERT_TRUE(mQueue.Peek(&message, false));
    EXPECT_EQ(message.window, window);
    EXPECT_EQ(mQueue.PendingCount(), 1u);  // one at a time, though two are due
    Pump();
    EXPECT_EQ(Numbers(), (std::vector<uint32_t>{kWmMouseMove, kWmLButtonDown}));
    // The script's time is now 100 + 149 = 249, one short of the last event.
    mClock.Advance(149);
    Pump();
    EXPECT_EQ(mSeen.size(), 2u);
    mClock.Advance(1);
    Pump();
    ASSERT_EQ(mSeen.size(), 3u);
    EXPECT_EQ(mSeen[2].message, kWmLButtonUp);
    EXPECT_EQ(mSeen[2].lParam, MakeLParam(16, 6));
    EXPECT_TRUE(mScript.Finished());
}

TEST_F(ScriptedEventSourceTest, NothingIsDeliveredBeforeTheWindowExists) {
    Load("0 close\n");
    mClock.Advance(10);
    // The close is due at once, but with no window to receive it the script holds it back instead
    // of losing it.
    EXPECT_FALSE(mQueue.Peek(nullptr, false));
    mQueue.AddWindow(ScriptProc);
    Pump();
    ASSERT_EQ(mSeen.size(), 1u);
    EXPECT_EQ(mSeen[0].message, kWmSysCommand);
    EXPECT_EQ(mSeen[0].wParam, kScClose);
}

TEST_F(ScriptedEventSourceTest, HeldKeysShowInKeyStateAndPointerFlags) {
    // The key codes are 16 for Shift, 13 for Enter and 17 for Control. Nine lines give twelve
    // messages: "key 13" makes a press, a character from Translate and a release, and "wheel -2"
    // makes two single notches.
    Load("0 keydown 16\n"
         "0 key 13\n"
         "0 keydown 17\n"
         "0 ldown 10 20\n"
         "0 move 11 21\n"
         "0 lup 11 21\n"
         "0 keyup 16\n"
         "0 keyup 17\n"
         "0 wheel -2 3 4\n");
    mQueue.AddWindow(ScriptProc);
    Pump();
    const std::vector<uint32_t> expected = {kWmKeyDown, kWmKeyDown,   kWmChar,       kWmKeyUp,      kWmKeyDown,
                                            kWmLButtonDown, kWmMouseMove, kWmLButtonUp, kWmKeyUp, kWmKeyUp,
                                            kWmMouseWheel, kWmMouseWheel};
    ASSERT_EQ(Numbers(), expected);
    // Shift is held from its own key-down to its key-up, Enter included.
    for (size_t i = 0; i < mSeen.size(); ++i) EXPECT_EQ(mSeen[i].shiftHeld, i < 8) << i;
    EXPECT_EQ(mSeen[2].wParam, static_cast<uintptr_t>(kVkReturn));
    EXPECT_EQ(mSeen[5].wParam, kMkLButton | kMkShift | kMkControl);
    EXPECT_EQ(mSeen[5].lParam, MakeLParam(10, 20));
    EXPECT_EQ(mSeen[6].wParam, kMkLButton | kMkShift | kMkControl);
    // A button release no longer carries the flag of its own button.
    EXPECT_EQ(mSeen[7].wParam, kMkShift | kMkControl);
    // One notch down is -120, which is 0xFF88 in the high word; the low word is 0 because the keys
    // and the button are up by then.
    EXPECT_EQ(mSeen[10].wParam, 0xFF880000u);
    EXPECT_EQ(mSeen[11].lParam, MakeLParam(3, 4));
    int x = 0;
    int y = 0;
    // The pointer position follows the script too, here the place given in the last wheel line.
    ASSERT_TRUE(PlatformGetCursorPos(&x, &y));
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 4);
    EXPECT_EQ(PlatformAsyncKeyState(kVkControl), 0);
}

TEST_F(ScriptedEventSourceTest, AltMakesSystemKeys) {
    Load("0 keydown 18\n0 key 65\n0 keyup 18\n0 key 65\n");
    mQueue.AddWindow(ScriptProc);
    Pump();
    // 18 is Alt and 65 is 'A'. While Alt is down both keys send system messages, and so does the
    // release of Alt itself; the second 'A' is ordinary again.
    EXPECT_EQ(Numbers(), (std::vector<uint32_t>{kWmSysKeyDown, kWmSysKeyDown, kWmSysKeyUp, kWmSysKeyUp, kWmKeyDown,
                                                kWmKeyUp}));
    EXPECT_EQ(mSeen[1].wParam, static_cast<uintptr_t>('A'));
    // Bit 29 tells that Alt was held.
    EXPECT_NE(mSeen[1].lParam & (intptr_t{1} << 29), 0);
}

TEST_F(ScriptedEventSourceTest, QuickPressesPairIntoDoubleClicksOnScriptTime) {
    Load("0 ldown 5 5\n100 lup 5 5\n200 ldown 6 6\n300 lup 6 6\n400 ldown 6 6\n"
         "2000 rdown 6 6\n2600 rdown 6 6\n");
    mQueue.AddWindow(ScriptProc);
    // Thirty steps of 100 ms run to 2900, past the last event at 2600.
    for (int step = 0; step < 30; ++step) {
        Pump();
        mClock.Advance(100);
    }
    // The left press at 200 comes 200 ms after the first and one pixel away, so it is a double
    // click. The one at 400 follows a completed pair and starts anew. The right presses are 600 ms
    // apart, too far to pair.
    EXPECT_EQ(Numbers(), (std::vector<uint32_t>{kWmLButtonDown, kWmLButtonUp, kWmLButtonDblClk, kWmLButtonUp,
                                                kWmLButtonDown, kWmRButtonDown, kWmRButtonDown}));
}

TEST_F(ScriptedEventSourceTest, TextGivesOneCharacterPerCp1252Code) {
    // One space separates the command from its text, so the second space belongs to the text, and
    // a # inside the text starts no comment. The accented letter and the euro sign are several
    // bytes in UTF-8 but give one character each, 0xE9 and 0x80.
    Load("0 text  H\xC3\xA9 \xE2\x82\xAC#\n0 activate 0\n0 activate 1\n");
    mQueue.AddWindow(ScriptProc);
    Pump();
    std::vector<uintptr_t> characters;
    for (const Seen& seen : mSeen) {
        if (seen.message == kWmChar) characters.push_back(seen.wParam);
    }
    EXPECT_EQ(characters, (std::vector<uintptr_t>{' ', 'H', 0xE9, ' ', 0x80, '#'}));
    // Six characters and two activation messages.
    ASSERT_EQ(mSeen.size(), 8u);
    EXPECT_EQ(mSeen[6].message, kWmActivateApp);
    EXPECT_EQ(mSeen[6].wParam, 0u);
    EXPECT_EQ(mSeen[7].wParam, 1u);
}

}  // namespace
