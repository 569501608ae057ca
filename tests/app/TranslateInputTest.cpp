/*
 * Checks how key presses, typed characters, wheel turns, timer messages and mouse messages become
 * interface events. The key table is tested by calling InterfaceKeyCode directly; the other tests
 * use a fixture with screen 1 open, whose handler records the events they compare. Input reaches
 * that screen by two routes: Play runs a text script through the message queue and the window
 * procedure, while Send hands one message straight to TranslateInterfaceInput and keeps its return
 * value. Both routes share the globals gKeyModifiers and gFirstKeyDown, which SetUp sets before
 * each test.
 */
#include "app/MainWindowProc.h"
#include "app/TranslateInterfaceInput.h"
#include "platform/win/ScriptedEventSource.h"
#include "tests/engine/ui/InterfaceTestFixture.h"

#include <string>
#include <vector>

namespace {

using namespace uitest;

// Bits that combine with |, so Control with Alt is 8 | 32 = 40. The wheel test compares
// gKeyModifiers with the same bits.
constexpr int32_t kShift = 4;
constexpr int32_t kControl = 8;
constexpr int32_t kAlt = 32;

// The code a key-down hands on, or kDefault when the key takes the default path.
constexpr int32_t kDefault = 100000;

// Folds the result flag and the out-parameter into one value, so a table cell can state either
// outcome. kDefault lies above the largest code expected here, 709, so a refused key cannot pass
// for a code.
int32_t CodeFor(int virtualKey, int32_t modifiers) {
    int32_t code = 0;
    return InterfaceKeyCode(virtualKey, modifiers, &code) ? code : kDefault;
}

// Screen 1 listens for keys and ticks; the device's window runs the game's window procedure.
class TranslateInput : public InterfaceTest {
protected:
    WindowProc WindowProcedure() const override { return MainWindowProc; }

    // The base SetUp goes first because Ui() comes from the base fixture.
    void SetUp() override {
        InterfaceTest::SetUp();
        ASSERT_TRUE(Ui().OpenScreen(1, RecordScreenEvent));
        gKeyModifiers = 0;
        // Starts at 1 so that the 0 expected after a script of keys shows that handling them
        // cleared it.
        gFirstKeyDown = 1;
    }
    void TearDown() override {
        // mSource belongs to this class and is destroyed before the base fixture's members, so the
        // queue must drop its pointer here.
        mQueue.SetEventSource(nullptr);
        InterfaceTest::TearDown();
    }

    // Plays a script through the queue and the window procedure, as the pump does.
    void Play(const std::string& script) {
        ASSERT_TRUE(mSource.Load(script)) << mSource.Error();
        mQueue.SetEventSource(&mSource);
        // An empty queue does not end the script, since the source may still have events to
        // deliver; only Finished() does. The bound makes a script that never finishes fail the
        // check after the loop instead of hanging.
        for (int guard = 0; guard < 10000; ++guard) {
            WindowMessage message{};
            if (!mQueue.Peek(&message, false)) {
                if (mSource.Finished()) break;
                continue;
            }
            ASSERT_EQ(mQueue.Get(&message), 1);
            (void)mQueue.Translate(message);
            (void)mQueue.Dispatch(message);
        }
        EXPECT_TRUE(mSource.Finished());
    }

    // For key events controlId carries the key code, or the character for typed text, so both
    // kinds come out in one list in order of arrival.
    std::vector<int32_t> KeyCodes() {
        std::vector<int32_t> codes;
        for (const InterfaceEvent& event : Record().screenEvents) {
            if (event.kind == kEventKey) codes.push_back(event.controlId);
        }
        return codes;
    }

    // Skips the queue and the window procedure, so a test sees the translator's own result, such
    // as 1 for a timer message while the display is minimised.
    intptr_t Send(uint32_t message, uintptr_t wParam, intptr_t lParam) {
        return TranslateInterfaceInput(Device().GetWindow(), message, wParam, lParam, &Ui());
    }

    ScriptedEventSource mSource;
};

}  // namespace

// Digits and letters count up from a base, and the rows check both ends of each run. Control gives
// 300 plus the digit, Alt 448 plus it, both together 700 plus it, so 9 gives 309, 457 and 709. Z
// is 25 past A: 1, 465 and 401 become 26, 490 and 426.
TEST(InterfaceKeyCode, EveryRowOfTheTableUnderEveryModifier) {
    struct Row {
        const char* what;
        int virtualKey;
        int32_t plain, shift, control, alt, controlAlt;
    };
    // Negative values are codes handed on, not failures. For Tab and Enter, Alt alone changes
    // nothing and Control with Alt acts like Control.
    const Row rows[] = {
        {"Tab", kVkTab, 9, 11, 310, 9, 310},
        {"Enter", kVkReturn, 13, -1, -2, 13, -2},
        {"Page Up", kVkPrior, 260, 260, 260, 260, 260},
        {"Page Down", kVkNext, 261, 261, 261, 261, 261},
        {"End", kVkEnd, 265, 265, 265, 265, 265},
        {"Home", kVkHome, 264, 264, 264, 264, 264},
        {"Left", kVkLeft, 258, 258, 258, 258, 258},
        {"Up", kVkUp, 256, 256, 256, 256, 256},
        {"Right", kVkRight, 259, 259, 259, 259, 259},
        {"Down", kVkDown, 257, 257, 257, 257, 257},
        {"Insert", kVkInsert, 262, 262, 262, 262, 262},
        {"Delete", kVkDelete, 263, 263, 263, 263, 263},
        {"digit 0", kVk0, kDefault, kDefault, 300, 448, 700},
        {"digit 9", kVk9, kDefault, kDefault, 309, 457, 709},
        {"letter A", kVkA, kDefault, kDefault, 1, 465, 401},
        {"letter Z", kVkZ, kDefault, kDefault, 26, 490, 426},
        {"keypad 0", kVkNumpad0, 500, 500, 500, 500, 500},
        {"keypad 9", kVkNumpad9, 509, 509, 509, 509, 509},
        {"F1", kVkF1, 266, 266, 266, 266, 266},
        {"F12", kVkF12, 277, 277, 277, 277, 277},
        {"Backspace", kVkBack, 8, 8, 8, 8, 8},
        {"Shift", kVkShift, 16, 16, 16, 16, 16},
        {"Control", kVkControl, 17, 17, 17, 17, 17},
        {"Alt", kVkMenu, 18, 18, 18, 18, 18},
        {"Escape", kVkEscape, 27, 27, 27, 27, 27},
        {"Space", kVkSpace, kDefault, kDefault, kDefault, kDefault, kDefault},
        {"Print Screen", kVkSnapshot, kDefault, kDefault, kDefault, kDefault, kDefault},
        {"F13", kVkF13, kDefault, kDefault, kDefault, kDefault, kDefault},
        {"keypad plus", kVkAdd, kDefault, kDefault, kDefault, kDefault, kDefault},
        {"semicolon", kVkOem1, kDefault, kDefault, kDefault, kDefault, kDefault},
    };
    for (const Row& row : rows) {
        // Names the key in a failure message, since all rows share the same five checks.
        SCOPED_TRACE(row.what);
        EXPECT_EQ(CodeFor(row.virtualKey, 0), row.plain);
        EXPECT_EQ(CodeFor(row.virtualKey, kShift), row.shift);
        EXPECT_EQ(CodeFor(row.virtualKey, kControl), row.control);
        EXPECT_EQ(CodeFor(row.virtualKey, kAlt), row.alt);
        EXPECT_EQ(CodeFor(row.virtualKey, kControl | kAlt), row.controlAlt);
    }
    // Shift counts for Tab and Enter only.
    EXPECT_EQ(CodeFor(kVkTab, kControl | kShift), 311);
    // With Control held, Shift makes no difference to Enter, while it moves Tab from 310 to 311.
    EXPECT_EQ(CodeFor(kVkReturn, kControl | kShift), -2);
    EXPECT_EQ(CodeFor(kVkTab, kShift | kAlt), 11);
    EXPECT_EQ(CodeFor(kVkA, kControl | kShift), 1);
    EXPECT_EQ(CodeFor(kVk0, kAlt | kShift), 448);
}

TEST_F(TranslateInput, KeysThroughTheWindowMessages) {
    // A modifier stays held for the lines between its keydown and keyup. Releases add nothing to
    // the recorded list, so 16 appears once for each press of Shift.
    Play("0 keydown 16\n0 keydown 13\n0 keyup 13\n0 keyup 16\n"
         "0 keydown 17\n0 keydown 16\n0 key 13\n0 keyup 16\n0 keyup 17\n"
         "0 keydown 18\n0 key 65\n0 keyup 18\n"
         "0 keydown 17\n0 key 65\n0 keyup 17\n"
         "0 keydown 17\n0 keydown 18\n0 key 65\n0 keyup 18\n0 keyup 17\n"
         "0 key 65\n0 text a\n0 text  \n");
    // Shift+Enter -1, Control+Shift+Enter -2, Alt+A 465, Control+A 1, Control+Alt+A 401; a plain A
    // comes only as its character. The modifier keys hand on their own codes.
    EXPECT_EQ(KeyCodes(), (std::vector<int32_t>{16, -1, 17, 16, -2, 18, 465, 17, 1, 17, 18, 401, 'a', ' '}));
    // The script ends with a key pressed while nothing is held, so the earlier Control and Alt
    // must not linger.
    EXPECT_EQ(gKeyModifiers, 0);
    EXPECT_EQ(gFirstKeyDown, 0);
}

// With Control held the letter b is dropped but the space still arrives; with Alt held c is
// dropped. Only d, typed after both are released, comes through as a letter.
TEST_F(TranslateInput, CharactersWithControlOrAltGoToTheDefault) {
    Play("0 keydown 17\n0 text b\n0 text  \n0 keyup 17\n0 keydown 18\n0 text c\n0 keyup 18\n0 text d\n");
    EXPECT_EQ(KeyCodes(), (std::vector<int32_t>{17, ' ', 18, 'd'}));
}

// The flags sit in the low word of wParam and the signed turn in the high word. A turn of -120 is
// 0xFF88 in 16 bits, so reading the wrong half would show Control as held.
TEST_F(TranslateInput, TheWheelTakesItsModifiersFromTheFlagsNotTheTurn) {
    OpenReady(3, 100, 100);
    ASSERT_TRUE(Ui().SetScrollValue(3, 302, 0, 20));
    const intptr_t overBar = MakeLParam(155, 140);
    EXPECT_EQ(Send(kWmMouseWheel, MakeWParam(0, -kWheelDelta), overBar), 0);
    EXPECT_EQ(gKeyModifiers, 0);
    // One notch moves the bar by 15: 20 becomes 35, and the opposite turn with Shift held brings
    // it back to 20, so Shift leaves the step unchanged.
    EXPECT_EQ(Control(3, 302)->value, 35);
    EXPECT_EQ(Send(kWmMouseWheel, MakeWParam(static_cast<int>(kMkShift), kWheelDelta), overBar), 0);
    EXPECT_EQ(gKeyModifiers, kShift);
    EXPECT_EQ(Control(3, 302)->value, 20);
    // The next tick reports what is really held.
    Record().screenEvents.clear();
    (void)Send(kWmMouseWheel, MakeWParam(0, -kWheelDelta), MakeLParam(600, 400));
    (void)Send(kWmTimer, kInterfaceTimerId, 0);
    // This has to stop the test on failure, because back() on an empty vector is undefined.
    ASSERT_FALSE(Record().screenEvents.empty());
    EXPECT_EQ(Record().screenEvents.back().kind, kEventTick);
    EXPECT_EQ(Record().screenEvents.back().modifiers, 0);
}

TEST_F(TranslateInput, TimersRunTheCallbackAndTheFirstTimerTicks) {
    // The callback captures nothing, so its counter needs static storage. It is reset by hand
    // because the value survives when the test is repeated in one process.
    static int sCalls = 0;
    sCalls = 0;
    Ui().SetTimerCallback([](InterfaceManager*) { ++sCalls; });
    (void)Send(kWmTimer, kInterfaceTimerId, 0);
    (void)Send(kWmTimer, 7, 0);
    // Both timers run the callback, but only kInterfaceTimerId also produces a tick: two calls,
    // one event.
    EXPECT_EQ(sCalls, 2);
    EXPECT_EQ(Kinds(Record().screenEvents), (std::vector<int32_t>{kEventTick}));
    // Nothing while the display is minimised.
    ASSERT_TRUE(Device().ChangeMode(1, -1, -1, -1, -1));
    ASSERT_TRUE(Device().IsMinimised());
    // The result becomes 1, and the counts stay at two calls and one event, so neither the
    // callback nor the screen handler ran.
    EXPECT_EQ(Send(kWmTimer, kInterfaceTimerId, 0), 1);
    EXPECT_EQ(sCalls, 2);
    EXPECT_EQ(Record().screenEvents.size(), 1u);
}

TEST_F(TranslateInput, MouseMessagesReachTheHandlers) {
    const intptr_t empty = MakeLParam(300, 300);
    (void)Send(kWmLButtonDown, kMkLButton | kMkShift, empty);
    // The button and the Shift key both come from the flags in wParam.
    EXPECT_EQ(gKeyModifiers, kInputModLeft | kInputModShift);
    (void)Send(kWmLButtonUp, kMkShift, empty);
    (void)Send(kWmLButtonDblClk, kMkLButton, empty);
    (void)Send(kWmLButtonUp, 0, empty);
    (void)Send(kWmRButtonDown, kMkRButton, empty);
    (void)Send(kWmRButtonUp, 0, empty);
    (void)Send(kWmMButtonDown, kMkMButton, empty);
    (void)Send(kWmMouseMove, 0, MakeLParam(310, 305));
    // A press gives a down and a press event, a release gives an up and a click, and a double
    // click adds its own event after the press. The middle button adds nothing. That makes 4 + 3 +
    // 2 + 2 + 2 + 1 = 14 events.
    EXPECT_EQ(Kinds(Record().screenEvents),
              (std::vector<int32_t>{kEventLeftDown, kEventPress, kEventLeftUp, kEventClick, kEventLeftDown, kEventPress,
                                    kEventDoubleClick, kEventLeftUp, kEventClick, kEventRightDown, kEventPress,
                                    kEventRightUp, kEventClick, kEventMove}));
    // Events carry kEventMod bits, whereas gKeyModifiers holds kInputMod bits, so each is compared
    // with its own set.
    EXPECT_EQ(Record().screenEvents[0].modifiers, kEventModLeft | kEventModShift);
    EXPECT_EQ(Record().screenEvents.back().x, 310);
    EXPECT_EQ(Record().screenEvents.back().y, 305);
}
